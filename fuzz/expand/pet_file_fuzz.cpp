// Feeds the pet data file reader any bytes as data\pet.hdd: nothing may be read past the end, a
// refused file leaves the tables as they were, and what it accepts keeps every sequence within
// four steps of existing animations, every cut frame with frames per row and every speech text
// ended inside its entry.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "expand/pets/pet_data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto file = std::make_unique<PetDataFile>();
  file->wSeatStyle[7][7] = 0xABCD;
  if (!pet_data::ParseFile(data, size, file.get())) {
    if (file->wSeatStyle[7][7] != 0xABCD) std::abort();
    return 0;
  }
  if (size < pet_data::kFileSize) std::abort();
  for (const tagPetSequence& sequence : file->sequences) {
    if (sequence.cbSteps > pet_data::kMaxStepCount) std::abort();
    for (int s = 0; s < sequence.cbSteps; ++s) {
      if (sequence.cbIndex[s] >= PetDataFile::kAnimations) std::abort();
    }
  }
  for (const auto& table : file->frames) {
    for (const tagFrameRecord& frame : table) {
      if (frame.cbCount != 0 && frame.cbPerRow == 0) std::abort();
    }
  }
  for (const tagPetDisplay& display : file->display) {
    for (float value : display.fValue) {
      if (!std::isfinite(value)) std::abort();
    }
  }
  for (const auto& table : file->speeches) {
    for (const SpeechConfig& speech : table) {
      if (std::memchr(speech.szText, '\0', sizeof speech.szText) == nullptr) std::abort();
    }
  }
  return 0;
}

// A pet data file (data\pet.hdd) for the pet tests, written field by field by the test itself:
// every pet's frame tables give each animation three frames at 10 a second, sequence s plays
// animations s and s + 1, the speech tables hold entries of every kind with a chosen chance, and
// the seat styles are row x 100 + column.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "expand/pets/pet_data_file.h"
#include "tests/expand/item_fixture.h"

namespace qvtest {

struct PetFileWriter {
  std::vector<unsigned char> bytes;
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void F32(float f) {
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    U32(v);
  }
  void Frame(uint8_t rate, uint8_t perRow, uint8_t count, uint8_t height, int16_t x, int16_t y) {
    for (uint8_t v : {rate, perRow, count, height}) U8(v);
    U16(static_cast<uint16_t>(x));
    U16(static_cast<uint16_t>(y));
  }
};

// Speech entries of one pet: kind k at entries 10k to 10k + 2 (k = 1 to 4), kind 5 at 5 to 7,
// each "p<pet> k<kind> e<entry>" with the chance given for the kind; entry 32 the greeting
// "hello <pet>" of kind 0.
struct PetSpeechPlan {
  uint8_t chance[6] = {0, 100, 100, 100, 100, 100};
};

inline std::vector<unsigned char> PetFileBytes(const PetSpeechPlan& plan = PetSpeechPlan()) {
  PetFileWriter w;
  w.U32(0);  // the length, set below
  w.U32(static_cast<uint32_t>(pet_data::kHeaderSize));
  for (size_t i = 8; i < pet_data::kHeaderSize; ++i) w.U8(0);
  for (uint16_t touch : {3, 4, 5, 6}) w.U16(touch);
  for (int s = 1; s <= PetDataFile::kSequences; ++s) {
    w.U32(2);
    for (int i : {s, s + 1, 0, 0}) w.U8(static_cast<uint8_t>(i));
  }
  for (int e = 0; e < PetDataFile::kEffects; ++e) w.Frame(10, 3, 3, 50, 0, 0);
  for (int p = 0; p < PetDataFile::kPets; ++p) {
    const float display[12] = {10, 20, 60, 70, 0, 0, 0, 0, 5, 6, 40, 0};
    for (float v : display) w.F32(v);
  }
  for (int p = 0; p < PetDataFile::kPets; ++p) {
    for (int f = 0; f < PetDataFile::kFrames; ++f) w.Frame(10, 3, 3, 50, 0, 0);
  }
  for (int p = 0; p < PetDataFile::kPets; ++p) {
    for (int e = 0; e < PetDataFile::kSpeeches; ++e) {
      int kind = 0;
      if (e >= 10 && e < 50 && e % 10 < 3) kind = e / 10;
      if (e >= 5 && e <= 7) kind = 5;
      char text[128] = {};
      if (kind) std::snprintf(text, sizeof text, "p%d k%d e%d", p, kind, e);
      if (e == PetDataFile::kGreeting) std::snprintf(text, sizeof text, "hello %d", p);
      w.U8(static_cast<uint8_t>(kind));
      w.U8(plan.chance[kind]);
      w.U16(0);
      for (char c : text) w.U8(static_cast<uint8_t>(c));
    }
  }
  for (int r = 0; r < PetDataFile::kSeats; ++r) {
    for (int c = 0; c < PetDataFile::kSeats; ++c) w.U16(static_cast<uint16_t>(r * 100 + c));
  }
  const uint32_t size = static_cast<uint32_t>(w.bytes.size());
  std::memcpy(w.bytes.data(), &size, sizeof size);
  return w.bytes;
}

// Offsets of the tables in the file.
constexpr size_t kPetSequencesAt = pet_data::kHeaderSize + 8;
constexpr size_t kPetEffectsAt = kPetSequencesAt + 16 * 8;
constexpr size_t kPetDisplayAt = kPetEffectsAt + 2 * 8;
constexpr size_t kPetFramesAt = kPetDisplayAt + 6 * 48;
constexpr size_t kPetSpeechAt = kPetFramesAt + 6 * 26 * 8;

// A program folder with data/pet.hdd holding the bytes (and no pictures or sounds).
inline std::string ProgramFolderWithPets(const std::vector<unsigned char>& bytes, const std::string& name) {
  const std::string folder = ProgramFolderWith("", name);
  std::ofstream(folder + "data/pet.hdd", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return folder;
}

}  // namespace qvtest

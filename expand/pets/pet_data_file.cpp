/*
 * Decodes the pet data file from a byte buffer into a PetDataFile, reading the tables in a fixed
 * order through a cursor that checks no bounds itself. ParseFile checks the size once at the
 * start. Every table after that has a fixed width, so the walk never passes kFileSize bytes.
 * ReadFile loads the whole file into memory and hands it to ParseFile.
 */
#include "expand/pets/pet_data_file.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/system/file.h"
#include "platform/win32/kernel/files/files.h"

namespace pet_data {

namespace {

// Reads fields one after another; every read is inside the size checked before the walk.
class Reader {
 public:
  explicit Reader(const unsigned char* at) : at_(at) {}
  uint8_t U8() { return *at_++; }
  uint16_t U16() {
    // Little-endian: bytes 0x34 then 0x12 give 0x1234.
    const uint16_t value = static_cast<uint16_t>(at_[0] | at_[1] << 8);
    at_ += 2;
    return value;
  }
  uint32_t U32() {
    const uint32_t value = static_cast<uint32_t>(at_[0]) | static_cast<uint32_t>(at_[1]) << 8 |
                           static_cast<uint32_t>(at_[2]) << 16 | static_cast<uint32_t>(at_[3]) << 24;
    at_ += 4;
    return value;
  }
  float F32() {
    const uint32_t bits = U32();
    float value;
    // memcpy reinterprets the four bytes as a float without aliasing the integer.
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  void Bytes(void* out, size_t n) {
    std::memcpy(out, at_, n);
    at_ += n;
  }
  void Skip(size_t n) { at_ += n; }

 private:
  const unsigned char* at_;
};

bool ReadFrame(Reader& in, tagFrameRecord& frame) {
  frame.cbRate = in.U8();
  frame.cbPerRow = in.U8();
  frame.cbCount = in.U8();
  frame.cbHeight = in.U8();
  frame.nX = static_cast<int16_t>(in.U16());
  frame.nY = static_cast<int16_t>(in.U16());
  // Frames are found by dividing by the frames per row.
  return frame.cbCount == 0 || frame.cbPerRow != 0;
}

}  // namespace

bool ParseFile(const unsigned char* data, size_t size, PetDataFile* out) {
  if (!data || !out || size < kFileSize || size > kMaxFileSize) return false;
  Reader in(data);
  // The first word must equal the buffer size exactly and the second the header size. Bytes after
  // the tables of a longer, self-consistent file are ignored.
  if (in.U32() != size || in.U32() != kHeaderSize) return false;
  in.Skip(kHeaderSize - 8);
  // Decoded aside, so that a refused file leaves out as it was.
  auto file = std::make_unique<PetDataFile>();
  for (uint16_t& touch : file->wTouch) touch = in.U16();
  for (tagPetSequence& sequence : file->sequences) {
    // Each sequence takes eight bytes: a 32-bit step count, then four indices. Only the first
    // steps indices are checked; the rest are stored as read.
    const uint32_t steps = in.U32();
    if (steps > kMaxStepCount) return false;
    sequence.cbSteps = static_cast<uint8_t>(steps);
    for (uint8_t& index : sequence.cbIndex) index = in.U8();
    for (uint32_t s = 0; s < steps; ++s) {
      if (sequence.cbIndex[s] >= PetDataFile::kAnimations) return false;
    }
  }
  for (tagFrameRecord& effect : file->effects) {
    if (!ReadFrame(in, effect)) return false;
  }
  for (tagPetDisplay& display : file->display) {
    for (float& value : display.fValue) {
      value = in.F32();
      if (!std::isfinite(value)) return false;
    }
  }
  for (auto& table : file->frames) {
    for (tagFrameRecord& frame : table) {
      if (!ReadFrame(in, frame)) return false;
    }
  }
  for (auto& table : file->speeches) {
    for (SpeechConfig& speech : table) {
      // Raw copy of the 132-byte entry. The last text byte is forced to zero, so a text filling
      // all 128 bytes still ends.
      in.Bytes(&speech, sizeof speech);
      speech.szText[sizeof speech.szText - 1] = '\0';
    }
  }
  for (auto& row : file->wSeatStyle) {
    for (uint16_t& style : row) style = in.U16();
  }
  *out = *file;
  return true;
}

bool ReadFile(const char* path, PetDataFile* out) {
  if (!path || !out) return false;
  NEngine::CFile file;
  if (!file.Open(path, OPEN_EXISTING, GENERIC_READ, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL)) return false;
  const DWORD length = file.GetLength();
  // The length is checked before allocating, so an oversized file is never read into memory.
  if (length < kFileSize || length > kMaxFileSize) return false;
  std::vector<unsigned char> data(length);
  if (!file.Read(data.data(), length)) return false;
  return ParseFile(data.data(), data.size(), out);
}

}  // namespace pet_data

// The pet configuration file data\pet.hdd: fixed-size little-endian tables after a 52-byte
// header (its own length, then the header's length), in this order: four touch animations, 16
// animation sequences, the two effect frame records, six display records, six frame tables of 26
// records, six speech tables of 47 entries and the 8 x 8 bubble styles by seat.
//
// The reader takes the whole file or nothing: a file shorter than its tables, with a header that
// does not state its length, a sequence of more than four steps or naming an animation that does
// not exist, a frame record that would divide by zero, or a display value that is not a number
// is refused. Speech texts are cut at their 128 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// How one animation's picture is cut: rate in frames a second (0: 40), frames per picture row,
// frame count, frame height, and where the animation stands in its view.
struct tagFrameRecord {
  uint8_t cbRate;
  uint8_t cbPerRow;
  uint8_t cbCount;
  uint8_t cbHeight;
  int16_t nX;
  int16_t nY;
};

// One thing a pet may say: kind 1 touched, 2 to 4 the own pet's moods, 5 another player's pet
// clicked (0 no kind); chance 0 never, 100 always, c when a roll of 0 to 99 is at least c.
struct SpeechConfig {
  uint8_t cbKind;
  uint8_t cbChance;
  uint8_t cbReserved[2];
  char szText[128];
};
#pragma pack(pop)
static_assert(sizeof(tagFrameRecord) == 8, "a frame record is 8 bytes");
static_assert(sizeof(SpeechConfig) == 132, "a speech entry is 132 bytes");

// An animation sequence: up to four animation indices played in a random order.
struct tagPetSequence {
  uint8_t cbSteps = 0;
  uint8_t cbIndex[4] = {0, 0, 0, 0};
};

// Per pet: values 0 to 3 the hit area (x and y from the still picture, width, height), 4 to 7
// kept, 8 to 11 the anchor of the speech bubble (x and y from the still picture, a and b).
struct tagPetDisplay {
  float fValue[12] = {};
};

struct PetDataFile {
  static constexpr int kPets = 6;
  static constexpr int kTouches = 4;
  static constexpr int kSequences = 16;
  static constexpr int kEffects = 2;
  static constexpr int kFrames = 26;      // 23 animations, then the three cage effects
  static constexpr int kAnimations = 23;
  static constexpr int kSpeeches = 47;
  static constexpr int kSeats = 8;
  static constexpr int kGreeting = 32;    // the entry said when a pet comes into view

  uint16_t wTouch[kTouches] = {};
  tagPetSequence sequences[kSequences];
  tagFrameRecord effects[kEffects] = {};
  tagPetDisplay display[kPets];
  tagFrameRecord frames[kPets][kFrames] = {};
  SpeechConfig speeches[kPets][kSpeeches] = {};
  uint16_t wSeatStyle[kSeats][kSeats] = {};
};

namespace pet_data {

constexpr size_t kHeaderSize = 52;
constexpr size_t kMaxStepCount = 4;
// The header and every table.
constexpr size_t kFileSize = kHeaderSize + 4 * 2 + PetDataFile::kSequences * 8 + PetDataFile::kEffects * 8 +
                             PetDataFile::kPets * 48 + PetDataFile::kPets * PetDataFile::kFrames * 8 +
                             PetDataFile::kPets * PetDataFile::kSpeeches * 132 +
                             PetDataFile::kSeats * PetDataFile::kSeats * 2;
// Larger files are refused before they are read.
constexpr size_t kMaxFileSize = 1 << 20;

// Decodes the file held in memory into out; false, with out untouched, when it is refused.
bool ParseFile(const unsigned char* data, size_t size, PetDataFile* out);
// Reads and decodes the file at a program path; false when it cannot be read or is refused.
bool ReadFile(const char* path, PetDataFile* out);

}  // namespace pet_data

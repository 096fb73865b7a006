// Kinds of resource the engine loads, and the sound categories with their own volumes.
#pragma once

#include <cstdint>

namespace NEngine {

enum EmResType : int32_t {
  RES_IMAGE_PACK = 0,   // the file name + ".enc"
  RES_SOUND_PACK = 1,   // the file name + ".aud"
  RES_RECORD_PACK = 2,  // a record pack, named with its extension
  RES_SOUND_FILE = 3,   // one MPEG audio file
  RES_PNG_FILE = 4,     // one PNG file
  RES_IMAGE_FILE = 5,   // one image file, chosen by its extension
};

// An index into the render manager's volume table; new sounds are of kind 3.
enum SoundType : int32_t {
  SOUND_HALL = 0,    // the lobby's hall sounds
  SOUND_EXPAND = 1,  // the add-on windows' sounds
  SOUND_GAME = 2,
  SOUND_OTHER = 3,
};

const int kSoundTypeCount = 4;

}  // namespace NEngine

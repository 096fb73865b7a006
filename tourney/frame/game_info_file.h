// Each game's music and sound settings, kept in "Data\gameinfo.ini" under the current directory:
// one section per game name with the keys "Music", "Sound", "CloseMusic" and "CloseSound".
#pragma once

#include <string>

struct SSoundSettings {
  int music = 80;
  int sound = 80;
  bool musicMuted = false;
  bool soundMuted = false;
};

class CGameInfoFile {
 public:
  // The file of the current directory; empty when the directory cannot be read.
  static std::string FilePath();
  // The game's settings; a missing file, section or key gives the defaults (80, 80, not muted).
  static SSoundSettings Read(const char* game);
  // Creates the "Data" folder when needed and writes the four keys in the order "Music",
  // "Sound", "CloseSound", "CloseMusic". False, logged, when any key could not be written (a
  // folder or file that cannot be written, no game name).
  static bool Write(const char* game, const SSoundSettings& settings);
};

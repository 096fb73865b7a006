// Small static services: a file's version numbers and a plain message box.
#pragma once

#include "engine/base/base_string.h"

struct stFileVer {
  unsigned int major;
  unsigned int minor;
  unsigned int build;
  unsigned int revision;
};

class CUtility {
 public:
  // False, with `version` untouched, when the file carries no version.
  static bool GetFileVer(const char* path, stFileVer& version);
  // "Ver: %d.%d.%d.%d"; all four are 0 when the file carries no version.
  static BaseString GetFileVerStr(const char* path);
  static void ShowMessageBox(const char* text, const char* caption);
};

// Finds the font file fontconfig chooses for a family name, once per name in a process. Internal
// to platform/backend/.
#pragma once

#include <string>

namespace qvwin::backend {

struct FontFile {
  std::string path;
  int index = 0;       // the face's index within a collection (.ttc)
  std::string family;  // the family fontconfig chose, which may not be the one asked for
};

// The file for a family; `cjk` asks for one that covers simplified Chinese. Any thread.
bool MatchFontFile(const std::string& family, bool cjk, FontFile* out);

}  // namespace qvwin::backend

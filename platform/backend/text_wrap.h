// Splits text into lines the way the suite's texts wrap: at line feeds, and where a width is
// given, between words and around every CJK character. Shared by the Direct3D font's DrawText
// and the message box, so both break a text alike. Internal to the platform layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qvwin::backend {

struct WrappedLine {
  std::u32string text;  // without the spaces a wrap falls on
  int width = 0;
};

struct WrapRules {
  bool singleLine = false;      // line feeds are dropped, nothing wraps
  bool wrap = false;            // lines wider than `width` break between words
  bool expandTabs = false;      // a tab is eight spaces, else one
  bool breakLongWords = false;  // a word wider than a whole line breaks inside it
  int width = 0;
};

// Control characters other than tabs and line feeds are dropped. A wrapped line keeps the spaces
// between its words; the spaces at a break are not drawn and count for no width.
std::vector<WrappedLine> WrapText(const std::u32string& text, const WrapRules& rules,
                                  const std::function<int(char32_t)>& advance);

}  // namespace qvwin::backend

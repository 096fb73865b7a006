// Lays text out in a rectangle by the DrawText rules the UI uses, from glyph advances alone, so
// that measuring (DT_CALCRECT) and drawing agree exactly. Internal to the platform layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/kernel/types.h"

namespace qvwin::d3d9 {

struct LayoutLine {
  std::u32string text;  // the characters drawn, ellipsis included
  int x = 0;            // left edge of the line
  int y = 0;            // top of the line's cell
  int width = 0;
};

struct TextLayout {
  std::vector<LayoutLine> lines;
  int top = 0;        // top of the first line
  int height = 0;     // lines x cell height
  int maxWidth = 0;   // widest line
  // What DrawText returns: the height, or with DT_VCENTER/DT_BOTTOM the distance from the
  // rectangle's top to the bottom of the text.
  int result = 0;
};

// Splits at line feeds (not with DT_SINGLELINE), wraps with DT_WORDBREAK at spaces and around
// CJK characters, cuts lines wider than the rectangle with "..." under DT_END_ELLIPSIS, and
// places lines by DT_CENTER/DT_RIGHT and DT_VCENTER/DT_BOTTOM.
TextLayout LayOutText(const std::u32string& text, const RECT& rect, DWORD format, int cellHeight,
                      const std::function<int(char32_t)>& advance);

// UTF-16 to code points; unpaired surrogates become U+FFFD.
std::u32string CodePointsOf(const char16_t* text, size_t count);

}  // namespace qvwin::d3d9

/*
 * Converts UTF-16 text to code points and lays the code points out as lines placed in a rectangle,
 * using only per-character advances. LayOutText hands splitting and wrapping to backend::WrapText.
 * It then shortens lines wider than the rectangle with an ellipsis, stacks the lines one
 * cellHeight apart and aligns each one. DrawText's return value is computed last.
 */
#include "platform/d3d9/text_layout.h"

#include "platform/backend/text_wrap.h"
#include "platform/d3d9/d3dx9.h"

namespace qvwin::d3d9 {

namespace {

int WidthOf(const std::u32string& text, const std::function<int(char32_t)>& advance) {
  int width = 0;
  for (char32_t c : text) width += advance(c);
  return width;
}

}  // namespace

std::u32string CodePointsOf(const char16_t* text, size_t count) {
  std::u32string out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
      // (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its partner, including a high one at
      // the end, becomes U+FFFD.
      out.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out.push_back(0xFFFD);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

TextLayout LayOutText(const std::u32string& text, const RECT& rect, DWORD format, int cellHeight,
                      const std::function<int(char32_t)>& advance) {
  int limit = rect.right - rect.left;

  backend::WrapRules rules;
  rules.singleLine = format & DT_SINGLELINE;
  rules.wrap = format & DT_WORDBREAK;
  rules.expandTabs = format & DT_EXPANDTABS;
  rules.width = limit;

  TextLayout layout;
  for (backend::WrappedLine& line : backend::WrapText(text, rules, advance))
    layout.lines.push_back(LayoutLine{std::move(line.text), 0, 0, line.width});

  if (format & DT_END_ELLIPSIS) {
    static const std::u32string kDots = U"...";
    int dots = WidthOf(kDots, advance);
    for (LayoutLine& line : layout.lines) {
      if (line.width <= limit) continue;
      while (!line.text.empty() && line.width + dots > limit) {
        line.width -= advance(line.text.back());
        line.text.pop_back();
      }
      line.text += kDots;
      line.width += dots;
    }
  }

  layout.height = static_cast<int>(layout.lines.size()) * cellHeight;
  int rectHeight = rect.bottom - rect.top;
  layout.top = rect.top;
  // DT_VCENTER wins over DT_BOTTOM, and text taller than the rectangle starts above its top.
  if (format & DT_VCENTER)
    layout.top = rect.top + (rectHeight - layout.height) / 2;
  else if (format & DT_BOTTOM)
    layout.top = rect.bottom - layout.height;
  int y = layout.top;
  for (LayoutLine& line : layout.lines) {
    if (format & DT_CENTER)
      line.x = rect.left + (limit - line.width) / 2;
    else if (format & DT_RIGHT)
      line.x = rect.right - line.width;
    else
      line.x = rect.left;
    line.y = y;
    y += cellHeight;
    if (line.width > layout.maxWidth) layout.maxWidth = line.width;
  }
  // Example: top 0, rectangle height 100, text 40 high with DT_VCENTER gives top 30 and result 70;
  // without vertical alignment the result is 40.
  layout.result = (format & (DT_VCENTER | DT_BOTTOM)) ? layout.top - rect.top + layout.height : layout.height;
  return layout;
}

}  // namespace qvwin::d3d9

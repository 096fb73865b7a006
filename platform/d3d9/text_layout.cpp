#include "platform/d3d9/text_layout.h"

#include "platform/d3d9/d3dx9.h"

namespace qvwin::d3d9 {

namespace {

bool IsBreakableWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// A word (or one CJK character) with the spaces after it: the unit that wrapping moves.
struct Segment {
  size_t begin = 0, contentEnd = 0, end = 0;
  int contentWidth = 0, width = 0;
};

std::vector<Segment> SegmentsOf(const std::u32string& p, const std::function<int(char32_t)>& advance) {
  std::vector<Segment> segments;
  size_t i = 0;
  while (i < p.size()) {
    Segment s;
    s.begin = i;
    if (IsBreakableWide(p[i])) {
      s.contentWidth += advance(p[i]);
      ++i;
    } else {
      while (i < p.size() && p[i] != U' ' && !IsBreakableWide(p[i])) s.contentWidth += advance(p[i++]);
    }
    s.contentEnd = i;
    s.width = s.contentWidth;
    while (i < p.size() && p[i] == U' ') s.width += advance(p[i++]);
    s.end = i;
    segments.push_back(s);
  }
  return segments;
}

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
  bool single = format & DT_SINGLELINE;
  bool wrap = (format & DT_WORDBREAK) && !single;
  int limit = rect.right - rect.left;

  // Paragraphs, with tabs and other control characters made plain.
  std::vector<std::u32string> paragraphs(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\r' || c == U'\n') {
      if (single) continue;
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      paragraphs.emplace_back();
    } else if (c == U'\t') {
      paragraphs.back().append((format & DT_EXPANDTABS) ? 8 : 1, U' ');
    } else if (c >= 0x20 && c != 0x7F) {
      paragraphs.back().push_back(c);
    }
  }

  TextLayout layout;
  for (const std::u32string& p : paragraphs) {
    if (!wrap) {
      layout.lines.push_back(LayoutLine{p, 0, 0, WidthOf(p, advance)});
      continue;
    }
    std::vector<Segment> segments = SegmentsOf(p, advance);
    if (segments.empty()) {
      layout.lines.push_back(LayoutLine{});
      continue;
    }
    size_t first = 0;
    int width = 0;  // full widths of segments first..i-1
    for (size_t i = 0; i < segments.size(); ++i) {
      if (i > first && width + segments[i].contentWidth > limit) {
        const Segment& last = segments[i - 1];
        layout.lines.push_back(LayoutLine{p.substr(segments[first].begin, last.contentEnd - segments[first].begin), 0,
                                          0, width - (last.width - last.contentWidth)});
        first = i;
        width = 0;
      }
      width += segments[i].width;
    }
    layout.lines.push_back(LayoutLine{p.substr(segments[first].begin), 0, 0, width});
  }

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
  layout.result = (format & (DT_VCENTER | DT_BOTTOM)) ? layout.top - rect.top + layout.height : layout.height;
  return layout;
}

}  // namespace qvwin::d3d9

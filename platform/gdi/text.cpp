// DrawText and TextOut with the fonts of the shared font backend, and the measuring side of
// GDI device contexts for text_extent.cpp.
#include "platform/gdi/text.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/clip.h"
#include "platform/gdi/gdi_state.h"
#include "platform/win32/kernel/codepage.h"

namespace {

using qvwin::backend::FontFace;
using qvwin::gdi::DeviceContext;

// Converts UTF-16 to code points. A high surrogate followed by a low one becomes one character:
// D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Any surrogate not in such a pair
// becomes U+FFFD.
std::u32string Decode(const char16_t* text, int count) {
  std::u32string out;
  for (int i = 0; i < count; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    out.push_back(c);
  }
  return out;
}

std::u16string WideOfAnsi(const char* text, int count) {
  // A negative count means the text ends at its first zero byte.
  if (count < 0) count = static_cast<int>(std::char_traits<char>::length(text));
  if (count == 0) return {};
  // The first call only sizes the output and the second fills it. Text that the ANSI code page
  // cannot convert gives an empty string.
  const int units = MultiByteToWideChar(CP_ACP, 0, text, count, nullptr, 0);
  if (units <= 0) return {};
  std::u16string wide(static_cast<size_t>(units), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, count, wide.data(), units);
  return wide;
}

int Width(FontFace* face, const std::u32string& text) {
  long long width = 0;
  // Without a font face each character counts as 6 pixels wide. The sum is kept in long long and
  // capped at the int maximum.
  for (char32_t c : text) width += face ? face->Advance(c) : 6;
  return static_cast<int>(std::min<long long>(width, 0x7FFFFFFF));
}

// Characters from U+2E80 up each form a break unit of their own.
bool IsWide(char32_t c) { return c >= 0x2E80; }

// Breaks a paragraph into lines no wider than `limit` where it can: after blanks and between
// double-byte characters, as Chinese Windows does. A word wider than the limit stays whole.
std::vector<std::u32string> BreakLines(FontFace* face, const std::u32string& paragraph, int limit) {
  // Blanks at line ends are dropped. An empty paragraph still gives one empty line, so a blank
  // line keeps its height.
  std::vector<std::u32string> lines;
  std::u32string line;
  int lineWidth = 0;
  size_t i = 0;
  while (i < paragraph.size()) {
    // The next unit: one double-byte character, or a word with its trailing blanks.
    size_t end = i + 1;
    // A unit that starts with a blank is just that run of blanks, and a wide character is a unit
    // by itself. Otherwise the word runs up to the next blank or wide character. Trailing blanks
    // join the unit in every case.
    if (!IsWide(paragraph[i]) && paragraph[i] != U' ') {
      while (end < paragraph.size() && !IsWide(paragraph[end]) && paragraph[end] != U' ') ++end;
    }
    while (end < paragraph.size() && paragraph[end] == U' ') ++end;
    std::u32string unit = paragraph.substr(i, end - i);
    std::u32string trimmed = unit;
    while (!trimmed.empty() && trimmed.back() == U' ') trimmed.pop_back();
    // Measured without its trailing blanks, so spaces alone never push a word onto the next line.
    // With no face (6 per character) and limit 30, "ab cd" stays one line: "ab " measures 18, "cd"
    // adds 12, and 30 is not over the limit. With limit 29 it splits into "ab" and "cd".
    const int unitWidth = Width(face, trimmed);
    // The check needs a non-empty line, so a unit wider than the limit is still placed, on a line
    // by itself.
    if (!line.empty() && lineWidth + unitWidth > limit) {
      while (!line.empty() && line.back() == U' ') line.pop_back();
      lines.push_back(line);
      line.clear();
      lineWidth = 0;
    }
    line += unit;
    // The line is measured again as a whole, trailing blanks included, so the next check counts
    // the spaces kept inside the line.
    lineWidth = Width(face, line);
    i = end;
  }
  while (!line.empty() && line.back() == U' ') line.pop_back();
  lines.push_back(line);
  return lines;
}

void DrawLine(DeviceContext& dc, FontFace* face, const std::u32string& line, int x, int y, const RECT* clipTo) {
  if (!face || !dc.target) return;
  const int cell = face->CellHeight();
  const uint32_t colour = qvwin::gdi::ArgbOf(dc.textColour);
  // The box is the line's measured width by one cell height, placed at (x, y). It is cut by clipTo
  // when given, moved into picture coordinates and clipped by VisibleParts. Glyph pixels outside
  // these parts are skipped.
  RECT bounds{x, y, x + Width(face, line), y + cell};
  RECT limit = bounds;
  if (clipTo) IntersectRect(&limit, &limit, clipTo);
  OffsetRect(&limit, dc.origin.x, dc.origin.y);
  const std::vector<RECT> parts = qvwin::gdi::VisibleParts(dc, limit);
  if (parts.empty()) return;
  qvwin::gdi::Picture& target = *dc.target;
  auto inside = [&](int tx, int ty) {
    for (const RECT& p : parts) {
      if (tx >= p.left && tx < p.right && ty >= p.top && ty < p.bottom) return true;
    }
    return false;
  };
  // In OPAQUE mode the whole clipped box is filled with the background colour before any glyph is
  // drawn.
  if (dc.backMode == OPAQUE) {
    const uint32_t back = qvwin::gdi::ArgbOf(dc.backColour);
    for (const RECT& p : parts) {
      for (int ty = p.top; ty < p.bottom; ++ty) std::fill(target.Row(ty) + p.left, target.Row(ty) + p.right, back);
    }
  }
  int pen = x;
  qvwin::backend::GlyphBitmap glyph;
  for (char32_t c : line) {
    if (face->Render(c, &glyph)) {
      for (int gy = 0; gy < glyph.height; ++gy) {
        const int ty = y + gy + dc.origin.y;
        for (int gx = 0; gx < glyph.width; ++gx) {
          // Coverage rows are glyph.width bytes apart. Zero coverage leaves the pixel untouched.
          const unsigned cover = glyph.coverage[static_cast<size_t>(gy) * static_cast<size_t>(glyph.width) + static_cast<size_t>(gx)];
          if (!cover) continue;
          const int tx = pen + glyph.left + gx + dc.origin.x;
          if (!inside(tx, ty)) continue;
          uint32_t& d = target.Row(ty)[tx];
          uint32_t out = 0xFF000000u;
          for (int shift = 0; shift <= 16; shift += 8) {
            const unsigned s = (colour >> shift) & 0xFF, old = (d >> shift) & 0xFF;
            // The text colour is mixed over the old pixel by coverage: cover 128 with text 255
            // over 0 gives 32640 / 255 = 128. The result is opaque, and a one-bit picture keeps
            // only black or white.
            out |= ((s * cover + old * (255 - cover)) / 255) << shift;
          }
          d = target.mono ? ((out & 0xFFFFFF) ? 0xFFFFFFFFu : 0xFF000000u) : out;
        }
      }
    }
    // The pen advances even for characters that Render cannot draw, so later glyphs keep their
    // places.
    pen += face->Advance(c);
  }
}

// The text without its '&' prefixes.
std::u32string DropPrefixes(const std::u32string& text) {
  // "&File" gives "File", "a&&b" gives "a&b", and a lone '&' at the end is dropped.
  std::u32string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'&' && i + 1 < text.size()) ++i;
    else if (text[i] == U'&') continue;
    out.push_back(text[i]);
  }
  return out;
}

std::u32string WithEllipsis(FontFace* face, std::u32string line, int limit) {
  // Drops characters from the end until the line plus "..." fits. If nothing fits, "..." alone is
  // returned, even when it is wider than limit.
  if (Width(face, line) <= limit) return line;
  const std::u32string dots = U"...";
  while (!line.empty() && Width(face, line + dots) > limit) line.pop_back();
  return line + dots;
}

// Shared body of DrawTextW and DrawTextA: it decodes the text, removes prefixes unless DT_NOPREFIX
// is set, splits it into lines, then measures or draws. Returns the height of all lines, which is
// cell times their count, or 0 for an unknown DC or a null rect.
int Draw(HDC handle, const std::u16string& wide, LPRECT rect, UINT format) {
  auto dc = qvwin::gdi::FindDC(handle);
  if (!dc || !rect) return 0;
  FontFace* face = qvwin::gdi::FaceOf(*dc);
  // 12 is the cell height used when the DC has no font face, the same as in FaceMetrics.
  const int cell = face ? face->CellHeight() : 12;
  std::u32string text = Decode(wide.data(), static_cast<int>(wide.size()));
  if (!(format & DT_NOPREFIX)) text = DropPrefixes(text);
  const int width = rect->right - rect->left;
  std::vector<std::u32string> lines;
  if (format & DT_SINGLELINE) {
    std::u32string line;
    for (char32_t c : text) {
      if (c != U'\r' && c != U'\n') line.push_back(c);
    }
    if (format & DT_END_ELLIPSIS) line = WithEllipsis(face, line, width);
    lines.push_back(line);
  } else {
    size_t start = 0;
    // The loop runs while start <= size. So text ending in a newline gives a final empty line, and
    // empty text gives one empty line: "a\n" makes two lines and a height of 2 cells.
    while (start <= text.size()) {
      size_t end = text.find(U'\n', start);
      if (end == std::u32string::npos) end = text.size();
      std::u32string paragraph = text.substr(start, end - start);
      if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
      if (format & DT_WORDBREAK) {
        for (auto& l : BreakLines(face, paragraph, width)) lines.push_back(l);
      } else {
        lines.push_back(paragraph);
      }
      start = end + 1;
    }
  }
  const int height = cell * static_cast<int>(lines.size());
  // DT_CALCRECT only moves right and bottom to fit the text, larger or smaller, and draws nothing.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (auto& l : lines) widest = std::max(widest, Width(face, l));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  int y = rect->top;
  // Vertical alignment applies only with DT_SINGLELINE; multi-line text always starts at the top.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - cell) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - cell;
  }
  const RECT* clipTo = (format & DT_NOCLIP) ? nullptr : rect;
  for (auto& line : lines) {
    const int lineWidth = Width(face, line);
    int x = rect->left;
    // A line wider than the rectangle gets a negative offset when centred, so it starts to the
    // left of rect.
    if (format & DT_CENTER) x = rect->left + (width - lineWidth) / 2;
    else if (format & DT_RIGHT) x = rect->right - lineWidth;
    DrawLine(*dc, face, line, x, y, clipTo);
    y += cell;
  }
  return height;
}

// Gives the d3d9 FontMetrics interface the DC's font face, with the same fallbacks of 12 and 6
// that Draw and Width use.
class FaceMetrics final : public qvwin::d3d9::FontMetrics {
 public:
  explicit FaceMetrics(FontFace* face) : face_(face) {}
  int CellHeight() override { return face_ ? face_->CellHeight() : 12; }
  int Advance(char32_t c) override { return face_ ? face_->Advance(c) : 6; }

 private:
  FontFace* face_;
};

}  // namespace

namespace qvwin::gdi {

qvwin::d3d9::FontMetrics* MetricsOfDC(HDC dc) {
  auto found = FindDC(dc);
  if (!found) return nullptr;
  // One per thread, good until the next call: the extent functions use it at once.
  thread_local std::unique_ptr<FaceMetrics> metrics;
  // Each call replaces the object, so a pointer from an earlier call on the same thread is no
  // longer valid.
  metrics = std::make_unique<FaceMetrics>(FaceOf(*found));
  return metrics.get();
}

}  // namespace qvwin::gdi

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  if (!text) return 0;
  // A negative count means the text runs to its terminating zero.
  std::u16string wide = count < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(count));
  return Draw(dc, wide, rect, format);
}

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  if (!text) return 0;
  return Draw(dc, WideOfAnsi(text, count), rect, format);
}

BOOL TextOutW(HDC handle, int x, int y, LPCWSTR text, int count) {
  auto dc = qvwin::gdi::FindDC(handle);
  // Count 0 with a null text is allowed and draws nothing. TextOut clips only to the DC's visible
  // parts, not to a rectangle.
  if (!dc || count < 0 || (count > 0 && !text)) return FALSE;
  DrawLine(*dc, qvwin::gdi::FaceOf(*dc), Decode(text, count), x, y, nullptr);
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  if (count < 0 || (count > 0 && !text)) return FALSE;
  // A null text with count 0 becomes an empty string, and with a zero count WideOfAnsi returns
  // empty without converting.
  const std::u16string wide = WideOfAnsi(text ? text : "", count);
  return TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

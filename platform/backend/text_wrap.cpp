/*
 * Breaks text into lines. It first splits the input into paragraphs at line feeds, dropping
 * control characters and turning tabs into spaces. When wrapping is on, each paragraph is then cut
 * into segments, each a word or one wide character plus the spaces after it. Segments too wide for
 * a line may be split further, and the segments are then packed greedily into lines. Widths come
 * only from the caller's advance function, summed per character, and each paragraph yields at
 * least one line, so blank paragraphs stay as empty lines.
 */
#include "platform/backend/text_wrap.h"

namespace qvwin::backend {

namespace {

// Characters in these ranges may break on either side, so each one becomes a segment of its own.
bool IsBreakableWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// A word (or one CJK character) with the spaces after it: the unit that wrapping moves.
struct Segment {
  size_t begin = 0, contentEnd = 0, end = 0;
  int contentWidth = 0, width = 0;
};

// Content is either one wide character or a run of characters that are neither spaces nor wide;
// the spaces after it count toward width only. With unit advances, "ab  cd" gives [begin 0,
// contentEnd 2, end 4, contentWidth 2, width 4] and [4, 6, 6, 2, 2]. Leading spaces form a segment
// with empty content.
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

// Cuts every word wider than `limit` into pieces that fit (at least one character each); the
// last piece keeps the word's spaces.
std::vector<Segment> SplitLongWords(const std::u32string& p, const std::vector<Segment>& segments, int limit,
                                    const std::function<int(char32_t)>& advance) {
  std::vector<Segment> out;
  for (const Segment& s : segments) {
    if (s.contentWidth <= limit) {
      out.push_back(s);
      continue;
    }
    Segment piece;
    piece.begin = s.begin;
    for (size_t i = s.begin; i < s.contentEnd; ++i) {
      const int w = advance(p[i]);
      // The i > piece.begin test keeps at least one character in each piece, even when that
      // character alone is wider than limit. With unit advances, limit 3 and "abcdefg ", the
      // pieces are "abc", "def" and "g ", the last with width 2.
      if (i > piece.begin && piece.contentWidth + w > limit) {
        piece.contentEnd = piece.end = i;
        piece.width = piece.contentWidth;
        out.push_back(piece);
        piece = Segment{};
        piece.begin = i;
      }
      piece.contentWidth += w;
    }
    piece.contentEnd = s.contentEnd;
    piece.end = s.end;
    piece.width = piece.contentWidth + (s.width - s.contentWidth);
    out.push_back(piece);
  }
  return out;
}

int WidthOf(const std::u32string& text, const std::function<int(char32_t)>& advance) {
  int width = 0;
  for (char32_t c : text) width += advance(c);
  return width;
}

void WrapParagraph(const std::u32string& p, const WrapRules& rules, const std::function<int(char32_t)>& advance,
                   std::vector<WrappedLine>* lines) {
  std::vector<Segment> segments = SegmentsOf(p, advance);
  if (rules.breakLongWords) segments = SplitLongWords(p, segments, rules.width, advance);
  if (segments.empty()) {
    lines->push_back(WrappedLine{});
    return;
  }
  size_t first = 0;
  int width = 0;  // full widths of segments first..i-1
  for (size_t i = 0; i < segments.size(); ++i) {
    // A segment that would overflow starts a new line unless it is the line's first, so an
    // over-wide segment sits alone. Only its content width is tested, so trailing spaces may hang
    // past the limit. With unit advances, width 5 and "ab cd ef", the lines are "ab cd" (5) and
    // "ef" (2).
    if (i > first && width + segments[i].contentWidth > rules.width) {
      const Segment& last = segments[i - 1];
      lines->push_back(WrappedLine{p.substr(segments[first].begin, last.contentEnd - segments[first].begin),
                                   width - (last.width - last.contentWidth)});
      first = i;
      width = 0;
    }
    width += segments[i].width;
  }
  // The last line runs to the paragraph's end, so its trailing spaces stay in both its text and
  // its width.
  lines->push_back(WrappedLine{p.substr(segments[first].begin), width});
}

}  // namespace

std::vector<WrappedLine> WrapText(const std::u32string& text, const WrapRules& rules,
                                  const std::function<int(char32_t)>& advance) {
  // Paragraphs, with tabs and other control characters made plain.
  std::vector<std::u32string> paragraphs(1);
  // Starting with one paragraph means empty text still yields one empty line, and a trailing line
  // feed yields an extra empty line.
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\r' || c == U'\n') {
      if (rules.singleLine) continue;
      // A "\r\n" pair counts as one break; in single-line mode every line feed is dropped with
      // nothing put in its place.
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      paragraphs.emplace_back();
    } else if (c == U'\t') {
      paragraphs.back().append(rules.expandTabs ? 8 : 1, U' ');
    } else if (c >= 0x20 && c != 0x7F) {
      paragraphs.back().push_back(c);
    }
  }

  std::vector<WrappedLine> lines;
  // singleLine overrides wrap.
  const bool wrap = rules.wrap && !rules.singleLine;
  for (const std::u32string& p : paragraphs) {
    if (wrap)
      WrapParagraph(p, rules, advance, &lines);
    else
      lines.push_back(WrappedLine{p, WidthOf(p, advance)});
  }
  return lines;
}

}  // namespace qvwin::backend

/*
 * Tests LayOutText, which breaks a UTF-32 string into positioned lines inside a rectangle
 * according to DT_ flags. It measures with a caller-supplied per-character advance and a fixed
 * line height. Advance and Lay fix these at 6 or 12 pixels per character and 12 per line, so every
 * width and position below can be counted by hand; Lines keeps only each line's text.
 */
#include "platform/d3d9/text_layout.h"

#include <gtest/gtest.h>

#include "platform/d3d9/d3dx9.h"

namespace {

using qvwin::d3d9::LayOutText;
using qvwin::d3d9::TextLayout;

// Every character 6 pixels wide, CJK characters 12; cells 12 high.
int Advance(char32_t c) { return c >= 0x2E80 ? 12 : 6; }

TextLayout Lay(const std::u32string& text, RECT rect, DWORD format) { return LayOutText(text, rect, format, 12, Advance); }

std::vector<std::u32string> Lines(const TextLayout& layout) {
  std::vector<std::u32string> lines;
  for (const auto& line : layout.lines) lines.push_back(line.text);
  return lines;
}

TEST(TextLayoutTest, WordBreakWrapsAtSpacesAndDropsTheSpaceAtTheBreak) {
  // At 6 pixels a character, "aaa bbb" is 42 wide and fits in 45, while adding " ccc" would not.
  // Two lines of 12 give a height and result of 24.
  TextLayout layout = Lay(U"aaa bbb ccc", RECT{0, 0, 45, 100}, DT_WORDBREAK);
  EXPECT_EQ(Lines(layout), (std::vector<std::u32string>{U"aaa bbb", U"ccc"}));
  EXPECT_EQ(layout.lines[0].width, 42);
  EXPECT_EQ(layout.lines[1].y, 12);
  EXPECT_EQ(layout.height, 24);
  EXPECT_EQ(layout.result, 24);
}

TEST(TextLayoutTest, WordBreakBreaksBetweenCjkCharacters) {
  // Each CJK character is 12 wide, so two fill 24 of the 30 and a third would overrun. The breaks
  // fall between them with no space needed.
  TextLayout layout = Lay(U"中文文字ab", RECT{0, 0, 30, 100}, DT_WORDBREAK);
  EXPECT_EQ(Lines(layout), (std::vector<std::u32string>{U"中文", U"文字", U"ab"}));
}

TEST(TextLayoutTest, AWordLongerThanTheLineStaysWhole) {
  // The ten-letter word is 60 wide, twice the rectangle, but has no break point. It keeps a line
  // of its own and sets maxWidth to 60.
  TextLayout layout = Lay(U"abcdefghij x", RECT{0, 0, 30, 100}, DT_WORDBREAK);
  EXPECT_EQ(Lines(layout), (std::vector<std::u32string>{U"abcdefghij", U"x"}));
  EXPECT_EQ(layout.maxWidth, 60);
}

TEST(TextLayoutTest, LineFeedsSplitUnlessSingleLine) {
  // CR LF and a lone LF each end a line. Under DT_SINGLELINE both are dropped and the text runs
  // together.
  EXPECT_EQ(Lines(Lay(U"ab\r\ncd\ne", RECT{0, 0, 100, 100}, 0)),
            (std::vector<std::u32string>{U"ab", U"cd", U"e"}));
  EXPECT_EQ(Lines(Lay(U"ab\r\ncd", RECT{0, 0, 100, 100}, DT_SINGLELINE)), (std::vector<std::u32string>{U"abcd"}));
}

struct PlacementCase {
  DWORD format;
  int x, y, result;
};

TEST(TextLayoutTest, AlignmentPlacesTheLinesAndTheResultCountsFromTheTop) {
  // Two lines of "ab" (12 wide, 24 high) in a 100 x 60 rectangle at (10, 20).
  const PlacementCase cases[] = {
      {DT_LEFT | DT_TOP, 10, 20, 24},
      {DT_CENTER, 54, 20, 24},
      {DT_RIGHT, 98, 20, 24},
      {DT_VCENTER, 10, 38, 42},
      {DT_BOTTOM, 10, 56, 60},
      {DT_VCENTER | DT_WORDBREAK, 10, 38, 42},
      {DT_CENTER | DT_BOTTOM | DT_WORDBREAK, 54, 56, 60},
  };
  // Centre: 10 + (100 - 12) / 2 = 54. Right: 110 - 12 = 98. Vertical centre: 20 + (60 - 24) / 2 =
  // 38, and the result is that top plus the height 24, giving 42. Bottom: 80 - 24 = 56, with
  // result 60.
  for (const PlacementCase& c : cases) {
    TextLayout layout = Lay(U"ab\nab", RECT{10, 20, 110, 80}, c.format);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].x, c.x) << c.format;
    EXPECT_EQ(layout.lines[0].y, c.y) << c.format;
    EXPECT_EQ(layout.result, c.result) << c.format;
  }
}

TEST(TextLayoutTest, EndEllipsisCutsLinesWiderThanTheRectangle) {
  // Ten letters are 60 wide, over the limit of 40. "abc..." is six characters at 6 pixels, 36,
  // which fits, whereas "abcd..." at 42 would not.
  TextLayout layout = Lay(U"abcdefghij", RECT{0, 0, 40, 20}, DT_END_ELLIPSIS | DT_SINGLELINE);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.lines[0].text, U"abc...");
  EXPECT_EQ(layout.lines[0].width, 36);
  // Text that already fits is left unchanged.
  EXPECT_EQ(Lay(U"abc", RECT{0, 0, 40, 20}, DT_END_ELLIPSIS).lines[0].text, U"abc");
}

TEST(TextLayoutTest, SurrogatePairsBecomeOneCharacter) {
  const char16_t text[] = {u'a', 0xD83D, 0xDE00, 0xD800, u'b'};
  // A valid surrogate pair joins into one code point, and an unpaired high surrogate becomes
  // U+FFFD.
  EXPECT_EQ(qvwin::d3d9::CodePointsOf(text, 5), (std::u32string{U'a', 0x1F600, 0xFFFD, U'b'}));
}

}  // namespace

// The multi-line text: breaking at line breaks and at the wrap width (Chinese and Latin mixed,
// lines that end exactly at the width, surrogate pairs), caret mapping both ways, stepping,
// erasing pairs whole, and what it draws (lines, clipping, password stars, the hint text).
#include "engine/widgets/text_ex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/text_extent.h"
#include "tests/engine/support/leaf_scene.h"

namespace {

using NEngine::CTextEx;

// The leaf scene is cleared to this colour, so the tests count ink as every pixel that is not
// white, and a full count of white means nothing was drawn.
constexpr uint32_t kWhite = 0xFFFFFF;

// A text built with no fixture has no content, lines, font or width, and RenderAt refuses to draw
// when it is given no render system.
TEST(TextExFormatTest, StartsAsAPlainElementWithNoFontAndNoFormat) {
  CTextEx text;
  EXPECT_EQ(text.GetEleType(), NEngine::DX_ELE_ELEMENT);
  EXPECT_EQ(text.GetFormat(), 0u);
  EXPECT_EQ(text.GetFont(), nullptr);
  EXPECT_EQ(text.GetTextWSize(), 0);
  EXPECT_EQ(text.GetLineCount(), 0);
  EXPECT_EQ(text.GetWidth(), 0.0f);
  EXPECT_FALSE(text.IsAutoWarp());
  EXPECT_FALSE(text.RenderAt(nullptr, SPoint(0, 0), SRect()));
}

// Steps 0, 1 and 2 map to no flag, DT_CENTER and DT_RIGHT, and each call replaces the earlier
// flag. Values outside that range (7, -1) leave the earlier flag standing, so {2, 7} stays
// DT_RIGHT.
TEST(TextExFormatTest, HorizontalAlignmentKeepsOneFlag) {
  const struct {
    std::vector<int> steps;
    DWORD format;
  } cases[] = {
      {{1}, DT_CENTER},  {{2}, DT_RIGHT},    {{1, 2}, DT_RIGHT}, {{2, 1}, DT_CENTER},
      {{1, 0}, 0},       {{2, 0}, 0},        {{2, 7}, DT_RIGHT}, {{1, -1}, DT_CENTER},
  };
  for (const auto& c : cases) {
    CTextEx text;
    // The cast lets out-of-range integers reach the setter as enum values.
    for (int step : c.steps) text.SetAlignHorizontal(static_cast<NEngine::EAlignmentHorizontal>(step));
    EXPECT_EQ(text.GetFormat(), c.format) << c.steps.size() << " steps ending in " << c.steps.back();
  }
}

// No render system: lines are still made, every measure reads 0.
TEST(TextExFormatTest, WithoutAFontTheLinesHaveNoWidth) {
  // This test has no scene, so the text runs without a render system.
  CTextEx text;
  text.SetContentW(u"ab\r\ncd");
  EXPECT_EQ(text.GetFont(), nullptr);
  ASSERT_EQ(text.GetLineCount(), 2);
  EXPECT_EQ(text.GetLineTextWidth(0), 0);
  EXPECT_EQ(text.GetLineHeight(), 0);
  SPoint snapped;
  int position = -1;
  text.PostoCP(SPoint(50, 50), position, snapped);
  // Every boundary sits at 0: the last one is taken.
  EXPECT_EQ(position, 2);
}

// The leaf scene supplies system_, whose default font the texts pick up, and root_, which Draw
// renders.
class TextExTest : public qvtest::LeafSceneTest {
 protected:
  // The width of a wide text in the default font.
  int Measure(const std::u16string& s) {
    SIZE size{0, 0};
    // The text is measured with GDI on the default font's own device context, so expected widths
    // match the font the text lays out with; if the call fails the width reads 0 and the test
    // fails.
    EXPECT_TRUE(GetTextExtentPoint32W(system_->GetDefaultFont()->GetDC(), s.c_str(), static_cast<int>(s.size()),
                                      &size));
    return size.cx;
  }
  std::vector<int> Starts(const CTextEx& text) {
    std::vector<int> starts;
    // m_nStart is an offset into the whole content, line breaks included.
    for (const CTextEx::SLineInfo& line : text.GetLayout().m_vecLines) starts.push_back(line.m_nStart);
    return starts;
  }
  std::vector<std::u16string> Lines(const CTextEx& text) {
    std::vector<std::u16string> lines;
    for (const CTextEx::SLineInfo& line : text.GetLayout().m_vecLines)
      lines.emplace_back(line.m_strText.c_str(), line.m_strText.length());
    return lines;
  }
  // A black text in a box at (x, y).
  void Place(CTextEx& text, const char16_t* content, float x, float y, float width, float height) {
    text._SetPos(SPoint(x, y));
    text._SetSize(SSize(width, height));
    // Opaque black on the white scene, so every drawn glyph pixel counts as ink.
    text.SetColor(0xFF000000u);
    text.SetContentW(content);
    // Adding the text to root_ is what makes Draw render it.
    root_.AddChild(&text);
  }
};

TEST_F(TextExTest, LineBreaksMakeLinesWithoutTheBreakCharacters) {
  const struct {
    const char16_t* content;
    std::vector<int> starts;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"ab\r\ncd", {0, 4}, {u"ab", u"cd"}},
      {u"", {0}, {u""}},
      {u"a\n\nb", {0, 2, 3}, {u"a", u"", u"b"}},
      {u"ab\r\n", {0, 4}, {u"ab", u""}},
      // The start counts the stripped break characters.
      {u"\r\n中文", {1, 2}, {u"", u"中文"}},
  };
  for (const auto& c : cases) {
    // Wide strings cannot be printed in a trace, so each case is labelled by its line count in '#'
    // characters; two cases share the label "##".
    SCOPED_TRACE(std::string(c.lines.size(), '#'));
    CTextEx text;
    text.SetContentW(c.content);
    EXPECT_EQ(Starts(text), c.starts);
    EXPECT_EQ(Lines(text), c.lines);
    EXPECT_EQ(text.GetLineCount(), static_cast<int>(c.starts.size()));
  }
}

TEST_F(TextExTest, MeasuresComeFromTheFontAndTheLineSpace) {
  CTextEx text;
  text.SetContentW(u"");
  EXPECT_EQ(text.GetFont(), system_->GetDefaultFont());
  // The bare cell height of the font, with no line space.
  const int cell = text.GetLineTextHeight();
  EXPECT_GT(cell, 0);
  EXPECT_EQ(text.GetTextHeight(), static_cast<float>(cell));
  text.SetLineSpace(3);
  // Stored only; the next pass does not change the line height, the sum takes it at once.
  EXPECT_EQ(text.GetLineHeight(), cell + 3);
  EXPECT_EQ(text.GetTextHeight(), static_cast<float>(cell + 3));
  text.SetContentW(u"ab中\r\na");
  // Two lines, each cell + 3 high.
  EXPECT_EQ(text.GetTextHeight(), static_cast<float>(2 * (cell + 3)));
  // The text's width is that of its widest line, here the first.
  EXPECT_EQ(text.GetWidth(), static_cast<float>(Measure(u"ab中")));
  EXPECT_EQ(text.GetLineTextWidth(1), Measure(u"a"));
  // Line indexes past the end or below 0 read a width of 0.
  EXPECT_EQ(text.GetLineTextWidth(2), 0);
  EXPECT_EQ(text.GetLineTextWidth(-1), 0);
  // Extents are cumulative widths at each caret boundary, one more than the line's characters.
  const std::vector<int> extents = {0, Measure(u"a"), Measure(u"ab"), Measure(u"ab中")};
  EXPECT_EQ(text.GetLayout().m_vecLines[0].m_vecExtent, extents);
}

// Auto-wrap is a protected flag of the edits; a derived probe turns it on.
class WrappingText : public CTextEx {
 public:
  explicit WrappingText(float width) {
    // The flag is set in the constructor, before any content, so each SetContentW below already
    // lays out with wrapping on.
    m_bAutoWarp = true;
    _SetWidth(width);
  }
};

TEST_F(TextExTest, WrappedLinesFollowTheTable) {
  // All thresholds are built from real glyph widths in the default font, so "exactly at the width"
  // is exact to the pixel.
  const int han = Measure(u"中");
  const int latin = Measure(u"a");
  // One supplementary character, two UTF-16 units.
  const int pair = Measure(u"\U00020000");
  const struct {
    const char* what;
    const char16_t* content;
    float wrap;
    std::vector<std::u16string> lines;
    std::vector<int> starts;
  } cases[] = {
      {"ten Chinese in 4.2 cells", u"一二三四五六七八九十", 4.2f * han, {u"一二三四", u"五六七八", u"九十"}, {0, 4, 8}},
      {"a line ending exactly at the width stays whole", u"ab中文cd", static_cast<float>(2 * latin + han),
       {u"ab中", u"文cd"}, {0, 3}},
      // Two Latin letters are as wide as one Chinese character, so every line then holds one less.
      {"one pixel less moves its last character on", u"ab中文cd", static_cast<float>(2 * latin + han - 1),
       {u"ab", u"中", u"文c", u"d"}, {0, 2, 3, 5}},
      {"breaks restart the wrapping", u"中文中\r\n中文", 2.5f * han, {u"中文", u"中", u"中文"}, {0, 2, 5}},
      {"a character wider than the width", u"中a", static_cast<float>(han - 1), {u"", u"中", u"a"}, {0, 0, 1}},
      {"surrogate pairs wrap whole", u"\U00020000\U00020000", static_cast<float>(pair),
       {u"\U00020000", u"\U00020000"}, {0, 2}},
      {"a surrogate pair wider than the width", u"\U00020000\U00020000", static_cast<float>(pair - 1),
       {u"", u"\U00020000", u"\U00020000"}, {0, 0, 2}},
      {"an empty content", u"", 10.0f, {u""}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WrappingText text(c.wrap);
    text.SetContentW(c.content);
    EXPECT_EQ(Lines(text), c.lines);
    EXPECT_EQ(Starts(text), c.starts);
    // Every wrapped line's extents start again at 0.
    for (const CTextEx::SLineInfo& line : text.GetLayout().m_vecLines) {
      EXPECT_EQ(line.m_vecExtent.front(), 0);
      EXPECT_EQ(line.m_vecExtent.size(), line.m_strText.length() + 1);
    }
  }
  // A width change lays the text out again.
  WrappingText text(4.2f * han);
  text.SetContentW(u"一二三四五六七八九十");
  EXPECT_EQ(text.GetLineCount(), 3);
  // 10.5 cells fit all ten characters, so one line remains, and its width is exactly 10 cells.
  text._SetSize(SSize(10.5f * han, 20));
  EXPECT_EQ(text.GetLineCount(), 1);
  EXPECT_EQ(text.GetWidth(), static_cast<float>(10 * han));
}

TEST_F(TextExTest, CaretPositionsMapToPixelsAndBack) {
  CTextEx text;
  // A line space of 2 is set so that step, the full line height, differs from the bare cell
  // height.
  text.SetLineSpace(2);
  text.SetContentW(u"ab\r\n中文c");
  // step includes the line space, so the second line's caret y is one full step.
  const int step = text.GetLineHeight();
  const int a = Measure(u"a"), ab = Measure(u"ab"), han = Measure(u"中"), hanhan = Measure(u"中文");
  const struct {
    int position;
    SPoint at;
  } forward[] = {
      {-3, SPoint(0, 0)},
      {0, SPoint(0, 0)},
      {1, SPoint(a, 0)},
      {2, SPoint(ab, 0)},
      {3, SPoint(ab, 0)},  // between '\r' and '\n': the end of the first line
      {4, SPoint(0, step)},
      {5, SPoint(han, step)},
      {7, SPoint(Measure(u"中文c"), step)},
      {99, SPoint(Measure(u"中文c"), step)},
  };
  for (const auto& c : forward) {
    SCOPED_TRACE(c.position);
    SPoint at(-1, -1);
    EXPECT_TRUE(text.CPtoPos(c.position, at));
    EXPECT_EQ(at, c.at);
  }
  const struct {
    const char* what;
    SPoint point;
    int position;
    SPoint snapped;
  } backward[] = {
      {"left of the text", SPoint(-20, 0), 0, SPoint(0, 0)},
      {"above the text", SPoint(1, -30), 0, SPoint(0, 0)},
      {"nearer the left boundary", SPoint(han + 1.9f, step + 1.0f), 5, SPoint(han, step)},
      {"nearer the right boundary", SPoint(hanhan - 1, step), 6, SPoint(hanhan, step)},
      {"right of a line", SPoint(190, 0), 2, SPoint(ab, 0)},
      {"below the last line", SPoint(0.5f, 10.0f * step), 4, SPoint(0, step)},
  };
  for (const auto& c : backward) {
    SCOPED_TRACE(c.what);
    int position = -1;
    SPoint snapped(-1, -1);
    EXPECT_TRUE(text.PostoCP(c.point, position, snapped));
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(snapped, c.snapped);
  }
}

TEST_F(TextExTest, AHalfwayPointSnapsLeftAndOnePixelRightSnapsRight) {
  // A character of even width has a middle pixel.
  std::u16string even;
  for (const char16_t* candidate : {u"中", u"a", u"m", u"W", u"0", u"H", u"文"})
    if (Measure(candidate) % 2 == 0 && Measure(candidate) >= 4) even = candidate;
  if (even.empty()) GTEST_SKIP() << "no character of even width in the default font";
  CTextEx text;
  text.SetContentW((u"x" + even).c_str());
  const int x = Measure(u"x"), width = Measure(even);
  // Exactly halfway between boundary 1 (x) and boundary 2 (x + width); the tie goes to the left
  // one.
  const float middle = static_cast<float>(x + width / 2);
  int position = -1;
  SPoint snapped;
  text.PostoCP(SPoint(middle, 0), position, snapped);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(snapped, SPoint(x, 0));
  text.PostoCP(SPoint(middle + 1, 0), position, snapped);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(snapped, SPoint(x + width, 0));
}

TEST_F(TextExTest, NoCaretPositionFallsInsideASurrogatePair) {
  CTextEx text;
  text.SetContentW(u"a\U00020000b");
  const int a = Measure(u"a"), pair = Measure(u"a\U00020000");
  // A pair wider than 2 puts a + 1 nearer the left edge of the pair and pair - 1 nearer its right
  // edge, so both sides are tested.
  ASSERT_GT(pair - a, 2);
  int position = -1;
  SPoint snapped;
  text.PostoCP(SPoint(static_cast<float>(pair - 1), 0), position, snapped);
  // Position 2 sits between the pair's two units and is never returned; points snap to 1 or 3.
  EXPECT_EQ(position, 3);
  EXPECT_EQ(snapped, SPoint(pair, 0));
  text.PostoCP(SPoint(static_cast<float>(a + 1), 0), position, snapped);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(text.GetNextCp(1), 3);
  EXPECT_EQ(text.GetPreCp(3), 1);
  SPoint at;
  // A caret asked for inside the pair is drawn at the pair's right edge.
  text.CPtoPos(2, at);
  EXPECT_EQ(at, SPoint(pair, 0));
}

TEST_F(TextExTest, SteppingTreatsALineBreakPairAsOneStep) {
  CTextEx text;
  // Indexes: a0 b1 \r2 \n3 c4 d5 \r6 e7, size 8.
  text.SetContentW(u"ab\r\ncd\re");
  const struct {
    int position, next, previous;
  } cases[] = {
      {-1, 0, 0}, {0, 1, -1}, {1, 2, 0}, {2, 4, 1}, {4, 5, 2}, {6, 7, 5}, {7, 8, 6}, {8, 9, 7}, {9, 8, 8}, {50, 8, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(text.GetNextCp(c.position), c.next);
    EXPECT_EQ(text.GetPreCp(c.position), c.previous);
  }
}

TEST_F(TextExTest, LineStepsKeepTheColumnNearestThePixel) {
  CTextEx text;
  // Indexes: a0-d3, \r\n 4-5, 中 6, \r\n 7-8, and the third line from 9.
  text.SetContentW(u"abcd\r\n中\r\nabcdef");
  // From the end of "ab" (x = width of "ab") down to the nearer edge of 中, then down again.
  const int down = text.GetNextLineCp(2);
  const int ab = Measure(u"ab"), han = Measure(u"中");
  // The caret x of "ab" lands on 中's left edge (6) or right edge (7), whichever is nearer; it goes
  // right when ab > han / 2.
  EXPECT_EQ(down, ab * 2 > han ? 7 : 6);
  EXPECT_EQ(text.GetNextLineCp(text.GetTextWSize()), text.GetTextWSize());
  // Position 9 is x 0 on the third line, so one line up gives 6, the start of the 中 line.
  EXPECT_EQ(text.GetPreLineCp(9), 6);
  EXPECT_EQ(text.GetPreLineCp(6), 0);
  // On the first line there is no line above, and the position stays put.
  EXPECT_EQ(text.GetPreLineCp(1), 1);
}

TEST_F(TextExTest, EditingKeepsPairsTogether) {
  const struct {
    const char16_t* content;
    int position, count;
    const char16_t* result;
  } erases[] = {
      {u"ab\r\ncd", 2, 1, u"abcd"},   {u"ab\r\ncd", 3, 1, u"abcd"},      {u"a\nb", 1, 1, u"ab"},
      {u"a\rb", 1, 1, u"ab"},         {u"a\U00020000b", 1, 1, u"ab"},    {u"a\U00020000b", 2, 1, u"ab"},
      {u"abcdef", 2, -1, u"ab"},      {u"abcdef", 2, 2, u"abef"},        {u"abcdef", 4, 9, u"abcd"},
      {u"abcdef", 6, 1, u"abcdef"},   {u"abcdef", -1, 1, u"abcdef"},     {u"abcdef", 1, -2, u"abcdef"},
  };
  for (const auto& c : erases) {
    CTextEx text;
    text.SetContentW(c.content);
    text.EraseTextW(c.position, c.count);
    EXPECT_EQ(std::u16string(text.GetContentW().c_str()), std::u16string(c.result))
        << c.position << "," << c.count;
  }
  CTextEx text;
  text.SetContentW(u"ad");
  text.InsertTextW(1, u"bc");
  // A negative position inserts at the front; this overload inserts 2 copies of '>'.
  text.InsertTextW(-5, 2, u'>');
  // A position past the end appends.
  text.InsertTextW(99, u"\r\n中");
  EXPECT_EQ(std::u16string(text.GetContentW().c_str()), u">>abcd\r\n中");
  EXPECT_EQ(text.GetLineCount(), 2);
  EXPECT_EQ(std::u16string(text.GetSubStrW(2, 3).c_str()), u"abc");
  // A count of -1 takes the rest, and a count past the end (8, 5) is clamped to what remains.
  EXPECT_EQ(std::u16string(text.GetSubStrW(6, -1).c_str()), u"\r\n中");
  EXPECT_EQ(std::u16string(text.GetSubStrW(8, 5).c_str()), u"中");
  EXPECT_TRUE(text.GetSubStrW(20, 1).empty());
  // A null content empties the text.
  text.SetContentW(nullptr);
  EXPECT_EQ(text.GetTextWSize(), 0);
}

TEST_F(TextExTest, LinesAreDrawnOneBelowAnotherAndClippedAtTheBottom) {
  CTextEx text;
  Place(text, u"中\r\n中\r\n中", 20, 20, 100, 100);
  const int step = text.GetLineHeight();
  Draw();
  RECT ink = Extent(kWhite);
  EXPECT_GE(ink.left, 20);
  // Three lines from y 20: the ink ends inside the third step.
  EXPECT_GT(ink.bottom, 20 + 2 * step);
  EXPECT_LE(ink.bottom, 20 + 3 * step);
  // A height a little more than one line: the second line is cut, the third never drawn.
  text._SetHeight(static_cast<float>(step) + 2);
  // A smaller height does not lay out again, so all three lines remain; only drawing is clipped to
  // the box.
  EXPECT_EQ(text.GetLineCount(), 3);
  Draw();
  ink = Extent(kWhite);
  EXPECT_LE(ink.bottom, 20 + step + 2);
  text._SetVisiable(false);
  // A hidden text refuses to render even with a render system.
  EXPECT_FALSE(text.RenderAt(system_.get(), SPoint(0, 0), SRect()));
}

TEST_F(TextExTest, APasswordIsDrawnAsOneStarPerCharacter) {
  CTextEx stars;
  Place(stars, u"***", 10, 10, 100, 30);
  Draw();
  const RECT expected = Extent(kWhite);
  // Ink is counted as the pixels that are not white.
  const int ink = qvtest::kBackWidth * qvtest::kBackHeight - CountPixels(kWhite);
  ASSERT_GT(ink, 0);
  // The star text is removed so that it does not draw again under the password text.
  root_.RemoveAllChild();

  class PasswordText : public CTextEx {
   public:
    // m_bPassword is protected, so a local derived class sets it.
    PasswordText() { m_bPassword = true; }
  } hidden;
  Place(hidden, u"abc", 10, 10, 100, 30);
  Draw();
  const RECT drawn = Extent(kWhite);
  // The same ink count and horizontal span as "***" shows one star per character.
  EXPECT_EQ(qvtest::kBackWidth * qvtest::kBackHeight - CountPixels(kWhite), ink);
  EXPECT_EQ(drawn.left, expected.left);
  EXPECT_EQ(drawn.right, expected.right);
}

TEST_F(TextExTest, TheDefaultTextShowsWhileEmptyAndUnfocused) {
  CTextEx text;
  text.SetDefaultText("请输入");
  Place(text, u"", 10, 10, 120, 30);
  Draw();
  // Empty and unfocused, the hint draws some ink.
  EXPECT_LT(CountPixels(kWhite), qvtest::kBackWidth * qvtest::kBackHeight);
  // A zeroed event is enough for the focus handlers here.
  NEngine::SMouseEvent e{};
  EXPECT_TRUE(text.OnEnterFocus(e));
  EXPECT_TRUE(text.GetFocus());
  Draw();
  // While focused, the empty text draws nothing, hint included.
  EXPECT_EQ(CountPixels(kWhite), qvtest::kBackWidth * qvtest::kBackHeight);
  EXPECT_TRUE(text.OnLeaveFocus(e));
  text.SetContentW(u"x");
  Draw();
  // The content, not the hint, is drawn.
  const RECT ink = Extent(kWhite);
  // Only "x" is drawn: its ink ends within one "x" width of the box's left at 10.
  EXPECT_LE(ink.right, 10 + Measure(u"x"));
}

TEST_F(TextExTest, ACopyKeepsContentFontAndLayout) {
  CTextEx text;
  text.SetLineSpace(4);
  text.SetAlignHorizontal(NEngine::ALIGN_RIGHT);
  text.SetContentW(u"ab\r\ncd");
  CTextEx copy(text);
  EXPECT_EQ(copy.GetFont(), text.GetFont());
  EXPECT_EQ(copy.GetFormat(), static_cast<DWORD>(DT_RIGHT));
  EXPECT_EQ(copy.GetLineHeight(), text.GetLineHeight());
  // The copy has its own laid-out lines with the same texts.
  EXPECT_EQ(Lines(copy), Lines(text));
  CTextEx assigned;
  assigned = copy;
  assigned.InsertTextW(0, u"x");
  // Editing the assigned text leaves the copy unchanged, so the content is not shared.
  EXPECT_EQ(std::u16string(assigned.GetContentW().c_str()), u"xab\r\ncd");
  EXPECT_EQ(std::u16string(copy.GetContentW().c_str()), u"ab\r\ncd");
}

TEST_F(TextExTest, SetFontBaseTakesTheCachedFont) {
  CTextEx text;
  D3DXFONT_DESCA desc = NEngine::CDxRenderManager::DefaultFontDesc();
  // Only the height differs from the default description, yet it yields a font distinct from the
  // default one.
  desc.Height = 24;
  EXPECT_TRUE(text.SetFontBase(desc));
  ASSERT_NE(text.GetFont(), nullptr);
  EXPECT_NE(text.GetFont(), system_->GetDefaultFont());
  // The line cell height equals the height asked for in the description.
  EXPECT_EQ(text.GetLineTextHeight(), 24);
}

}  // namespace

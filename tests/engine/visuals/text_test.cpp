// The text element: its format bits, fonts from the render manager's cache, measuring on the
// font's device context (GBK text included), caret positions, and what it draws on the software
// renderer (alignment, colour, clipping, turning).
#include "engine/visuals/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/elements/container.h"
#include "tests/engine/support/leaf_scene.h"

namespace {

using NEngine::CDxContainer;
using NEngine::CDxText;
using NEngine::EAlignmentHorizontal;
using NEngine::EAlignmentVertical;

// Each test builds its own CDxText. The format tests and TextWithoutFontTest run with no render
// system, while TextTest's fixture supplies one whose default font a text picks up on SetText.
// Measuring tests compare the element's widths and caret positions with what the font's own
// DrawTextA and CPtoX report. Drawing tests render the scene with Draw and read back where
// non-white ink lands and how many pixels of each colour there are. The expectations take one line
// of the default font to be 12 pixels high.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

// A fresh text has no font until something asks for one, so the size, colour and word-break format
// checked here are the element's own starting values.
TEST(TextFormatTest, StartsAsAHundredSquareGreyWordBreakingTextWithoutFont) {
  CDxText text;
  EXPECT_EQ(text.GetEleType(), NEngine::DX_ELE_TEXT);
  EXPECT_EQ(text._GetSize(), SSize(100, 100));
  EXPECT_EQ(text.GetColor(), 0xC8C8C8C8u);
  EXPECT_EQ(text.GetFormat(), static_cast<DWORD>(DT_WORDBREAK));
  EXPECT_EQ(text.GetFont(), nullptr);
  EXPECT_TRUE(text.GetText().empty());
  EXPECT_EQ(text.GetNP(), 0);
}

// One alignment call: vertical picks SetAlignVertical, otherwise SetAlignHorizontal, with value
// cast to the matching enum.
struct AlignStep {
  bool vertical;
  int value;
};

// A named sequence of alignment calls and the format expected after all of them.
struct AlignCase {
  const char* what;
  std::vector<AlignStep> steps;
  DWORD format;
};

TEST(TextFormatTest, AlignmentSetsAndClearsItsFormatBits) {
  // A later call on the same axis replaces that axis's bits. An out-of-range value (3
  // horizontally, -1 vertically) leaves the previous choice, so "unknown horizontal" stays
  // right-aligned. Setting both axes combines their bits with DT_WORDBREAK.
  const AlignCase cases[] = {
      {"centre", {{false, 1}}, DT_WORDBREAK | DT_CENTER},
      {"right", {{false, 2}}, DT_WORDBREAK | DT_RIGHT},
      {"centre then left", {{false, 1}, {false, 0}}, DT_WORDBREAK},
      {"right then centre", {{false, 2}, {false, 1}}, DT_WORDBREAK | DT_CENTER},
      {"centre then right", {{false, 1}, {false, 2}}, DT_WORDBREAK | DT_RIGHT},
      {"unknown horizontal", {{false, 2}, {false, 3}}, DT_WORDBREAK | DT_RIGHT},
      {"middle", {{true, 1}}, DT_WORDBREAK | DT_VCENTER},
      {"bottom then middle", {{true, 2}, {true, 1}}, DT_WORDBREAK | DT_VCENTER},
      {"middle then bottom", {{true, 1}, {true, 2}}, DT_WORDBREAK | DT_BOTTOM},
      {"bottom then top", {{true, 2}, {true, 0}}, DT_WORDBREAK},
      {"unknown vertical", {{true, 1}, {true, -1}}, DT_WORDBREAK | DT_VCENTER},
      {"both", {{true, 2}, {false, 1}}, DT_WORDBREAK | DT_BOTTOM | DT_CENTER},
  };
  // Each case starts from a new text, so no bits carry over from the case before.
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(c.what);
    CDxText text;
    for (const AlignStep& step : c.steps) {
      if (step.vertical)
        text.SetAlignVertical(static_cast<EAlignmentVertical>(step.value));
      else
        text.SetAlignHorizontal(static_cast<EAlignmentHorizontal>(step.value));
    }
    EXPECT_EQ(text.GetFormat(), c.format);
  }
}

TEST(TextFormatTest, AutoBreakTakesOnlyTheWordBreakBit) {
  CDxText text;
  text.SetAlignHorizontal(NEngine::ALIGN_RIGHT);
  // Only the DT_WORDBREAK bit of the argument counts: 0 clears it, all ones sets it, and all ones
  // but that bit clears it again, while DT_RIGHT survives every call.
  text.SetAutoBreak(0);
  EXPECT_EQ(text.GetFormat(), static_cast<DWORD>(DT_RIGHT));
  text.SetAutoBreak(0xFFFFFFFFu);
  EXPECT_EQ(text.GetFormat(), static_cast<DWORD>(DT_RIGHT | DT_WORDBREAK));
  text.SetAutoBreak(DT_WORDBREAK ^ 0xFFFFFFFFu);
  EXPECT_EQ(text.GetFormat(), static_cast<DWORD>(DT_RIGHT));
}

// No render system: there is no font to take, and everything that needs one refuses.
TEST(TextWithoutFontTest, EverythingThatNeedsAFontRefuses) {
  CDxText text;
  text.SetText("中文 and Latin");
  EXPECT_EQ(text.GetFont(), nullptr);
  // Two Han characters plus the ten characters of " and Latin" make 12: GetNP counts characters,
  // not bytes, even without a font.
  EXPECT_EQ(text.GetNP(), 12);
  EXPECT_EQ(text.GetTextHeight(), 0.0f);
  EXPECT_EQ(text.GetWidth(), 0.0f);
  EXPECT_EQ(text.GetTextHDC(), nullptr);
  int x = 5;
  // Without a font, CPtoX fails with 1 and zeroes x, except at position 0, which succeeds; a null
  // output is accepted.
  EXPECT_EQ(text.CPtoX(3, 0, &x), 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(text.CPtoX(0, 0, &x), 0);
  EXPECT_EQ(text.CPtoX(3, 0, nullptr), 1);
  int position = 9, trailing = 9;
  // XtoCP still succeeds and reports the end of the text, position 12 with trailing 1, whatever x
  // is.
  EXPECT_EQ(text.XtoCP(40, &position, &trailing), 0);
  EXPECT_EQ(position, 12);
  EXPECT_EQ(trailing, 1);
  EXPECT_FALSE(text.SetFont(14, "宋体"));
  EXPECT_FALSE(text.SetFont(NEngine::CDxRenderManager::DefaultFontDesc()));
  EXPECT_FALSE(text.RenderAt(nullptr, SPoint(0, 0), SRect()));
}

// Fixture with a render system; its default font is the one a text takes on SetText.
class TextTest : public qvtest::LeafSceneTest {
 protected:
  // A text with the default font in a box at (x, y).
  void Place(CDxText& text, const char* content, float x, float y, float width, float height) {
    // Positions and sizes the text in root coordinates and adds it under root_ so Draw renders it;
    // the caller keeps ownership of text.
    text.SetText(content);
    text._SetPos(SPoint(x, y));
    text._SetSize(SSize(width, height));
    text.SetColor(0xFF000000u);
    root_.AddChild(&text);
  }
};

TEST_F(TextTest, SetTextTakesTheDefaultFontAndKeepsTheWideTextInStep) {
  CDxText text;
  text.SetText("中文ab");
  EXPECT_EQ(text.GetFont(), system_->GetDefaultFont());
  EXPECT_STREQ(text.GetText().c_str(), "中文ab");
  // The narrow text is GBK: two bytes per Han character give 6 bytes for four characters, while
  // GetNP and the wide text count 4.
  EXPECT_EQ(text.GetText().length(), 6u);
  EXPECT_EQ(text.GetNP(), 4);
  EXPECT_EQ(std::u16string(text.GetTextW().c_str()), u"中文ab");
  // SetTextFmt formats printf-style, here to "3张牌", and the character count follows: 3.
  text.SetTextFmt("%d张%s", 3, "牌");
  EXPECT_STREQ(text.GetText().c_str(), "3张牌");
  EXPECT_EQ(text.GetNP(), 3);
  // With a font, GetTextHDC is non-null; without one it is null, as TextWithoutFontTest shows.
  EXPECT_NE(text.GetTextHDC(), nullptr);
}

TEST_F(TextTest, SetFontFromValuesFillsTheDescription) {
  CDxText text;
  // Height 20, then 0, weight 700, italic 1, output precision 3 and quality 4, in the order the
  // description checks below read them back.
  ASSERT_TRUE(text.SetFont(20, 0, 700, 1, 3, 4, "Arial"));
  D3DXFONT_DESCA desc;
  ASSERT_EQ(text.GetFont()->GetDescA(&desc), D3D_OK);
  EXPECT_EQ(desc.Height, 20);
  EXPECT_EQ(desc.Weight, 700u);
  EXPECT_EQ(desc.MipLevels, static_cast<UINT>(-2));
  EXPECT_EQ(desc.Italic, 1);
  // CharSet and PitchAndFamily are not among the arguments; they come out as DEFAULT_CHARSET and
  // 0.
  EXPECT_EQ(desc.CharSet, DEFAULT_CHARSET);
  EXPECT_EQ(desc.OutputPrecision, 3);
  EXPECT_EQ(desc.Quality, 4);
  EXPECT_EQ(desc.PitchAndFamily, 0);
  EXPECT_STREQ(desc.FaceName, "Arial");
  // The same values give the same cached font.
  CDxText other;
  ASSERT_TRUE(other.SetFont(20, 0, 700, 1, 3, 4, "Arial"));
  EXPECT_EQ(other.GetFont(), text.GetFont());

  // A face longer than the field keeps its first 31 bytes.
  ASSERT_TRUE(text.SetFont(12, 0, 0, 0, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij"));
  ASSERT_EQ(text.GetFont()->GetDescA(&desc), D3D_OK);
  EXPECT_STREQ(desc.FaceName, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
}

TEST_F(TextTest, SetFontByHeightAndFaceStartsFromTheCurrentFont) {
  CDxText text;
  ASSERT_TRUE(text.SetFont(16, "黑体"));  // from the default font
  D3DXFONT_DESCA desc;
  ASSERT_EQ(text.GetFont()->GetDescA(&desc), D3D_OK);
  // The two-argument form copies the current font's description and replaces only height and face,
  // so MipLevels keeps the default font's D3DX_DEFAULT.
  EXPECT_EQ(desc.Height, 16);
  EXPECT_STREQ(desc.FaceName, "黑体");
  EXPECT_EQ(desc.MipLevels, static_cast<UINT>(D3DX_DEFAULT));

  ASSERT_TRUE(text.SetFont(14, 0, 700, 0, 0, 0, "Arial"));
  // Starting instead from the font built from values, weight 700 and MipLevels -2 carry over into
  // the new font.
  ASSERT_TRUE(text.SetFont(18, "宋体"));
  ASSERT_EQ(text.GetFont()->GetDescA(&desc), D3D_OK);
  EXPECT_EQ(desc.Height, 18);
  EXPECT_EQ(desc.Weight, 700u);
  EXPECT_EQ(desc.MipLevels, static_cast<UINT>(-2));
  EXPECT_STREQ(desc.FaceName, "宋体");
}

TEST_F(TextTest, AFontThatCannotBeMadeLeavesTheTextWithoutFont) {
  CDxText text;
  text.SetText("中文");
  D3DXFONT_DESCA desc = NEngine::CDxRenderManager::DefaultFontDesc();
  // A height this large makes font creation fail; the text then drops its earlier default font
  // rather than keeping it, and measuring and drawing refuse.
  desc.Height = 100000;
  EXPECT_FALSE(text.SetFont(desc));
  EXPECT_EQ(text.GetFont(), nullptr);
  EXPECT_EQ(text.GetTextHeight(), 0.0f);
  EXPECT_FALSE(text.RenderAt(system_.get(), SPoint(0, 0), SRect()));
}

TEST_F(TextTest, GbkTextIsMeasuredAsItIsDrawn) {
  CDxText text;
  text.SetText("中文 Latin");
  RECT rect{0, 0, 1000, 100};
  // DT_CALCRECT only measures, widening rect.right to the line's width; the 12 returned matches
  // the one-line height the default font gives elsewhere.
  int drawn = text.GetFont()->DrawTextA(nullptr, "中文 Latin", -1, &rect, DT_CALCRECT | DT_SINGLELINE, 0);
  EXPECT_EQ(drawn, 12);
  EXPECT_GT(rect.right, 24);
  // GetWidth equals the font's own measure of the whole string, GBK bytes included.
  EXPECT_EQ(text.GetWidth(), static_cast<float>(rect.right));

  int x = -1;
  // CPtoX at GetNP is the end of the line and equals the full width; at 0 it is 0.
  EXPECT_EQ(text.CPtoX(text.GetNP(), 0, &x), 0);
  EXPECT_EQ(x, rect.right);
  EXPECT_EQ(text.CPtoX(0, 0, &x), 0);
  EXPECT_EQ(x, 0);
  int han = 0;
  EXPECT_EQ(text.CPtoX(1, 0, &han), 0);
  EXPECT_GT(han, 6);
  EXPECT_EQ(text.CPtoX(2, 0, &x), 0);
  // Both Han characters have the same advance, so position 2 lies at twice the first.
  EXPECT_EQ(x, 2 * han);
  // Past the end cannot be measured.
  EXPECT_EQ(text.CPtoX(text.GetNP() + 1, 0, &x), 1);
  EXPECT_EQ(x, 0);
}

TEST_F(TextTest, XtoCPFindsTheNearerEdgeOfTheCharacterUnderX) {
  CDxText text;
  text.SetText("中文ab");
  int han = 0, ab = 0;
  ASSERT_EQ(text.CPtoX(1, 0, &han), 0);
  ASSERT_EQ(text.CPtoX(4, 0, &ab), 0);
  ASSERT_GT(han, 4);
  struct Case {
    int x, position, trailing;
  } cases[] = {
      {-3, 0, 0},       {0, 0, 0},          {1, 0, 0},          {han - 1, 1, 0},  {han, 1, 0},
      {han + 1, 1, 0},  {2 * han - 1, 2, 0}, {ab, 4, 1},         {ab + 50, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Outputs start at -7, so an output XtoCP left untouched would fail the checks.
    int position = -7, trailing = -7;
    EXPECT_EQ(text.XtoCP(c.x, &position, &trailing), 0);
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(trailing, c.trailing);
  }
  // Null outputs are skipped.
  EXPECT_EQ(text.XtoCP(han, nullptr, nullptr), 0);
}

TEST_F(TextTest, TextHeightIsTheHeightOfTheBrokenLines) {
  CDxText text;
  text.SetText("中文中文中文");
  int han = 0;
  ASSERT_EQ(text.CPtoX(1, 0, &han), 0);
  // With room for two characters a line, six characters break into three lines: 3 × 12 = 36.
  text._SetSize(SSize(2.5f * han, 100));  // two characters a line
  EXPECT_EQ(text.GetTextHeight(), 36.0f);
  text.SetAutoBreak(0);
  // Without DT_WORDBREAK the same text stays on one 12-pixel line.
  EXPECT_EQ(text.GetTextHeight(), 12.0f);
  text.SetText("");
  // Empty text only has to give a height that is not negative.
  EXPECT_GE(text.GetTextHeight(), 0.0f);
}

TEST_F(TextTest, ACopyKeepsTheFontFormatAndAWideTextOfItsOwn) {
  CDxText text;
  text.SetText("中文");
  text.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  CDxText copy(text);
  EXPECT_EQ(copy.GetFont(), text.GetFont());
  EXPECT_EQ(copy.GetFormat(), text.GetFormat());
  EXPECT_STREQ(copy.GetText().c_str(), "中文");
  EXPECT_EQ(std::u16string(copy.GetTextW().c_str()), u"中文");
  // Different buffers: the copy owns its wide text rather than sharing the original's.
  EXPECT_NE(copy.GetTextW().c_str(), text.GetTextW().c_str());
  CDxText assigned;
  assigned = text;
  EXPECT_EQ(assigned.GetNP(), 2);
  EXPECT_EQ(assigned.GetFont(), text.GetFont());
}

TEST_F(TextTest, ReleaseDeletesTheText) {
  CDxText* text = new CDxText;
  root_.AddChild(text);
  // Release returns true, deletes the heap text and detaches it from root_, so the test must not
  // delete it again.
  EXPECT_TRUE(text->Release());
  EXPECT_EQ(root_.GetChildCount(), 0u);
}

TEST_F(TextTest, HorizontalAlignmentPlacesTheLineInTheBox) {
  CDxText text;
  Place(text, "中文AB", 10, 10, 180, 40);
  // Width of "中文AB" on one line, used to predict where each alignment puts the ink.
  float width = text.GetWidth();
  ASSERT_GT(width, 24.0f);
  struct Case {
    EAlignmentHorizontal align;
    float left;
  } cases[] = {
      {NEngine::ALIGN_LEFT, 10},
      {NEngine::ALIGN_CENTER, 10 + std::floor((180 - width) / 2)},
      {NEngine::ALIGN_RIGHT, 190 - width},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    text.SetAlignHorizontal(c.align);
    Draw();
    RECT ink = Extent(kWhite);
    // Glyphs sit inside their advances: ink starts at most a few pixels in.
    EXPECT_GE(ink.left, c.left);
    EXPECT_LE(ink.left, c.left + 3);
    EXPECT_LE(ink.right, c.left + width);
    EXPECT_GE(ink.right, c.left + width - 3);
    EXPECT_GE(ink.top, 10);
    // One 12-pixel line starting at y 10 ends by y 22.
    EXPECT_LE(ink.bottom, 22);
  }
}

TEST_F(TextTest, VerticalAlignmentPlacesTheLinesInTheBox) {
  CDxText text;
  Place(text, "中文", 10, 10, 100, 100);
  text.SetAutoBreak(0);
  struct Case {
    EAlignmentVertical align;
    int cellTop;
  } cases[] = {{NEngine::ALIGN_TOP, 10}, {NEngine::ALIGN_VCENTER, 10 + 44}, {NEngine::ALIGN_BOTTOM, 10 + 88}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    text.SetAlignVertical(c.align);
    // DT_VCENTER and DT_BOTTOM place one line (as Windows does).
    text.SetAutoBreak(c.align == NEngine::ALIGN_TOP ? DT_WORDBREAK : 0);
    Draw();
    RECT ink = Extent(kWhite);
    EXPECT_GE(ink.top, c.cellTop);
    EXPECT_LE(ink.bottom, c.cellTop + 12);
    // Glyphs reach at least 8 rows down their 12-row cell, so the ink ends between 8 and 12 rows
    // below the cell's top.
    EXPECT_GE(ink.bottom, c.cellTop + 8);
  }
}

TEST_F(TextTest, LongTextBreaksIntoLinesWithinTheWidth) {
  CDxText text;
  Place(text, "中文中文中文中文", 20, 20, 100, 100);
  int han = 0;
  ASSERT_EQ(text.CPtoX(1, 0, &han), 0);
  // 4.5 advances fit four characters, so the eight characters break into two lines.
  text._SetWidth(4.5f * han);  // four characters a line
  Draw();
  RECT ink = Extent(kWhite);
  EXPECT_LE(ink.right, 20 + 4 * han);
  EXPECT_GE(ink.bottom, 20 + 12 + 8);  // the second line is drawn
  // Two 12-pixel lines from y 20 end by y 44.
  EXPECT_LE(ink.bottom, 20 + 24);
}

TEST_F(TextTest, TheColourAndAlphaOfTheElementColourTheText) {
  CDxText text;
  Place(text, "中文中文", 10, 10, 180, 40);
  text.SetColor(0xFFFF0000u);
  Draw();
  int red = CountPixels(kRed);
  EXPECT_GT(red, 20);
  // Every pixel is either pure red or the white background, so glyph edges are drawn without
  // blended colours.
  EXPECT_EQ(red + CountPixels(kWhite), qvtest::kBackWidth * qvtest::kBackHeight);

  // Alpha 0 leaves the whole back buffer white.
  text._SetAlpha(0);
  Draw();
  EXPECT_EQ(CountPixels(kWhite), qvtest::kBackWidth * qvtest::kBackHeight);

  text._SetAlpha(255);
  // A hidden element's RenderAt returns false.
  text._SetVisiable(false);
  EXPECT_FALSE(text.RenderAt(system_.get(), SPoint(0, 0), SRect()));
}

TEST_F(TextTest, AClippingContainerCutsTheText) {
  CDxContainer box;
  box._SetPos(SPoint(30, 30));
  box._SetSize(SSize(18, 6));
  // Scissoring limits the children to the 18 × 6 box at (30, 30): x 30 to 48, y 30 to 36.
  box.SetScissorRect(true);
  CDxText text;
  text.SetText("中文中文");
  text._SetSize(SSize(100, 20));
  text.SetColor(0xFF000000u);
  box.AddChild(&text);
  root_.AddChild(&box);
  Draw();
  RECT ink = Extent(kWhite);
  EXPECT_GE(ink.left, 30);
  EXPECT_GE(ink.top, 30);
  EXPECT_LE(ink.right, 48);
  EXPECT_LE(ink.bottom, 36);
  // Some black glyph pixels remain, so the clipping cut the text rather than dropping it.
  EXPECT_GT(CountPixels(0x000000), 5);
}

TEST_F(TextTest, ATurnedTextIsDrawnUpright) {
  CDxText text;
  Place(text, "中文中文中文", 100, 20, 100, 20);
  text.SetAutoBreak(0);
  // A quarter turn about the position (100, 20).
  text._SetRot(NEngine::CAngle(static_cast<float>(M_PI / 2)));
  Draw();
  RECT ink = Extent(kWhite);
  // (x, y) turns to (-y, x) around the position: the line runs downwards left of x = 100, its
  // 12 rows (the characters fill 11 of them) give or take the pixel of the turned quad's rounding.
  EXPECT_LE(ink.right, 100);
  EXPECT_GE(ink.left, 87);
  EXPECT_GE(ink.top, 20);
  int han = 0;
  ASSERT_EQ(text.CPtoX(1, 0, &han), 0);
  // Six characters run down the screen, so the ink is about six advances tall, allowing three
  // pixels for glyph bearings.
  EXPECT_GE(ink.bottom - ink.top, 6 * han - 3);
}

TEST_F(TextTest, AnEmptyTextDrawsNothing) {
  CDxText text;
  text.SetText("");
  // SetText("") still takes the default font, yet RenderAt returns false with nothing to draw.
  EXPECT_NE(text.GetFont(), nullptr);
  EXPECT_FALSE(text.RenderAt(system_.get(), SPoint(0, 0), SRect()));
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9/font.h"
#include "platform/gdi/text_extent.h"
#include "tests/platform/d3d9/d3d9_fixture.h"

namespace {

TEST(FontDescTest, DescriptionIsFiftySixBytesWithTheFaceAtTwentyFour) {
  EXPECT_EQ(sizeof(D3DXFONT_DESCA), 56u);
  EXPECT_EQ(offsetof(D3DXFONT_DESCA, CharSet), 20u);
  EXPECT_EQ(offsetof(D3DXFONT_DESCA, FaceName), 24u);
}

class FontTest : public qvtest::DeviceTest {
 protected:
  ID3DXFont* MakeFont(int height, const char* face, UINT weight = 0) {
    ID3DXFont* font = nullptr;
    EXPECT_EQ(D3DXCreateFontA(device_, height, 0, weight, D3DX_DEFAULT, FALSE, DEFAULT_CHARSET, 0, 0, 0, face,
                              &font),
              D3D_OK);
    return font;
  }
};

TEST_F(FontTest, GetDescAReturnsTheDescriptionZeroFilled) {
  ID3DXFont* font = MakeFont(14, "宋体", 500);
  ASSERT_NE(font, nullptr);
  D3DXFONT_DESCA desc;
  std::memset(&desc, 0xCC, sizeof desc);
  ASSERT_EQ(font->GetDescA(&desc), D3D_OK);
  EXPECT_EQ(desc.Height, 14);
  EXPECT_EQ(desc.Weight, 500u);
  EXPECT_EQ(desc.MipLevels, D3DX_DEFAULT);
  EXPECT_STREQ(desc.FaceName, "宋体");
  for (size_t i = std::strlen("宋体"); i < sizeof desc.FaceName; ++i) EXPECT_EQ(desc.FaceName[i], 0) << i;
  font->Release();
}

TEST_F(FontTest, CellHeightIsTheRequestedHeightForChineseAndLatinFaces) {
  for (const char* face : {"宋体", "Arial", "SimSun", "微软雅黑"}) {
    ID3DXFont* font = MakeFont(12, face);
    ASSERT_NE(font, nullptr) << face;
    RECT rect{0, 0, 300, 100};
    EXPECT_EQ(font->DrawTextA(nullptr, "ABC啊", -1, &rect, DT_CALCRECT, 0), 12) << face;
    EXPECT_EQ(rect.bottom, 12);
    EXPECT_GT(rect.right, 0);
    // A Chinese character is drawn (not an empty box) by every face, through fallback.
    qvwin::d3d9::FontMetrics* metrics = qvwin::d3d9::FontMetricsOfDC(font->GetDC());
    ASSERT_NE(metrics, nullptr);
    EXPECT_EQ(metrics->CellHeight(), 12);
    EXPECT_GT(metrics->Advance(U'啊'), 6) << face;
    font->Release();
  }
  EXPECT_EQ(qvwin::d3d9::FontMetricsOfDC(reinterpret_cast<HDC>(this)), nullptr);
}

TEST_F(FontTest, CalcRectMeasuresWhatDrawingCovers) {
  ID3DXFont* font = MakeFont(16, "Arial");
  ASSERT_NE(font, nullptr);
  const char* text = "Hello World";
  RECT measured{20, 30, 20, 30};
  int height = font->DrawTextA(nullptr, text, -1, &measured, DT_LEFT | DT_CALCRECT, 0);
  EXPECT_EQ(height, 16);
  EXPECT_EQ(measured.left, 20);
  EXPECT_EQ(measured.bottom, 46);
  Clear(D3DCOLOR_XRGB(255, 255, 255));
  PresentFrame();
  EXPECT_EQ(CountPixels(0), 0);  // measuring drew nothing
  RECT drawn{20, 30, 200, 100};
  EXPECT_EQ(font->DrawTextA(nullptr, text, -1, &drawn, DT_LEFT | DT_NOCLIP, D3DCOLOR_XRGB(0, 0, 0)), 16);
  PresentFrame();
  RECT ink = Extent(0xFFFFFF);
  // Ink lies within the measured box, give or take the rasteriser's overhang of a pixel.
  EXPECT_GE(ink.left, measured.left - 1);
  EXPECT_LE(ink.right, measured.right + 1);
  EXPECT_GE(ink.top, measured.top);
  EXPECT_LE(ink.bottom, measured.bottom);
  EXPECT_GE(ink.right, measured.right - 3);  // and reaches the end of the last letter
  font->Release();
}

TEST_F(FontTest, WideAndGbkTextMeasureTheSame) {
  ID3DXFont* font = MakeFont(12, "宋体");
  RECT a{0, 0, 0, 0}, b{0, 0, 0, 0};
  font->DrawTextA(nullptr, "中文 text", -1, &a, DT_CALCRECT, 0);
  font->DrawTextW(nullptr, u"中文 text", -1, &b, DT_CALCRECT, 0);
  EXPECT_EQ(a.right, b.right);
  EXPECT_GT(a.right, 0);
  font->Release();
}

TEST_F(FontTest, TextIsClippedToItsRectangle) {
  ID3DXFont* font = MakeFont(16, "Arial");
  Clear(D3DCOLOR_XRGB(255, 255, 255));
  RECT rect{10, 10, 40, 18};  // half a line high, narrower than the text
  font->DrawTextA(nullptr, "WWWWWWWWWW", -1, &rect, DT_LEFT, D3DCOLOR_XRGB(0, 0, 0));
  PresentFrame();
  RECT ink = Extent(0xFFFFFF);
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.right, 40);
  EXPECT_LE(ink.bottom, 18);
  EXPECT_GT(CountPixels(0), 0);
  font->Release();
}

TEST_F(FontTest, TextThroughASpriteFollowsItsTransformAndColour) {
  ID3DXFont* font = MakeFont(12, "Arial");
  ID3DXSprite* sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  sprite->Begin(D3DXSPRITE_ALPHABLEND);
  D3DXMATRIX move;
  D3DXMatrixTranslation(&move, 100, 80, 0);
  sprite->SetTransform(&move);
  RECT rect{0, 0, 80, 12};
  font->DrawTextA(sprite, "IIII", -1, &rect, DT_LEFT, D3DCOLOR_XRGB(255, 0, 0));
  sprite->End();
  PresentFrame();
  RECT ink = Extent(0);
  EXPECT_GE(ink.left, 100);
  EXPECT_GE(ink.top, 80);
  EXPECT_LE(ink.bottom, 92);
  for (uint32_t p : frame_) {
    uint32_t rgb = p & 0xFFFFFF;
    EXPECT_EQ(rgb & 0x00FFFF, 0u);  // only shades of red
    if (rgb & 0xFFFF) break;
  }
  sprite->Release();
  font->Release();
}

// Texts with the count of their half-width (ASCII) and full-width (Chinese) characters.
struct MeasuredText {
  const char* text;  // GBK
  int half;
  int full;
};

const MeasuredText kMeasuredTexts[] = {
    {"hello", 5, 0},          {"lllIII|||", 9, 0},          {"Wm0,. ", 6, 0},
    {"世界", 0, 2},           {"中文 text", 5, 2},          {"高手房 Masters", 8, 3},
    {"QV GO 你好88", 8, 2},   {"，。！【】", 0, 5},          {"棋牌游戏 Card games", 11, 4},
};

// 宋体 as Windows draws it: the cell is the em whichever way the height is given, Chinese
// characters are one em wide and Latin letters, digits and ASCII signs half an em.
TEST_F(FontTest, ChineseFaceMeasuresHalfAndFullWidthsOfItsEm) {
  for (int height : {12, 14, 16, -12}) {
    const int em = std::abs(height);
    ID3DXFont* font = MakeFont(height, "宋体");
    ASSERT_NE(font, nullptr) << height;
    for (const MeasuredText& t : kMeasuredTexts) {
      SIZE size{};
      ASSERT_TRUE(GetTextExtentPoint32A(font->GetDC(), t.text, static_cast<int>(std::strlen(t.text)), &size));
      EXPECT_EQ(size.cx, t.half * em / 2 + t.full * em) << t.text << " at " << height;
      EXPECT_EQ(size.cy, em) << height;
      RECT rect{0, 0, 0, 0};
      EXPECT_EQ(font->DrawTextA(nullptr, t.text, -1, &rect, DT_CALCRECT | DT_SINGLELINE, 0), em);
      EXPECT_EQ(rect.right, size.cx) << t.text << " at " << height;
    }
    font->Release();
  }
}

// Under a Latin face the Chinese characters come from the Chinese face at the same pixel height.
TEST_F(FontTest, ChineseFallbackUnderLatinFacesIsOneEmWide) {
  for (const char* face : {"Tahoma", "Arial"}) {
    for (int height : {12, 14, 16, -12}) {
      ID3DXFont* font = MakeFont(height, face);
      ASSERT_NE(font, nullptr) << face;
      SIZE size{};
      ASSERT_TRUE(GetTextExtentPoint32A(font->GetDC(), "世界，", 6, &size));
      EXPECT_EQ(size.cx, 3 * std::abs(height)) << face << " at " << height;
      font->Release();
    }
  }
}

// The rows [top, bottom) of ink in the columns [left, right) of the frame, or an empty range.
std::pair<int, int> InkRows(const std::vector<uint32_t>& frame, int left, int right, uint32_t background) {
  int top = qvtest::kBackHeight, bottom = 0;
  for (int y = 0; y < qvtest::kBackHeight; ++y)
    for (int x = left; x < right; ++x)
      if ((frame[static_cast<size_t>(y) * qvtest::kBackWidth + x] & 0xFFFFFFu) != background) {
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
  return {top, bottom};
}

// Chinese characters under a Latin face and under 宋体 stand on the line's baseline: their lowest
// ink is where the Latin capitals' is, give or take the row a Chinese character reaches below.
TEST_F(FontTest, ChineseAndLatinCharactersShareOneBaseline) {
  for (const char* face : {"宋体", "Tahoma", "Arial"}) {
    ID3DXFont* font = MakeFont(12, face);
    ASSERT_NE(font, nullptr) << face;
    Clear(D3DCOLOR_XRGB(255, 255, 255));
    RECT rect{10, 20, 190, 32};
    font->DrawTextA(nullptr, "HH世界", -1, &rect, DT_LEFT | DT_SINGLELINE, D3DCOLOR_XRGB(0, 0, 0));
    PresentFrame();
    SIZE latin{};
    ASSERT_TRUE(GetTextExtentPoint32A(font->GetDC(), "HH", 2, &latin));
    std::pair<int, int> capitals = InkRows(frame_, 10, 10 + latin.cx, 0xFFFFFF);
    std::pair<int, int> chinese = InkRows(frame_, 10 + latin.cx, 10 + latin.cx + 24, 0xFFFFFF);
    EXPECT_GE(chinese.second, capitals.second) << face;
    EXPECT_LE(chinese.second, capitals.second + 1) << face;
    EXPECT_GE(chinese.second - chinese.first, 10) << face;  // a 12-pixel character, not a shrunk one
    EXPECT_GE(chinese.first, 20) << face;                  // inside the line
    EXPECT_LE(chinese.second, 32) << face;
    font->Release();
  }
}

// The longest vertical run of ink in column x between the rows top and bottom.
int LongestInkRun(const std::vector<uint32_t>& frame, int x, int top, int bottom) {
  int longest = 0, run = 0;
  for (int y = top; y < bottom; ++y) {
    bool ink = (frame[static_cast<size_t>(y) * qvtest::kBackWidth + x] & 0xFFFFFFu) != 0xFFFFFFu;
    run = ink ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// Small unsmoothed text keeps every stroke: each stem letter shows a whole stem, every other
// character shows ink in its own cell, and the Chinese characters fill 11 of the line's 12 rows.
TEST_F(FontTest, SmallChineseFaceTextDrawsEveryStem) {
  ID3DXFont* font = MakeFont(12, "宋体");
  ASSERT_NE(font, nullptr);
  Clear(D3DCOLOR_XRGB(255, 255, 255));
  const int left = 10, top = 20;
  RECT rect{left, top, 190, top + 12};
  font->DrawTextW(nullptr, u"lllIII|||hello 世界", -1, &rect, DT_LEFT | DT_SINGLELINE, D3DCOLOR_XRGB(0, 0, 0));
  PresentFrame();
  int x = left;
  for (char16_t c : std::u16string(u"lllIII|||hello 世界")) {
    const int width = c < 0x80 ? 6 : 12;
    int stem = 0;
    for (int column = x; column < x + width; ++column) stem = std::max(stem, LongestInkRun(frame_, column, top, top + 12));
    std::pair<int, int> ink = InkRows(frame_, x, x + width, 0xFFFFFF);
    if (c == u'l' || c == u'I' || c == u'|' || c == u'h') {
      EXPECT_GE(stem, 7) << "character " << static_cast<int>(c) << " at x " << x;
    } else if (c >= 0x80) {
      EXPECT_GE(ink.second - ink.first, 11) << "character " << static_cast<int>(c) << " at x " << x;
    } else if (c != u' ') {
      EXPECT_LT(ink.first, ink.second) << "character " << static_cast<int>(c) << " at x " << x;
    }
    x += width;
  }
  font->Release();
}

TEST_F(FontTest, EmptyTextAndNullArgumentsDrawNothing) {
  ID3DXFont* font = MakeFont(12, "Arial");
  RECT rect{5, 5, 50, 50};
  EXPECT_EQ(font->DrawTextA(nullptr, "", -1, &rect, DT_CALCRECT, 0), 0);
  EXPECT_EQ(rect.right, 5);
  EXPECT_EQ(font->DrawTextA(nullptr, nullptr, -1, &rect, 0, 0), 0);
  EXPECT_EQ(font->DrawTextW(nullptr, u"x", -1, nullptr, 0, 0), 0);
  ID3DXFont* none = nullptr;
  EXPECT_EQ(D3DXCreateFontA(nullptr, 12, 0, 0, 1, FALSE, 1, 0, 0, 0, "Arial", &none), D3DERR_INVALIDCALL);
  font->Release();
}

}  // namespace

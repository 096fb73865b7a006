// The rich text: building the view, the stored font, text wrapped at the view's width into
// lines of one font and colour (Chinese and Latin mixed, line feeds, a trailing line feed),
// elements appended as lines, the band of attached lines for each scroll position, that a long
// history draws only its visible lines, and that every line is deleted with the view.
#include "engine/widgets/rich_edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/text_extent.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/widgets/scroll_pictures.h"

namespace {

using NEngine::CDxElement;
using NEngine::CRichEdit;
using NEngine::CRichItem;
using qvtest::Mouse;

// A line that counts how often it is drawn and notes its destruction.
class CountingLine : public CDxElement {
 public:
  CountingLine(float height, int* draws, int* deaths) : draws_(draws), deaths_(deaths) {
    _SetSize(SSize(50, height));
  }
  ~CountingLine() override { ++*deaths_; }
  bool RenderAt(NEngine::CDxRenderManager*, SPoint, const SRect&) override {
    ++*draws_;
    return true;
  }

 private:
  int* draws_;
  int* deaths_;
};

// A view at (10, 10), 180 x 130, with a vertical bar 16 wide; lines start 4 from the left with
// 2 pixels between them, and text wraps at 180 - 4 - 16 = 160.
class RichEditTest : public qvtest::ScrollSceneTest {
 protected:
  void SetUp() override {
    ScrollSceneTest::SetUp();
    if (HasFatalFailure()) return;
    AddScrollPictures();
    AddStrip("bg", 1, 1, 20, 20);
  }
  void TearDown() override {
    root_.MouseLeaved(Mouse(0, 0));
    ScrollSceneTest::TearDown();
  }
  void Build(CRichEdit& rich) {
    ASSERT_TRUE(rich.ScrollCreate("sb", NEngine::SCROLL_VERTICAL, false));
    ASSERT_TRUE(rich.CreateRich(SRect(10, 10, 180, 130), "bg", 4, 2));
    ASSERT_TRUE(rich.ModifyFont(12, 0, 400, 0, 0, 0, "宋体", 0xFF000000u));
  }
  std::vector<std::string> Texts(const CRichEdit& rich) {
    std::vector<std::string> texts;
    for (int i = 0; i < rich.GetLineCount(); ++i) {
      auto* item = dynamic_cast<CRichItem*>(rich.GetLineAt(i));
      texts.push_back(item ? item->GetText().c_str() : "?");
    }
    return texts;
  }
  // The lines attached to the client, as indexes of the held lines.
  std::vector<int> Attached(CRichEdit& rich) {
    std::vector<int> attached;
    for (DWORD i = 0; i < rich.GetClient().GetChildCount(); ++i) {
      CDxElement* child = rich.GetClient().GetChildAt(i);
      int index = -1;
      for (int k = 0; k < rich.GetLineCount(); ++k)
        if (rich.GetLineAt(k) == child) index = k;
      attached.push_back(index);
    }
    return attached;
  }
  // Pixels of the frame close to colour, anti-aliasing allowed for.
  int CountNear(uint32_t colour, int top, int bottom) const {
    int count = 0;
    // The view's lines only, not the bar beside them.
    for (int y = top; y < bottom; ++y)
      for (int x = 14; x < 174; ++x) {
        const uint32_t p = Pixel(x, y);
        int distance = 0;
        for (int shift : {0, 8, 16}) {
          const int a = static_cast<int>((p >> shift) & 0xFF), b = static_cast<int>((colour >> shift) & 0xFF);
          distance += a > b ? a - b : b - a;
        }
        if (distance < 90) ++count;
      }
    return count;
  }
};

TEST_F(RichEditTest, StartsWithNoLinesNoColourAndAnEmptyFont) {
  CRichEdit rich;
  EXPECT_EQ(rich.GetLineCount(), 0);
  EXPECT_EQ(rich.GetTotalHeight(), 0);
  EXPECT_EQ(rich.GetTextColor(), 0u);
  const D3DXFONT_DESCA& desc = rich.GetFontDesc();
  const D3DXFONT_DESCA zero{};
  EXPECT_EQ(std::memcmp(&desc, &zero, sizeof desc), 0);
}

TEST_F(RichEditTest, CreateRichPlacesTheViewAndItsBackground) {
  CRichEdit rich;
  Build(rich);
  EXPECT_EQ(rich._GetPos(), SPoint(10, 10));
  EXPECT_EQ(rich._GetSize(), SSize(180, 130));
  EXPECT_EQ(rich.GetView()._GetSize(), SSize(164, 130));
  EXPECT_EQ(rich.GetChildAt(0), &rich.GetBackground());
  EXPECT_EQ(rich.GetBackground()._GetPos(), SPoint(0, 0));
  EXPECT_EQ(rich.GetBackground()._GetSize(), SSize(180, 130));
  EXPECT_EQ(rich.GetBackground().GetResourceName(), BaseString("bg"));
  EXPECT_TRUE(rich.GetBackground()._GetEnableMouse());
  EXPECT_TRUE(rich._GetEnableMouse());
  // A second build keeps one background; a name is never read as a format.
  AddStrip("bg%d%s", 1, 1, 20, 20);
  EXPECT_TRUE(rich.CreateRich(SRect(0, 0, 100, 100), "bg%d%s", 0, 0));
  EXPECT_EQ(rich.GetBackground().GetResourceName(), BaseString("bg%d%s"));
  EXPECT_EQ(rich.GetChildCount(), 3u);  // background, view, bar
  // Without a picture the background stays empty.
  CRichEdit bare;
  EXPECT_TRUE(bare.CreateRich(SRect(0, 0, 50, 50), nullptr, 0, 0));
  EXPECT_TRUE(bare.GetBackground().IsNullImage());
}

TEST_F(RichEditTest, ModifyFontStoresTheFontAndRefusesBadFaceNames) {
  CRichEdit rich;
  EXPECT_FALSE(rich.ModifyFont(12, 0, 400, 0, 0, 0, nullptr, 0xFF112233u));
  EXPECT_FALSE(rich.ModifyFont(12, 0, 400, 0, 0, 0, "", 0xFF112233u));
  EXPECT_EQ(rich.GetTextColor(), 0u);
  ASSERT_TRUE(rich.ModifyFont(14, 6, 700, 1, 3, 4, "Microsoft YaHei UI Light", 0xFF112233u));
  ASSERT_TRUE(rich.ModifyFont(12, 5, 400, 0, 1, 2, "宋体", 0xFF445566u));
  const D3DXFONT_DESCA& desc = rich.GetFontDesc();
  EXPECT_EQ(desc.Height, 12);
  EXPECT_EQ(desc.Width, 5u);
  EXPECT_EQ(desc.Weight, 400u);
  EXPECT_EQ(desc.Italic, 0);
  EXPECT_EQ(desc.OutputPrecision, 1);
  EXPECT_EQ(desc.Quality, 2);
  EXPECT_EQ(desc.MipLevels, 0u);
  EXPECT_EQ(desc.CharSet, 0);
  EXPECT_EQ(desc.PitchAndFamily, 0);
  EXPECT_EQ(std::string(desc.FaceName, sizeof desc.FaceName), std::string("宋体") + std::string(28, '\0'));
  EXPECT_EQ(rich.GetTextColor(), 0xFF445566u);
  // 31 bytes fit with their zero; 32 do not, and change nothing.
  EXPECT_TRUE(rich.ModifyFont(12, 5, 400, 0, 1, 2, std::string(31, 'f').c_str(), 0xFF445566u));
  EXPECT_FALSE(rich.ModifyFont(20, 5, 400, 0, 1, 2, std::string(32, 'g').c_str(), 0xFF000000u));
  EXPECT_EQ(std::string(desc.FaceName), std::string(31, 'f'));
  EXPECT_EQ(desc.Height, 12);
}

TEST_F(RichEditTest, LineFeedsMakeLinesAndATrailingOneIsDropped) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\nb", {"a", "b"}},
      {"中文\r\n", {"中文"}},
      {"\r\n", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CRichEdit rich;
    Build(rich);
    ASSERT_TRUE(rich.InsertText(c.text));
    EXPECT_EQ(Texts(rich), c.lines);
  }
  CRichEdit rich;
  Build(rich);
  EXPECT_FALSE(rich.InsertText(nullptr));
  EXPECT_FALSE(rich.InsertText(""));
  EXPECT_FALSE(rich.InsertText("", 0xFFFF0000u));
  EXPECT_EQ(rich.GetLineCount(), 0);
}

TEST_F(RichEditTest, MixedTextWrapsAtTheViewWidthIntoLinesOfOneHeight) {
  CRichEdit rich;
  Build(rich);
  const std::string text =
      "玩家张三说：今天的牌局真不错 good game, well played! 下一局我们再来 again 一二三四五六七八九十";
  ASSERT_TRUE(rich.InsertText(text.c_str(), 0xFF0000FFu));
  ASSERT_GE(rich.GetLineCount(), 3);
  std::string joined;
  SIZE sample{0, 0};
  auto* first = dynamic_cast<CRichItem*>(rich.GetLineAt(0));
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(GetTextExtentPoint32W(first->GetTextHDC(), u"ABC啊", 4, &sample));
  float y = 0;
  for (int i = 0; i < rich.GetLineCount(); ++i) {
    SCOPED_TRACE(i);
    auto* line = dynamic_cast<CRichItem*>(rich.GetLineAt(i));
    ASSERT_NE(line, nullptr);
    joined += line->GetText().c_str();
    EXPECT_LE(line->GetWidth(), 160);
    EXPECT_GT(line->GetWidth(), 100);  // only the last line may be short
    EXPECT_EQ(line->_GetX(), 4);
    EXPECT_EQ(line->_GetY(), y);
    EXPECT_EQ(line->_GetSize(), SSize(160, static_cast<float>(sample.cy)));
    EXPECT_EQ(line->GetColor(), 0xFF0000FFu);
    EXPECT_EQ(line->GetFont(), first->GetFont());
    y = static_cast<float>(static_cast<int>(y + sample.cy)) + 2;
    if (i + 2 == rich.GetLineCount()) break;
  }
  EXPECT_EQ(joined + Texts(rich).back(), text);
  EXPECT_EQ(rich.GetTotalHeight(), static_cast<int>(rich.GetLineAt(rich.GetLineCount() - 1)->_GetY()) + sample.cy);
  // The client grows with the lines and the bar follows it.
  EXPECT_EQ(rich.GetClient()._GetSize(), SSize(180, static_cast<float>(rich.GetTotalHeight())));
}

TEST_F(RichEditTest, AViewNarrowerThanItsMarginsWrapsOnlyAtLineFeeds) {
  CRichEdit rich;
  ASSERT_TRUE(rich.CreateRich(SRect(0, 0, 12, 50), nullptr, 4, 0));
  ASSERT_TRUE(rich.ModifyFont(12, 0, 400, 0, 0, 0, "宋体", 0xFF000000u));
  ASSERT_TRUE(rich.InsertText("一行中文 and Latin\r\nsecond"));
  EXPECT_EQ(Texts(rich), (std::vector<std::string>{"一行中文 and Latin", "second"}));
}

TEST_F(RichEditTest, TheFontAndColourComeFromTheCallOrTheStoredOnes) {
  CRichEdit rich;
  Build(rich);
  ASSERT_TRUE(rich.InsertText("stored"));
  ASSERT_TRUE(rich.InsertText("coloured", 0xFFFF0000u));
  ASSERT_TRUE(rich.InsertText("given", 20, 700, "黑体", 0xFF00FF00u));
  ASSERT_EQ(rich.GetLineCount(), 3);
  const struct {
    DWORD colour;
    INT height;
    UINT weight;
    const char* face;
  } expected[] = {
      {0xFF000000u, 12, 400, "宋体"}, {0xFFFF0000u, 12, 400, "宋体"}, {0xFF00FF00u, 20, 700, "黑体"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* line = dynamic_cast<CRichItem*>(rich.GetLineAt(i));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetColor(), expected[i].colour);
    ASSERT_NE(line->GetFont(), nullptr);
    D3DXFONT_DESCA desc{};
    ASSERT_EQ(line->GetFont()->GetDescA(&desc), D3D_OK);
    EXPECT_EQ(desc.Height, expected[i].height);
    EXPECT_EQ(desc.Weight, expected[i].weight);
    EXPECT_STREQ(desc.FaceName, expected[i].face);
  }
}

TEST_F(RichEditTest, ElementsAppendBelowTheTruncatedBottomOfTheLastLine) {
  CRichEdit rich;
  Build(rich);
  int draws = 0, deaths = 0;
  EXPECT_FALSE(rich.InsertItem(nullptr));
  auto* first = new CountingLine(10.7f, &draws, &deaths);
  first->_SetY(5.5f);  // the first line keeps its own y
  ASSERT_TRUE(rich.InsertItem(first));
  auto* second = new CountingLine(20, &draws, &deaths);
  ASSERT_TRUE(rich.InsertItem(second));
  EXPECT_EQ(first->_GetPos(), SPoint(4, 5.5f));
  EXPECT_EQ(second->_GetPos(), SPoint(4, 16 + 2));
  EXPECT_EQ(rich.GetTotalHeight(), 38);
  EXPECT_EQ(rich.GetClient()._GetSize(), SSize(180, 38));
  rich.UpdateView(0);
  EXPECT_EQ(Attached(rich), (std::vector<int>{0, 1}));
  rich.RevertRich();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(rich.GetLineCount(), 0);
  EXPECT_EQ(rich.GetTotalHeight(), 0);
  EXPECT_EQ(rich.GetClient().GetChildCount(), 0u);
  EXPECT_EQ(rich.GetClient()._GetSize(), SSize(180, 38));  // the client keeps its size
  rich.UpdateView(0);  // nothing to attach
  EXPECT_EQ(rich.GetClient().GetChildCount(), 0u);
}

// Forty lines 20 high, 2 apart: line k spans 22k to 22k + 20; the view is 130 high.
TEST_F(RichEditTest, UpdateViewAttachesTheLinesMeetingTheBand) {
  CRichEdit rich;
  Build(rich);
  int draws = 0, deaths = 0;
  for (int k = 0; k < 40; ++k) ASSERT_TRUE(rich.InsertItem(new CountingLine(20, &draws, &deaths)));
  const struct {
    float top;
    int first, last;
    float clientY;
  } cases[] = {
      {0, 0, 5, 0},            // 0..130: lines 0 (0) to 5 (110)
      {22, 1, 6, 22},          // a line's own y starts the band
      {30.7f, 1, 7, 30},       // the line crossing the top edge comes first
      {-50, 0, 3, -50},        // above every line
      {857, 38, 39, 857},      // 857..987
      {5000, 39, 39, 5000},    // below the last line's y: the last line alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    rich.UpdateView(c.top);
    std::vector<int> expected;
    for (int k = c.first; k <= c.last; ++k) expected.push_back(k);
    EXPECT_EQ(Attached(rich), expected);
    EXPECT_EQ(rich.GetClient()._GetY(), -c.clientY);
  }
}

TEST_F(RichEditTest, ThousandsOfLinesDrawOnlyTheVisibleOnes) {
  CRichEdit rich;
  Build(rich);
  root_.AddChild(&rich);
  int draws = 0, deaths = 0;
  constexpr int kLines = 5000;
  for (int k = 0; k < kLines; ++k) ASSERT_TRUE(rich.InsertItem(new CountingLine(20, &draws, &deaths)));
  // A growing log at its end stays there: the bar followed every line.
  EXPECT_EQ(rich.GetTotalHeight(), 22 * kLines - 2);
  EXPECT_EQ(rich.GetVScroll().GetViewPos(), 22 * kLines - 2 - 130);
  // At most the lines a 130-pixel band can meet.
  constexpr int kMost = 130 / 22 + 2;
  EXPECT_LE(static_cast<int>(rich.GetClient().GetChildCount()), kMost);
  EXPECT_EQ(Attached(rich).back(), kLines - 1);
  for (float top : {0.0f, 22.0f * 2500 + 7, 22.0f * 4990}) {
    SCOPED_TRACE(top);
    SPoint at(0, top);
    rich.SetClientPos(at);
    draws = 0;
    Draw();
    EXPECT_GT(draws, 0);
    EXPECT_LE(draws, kMost);
    EXPECT_EQ(draws, static_cast<int>(rich.GetClient().GetChildCount()));
    EXPECT_EQ(Attached(rich).front(), static_cast<int>(top) / 22);
  }
  // The wheel moves the band through the bar as well.
  const int before = Attached(rich).front();
  NEngine::SMouseEvent wheel = Mouse(50, 50);
  wheel.m_nWheel = 120;
  root_.MouseWheeled(wheel);
  EXPECT_LT(Attached(rich).front(), before);
  root_.RemoveChild(&rich);
}

TEST_F(RichEditTest, LinesAreDrawnInTheirColoursWhereTheyAre) {
  CRichEdit rich;
  Build(rich);
  AddPicture("white", Texture(4, 4, std::vector<uint32_t>(16, 0xFFFFFF)), 4, 4);
  ASSERT_TRUE(rich.CreateRich(SRect(10, 10, 180, 130), "white", 4, 2));
  root_.AddChild(&rich);
  ASSERT_TRUE(rich.InsertText("红色的字 RED RED RED", 0xFFFF0000u));
  ASSERT_TRUE(rich.InsertText("蓝色的字 BLUE BLUE", 0xFF0000FFu));
  rich.UpdateView(0);
  Draw();
  const int top0 = 10 + static_cast<int>(rich.GetLineAt(0)->_GetY());
  const int top1 = 10 + static_cast<int>(rich.GetLineAt(1)->_GetY());
  const int bottom1 = top1 + static_cast<int>(rich.GetLineAt(1)->_GetHeight());
  EXPECT_GT(CountNear(0xFF0000, top0, top1), 20);
  EXPECT_EQ(CountNear(0x0000FF, top0, top1), 0);
  EXPECT_GT(CountNear(0x0000FF, top1, bottom1), 20);
  EXPECT_EQ(CountNear(0xFF0000, top1, bottom1), 0);
  root_.RemoveChild(&rich);
}

// A bounded log drops its oldest lines: they are deleted (and leave the client), the others move
// up by as much and keep their gaps, and the client and the bar are as long as what is left.
TEST_F(RichEditTest, RemovingTheFirstLinesMovesTheOthersUp) {
  CRichEdit rich;
  Build(rich);
  int draws = 0, deaths = 0;
  for (int k = 0; k < 10; ++k) ASSERT_TRUE(rich.InsertItem(new CountingLine(20, &draws, &deaths)));
  CDxElement* fourth = rich.GetLineAt(3);
  rich.UpdateView(0);
  rich.RemoveFirstLines(3);
  EXPECT_EQ(deaths, 3);
  ASSERT_EQ(rich.GetLineCount(), 7);
  EXPECT_EQ(rich.GetLineAt(0), fourth);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(rich.GetLineAt(k)->_GetY(), 22.0f * k) << "line " << k;
  EXPECT_EQ(rich.GetTotalHeight(), 22 * 6 + 20);
  EXPECT_EQ(rich.GetClient()._GetSize(), SSize(180, 22 * 6 + 20));
  EXPECT_EQ(rich.GetVScroll().GetClientLength(), 22.0f * 6 + 20);
  rich.UpdateView(0);
  EXPECT_EQ(Attached(rich), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  rich.RemoveFirstLines(0);
  EXPECT_EQ(rich.GetLineCount(), 7);
  rich.RemoveFirstLines(50);  // more than there are: every line
  EXPECT_EQ(deaths, 10);
  EXPECT_EQ(rich.GetLineCount(), 0);
  EXPECT_EQ(rich.GetTotalHeight(), 0);
}

TEST_F(RichEditTest, DestroyingTheViewDeletesEveryLine) {
  int draws = 0, deaths = 0;
  {
    CRichEdit rich;
    Build(rich);
    for (int k = 0; k < 30; ++k) rich.InsertItem(new CountingLine(20, &draws, &deaths));
    rich.UpdateView(100);
  }
  EXPECT_EQ(deaths, 30);
}

}  // namespace

// Scroll views: the bars' positions move the client container and fire SCROLL_CHANGED_V or
// SCROLL_CHANGED_H with its position; the wheel goes to the shown bar; content that fits leaves
// nothing to scroll; growing logs stay at their end; copies scroll their own client.
#include "engine/widgets/scroll_ctrl_ex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/events/event_names.h"
#include "engine/visuals/image.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/widgets/scroll_pictures.h"

namespace {

using NEngine::CEventArgs;
using NEngine::CScrollCtrlEx;
using NEngine::EventScrollChanged;
using NEngine::TCallBack;
using NEngine::TResult;
using qvtest::Mouse;

constexpr UINT kLeft = 0x0001;

class ScrollLog {
 public:
  TResult OnChanged(const CEventArgs& args) {
    const auto* e = dynamic_cast<const EventScrollChanged*>(&args);
    char text[64];
    std::snprintf(text, sizeof text, "%s(%g,%g)", args.GetEventName().c_str(), e ? e->m_fX : 999.0,
                  e ? e->m_fY : 999.0);
    if (!log.empty()) log += ' ';
    log += text;
    if (!e || std::string(args.GetTypeName().c_str()) != "EventScrollChanged") log += "!";
    return NEngine::TR_HANDLED;
  }
  std::string Take() {
    std::string out = log;
    log.clear();
    return out;
  }
  std::string log;
};

NEngine::SMouseEvent Wheel(float x, float y, int delta) {
  NEngine::SMouseEvent e = Mouse(x, y);
  e.m_nWheel = delta;
  return e;
}

// A scroll view at (10, 5), 100 x 140, with a vertical bar 16 wide: the view is 84 x 140, the
// bar's track 100. A client 700 high gives a thumb of 20 and a travel of 80, and a view offset of
// 7 pixels per pixel of travel.
class ScrollCtrlExTest : public qvtest::ScrollSceneTest {
 protected:
  void SetUp() override {
    ScrollSceneTest::SetUp();
    if (HasFatalFailure()) return;
    AddScrollPictures();
    AddStrip("rows", 7, 1, 84, 100);
  }
  void TearDown() override {
    root_.MouseLeaved(Mouse(0, 0));
    root_.LButtonUp(Mouse(199, 149));
    root_.MouseLeaved(Mouse(0, 0));
    ScrollSceneTest::TearDown();
  }
  void Build(NEngine::ScrollFlag bars, bool autoHide, SSize client) {
    ASSERT_TRUE(view_.ScrollCreate("sb", bars, autoHide));
    view_.HookEvent(NEngine::SCROLL_CHANGED_V, TCallBack(&ScrollLog::OnChanged, &log_));
    view_.HookEvent(NEngine::SCROLL_CHANGED_H, TCallBack(&ScrollLog::OnChanged, &log_));
    ASSERT_TRUE(view_.SetScrollRect(SRect(10, 5, 110, 145)));
    ASSERT_TRUE(view_.SetClientSize(client, false, SPoint(0, 0)));
    root_.AddChild(&view_);
    log_.Take();
  }

  CScrollCtrlEx view_;
  ScrollLog log_;
};

TEST_F(ScrollCtrlExTest, StartsEmptyClippedWithBothBarsHidden) {
  EXPECT_EQ(view_.GetChildCount(), 1u);
  EXPECT_EQ(view_.GetChildAt(0), &view_.GetView());
  EXPECT_EQ(view_.GetClient()._GetParent(), &view_.GetView());
  EXPECT_FALSE(view_.GetVScroll()._GetVisiable());
  EXPECT_FALSE(view_.GetHScroll()._GetVisiable());
  EXPECT_TRUE(view_._GetEnableMouse());
  EXPECT_TRUE(view_.GetClient()._GetEnableMouse());
  EXPECT_TRUE(view_.GetView()._GetEnableMouse());
  EXPECT_EQ(view_.GetScrollFlags(), 0u);
}

TEST_F(ScrollCtrlExTest, LayoutGivesTheBarsTheViewsEdges) {
  Build(NEngine::SCROLL_VERTICAL, false, SSize(84, 700));
  EXPECT_EQ(view_._GetPos(), SPoint(10, 5));
  EXPECT_EQ(view_._GetSize(), SSize(100, 140));
  EXPECT_EQ(view_.GetView()._GetSize(), SSize(84, 140));
  EXPECT_EQ(view_.GetVScroll()._GetX(), 84);
  EXPECT_EQ(view_.GetVScroll()._GetHeight(), 140);
  EXPECT_EQ(view_.GetVScroll().GetTotalPos(), 80);
  EXPECT_TRUE(view_.GetVScroll()._GetVisiable());
  EXPECT_FALSE(view_.GetHScroll()._GetVisiable());
  // A second build would list the bars twice.
  EXPECT_FALSE(view_.ScrollCreate("sb", NEngine::SCROLL_VERTICAL, false));
  EXPECT_EQ(view_.GetChildCount(), 2u);
  // The size slots go through the scroll view's own sizing.
  view_._SetHeight(120);
  EXPECT_EQ(view_.GetView()._GetSize(), SSize(84, 120));
  EXPECT_EQ(view_.GetVScroll()._GetHeight(), 120);
  view_._SetWidth(90);
  EXPECT_EQ(view_.GetView()._GetSize(), SSize(74, 120));
}

TEST_F(ScrollCtrlExTest, SetClientPosMovesTheClientAndFiresTheOffset) {
  Build(NEngine::SCROLL_VERTICAL, false, SSize(84, 700));
  SPoint at(0, 280);
  view_.SetClientPos(at);
  EXPECT_EQ(view_.GetVScroll().GetCurPos(), 40);
  EXPECT_EQ(view_.GetClient()._GetY(), -280);
  EXPECT_EQ(log_.Take(), "SCROLL_CHANGED_V(0,-280)");
}

enum Op { WHEEL, CLICK, DOWN, DRAG, UP };

struct Step {
  Op op;
  float x, y;
  int wheel;
  float clientY;
  const char* heard;
};

// The bar's arrows lie at screen x 94-110, y 5-25 and 125-145; the thumb at y 25 + position.
TEST_F(ScrollCtrlExTest, InputMovesTheClientThroughTheBar) {
  Build(NEngine::SCROLL_VERTICAL, false, SSize(84, 700));
  const std::vector<Step> steps = {
      {WHEEL, 50, 50, -120, -70, "SCROLL_CHANGED_V(0,-70)"},
      {WHEEL, 50, 50, -240, -210, "SCROLL_CHANGED_V(0,-210)"},
      {WHEEL, 50, 50, 720, 0, "SCROLL_CHANGED_V(0,0)"},
      {WHEEL, 50, 50, 0, 0, ""},                              // no delta: nothing
      {WHEEL, 100, 135, -120, -70, "SCROLL_CHANGED_V(0,-70)"},  // over the bar too
      {CLICK, 100, 135, 0, -140, "SCROLL_CHANGED_V(0,-140)"},   // back arrow
      {CLICK, 100, 15, 0, -70, "SCROLL_CHANGED_V(0,-70)"},      // front arrow
      {CLICK, 100, 100, 0, -280, "SCROLL_CHANGED_V(0,-280)"},   // track past the thumb
      {DOWN, 100, 70, 0, -280, ""},                             // the thumb: 65-85
      {DRAG, 100, 80, 0, -350, "SCROLL_CHANGED_V(0,-350)"},
      {DRAG, 190, 149, 0, -560, "SCROLL_CHANGED_V(0,-560)"},    // far outside: the end
      {UP, 190, 149, 0, -560, ""},
      {WHEEL, 50, 50, -120, -560, "SCROLL_CHANGED_V(0,-560)"},  // at the end: stays
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    switch (s.op) {
      case WHEEL: root_.MouseWheeled(Wheel(s.x, s.y, s.wheel)); break;
      case CLICK:
        root_.MouseMoved(Mouse(s.x, s.y));
        root_.LButtonDown(Mouse(s.x, s.y, kLeft));
        root_.LButtonUp(Mouse(s.x, s.y));
        break;
      case DOWN:
        root_.MouseMoved(Mouse(s.x, s.y));
        root_.LButtonDown(Mouse(s.x, s.y, kLeft));
        break;
      case DRAG: root_.MouseMoved(Mouse(s.x, s.y, kLeft)); break;
      case UP: root_.LButtonUp(Mouse(s.x, s.y)); break;
    }
    EXPECT_EQ(view_.GetClient()._GetY(), s.clientY);
    EXPECT_EQ(log_.Take(), s.heard);
  }
}

TEST_F(ScrollCtrlExTest, TheClippedViewShowsTheScrolledRows) {
  Build(NEngine::SCROLL_VERTICAL, false, SSize(84, 700));
  NEngine::CDxImage rows;
  ASSERT_TRUE(rows.LoadResource("rows"));
  ASSERT_TRUE(view_.AddClientChild(&rows));
  Draw();
  EXPECT_EQ(Pixel(50, 50), qvtest::CellColour(0));
  EXPECT_EQ(Pixel(50, 140), qvtest::CellColour(1));
  EXPECT_EQ(Pixel(50, 148), 0xFFFFFFu);  // below the view: clipped
  SPoint at(0, 560);
  view_.SetClientPos(at);
  Draw();
  EXPECT_EQ(Pixel(50, 10), qvtest::CellColour(5));
  EXPECT_EQ(Pixel(50, 140), qvtest::CellColour(6));
  EXPECT_EQ(Pixel(5, 140), 0xFFFFFFu);  // left of the view
  view_.GetClient().RemoveChild(&rows);
}

struct FitCase {
  bool autoHide;
  bool barShown;
  const char* heard;
};

TEST_F(ScrollCtrlExTest, AListShorterThanItsViewDoesNotScroll) {
  const FitCase cases[] = {
      {false, true, "SCROLL_CHANGED_V(0,0)"},  // the shown bar takes the wheel and stays at 0
      {true, false, ""},                       // both bars hidden: nothing happens
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.autoHide);
    CScrollCtrlEx view;
    ScrollLog log;
    view.ScrollCreate("sb", NEngine::SCROLL_VERTICAL, c.autoHide);
    view.HookEvent(NEngine::SCROLL_CHANGED_V, TCallBack(&ScrollLog::OnChanged, &log));
    view.SetScrollRect(SRect(10, 5, 110, 145));
    view.SetClientSize(SSize(84, 100), false, SPoint(0, 0));
    EXPECT_EQ(view.GetVScroll()._GetVisiable(), c.barShown);
    EXPECT_FALSE(view.GetVScroll().GetThumb()._GetVisiable());
    root_.AddChild(&view);
    log.Take();
    root_.MouseWheeled(Wheel(50, 50, -120));
    EXPECT_EQ(view.GetClient()._GetY(), 0);
    EXPECT_EQ(log.Take(), c.heard);
    root_.RemoveChild(&view);
    root_.MouseLeaved(Mouse(0, 0));
  }
}

TEST_F(ScrollCtrlExTest, AGrowingLogAtItsEndStaysAtTheEnd) {
  Build(NEngine::SCROLL_VERTICAL, false, SSize(84, 700));
  SPoint end(0, 560);
  view_.SetClientPos(end);
  view_.SetClientSize(SSize(84, 1260), true, SPoint(0, 0));
  EXPECT_EQ(view_.GetClient()._GetY(), -1120);
  view_.SetClientSize(SSize(84, 1400), false, SPoint(0, 0));
  EXPECT_NEAR(view_.GetClient()._GetY(), -1120, 1);  // without follow the view keeps its place
}

TEST_F(ScrollCtrlExTest, AHorizontalOnlyViewIgnoresTheY) {
  Build(NEngine::SCROLL_HORIZONTAL, false, SSize(500, 100));
  EXPECT_EQ(view_.GetView()._GetSize(), SSize(100, 124));
  EXPECT_EQ(view_.GetHScroll()._GetY(), 124);
  EXPECT_EQ(view_.GetHScroll()._GetWidth(), 100);
  SPoint at(200, 300);
  view_.SetClientPos(at);
  EXPECT_EQ(view_.GetClient()._GetY(), 0);
  EXPECT_EQ(view_.GetClient()._GetX(), -200);
  EXPECT_EQ(log_.Take(), "SCROLL_CHANGED_H(-200,0)");
  // The wheel falls to the horizontal bar when there is no vertical one: 10 pixels of travel
  // move 100 pixels of content.
  root_.MouseWheeled(Wheel(50, 50, -120));
  EXPECT_EQ(log_.Take(), "SCROLL_CHANGED_H(-300,0)");
}

TEST_F(ScrollCtrlExTest, ACopyScrollsItsOwnClient) {
  Build(NEngine::SCROLL_VERTICAL, false, SSize(84, 700));
  CScrollCtrlEx copy(view_);
  EXPECT_EQ(copy.GetChildCount(), 2u);
  EXPECT_EQ(copy.GetClient()._GetParent(), &copy.GetView());
  EXPECT_EQ(copy.GetVScroll()._GetParent(), &copy);
  SPoint at(0, 140);
  copy.SetClientPos(at);
  EXPECT_EQ(copy.GetClient()._GetY(), -140);
  EXPECT_EQ(view_.GetClient()._GetY(), 0);
  EXPECT_EQ(log_.Take(), "");  // the source's listeners are not carried
}

}  // namespace

// Scroll bars measured in pixels of thumb travel: thumb length and travel from the content and
// view lengths, the view position, arrows, track clicks and thumb drags routed through the root,
// the wheel forwarded by a parent, following growing content, hiding when the content fits, and
// copies that work on their own parts.
#include "engine/widgets/scroll_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/support/element_recorder.h"
#include "tests/engine/widgets/scroll_pictures.h"

namespace {

using NEngine::CEventArgs;
using NEngine::CObjectEvent;
using NEngine::CScrollItem;
using NEngine::TCallBack;
using NEngine::TResult;
using qvtest::Mouse;

constexpr UINT kLeft = 0x0001;

class ChangeCounter {
 public:
  TResult OnChanged(const CEventArgs& args) {
    const auto* e = dynamic_cast<const CObjectEvent<CScrollItem>*>(&args);
    if (e && std::string(args.GetTypeName().c_str()) == "NEngine::CObjectEvent") last = e->m_pObject;
    ++count;
    return NEngine::TR_HANDLED;
  }
  int count = 0;
  CScrollItem* last = nullptr;
};

class ScrollItemTest : public qvtest::ScrollSceneTest {
 protected:
  void SetUp() override {
    ScrollSceneTest::SetUp();
    if (HasFatalFailure()) return;
    AddScrollPictures();
  }
  void TearDown() override {
    root_.MouseLeaved(Mouse(0, 0));
    root_.LButtonUp(Mouse(199, 149));
    root_.MouseLeaved(Mouse(0, 0));
    ScrollSceneTest::TearDown();
  }
  // A vertical bar of the given height; arrows 20 high leave a track of height - 40.
  void MakeVertical(float height, bool autoHide = false) {
    bar_.Create("sb", NEngine::SCROLL_VERTICAL, autoHide);
    bar_.HookEvent(CScrollItem::EVT_SCROLL_CHANGED, TCallBack(&ChangeCounter::OnChanged, &changes_));
    bar_._SetHeight(height);
  }
  void Click(float x, float y) {
    root_.MouseMoved(Mouse(x, y));
    root_.LButtonDown(Mouse(x, y, kLeft));
    root_.LButtonUp(Mouse(x, y));
  }

  CScrollItem bar_;
  ChangeCounter changes_;
};

TEST_F(ScrollItemTest, CreateBuildsTheBarFromTheFolderPictures) {
  bar_.Create("sb", NEngine::SCROLL_VERTICAL, false);
  EXPECT_EQ(bar_.GetChildCount(), 4u);
  EXPECT_EQ(bar_.GetChildAt(0), &bar_.GetTrack());
  EXPECT_EQ(bar_.GetChildAt(3), &bar_.GetThumb());
  EXPECT_EQ(bar_.GetDragRect()._GetParent(), &bar_.GetThumb());
  EXPECT_STREQ(bar_.GetFrontButton().GetResourceName().c_str(), "sb\\Up.png");
  EXPECT_STREQ(bar_.GetBackButton().GetResourceName().c_str(), "sb\\Down.png");
  EXPECT_STREQ(bar_.GetTrack().GetResourceName().c_str(), "sb\\Back.png");
  EXPECT_EQ(bar_._GetSize(), SSize(16, 20));
  EXPECT_EQ(bar_.GetThumb()._GetSize(), SSize(12, 30));
  EXPECT_EQ(bar_.GetThumb()._GetX(), 2);  // centred across the bar
  EXPECT_EQ(bar_.GetDragRect()._GetSize(), SSize(12, 30));
  EXPECT_TRUE(bar_.GetThumb()._GetEnableDrag());
  EXPECT_TRUE(bar_.GetDragRect()._GetEnableDrag());
  EXPECT_EQ(bar_.GetStep(), 10.0f);
  // A second build, and a build without a folder, change nothing.
  bar_.Create("other", NEngine::SCROLL_HORIZONTAL, true);
  EXPECT_EQ(bar_.GetChildCount(), 4u);
  EXPECT_EQ(bar_.GetDirection(), NEngine::SCROLL_VERTICAL);
  CScrollItem none;
  none.Create(nullptr, NEngine::SCROLL_VERTICAL, false);
  EXPECT_EQ(none.GetChildCount(), 0u);
}

TEST_F(ScrollItemTest, AHorizontalBarUsesTheHPicturesAndFollowsItsWidth) {
  bar_.Create("sb", NEngine::SCROLL_HORIZONTAL, false);
  EXPECT_STREQ(bar_.GetFrontButton().GetResourceName().c_str(), "sb\\Up_H.png");
  EXPECT_STREQ(bar_.GetThumb().GetPart(0).GetResourceName().c_str(), "sb\\Btn_H.png");
  EXPECT_EQ(bar_.GetThumb()._GetY(), 2);
  bar_._SetWidth(200);
  bar_.SetClientLength(400, 100, false, 0);
  EXPECT_EQ(bar_.GetThumb()._GetWidth(), 40);
  EXPECT_EQ(bar_.GetTotalPos(), 120);
  EXPECT_EQ(bar_.GetBackButton()._GetX(), 180);
  bar_.SetViewPos(150);
  EXPECT_EQ(bar_.GetThumb()._GetX(), 80);
}

struct LengthCase {
  float client, view;
  float thumb, travel;
  bool thumbShown;
};

TEST_F(ScrollItemTest, ThumbLengthAndTravelFollowTheLengths) {
  MakeVertical(200);
  const LengthCase cases[] = {
      {400, 100, 40, 120, true},
      {10000, 100, 20, 140, true},  // the minimum thumb, not 1.6
      {100, 100, 160, 0, false},    // fits: the thumb fills the track
      {0, 100, 160, 0, false},
      {50, 100, 160, 0, false},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.client);
    bar_.SetClientLength(c.client, c.view, false, 0);
    EXPECT_EQ(bar_.GetScrollLen(), 160);
    EXPECT_EQ(bar_.GetThumb()._GetHeight(), c.thumb);
    EXPECT_EQ(bar_.GetDragRect()._GetHeight(), c.thumb);
    EXPECT_EQ(bar_.GetTotalPos(), c.travel);
    EXPECT_EQ(bar_.GetThumb()._GetVisiable(), c.thumbShown);
    EXPECT_TRUE(bar_._GetVisiable());
  }
}

TEST_F(ScrollItemTest, ViewPositionConvertsToThumbPositionAndBack) {
  MakeVertical(200);
  EXPECT_EQ(bar_.GetBackButton()._GetY(), 180);
  EXPECT_EQ(bar_.GetTrack()._GetHeight(), 200);
  bar_.SetClientLength(400, 100, false, 0);
  changes_.count = 0;
  bar_.SetViewPos(150);
  EXPECT_EQ(bar_.GetCurPos(), 60);
  EXPECT_EQ(bar_.GetThumb()._GetY(), 80);
  EXPECT_EQ(bar_.GetViewPos(), 150);
  EXPECT_EQ(changes_.count, 1);
  EXPECT_EQ(changes_.last, &bar_);
  // Clamped at both ends, and fired even when nothing moved.
  bar_.SetViewPos(1000);
  EXPECT_EQ(bar_.GetCurPos(), 120);
  bar_.SetViewPos(-5);
  EXPECT_EQ(bar_.GetCurPos(), 0);
  bar_.SetViewPos(0);
  EXPECT_EQ(changes_.count, 4);
}

TEST_F(ScrollItemTest, TheWheelMovesOneStepANotch) {
  MakeVertical(200);
  bar_.SetClientLength(400, 100, false, 0);
  bar_.SetCurPos(50);
  bar_.OnParentMouseWheel(-120);
  EXPECT_EQ(bar_.GetCurPos(), 60);
  bar_.OnParentMouseWheel(240);
  EXPECT_EQ(bar_.GetCurPos(), 40);
  bar_.OnParentMouseWheel(-120 * 100);
  EXPECT_EQ(bar_.GetCurPos(), 120);
}

enum Op { CLICK, DOWN, MOVE, UP, HOVER };  // MOVE with the left button held, HOVER without

struct InputStep {
  Op op;
  float x, y;
  float pos;
};

// A bar 140 high at (20, 5): arrows at screen y 5-25 and 125-145, a track of 100, content 500
// in a view of 100 gives a thumb of 20 and a travel of 80. The thumb lies at screen y 25 + pos.
TEST_F(ScrollItemTest, ArrowsTrackClicksAndDragsMoveTheThumb) {
  MakeVertical(140);
  bar_._SetPos(SPoint(20, 5));
  root_.AddChild(&bar_);
  bar_.SetClientLength(500, 100, false, 0);
  ASSERT_EQ(bar_.GetTotalPos(), 80);
  const std::vector<InputStep> steps = {
      {CLICK, 28, 135, 10},  // back arrow
      {CLICK, 28, 140, 20},
      {CLICK, 28, 15, 10},   // front arrow
      {CLICK, 28, 100, 40},  // track past the thumb (35-55): three steps
      {CLICK, 28, 30, 10},   // track before the thumb (65-85)
      {CLICK, 28, 100, 40},
      {CLICK, 28, 110, 70},
      {CLICK, 28, 120, 80},  // clamped at the travel
      {CLICK, 28, 135, 80},
      {CLICK, 28, 115, 80},  // on the thumb (105-125): nothing
      {CLICK, 28, 15, 70},
      // Drag: grabbed 5 below the thumb's top at screen y 100.
      {DOWN, 28, 100, 70},
      {MOVE, 28, 90, 60},
      {MOVE, 150, 60, 30},  // the pointer left the bar: the thumb still follows
      {MOVE, 150, 149, 80},
      {MOVE, 190, 0, 0},
      {MOVE, 5, 50, 20},
      {UP, 190, 140, 20},
      {HOVER, 28, 120, 20},  // released: moves no longer drag
  };
  int n = 0;
  for (const InputStep& s : steps) {
    SCOPED_TRACE(n++);
    const int before = changes_.count;
    switch (s.op) {
      case CLICK: Click(s.x, s.y); break;
      case DOWN:
        root_.MouseMoved(Mouse(s.x, s.y));
        root_.LButtonDown(Mouse(s.x, s.y, kLeft));
        break;
      case MOVE: root_.MouseMoved(Mouse(s.x, s.y, kLeft)); break;
      case HOVER: root_.MouseMoved(Mouse(s.x, s.y)); break;
      case UP: root_.LButtonUp(Mouse(s.x, s.y)); break;
    }
    EXPECT_EQ(bar_.GetCurPos(), s.pos);
    EXPECT_EQ(bar_.GetThumb()._GetY(), 20 + s.pos);
    if (s.op == MOVE) {
      EXPECT_EQ(changes_.count, before + 1);
    }
  }
}

TEST_F(ScrollItemTest, FollowKeepsAViewAtTheEndAtTheEnd) {
  MakeVertical(200);
  bar_.SetClientLength(500, 100, false, 0);
  bar_.SetViewPos(400);
  bar_.SetClientLength(600, 100, true, 0);
  EXPECT_FLOAT_EQ(bar_.GetViewPos(), 500);
  EXPECT_EQ(bar_.GetCurPos(), bar_.GetTotalPos());
}

struct FollowCase {
  bool follow;
  float anchor;
  float grownTo;
  float viewPos;
};

TEST_F(ScrollItemTest, GrowthMovesTheViewByTheAnchorRules) {
  MakeVertical(200);
  const FollowCase cases[] = {
      {false, 0, 600, 100},  // no follow: the view stays
      {true, 0, 550, 150},   // anchor 0: keeps the distance from the end
      {true, 50, 900, 50},   // growth larger than the view: the anchor
      {true, 150, 550, 100}, // anchor + growth not past view + position: unchanged
      {true, 180, 550, 150}, // otherwise view + position - growth
      {true, 0, 450, 100},   // shrinking never follows
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.anchor);
    bar_.SetClientLength(500, 100, false, 0);
    bar_.SetViewPos(100);
    EXPECT_TRUE(bar_.SetClientLength(c.grownTo, 100, c.follow, c.anchor));
    EXPECT_NEAR(bar_.GetViewPos(), c.viewPos, 0.01);
  }
}

TEST_F(ScrollItemTest, AutoHideHidesTheBarWhileTheContentFits) {
  MakeVertical(200, true);
  bar_.SetClientLength(100, 100, false, 0);
  EXPECT_FALSE(bar_._GetVisiable());
  bar_.SetClientLength(400, 100, false, 0);
  EXPECT_TRUE(bar_._GetVisiable());
  EXPECT_TRUE(bar_.GetThumb()._GetVisiable());
  bar_.SetClientLength(80, 100, false, 0);
  EXPECT_FALSE(bar_._GetVisiable());
  EXPECT_EQ(bar_.GetCurPos(), 0);
}

TEST_F(ScrollItemTest, ATrackShorterThanTheThumbGivesANegativeTravel) {
  MakeVertical(50);  // track 10, thumb 20
  bar_.SetClientLength(400, 100, false, 0);
  EXPECT_EQ(bar_.GetTotalPos(), -10);
  bar_.SetCurPos(5);
  EXPECT_EQ(bar_.GetCurPos(), -10);
}

TEST_F(ScrollItemTest, ACopyWorksOnItsOwnPartsAndHearsNothingOfTheSource) {
  MakeVertical(200);
  bar_.SetClientLength(400, 100, false, 0);
  bar_.SetCurPos(30);
  CScrollItem copy(bar_);
  EXPECT_EQ(copy.GetChildCount(), 4u);
  EXPECT_EQ(copy.GetTrack()._GetParent(), &copy);
  EXPECT_EQ(copy.GetDragRect()._GetParent(), &copy.GetThumb());
  EXPECT_EQ(copy.GetCurPos(), 30);
  const int before = changes_.count;
  copy.GetBackButton().FireEvent(NEngine::EVT_LCLICK, Mouse(0, 0));
  EXPECT_EQ(copy.GetCurPos(), 40);
  EXPECT_EQ(bar_.GetCurPos(), 30);
  EXPECT_EQ(changes_.count, before);  // the source's listener is not carried
  CScrollItem assigned;
  assigned = copy;
  assigned.GetFrontButton().FireEvent(NEngine::EVT_LCLICK, Mouse(0, 0));
  EXPECT_EQ(assigned.GetCurPos(), 30);
  EXPECT_EQ(copy.GetCurPos(), 40);
}

}  // namespace

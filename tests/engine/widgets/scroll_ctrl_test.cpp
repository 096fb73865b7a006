// The stepped scroll bar: steps and thumb placement from the content's size, moves reported to
// the content through IScrollExtend, arrows, track presses and thumb drags routed through the UI
// root (drags follow the pointer anywhere until the next release), jumps to either end, and
// refusal of a step below 1.
#include "engine/widgets/scroll_ctrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/widgets/scroll_pictures.h"

namespace {

using NEngine::CScrollCtrl;
using NEngine::CUIRoot;
using qvtest::Mouse;

// The flag for a held left button, passed with presses and with moves meant as drags but never
// with releases or plain hovers, so the root can tell a drag from a hover.
constexpr UINT kLeft = 0x0001;

// Stands in as the content the bar scrolls: each report becomes "(steps,kind)" in a
// space-separated log, and every report is accepted by returning true.
class Content : public NEngine::IScrollExtend {
 public:
  bool OnScrollEnlarge(int steps, unsigned char kind) override {
    if (!log.empty()) log += ' ';
    // std::to_string widens kind to an int, so a kind of 2 is written as the digit 2 and not as a
    // raw character.
    log += "(" + std::to_string(steps) + "," + std::to_string(kind) + ")";
    return true;
  }
  // Hands back the log and empties it, so each check sees only the reports made since the previous
  // Take.
  std::string Take() {
    std::string out = log;
    log.clear();
    return out;
  }
  std::string log;
};

// Each test gets a 200 x 150 root and an unbuilt bar; tests build the bar themselves and add it to
// the root only when they route input through it.
class ScrollCtrlTest : public qvtest::ScrollSceneTest {
 protected:
  void SetUp() override {
    ScrollSceneTest::SetUp();
    // A fatal failure in the base setup stops here, before pictures are added or the root is made.
    if (HasFatalFailure()) return;
    AddScrollPictures();
    ui_ = std::make_unique<CUIRoot>();
    ui_->_SetSize(SSize(200, 150));
    bar_ = std::make_unique<CScrollCtrl>();
  }
  // Leaving, releasing at the far corner and leaving again ends any hover or drag the root still
  // tracks; the bar goes before the root so it can drop the root's scroll sink while the root
  // still exists.
  void TearDown() override {
    if (ui_) {
      ui_->MouseLeaved(Mouse(0, 0));
      ui_->LButtonUp(Mouse(199, 149));
      ui_->MouseLeaved(Mouse(0, 0));
    }
    bar_.reset();
    ui_.reset();
    ScrollSceneTest::TearDown();
  }
  // A vertical bar at (20, 5) of the given height, connected to the content.
  void MakeVertical(float height) {
    // The content is connected before the build because the build itself reports to it, and that
    // "(0,4)" report is checked and taken here.
    ASSERT_TRUE(bar_->ScrollExtentPtr(&content_));
    // Direction 2 is the vertical layout and 1 the horizontal one; the 2 here is also the value
    // GetDirection returns afterwards.
    ASSERT_TRUE(bar_->ScrollCreate("sb", SRect(20, 5, 16, height), 2));
    EXPECT_EQ(content_.Take(), "(0,4)");
  }
  // The thumb's position is read from its start piece, relative to the bar.
  float ThumbY() { return bar_->GetThumb().GetStart()._GetY(); }

  std::unique_ptr<CUIRoot> ui_;
  std::unique_ptr<CScrollCtrl> bar_;
  Content content_;
};

TEST_F(ScrollCtrlTest, CreateBuildsAndLaysOutTheBar) {
  MakeVertical(200);
  EXPECT_EQ(bar_->GetDirection(), 2);
  EXPECT_EQ(bar_->_GetPos(), SPoint(20, 5));
  // With 20-pixel arrows at each end the track is inset by 3 (200 - 2 x 3 = 194) and the back
  // arrow starts at 200 - 20 = 180.
  EXPECT_EQ(bar_->_GetSize(), SSize(16, 200));
  ASSERT_EQ(bar_->GetChildCount(), 6u);
  EXPECT_EQ(bar_->GetChildAt(0), &bar_->GetTrack());
  EXPECT_EQ(bar_->GetChildAt(3), &bar_->GetThumb().GetStart());
  EXPECT_STREQ(bar_->GetTrack().GetResourceName().c_str(), "sb\\Back.png");
  EXPECT_STREQ(bar_->GetFrontButton().GetResourceName().c_str(), "sb\\Up.png");
  EXPECT_EQ(bar_->GetTrack()._GetPos(), SPoint(0, 3));
  EXPECT_EQ(bar_->GetTrack()._GetSize(), SSize(16, 194));
  EXPECT_EQ(bar_->GetBackButton()._GetPos(), SPoint(0, 180));
  EXPECT_EQ(bar_->GetThumb().GetEnd().GetCliperRect(), NEngine::CRect(0, 25, 12, 30));
  // The thumb stays hidden until ScrollExcursion gives the bar some content to scroll.
  EXPECT_FALSE(bar_->GetThumb().IsShown());
  EXPECT_FALSE(bar_->GetThumb().GetMiddle()._GetVisiable());
}

TEST_F(ScrollCtrlTest, CreateRefusesANullFolderAnOddDirectionAndASecondBuild) {
  EXPECT_FALSE(bar_->ScrollCreate(nullptr, SRect(0, 0, 16, 100), 2));
  EXPECT_FALSE(bar_->ScrollCreate("sb", SRect(0, 0, 16, 100), 3));
  EXPECT_FALSE(bar_->ScrollCreate("sb", SRect(0, 0, 16, 100), 255));
  // Refused builds leave the direction at 255 and add no children, so the bar can still be built
  // once afterwards.
  EXPECT_EQ(bar_->GetDirection(), 255);
  EXPECT_EQ(bar_->GetChildCount(), 0u);
  EXPECT_TRUE(bar_->ScrollCreate("sb", SRect(0, 0, 16, 100), 2));
  // Once the bar is built, a second build with other sizes or direction fails and leaves the six
  // children as they were.
  EXPECT_FALSE(bar_->ScrollCreate("sb", SRect(0, 0, 20, 100), 1));
  EXPECT_EQ(bar_->GetChildCount(), 6u);
  EXPECT_FALSE(bar_->ScrollExtentPtr(nullptr));
}

TEST_F(ScrollCtrlTest, AHorizontalBarLaysOutAlongItsWidth) {
  ASSERT_TRUE(bar_->ScrollCreate("sb", SRect(0, 0, 200, 16), 1));
  EXPECT_STREQ(bar_->GetBackButton().GetResourceName().c_str(), "sb\\Down_H.png");
  EXPECT_EQ(bar_->GetTrack()._GetPos(), SPoint(3, 0));
  EXPECT_EQ(bar_->GetTrack()._GetSize(), SSize(194, 16));
  EXPECT_EQ(bar_->GetBackButton()._GetPos(), SPoint(180, 0));
  // 40 rows with 10 in view over a 160 track give a thumb of 160 x 10 / 40 = 40 and steps of (160
  // - 40) / 30 = 4, so step 5 puts the start at 20 + 5 x 4 = 40.
  ASSERT_TRUE(bar_->ScrollExcursion(40, 1, 10));
  EXPECT_EQ(bar_->GetThumb().GetLength(), 40);
  bar_->ScrollMouseBond(4, 5);
  EXPECT_EQ(bar_->GetThumb().GetStart()._GetX(), 40);
  EXPECT_EQ(bar_->GetThumb().GetMiddle()._GetX(), 45);
  EXPECT_EQ(bar_->GetThumb().GetEnd()._GetX(), 75);
  // ScrollUpdate(0) returns false on this bar.
  EXPECT_FALSE(bar_->ScrollUpdate(0));
}

struct ExcursionCase {
  float total, step, view;
  DWORD lastStep;
  float thumb, stepLength;
};

TEST_F(ScrollCtrlTest, TheContentSizeGivesStepsAndThumb) {
  // Track = 200 - 2 x 20 arrows. Row one: (40 - 10) / 1 = 30 steps, thumb 160 x 10 / 40 = 40, step
  // length (160 - 40) / 30 = 4. Row two: (45 - 10) / 10 = 3.5 becomes 4 steps, and the step length
  // uses the unrounded thumb 35.56 while 35 is drawn. Row four: the thumb is 0.8, drawn as 10, but
  // the step length still uses 0.8.
  MakeVertical(200);  // track 160
  const ExcursionCase cases[] = {
      {40, 1, 10, 30, 40, 4},
      {45, 10, 10, 4, 35.5f, (160 - 35.555556f) / 4},  // 35 / 10: a remainder gets its own step
      {40.9f, 1, 10.7f, 30, 40, 4},                    // sizes cut to whole numbers
      {1000, 1, 5, 995, 10, (160 - 0.8f) / 995},       // a thumb below 10 is drawn 10 long
  };
  for (const ExcursionCase& c : cases) {
    SCOPED_TRACE(c.total);
    ASSERT_TRUE(bar_->ScrollExcursion(c.total, c.step, c.view));
    EXPECT_EQ(bar_->GetLastStep(), c.lastStep);
    // The drawn length is the whole-number part of the thumb, and never less than 10.
    EXPECT_EQ(bar_->GetThumb().GetLength(), std::max(std::trunc(c.thumb), 10.0f));
    EXPECT_NEAR(bar_->GetStepLength(), c.stepLength, 0.001);
    EXPECT_TRUE(bar_->GetThumb().IsShown());
    EXPECT_EQ(content_.Take(), "(0,2)");
  }
}

TEST_F(ScrollCtrlTest, TheThumbSitsAtItsStepAndAtTheEndOnTheLastOne) {
  MakeVertical(200);
  ASSERT_TRUE(bar_->ScrollExcursion(40, 1, 10));
  // At step 0 the thumb starts just below the 20-pixel front arrow; at the last step, 30, it
  // starts at 20 + 30 x 4 = 140, flush with the back arrow.
  EXPECT_EQ(ThumbY(), 20);
  bar_->ScrollMouseBond(4, 5);
  EXPECT_EQ(ThumbY(), 40);
  EXPECT_EQ(bar_->GetThumb().GetMiddle()._GetY(), 45);
  EXPECT_EQ(bar_->GetThumb().GetEnd()._GetY(), 75);
  EXPECT_EQ(bar_->GetThumb().GetStart()._GetX(), 1);
  bar_->ScrollMouseBond(4, 25);
  EXPECT_EQ(bar_->GetCurStep(), 30u);
  EXPECT_EQ(ThumbY(), 140);
  EXPECT_EQ(content_.Take(), "(0,2) (5,2) (25,2)");
}

TEST_F(ScrollCtrlTest, ContentThatFitsResetsTheBar) {
  MakeVertical(200);
  ASSERT_TRUE(bar_->ScrollExcursion(40, 1, 10));
  bar_->ScrollMouseBond(4, 7);
  content_.Take();
  // A total of content equal to the view, below it, or zero resets the bar, hides the thumb and
  // reports "(0,4)" instead of "(0,2)".
  for (float total : {10.0f, 0.0f, 5.0f}) {
    SCOPED_TRACE(total);
    ASSERT_TRUE(bar_->ScrollExcursion(total, 1, 10));
    EXPECT_EQ(bar_->GetCurStep(), 0u);
    EXPECT_EQ(bar_->GetLastStep(), 0u);
    EXPECT_FALSE(bar_->GetThumb().IsShown());
    EXPECT_FALSE(bar_->GetThumb().GetStart()._GetVisiable());
    EXPECT_EQ(content_.Take(), "(0,4)");
  }
  // An idle bar ignores moves and jumps.
  EXPECT_FALSE(bar_->ScrollMouseBond(4, 1));
  EXPECT_FALSE(bar_->ScrollSituation(0, 1));
  EXPECT_EQ(content_.Take(), "");
}

TEST_F(ScrollCtrlTest, AStepBelowOneOrABadSizeIsRefusedAndChangesNothing) {
  MakeVertical(200);
  ASSERT_TRUE(bar_->ScrollExcursion(40, 1, 10));
  bar_->ScrollMouseBond(4, 3);
  content_.Take();
  // Each row breaks one rule: a step below 1 or NaN, a NaN total, negative sizes, an infinite
  // view, or a total too large. Every one must fail and leave step 3, 30 steps and step length 4
  // untouched.
  const float bad[][3] = {{40, 0.5f, 10}, {40, 0, 10}, {40, -1, 10}, {40, NAN, 10},
                          {NAN, 1, 10},   {-50, 1, -60}, {40, 1, INFINITY}, {1e12f, 1, 10}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b[1]);
    EXPECT_FALSE(bar_->ScrollExcursion(b[0], b[1], b[2]));
    EXPECT_EQ(bar_->GetCurStep(), 3u);
    EXPECT_EQ(bar_->GetLastStep(), 30u);
    EXPECT_EQ(bar_->GetStepLength(), 4);
    EXPECT_TRUE(bar_->GetThumb().IsShown());
  }
  EXPECT_EQ(content_.Take(), "");
}

struct BondCase {
  unsigned char kind;
  LONG count;
  DWORD step;
  const char* told;
};

TEST_F(ScrollCtrlTest, MouseBondMovesByStepsWithinBothEnds) {
  MakeVertical(200);
  ASSERT_TRUE(bar_->ScrollExcursion(40, 1, 10));
  // Kind 4 moves forward and kind 1 moves back, and the content is told how far the bar really
  // moved. From 0: forward 3, then back 5 stops at 0 and tells -3. At 28, back -5 goes forward to
  // the end at 30 and tells 2.
  const BondCase cases[] = {
      {4, 3, 3, "(3,2)"},   {1, 5, 0, "(-3,2)"},   {4, 50, 30, "(30,2)"}, {4, 1, 30, "(0,2)"},
      {1, 2, 28, "(-2,2)"}, {2, 7, 28, "(0,2)"},   // other kinds keep the step and tell 0
      {1, -5, 30, "(2,2)"}, {4, -40, 0, "(-30,2)"},  // a negative count stops at the ends too
  };
  // Drops the excursion's report, so the first case sees only its own.
  content_.Take();
  for (const BondCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.count));
    EXPECT_TRUE(bar_->ScrollMouseBond(c.kind, c.count));
    EXPECT_EQ(bar_->GetCurStep(), c.step);
    EXPECT_EQ(content_.Take(), c.told);
  }
}

TEST_F(ScrollCtrlTest, SituationJumpsToEitherEndWithoutTellingTheContent) {
  MakeVertical(200);
  ASSERT_TRUE(bar_->ScrollExcursion(40, 1, 10));
  content_.Take();
  // (0,1) jumps to the last step and (0,0) to the first. The call returns false even when the
  // thumb moves.
  EXPECT_FALSE(bar_->ScrollSituation(0, 1));
  EXPECT_EQ(bar_->GetCurStep(), 30u);
  EXPECT_EQ(ThumbY(), 140);
  EXPECT_FALSE(bar_->ScrollSituation(0, 0));
  EXPECT_EQ(bar_->GetCurStep(), 0u);
  EXPECT_EQ(ThumbY(), 20);
  bar_->ScrollMouseBond(4, 4);
  content_.Take();
  EXPECT_FALSE(bar_->ScrollSituation(2, 5));  // any other pair does nothing
  EXPECT_EQ(bar_->GetCurStep(), 4u);
  EXPECT_EQ(content_.Take(), "");
}

// CLICK is a move, press and release at one point; DOWN is a move then a press; DRAG moves with
// the left button held; UP only releases; HOVER moves with no button held.
enum Op { CLICK, DOWN, DRAG, UP, HOVER };

struct InputStep {
  Op op;
  float x, y;
  DWORD step;
  const char* told;
};

// A bar 140 high at (20, 5): arrows at screen y 5-25 and 125-145, a track of 100; content of 50
// rows with 10 in view gives a thumb of 20, 40 steps and 2 pixels a step. The thumb lies at
// screen y 25 + 2 x step.
TEST_F(ScrollCtrlTest, ArrowsTrackPressesAndDragsMoveByStepsThroughTheRoot) {
  // The bar joins the root's game level so that root input reaches it; the thumb is 100 x 10 / 50
  // = 20 and a step is (100 - 20) / 40 = 2.
  MakeVertical(140);
  ui_->AddGameLevel(bar_.get());
  ASSERT_TRUE(bar_->ScrollExcursion(50, 1, 10));
  ASSERT_EQ(bar_->GetLastStep(), 40u);
  content_.Take();
  const std::vector<InputStep> steps = {
      {CLICK, 28, 135, 1, "(1,2)"},    // back arrow
      {CLICK, 28, 15, 0, "(-1,2)"},    // front arrow
      {CLICK, 28, 15, 0, ""},          // nothing before step 0
      {CLICK, 28, 85, 30, "(30,2)"},   // the track 60 pixels past the travel's start
      {CLICK, 28, 85, 30, ""},         // the thumb is there now: a drag that ends at once
      {DOWN, 28, 86, 30, ""},          // the thumb (85-105), 1 pixel in: drags from its start
      {DRAG, 28, 96, 35, "(5,2)"},
      {DRAG, 150, 149, 40, "(5,2)"},   // outside the bar: the last step
      {DRAG, 190, 0, 0, "(-40,2)"},
      {DRAG, 190, 40, 7, "(7,2)"},
      {UP, 190, 40, 7, ""},            // released anywhere: the drag ends
      {HOVER, 28, 120, 7, ""},
      {DOWN, 28, 49, 7, ""},           // 10 pixels into the thumb (39-59): the grab stays
      {DRAG, 28, 59, 12, "(5,2)"},
      {UP, 28, 59, 12, ""},
      {CLICK, 28, 135, 13, "(1,2)"},
  };
  int n = 0;
  for (const InputStep& s : steps) {
    // The index of each step goes into the trace, so a failure names the step that caused it.
    SCOPED_TRACE(n++);
    switch (s.op) {
      case CLICK:
        ui_->MouseMoved(Mouse(s.x, s.y));
        ui_->LButtonDown(Mouse(s.x, s.y, kLeft));
        ui_->LButtonUp(Mouse(s.x, s.y));
        break;
      case DOWN:
        ui_->MouseMoved(Mouse(s.x, s.y));
        ui_->LButtonDown(Mouse(s.x, s.y, kLeft));
        break;
      case DRAG: ui_->MouseMoved(Mouse(s.x, s.y, kLeft)); break;
      case UP: ui_->LButtonUp(Mouse(s.x, s.y)); break;
      case HOVER: ui_->MouseMoved(Mouse(s.x, s.y)); break;
    }
    EXPECT_EQ(bar_->GetCurStep(), s.step);
    // The thumb start relative to the bar is 20 + 2 x step; at step 40 that is 100, the back
    // arrow's top minus the thumb's length.
    EXPECT_EQ(ThumbY(), s.step == 40 ? 100 : 20 + 2 * s.step);
    EXPECT_EQ(content_.Take(), s.told);
  }
  // After the sequence the root still names this bar as its scroll sink.
  EXPECT_EQ(ui_->GetScrollSink(), bar_.get());
}

TEST_F(ScrollCtrlTest, DestroyingTheBarReleasesTheRootsTargetAndCallbacks) {
  MakeVertical(140);
  ui_->AddGameLevel(bar_.get());
  ASSERT_TRUE(bar_->ScrollExcursion(50, 1, 10));
  // A press on the bar makes it the root's scroll sink, and the bar is then destroyed while it is
  // still the sink.
  bar_->OnlClickQueen(Mouse(0, 0));
  ASSERT_EQ(ui_->GetScrollSink(), bar_.get());
  bar_.reset();
  EXPECT_EQ(ui_->GetScrollSink(), nullptr);
  // With the bar gone, the root has no handler left for moves or releases.
  EXPECT_EQ(ui_->FireEvent(NEngine::EVT_MOVE, Mouse(10, 10)), NEngine::TR_UNHANDLED);
  EXPECT_EQ(ui_->FireEvent(NEngine::EVT_LUP, Mouse(10, 10)), NEngine::TR_UNHANDLED);
}

TEST_F(ScrollCtrlTest, ACopyHasItsOwnPartsAndTheSameContent) {
  MakeVertical(200);
  ASSERT_TRUE(bar_->ScrollExcursion(40, 1, 10));
  bar_->ScrollMouseBond(4, 5);
  content_.Take();
  {
    // The copy has its own six parts, each parented to the copy, the same step and the same
    // content, so its back arrow reports "(1,2)" to the shared log while the source stays at step
    // 5.
    CScrollCtrl copy(*bar_);
    EXPECT_EQ(copy.GetChildCount(), 6u);
    EXPECT_EQ(copy.GetTrack()._GetParent(), &copy);
    EXPECT_EQ(copy.GetThumb().GetEnd()._GetParent(), &copy);
    EXPECT_EQ(copy.GetCurStep(), 5u);
    copy.GetBackButton().FireEvent(NEngine::EVT_LCLICK, Mouse(0, 0));
    EXPECT_EQ(copy.GetCurStep(), 6u);
    EXPECT_EQ(bar_->GetCurStep(), 5u);
    EXPECT_EQ(content_.Take(), "(1,2)");
  }
  // The copy took its own root callbacks away with it; the source's are still there.
  EXPECT_EQ(ui_->FireEvent(NEngine::EVT_LUP, Mouse(10, 10)), NEngine::TR_HANDLED);
}

}  // namespace

// Buttons driven through the root as the engine drives it: hover, press, release, click and leave
// choose the cell of the strip; disabling stops input and events; short strips show their last
// cell; the fifth look and another strip change only the look.
#include "engine/widgets/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/support/element_recorder.h"
#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CButton;
using qvtest::Mouse;

// Drives a CButton through root_'s mouse entry points as the engine would, except where a test
// calls the button's own handlers directly. Each check reads three things: the button's state, the
// events EventRecorder heard under tag "B", and the cell of the strip that Draw actually put at
// the button's centre. All strips share one 40 × 20 cell size, and Init sizes the button to one
// cell. kLeft is the left-button bit passed with a button-down.
constexpr UINT kLeft = 0x0001;

// A button at (10, 10) whose cells are 40 x 20; (20, 15) is over it, (150, 100) away from it.
class ButtonTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // Every strip has 40 × 20 cells; four_column is the one laid out for BTN_RES_VERTICAL.
    AddStrip("btn/five", 1, 5, 40, 20);
    AddStrip("btn/four", 1, 4, 40, 20);
    AddStrip("btn/four_column", 4, 1, 40, 20);
    AddStrip("btn/three", 1, 3, 40, 20);
    AddStrip("btn/two", 1, 2, 40, 20);
    AddStrip("btn/one", 1, 1, 40, 20);
    // At (10, 10) one cell covers x 10 to 50 and y 10 to 30.
    button_._SetPos(SPoint(10, 10));
    root_.AddChild(&button_);
    recorder_.Watch(&button_, "B");
  }
  void TearDown() override {
    // The root's routing lists are shared by the process: leave nothing behind.
    root_.MouseLeaved(Mouse(0, 0));
    root_.LButtonUp(Mouse(199, 149));
    root_.MouseLeaved(Mouse(0, 0));
    WidgetSceneTest::TearDown();
  }
  // The cell on screen, read from the colour at the button's centre.
  int ShownCell() {
    Draw();
    // (30, 20) is the centre of that cell; its colour is matched against CellColour(0) to
    // CellColour(4).
    const uint32_t colour = Pixel(30, 20);
    for (int n = 0; n < 5; ++n)
      if (colour == qvtest::CellColour(n)) return n;
    // Any other colour, an undrawn button included, gives -1.
    return -1;
  }

  CButton button_;
  qvtest::EventRecorder recorder_;
};

TEST_F(ButtonTest, StartsNormalWithEventsAndMouseOn) {
  EXPECT_EQ(button_.GetBtnType(), CButton::STATE_NORMAL);
  EXPECT_TRUE(button_._GetEnable());
  EXPECT_TRUE(button_._GetEnableMouse());
}

// The root entry point a step calls: MouseMoved, LButtonDown with the left bit, or LButtonUp.
enum Op { MOVE, DOWN, UP };

// heard lists the recorder's "tag:event" names in order, separated by spaces.
struct Step {
  Op op;
  float x, y;
  BYTE state;
  int cell;
  const char* heard;
};

TEST_F(ButtonTest, RootRoutedMouseEventsChooseTheCells) {
  button_.Init("btn/four", 4, NEngine::BTN_RES_HORIZONTAL);
  EXPECT_EQ(button_._GetSize(), SSize(40, 20));
  // A release over the button fires EVT_LUP and EVT_LCLICK and returns it to hover. Leaving while
  // pressed drops it to normal, and a release away from it then fires nothing.
  const std::vector<Step> steps = {
      {MOVE, 20, 15, CButton::STATE_HOVER, 1, "B:EVT_HOVER B:EVT_MOVE"},
      {DOWN, 20, 15, CButton::STATE_PRESSED, 2, "B:EVT_LDOWN"},
      {UP, 22, 16, CButton::STATE_HOVER, 1, "B:EVT_LUP B:EVT_LCLICK"},
      {MOVE, 150, 100, CButton::STATE_NORMAL, 0, "B:EVT_LEAVE"},
      {MOVE, 25, 15, CButton::STATE_HOVER, 1, "B:EVT_HOVER B:EVT_MOVE"},
      {DOWN, 25, 15, CButton::STATE_PRESSED, 2, "B:EVT_LDOWN"},
      {MOVE, 150, 100, CButton::STATE_NORMAL, 0, "B:EVT_LEAVE"},
      {UP, 150, 100, CButton::STATE_NORMAL, 0, ""},  // released away: no click
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    switch (s.op) {
      case MOVE: root_.MouseMoved(Mouse(s.x, s.y)); break;
      case DOWN: root_.LButtonDown(Mouse(s.x, s.y, kLeft)); break;
      case UP: root_.LButtonUp(Mouse(s.x, s.y)); break;
    }
    // Take's list names events left out of the comparison, here EVT_DRAG_MOVE.
    EXPECT_EQ(recorder_.Take({"EVT_DRAG_MOVE"}), s.heard);
    EXPECT_EQ(button_.GetBtnType(), s.state);
    EXPECT_EQ(ShownCell(), s.cell);
  }
}

TEST_F(ButtonTest, DisabledButtonsShowTheirDisabledCellAndHearNothing) {
  button_.Init("btn/five", 5, NEngine::BTN_RES_HORIZONTAL);
  // Disabling also turns mouse input off, so root_ routes nothing to the button.
  button_.SetEnable(false);
  EXPECT_EQ(button_.GetBtnType(), CButton::STATE_DISABLED);
  EXPECT_FALSE(button_._GetEnable());
  EXPECT_FALSE(button_._GetEnableMouse());
  EXPECT_EQ(ShownCell(), 4);
  root_.MouseMoved(Mouse(20, 15));
  root_.LButtonDown(Mouse(20, 15, kLeft));
  root_.LButtonUp(Mouse(20, 15));
  // Even a notice delivered straight to the button keeps the disabled look.
  button_.OnMouseLeave(Mouse(150, 100));
  button_.OnMouseHover(Mouse(20, 15));
  // Nothing is heard: the routed input is dropped and the direct handlers raise no events either.
  EXPECT_EQ(recorder_.Take(), "");
  EXPECT_EQ(button_.GetBtnType(), CButton::STATE_DISABLED);
  EXPECT_EQ(ShownCell(), 4);
  button_.SetEnable(true);
  EXPECT_EQ(button_.GetBtnType(), CButton::STATE_NORMAL);
  EXPECT_EQ(ShownCell(), 0);
  // Once re-enabled, the next move hovers again; EVT_MOVE is left out of this comparison.
  root_.MouseMoved(Mouse(21, 15));
  EXPECT_EQ(recorder_.Take({"EVT_MOVE"}), "B:EVT_HOVER");
  EXPECT_EQ(ShownCell(), 1);
}

struct StripCase {
  const char* strip;
  DWORD cells;
  int hover, pressed, disabled;
};

TEST_F(ButtonTest, ShortStripsShowTheirLastCellForLaterStates) {
  // States index cells: normal 0, hover 1, pressed 2, fifth look 3, disabled 4. A strip shows
  // min(index, cells - 1), so a four-cell strip shows 3 when disabled and a two-cell strip shows 1
  // for both hover and pressed.
  const StripCase cases[] = {
      {"btn/five", 5, 1, 2, 4}, {"btn/four", 4, 1, 2, 3}, {"btn/three", 3, 1, 2, 2},
      {"btn/two", 2, 1, 1, 1},  {"btn/one", 1, 0, 0, 0},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.strip);
    button_.Init(c.strip, c.cells, NEngine::BTN_RES_HORIZONTAL);
    // Each case re-enables first, since the case before ended disabled.
    button_.SetEnable(true);
    button_.OnMouseHover(Mouse(20, 15));
    EXPECT_EQ(ShownCell(), c.hover);
    button_.OnLButtonDown(Mouse(20, 15));
    EXPECT_EQ(ShownCell(), c.pressed);
    button_.SetEnable(false);
    EXPECT_EQ(ShownCell(), c.disabled);
  }
}

TEST_F(ButtonTest, AStackedStripIsCutIntoRows) {
  button_.Init("btn/four_column", 4, NEngine::BTN_RES_VERTICAL);
  EXPECT_EQ(button_.GetRowCount(), 4u);
  EXPECT_EQ(button_._GetSize(), SSize(40, 20));
  button_.OnLButtonDown(Mouse(20, 15));
  // Pressed is row 2, cut from y 2 × 20 = 40 to 60 of the 40-wide column.
  EXPECT_EQ(button_.GetCliperRect(), NEngine::CRect(0, 40, 40, 60));
  EXPECT_EQ(ShownCell(), 2);
}

TEST_F(ButtonTest, TheFifthLookIsShownWithoutChangingTheState) {
  button_.Init("btn/five", 5, NEngine::BTN_RES_HORIZONTAL);
  button_.OnMouseHover(Mouse(20, 15));
  button_.SetImagRc(CButton::STATE_FIFTH);
  // SetImagRc shows cell 3 of the five while GetBtnType stays at hover.
  EXPECT_EQ(ShownCell(), 3);
  EXPECT_EQ(button_.GetBtnType(), CButton::STATE_HOVER);
  button_.SwitchImage("btn/four");
  EXPECT_STREQ(button_.GetResourceName().c_str(), "btn/four");
  // Switching strips redraws the current state's cell, hover 1, so the fifth look is gone.
  EXPECT_EQ(ShownCell(), 1);
  // A null name is ignored and the resource name stays.
  button_.SwitchImage(nullptr);
  EXPECT_STREQ(button_.GetResourceName().c_str(), "btn/four");
}

TEST_F(ButtonTest, SetVisibleAndVisiableFollowTheElementFlag) {
  button_.SetVisible(false);
  EXPECT_FALSE(button_.Visiable());
  button_.SetVisible(true);
  EXPECT_TRUE(button_.Visiable());
}

}  // namespace

/*
 * Drives a root container with mouse and key input and checks where each event is routed: hover
 * and leave tracking, pairing presses and releases into clicks, modal containers, dragging, input
 * focus, and elements destroyed or throwing inside their own handlers. Each test watches its
 * elements with an EventRecorder and compares the logged name:event strings. The routing state is
 * read through static getters such as GetDownFocus and GetDragFocus, so it outlives a single root;
 * TearDown clears it after every test so no test sees another's hover, press or drag.
 */
#include "engine/elements/root_container.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/support/element_recorder.h"

namespace {

using NEngine::CDxContainer;
using NEngine::CDxElement;
using NEngine::CDxRootContainer;
using qvtest::Mouse;

// Passed as the keys of a mouse event, it marks the left button as held, which a move needs before
// it drags.
constexpr UINT kLeft = 0x0001;  // the left button's mouse-key flag

// root 400 x 300; panel at (10, 10), 100 x 100, mouse enabled; A at (0, 0) and B at (50, 0) in
// it, each 40 x 40. Screen points: A (15, 15), B (65, 15), the panel alone (50, 90).
class RootRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root._SetSize(SSize(400, 300));
    panel._SetPos(SPoint(10, 10));
    panel._SetSize(SSize(100, 100));
    panel._SetEnableMouse(true);
    a._SetSize(SSize(40, 40));
    b._SetPos(SPoint(50, 0));
    b._SetSize(SSize(40, 40));
    a._SetEnableMouse(true);
    b._SetEnableMouse(true);
    root.AddChild(&panel);
    panel.AddChild(&a);
    panel.AddChild(&b);
    recorder.Watch(&root, "root");
    recorder.Watch(&panel, "panel");
    recorder.Watch(&a, "A");
    recorder.Watch(&b, "B");
  }
  void TearDown() override {
    // Leave no routing state behind for the next test of this process.
    root.MouseLeaved(Mouse(0, 0));
    root.LButtonUp(Mouse(399, 299));
    root.MouseLeaved(Mouse(0, 0));
  }

  CDxRootContainer root;
  CDxContainer panel;
  CDxElement a, b;
  qvtest::EventRecorder recorder;
};

// One value per root entry point that Apply can call.
enum Op { MOVE, LDOWN, LUP, LDBL, RDOWN, RUP, MDOWN, MUP, WHEEL, LEAVE_WINDOW };

// heard is the whole log expected from that one step, empty when nothing should fire.
struct Step {
  Op op;
  float x, y;
  UINT keys;
  const char* heard;
};

void Apply(CDxRootContainer& root, Op op, const NEngine::SMouseEvent& e) {
  switch (op) {
    case MOVE: root.MouseMoved(e); break;
    case LDOWN: root.LButtonDown(e); break;
    case LUP: root.LButtonUp(e); break;
    case LDBL: root.LButtonDblclk(e); break;
    case RDOWN: root.RButtonDown(e); break;
    case RUP: root.RButtonUp(e); break;
    case MDOWN: root.MButtonDown(e); break;
    case MUP: root.MButtonUp(e); break;
    case WHEEL: root.MouseWheeled(e); break;
    case LEAVE_WINDOW: root.MouseLeaved(e); break;
  }
}

// Take empties the log, so each step is checked only against what it caused; n names the failing
// step.
void RunSteps(CDxRootContainer& root, qvtest::EventRecorder& recorder, const std::vector<Step>& steps) {
  int n = 0;
  for (const Step& s : steps) {
    Apply(root, s.op, Mouse(s.x, s.y, s.keys));
    EXPECT_EQ(recorder.Take(), s.heard) << "step " << n;
    ++n;
  }
}

TEST_F(RootRoutingTest, HoverLeaveAndMoveFollowTheCursor) {
  // Hover goes deepest first and comes before the moves; moving to B leaves A but keeps the panel
  // hovered; at (300, 200) only root is under the cursor; leaving the window leaves root too.
  RunSteps(root, recorder,
           {
               {MOVE, 15, 15, 0,
                "A:EVT_HOVER panel:EVT_HOVER root:EVT_HOVER A:EVT_MOVE panel:EVT_MOVE root:EVT_MOVE"},
               {MOVE, 20, 20, 0, "A:EVT_MOVE panel:EVT_MOVE root:EVT_MOVE"},
               {MOVE, 65, 15, 0, "A:EVT_LEAVE B:EVT_HOVER B:EVT_MOVE panel:EVT_MOVE root:EVT_MOVE"},
               {MOVE, 300, 200, 0, "B:EVT_LEAVE panel:EVT_LEAVE root:EVT_MOVE"},
               {LEAVE_WINDOW, 0, 0, 0, "root:EVT_LEAVE"},
               {MOVE, 300, 200, 0, "root:EVT_HOVER root:EVT_MOVE"},
           });
}

TEST_F(RootRoutingTest, ClickNeedsPressAndReleaseOnTheSameElement) {
  // These kinds are filtered out so only the button events are compared.
  const std::vector<std::string> quiet = {"EVT_HOVER", "EVT_LEAVE", "EVT_MOVE"};
  root.LButtonDown(Mouse(15, 15));
  EXPECT_EQ(recorder.Take(quiet), "A:EVT_LDOWN panel:EVT_LDOWN root:EVT_LDOWN");
  EXPECT_EQ(CDxRootContainer::GetDownFocus(), &a);
  // IsDownFocus also answers true for the panel, which the same press hit.
  EXPECT_TRUE(CDxRootContainer::IsDownFocus(&panel));
  root.LButtonUp(Mouse(65, 15));
  // Each click comes right after that element's own EVT_LUP, deepest first.
  EXPECT_EQ(recorder.Take(quiet), "B:EVT_LUP panel:EVT_LUP panel:EVT_LCLICK root:EVT_LUP root:EVT_LCLICK")
      << "A and B hear no click; their shared ancestors do";
  EXPECT_EQ(CDxRootContainer::GetDownFocus(), nullptr);
  root.LButtonDown(Mouse(15, 15));
  root.LButtonUp(Mouse(16, 16));
  EXPECT_EQ(recorder.Take(quiet),
            "A:EVT_LDOWN panel:EVT_LDOWN root:EVT_LDOWN "
            "A:EVT_LUP A:EVT_LCLICK panel:EVT_LUP panel:EVT_LCLICK root:EVT_LUP root:EVT_LCLICK");
}

TEST_F(RootRoutingTest, OtherButtonsAndTheWheelReachEveryHitElement) {
  const std::vector<std::string> quiet = {"EVT_HOVER", "EVT_LEAVE", "EVT_MOVE"};
  // These buttons are not paired into clicks: the right release on A follows a press on B and A
  // hears only EVT_RUP. The wheel at (50, 90) misses A and B (y 10..50), so only panel and root
  // hear it.
  const std::vector<Step> steps = {
      {LDBL, 65, 15, 0, "B:EVT_LDBLCLK panel:EVT_LDBLCLK root:EVT_LDBLCLK"},
      {RDOWN, 65, 15, 0, "B:EVT_RDOWN panel:EVT_RDOWN root:EVT_RDOWN"},
      {RUP, 15, 15, 0, "A:EVT_RUP panel:EVT_RUP root:EVT_RUP"},
      {MDOWN, 15, 15, 0, "A:EVT_MDOWN panel:EVT_MDOWN root:EVT_MDOWN"},
      {MUP, 15, 15, 0, "A:EVT_MUP panel:EVT_MUP root:EVT_MUP"},
      {WHEEL, 50, 90, 0, "panel:EVT_WHEEL root:EVT_WHEEL"},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    Apply(root, steps[i].op, Mouse(steps[i].x, steps[i].y));
    EXPECT_EQ(recorder.Take(quiet), steps[i].heard) << i;
  }
}

TEST_F(RootRoutingTest, APressedFocusElementKeepsHearingMovesAfterTheCursorLeft) {
  a._SetEnableFocus(true);
  root.LButtonDown(Mouse(15, 15));
  recorder.Take();
  root.MouseMoved(Mouse(65, 15));
  // A is focus enabled and pressed, so it still hears the move, appended after the hit chain.
  EXPECT_EQ(recorder.Take(), "A:EVT_LEAVE B:EVT_HOVER B:EVT_MOVE panel:EVT_MOVE root:EVT_MOVE A:EVT_MOVE");
  root.LButtonUp(Mouse(65, 15));
  recorder.Take();
  root.MouseMoved(Mouse(66, 15));
  // After the release A no longer hears moves away from it.
  EXPECT_EQ(recorder.Take(), "B:EVT_MOVE panel:EVT_MOVE root:EVT_MOVE");
}

TEST_F(RootRoutingTest, AModalContainerTakesTheMouseWhileShown) {
  CDxContainer modal;
  CDxElement inside;
  modal._SetPos(SPoint(200, 100));
  modal._SetSize(SSize(100, 100));
  modal._SetEnableMouse(true);
  modal.SetModeCtrl(true);
  inside._SetSize(SSize(10, 10));
  inside._SetEnableMouse(true);
  modal.AddChild(&inside);
  // Inserted at the bottom of root's list, behind the panel.
  root.AddChildAt(&modal, 0);
  recorder.Watch(&modal, "modal");
  recorder.Watch(&inside, "inside");

  root.MouseMoved(Mouse(15, 15));
  recorder.Take();
  modal._SetVisiable(true);
  EXPECT_EQ(root.GetChildAt(root.GetChildCount() - 1), &modal) << "a shown modal container comes to the front";
  // While the modal container is shown, a press outside it only clears the old hover and root
  // itself hears nothing; inside it only inside and modal hear the press and the click.
  RunSteps(root, recorder,
           {
               {LDOWN, 15, 15, 0, "A:EVT_LEAVE panel:EVT_LEAVE root:EVT_LEAVE"},
               {LUP, 15, 15, 0, ""},
               {LDOWN, 205, 105, 0,
                "inside:EVT_HOVER modal:EVT_HOVER inside:EVT_LDOWN modal:EVT_LDOWN"},
               {LUP, 205, 105, 0, "inside:EVT_LUP inside:EVT_LCLICK modal:EVT_LUP modal:EVT_LCLICK"},
           });
  modal._SetVisiable(false);
  root.MouseMoved(Mouse(15, 15));
  // Hiding it gives the mouse back: the modal chain is left and the normal chain is hovered again.
  EXPECT_EQ(recorder.Take(),
            "inside:EVT_LEAVE modal:EVT_LEAVE A:EVT_HOVER panel:EVT_HOVER root:EVT_HOVER A:EVT_MOVE panel:EVT_MOVE "
            "root:EVT_MOVE");
}

TEST_F(RootRoutingTest, AModalContainerInsideAnOffsetParentIsHitWhereItIsDrawn) {
  CDxContainer modal;
  modal._SetPos(SPoint(5, 5));
  modal._SetSize(SSize(20, 20));
  modal._SetEnableMouse(true);
  modal.SetModeCtrl(true);
  panel.AddChild(&modal);  // panel sits at (10, 10): the modal container covers (15..35, 15..35)
  modal._SetVisiable(true);
  // (30, 30) is also over A, but the shown modal container is what is found, at its real
  // rectangle.
  root.MouseMoved(Mouse(30, 30));
  EXPECT_EQ(CDxRootContainer::GetNonceFocus(), &modal);
  root.MouseMoved(Mouse(12, 12));
  // At (12, 12) the cursor is outside the modal container, and while it is shown nothing else is
  // taken under the cursor, not even A.
  EXPECT_EQ(CDxRootContainer::GetNonceFocus(), nullptr);
}

TEST_F(RootRoutingTest, DraggingAHandleMovesItsParentSoTheGrabbedPointStays) {
  // An offset holder at (30, 20) with a draggable window at (10, 10) and its title bar.
  CDxContainer holder, window;
  CDxElement title, other;
  holder._SetPos(SPoint(30, 20));
  holder._SetSize(SSize(300, 200));
  holder._SetEnableMouse(true);
  window._SetPos(SPoint(10, 10));
  window._SetSize(SSize(80, 60));
  window._SetEnableMouse(true);
  window._SetEnableDrag(true);
  title._SetSize(SSize(80, 10));
  title._SetEnableMouse(true);
  title._SetEnableDrag(true);
  window.AddChild(&title);
  holder.AddChild(&window);
  holder.AddChild(&other);
  root.AddChild(&holder);

  // Holder (30, 20) plus window (10, 10) puts the window at (40, 30), so the title covers
  // (40..120, 30..40) on screen.
  root.LButtonDown(Mouse(45, 35, kLeft));  // 5 pixels into the title bar
  EXPECT_EQ(CDxRootContainer::GetDragFocus(), &window);
  EXPECT_EQ(holder.GetChildIndex(&window), 1u) << "pressing the handle raised the window";
  root.MouseMoved(Mouse(145, 85, kLeft));
  // The cursor moved by (100, 50), so the window goes from (10, 10) to (110, 60) and the grabbed
  // point stays 5 pixels into the title.
  EXPECT_EQ(window._GetPos(), SPoint(110, 60));
  EXPECT_EQ(window.GetRealPoint(), SPoint(140, 80));
  root.MouseMoved(Mouse(0, 0, 0));  // the button is up: no drag
  EXPECT_EQ(window._GetPos(), SPoint(110, 60));
  root.LButtonUp(Mouse(0, 0));
  EXPECT_EQ(CDxRootContainer::GetDragFocus(), nullptr);
}

TEST_F(RootRoutingTest, ADragCallbackTakesTheMoveOver) {
  CDxContainer window;
  CDxElement title;
  window._SetSize(SSize(80, 60));
  window._SetPos(SPoint(200, 200));
  window._SetEnableMouse(true);
  window._SetEnableDrag(true);
  title._SetSize(SSize(80, 10));
  title._SetEnableMouse(true);
  title._SetEnableDrag(true);
  window.AddChild(&title);
  root.AddChild(&window);
  recorder.Watch(&window, "window");
  root.LButtonDown(Mouse(210, 205, kLeft));
  recorder.Take();
  root.MouseMoved(Mouse(220, 215, kLeft));
  // During the drag the move is heard only as the window's drag event; root logs no EVT_MOVE.
  EXPECT_EQ(recorder.Take(), "window:EVT_DRAG_MOVE");
  // The recorder's answer takes the move over, so the window stays.
  EXPECT_EQ(window._GetPos(), SPoint(200, 200));
  ASSERT_FALSE(recorder.mouseEvents.empty());
  EXPECT_EQ(recorder.mouseEvents.back().m_fX, 210.0f) << "the callback is told where the window would go";
  // The cursor moved by (10, 10) from the press, so the would-be position is (210, 210).
  EXPECT_EQ(recorder.mouseEvents.back().m_fY, 210.0f);
}

TEST_F(RootRoutingTest, PressingADraggableElementOfAFixedParentStartsNoDrag) {
  a._SetEnableDrag(true);
  root.LButtonDown(Mouse(15, 15, kLeft));
  // The panel is not draggable, so pressing its draggable child starts nothing.
  EXPECT_EQ(CDxRootContainer::GetDragFocus(), nullptr);
  root.MouseMoved(Mouse(20, 20, kLeft));
  EXPECT_EQ(panel._GetPos(), SPoint(10, 10));
}

TEST_F(RootRoutingTest, ShowingAModalContainerEndsADrag) {
  panel._SetEnableDrag(true);
  a._SetEnableDrag(true);
  root.LButtonDown(Mouse(15, 15, kLeft));
  ASSERT_EQ(CDxRootContainer::GetDragFocus(), &panel);
  CDxContainer modal;
  modal.SetModeCtrl(true);
  root.AddChild(&modal);
  modal._SetVisiable(true);
  EXPECT_EQ(CDxRootContainer::GetDragFocus(), nullptr);
  // Hidden again so the modal container does not hold the mouse when the test ends.
  modal._SetVisiable(false);
}

TEST_F(RootRoutingTest, FocusEnabledElementsUnderAPressTakeTheKeys) {
  a._SetEnableFocus(true);
  panel._SetEnableFocus(true);
  root.LButtonDown(Mouse(15, 15));
  root.LButtonUp(Mouse(15, 15));
  // Both focus-enabled elements under the press take the input focus; root is not focus enabled.
  EXPECT_TRUE(CDxRootContainer::IsInputFocus(&a));
  EXPECT_TRUE(CDxRootContainer::IsInputFocus(&panel));
  EXPECT_FALSE(CDxRootContainer::IsInputFocus(&root));
  recorder.Take();
  root.KeyPressed(qvtest::Key('Q'));
  root.KeyReleased(qvtest::Key('Q'));
  root.KeyChar(qvtest::Key('q'));
  // Presses and releases reach each focused element in order, A then panel; KeyChar leaves no
  // entry.
  EXPECT_EQ(recorder.Take(), "A:EVT_KEYDOWN panel:EVT_KEYDOWN A:EVT_KEYUP panel:EVT_KEYUP");

  root.RButtonDown(Mouse(65, 15));  // B is not focus enabled: only the panel keeps the focus
  EXPECT_FALSE(CDxRootContainer::IsInputFocus(&a));
  EXPECT_TRUE(CDxRootContainer::IsInputFocus(&panel));
  root.MButtonDown(Mouse(300, 200));
  // The middle press at (300, 200) misses the panel, so it loses the focus too, and later keys go
  // nowhere.
  EXPECT_FALSE(CDxRootContainer::IsInputFocus(&panel));
  recorder.Take();
  root.KeyPressed(qvtest::Key('Q'));
  EXPECT_EQ(recorder.Take(), "");
}

// Focus changes are told through the focus handlers, which fire nothing: watch them directly.
class FocusWatcher : public CDxElement {
 public:
  // The log is borrowed and must outlive the watcher.
  explicit FocusWatcher(std::string* log) : log_(log) {}
  bool OnEnterFocus(const NEngine::SMouseEvent&) override {
    *log_ += "enter ";
    return true;
  }
  bool OnLeaveFocus(const NEngine::SMouseEvent&) override {
    *log_ += "leave ";
    return true;
  }

 private:
  std::string* log_;
};

TEST_F(RootRoutingTest, InputFocusIsEnteredAndLeftOnce) {
  std::string log;
  FocusWatcher edit(&log);
  edit._SetPos(SPoint(0, 50));
  edit._SetSize(SSize(40, 40));
  edit._SetEnableMouse(true);
  edit._SetEnableFocus(true);
  panel.AddChild(&edit);
  root.LButtonDown(Mouse(15, 65));
  root.LButtonDown(Mouse(15, 65));
  root.LButtonDown(Mouse(300, 200));
  // The second press on the same element does not enter again; the press outside leaves once.
  EXPECT_EQ(log, "enter leave ");
}

TEST_F(RootRoutingTest, AnElementDestroyedByItsReleaseHandlerHearsNoClickAndTheRestGoOn) {
  auto* doomed = new CDxElement;
  doomed->_SetPos(SPoint(0, 50));
  doomed->_SetSize(SSize(40, 40));
  doomed->_SetEnableMouse(true);
  panel.AddChild(doomed);
  recorder.Watch(doomed, "doomed");
  // The handler deletes the element while its own release is still being routed.
  recorder.When("doomed", "EVT_LUP", [&] { delete doomed; });
  root.LButtonDown(Mouse(15, 65));
  recorder.Take();
  root.LButtonUp(Mouse(15, 65));
  // doomed gets no EVT_LCLICK once deleted, yet panel and root still get their release and click.
  EXPECT_EQ(recorder.Take({"EVT_MOVE"}), "doomed:EVT_LUP panel:EVT_LUP panel:EVT_LCLICK root:EVT_LUP root:EVT_LCLICK");
  EXPECT_EQ(panel.GetChildCount(), 2u);
  root.MouseMoved(Mouse(300, 200));
  // No EVT_LEAVE for doomed: it was dropped from the hover set.
  EXPECT_EQ(recorder.Take(), "panel:EVT_LEAVE root:EVT_MOVE") << "the destroyed element was forgotten";
}

TEST_F(RootRoutingTest, DestroyingAnAncestorDuringThePressSkipsIt) {
  auto* box = new CDxContainer;
  CDxElement button;
  box->_SetPos(SPoint(150, 150));
  box->_SetSize(SSize(50, 50));
  box->_SetEnableMouse(true);
  box->_SetEnableFocus(true);
  button._SetSize(SSize(10, 10));
  button._SetEnableMouse(true);
  button._SetEnableDrag(true);
  box->_SetEnableDrag(true);
  box->AddChild(&button);
  root.AddChild(box);
  recorder.Watch(box, "box");
  recorder.Watch(&button, "button");
  // The box is deleted while its child's press is routed, so the box hears no EVT_LDOWN.
  recorder.When("button", "EVT_LDOWN", [&] { delete box; });
  root.LButtonDown(Mouse(155, 155, kLeft));
  EXPECT_EQ(recorder.Take({"EVT_HOVER"}), "button:EVT_LDOWN root:EVT_LDOWN");
  // The container's destructor cleared the button's parent.
  EXPECT_EQ(button._GetParent(), nullptr);
  EXPECT_EQ(CDxRootContainer::GetDragFocus(), nullptr) << "the handle lost its parent: nothing to drag";
  EXPECT_FALSE(CDxRootContainer::IsInputFocus(box));
  // The later move and release must not reach the deleted box.
  root.MouseMoved(Mouse(160, 160, kLeft));
  root.LButtonUp(Mouse(155, 155));
}

TEST_F(RootRoutingTest, AHoverHandlerThatDestroysASiblingInTheOldListIsSafe) {
  auto* other = new CDxElement;
  other->_SetPos(SPoint(0, 50));
  other->_SetSize(SSize(40, 40));
  other->_SetEnableMouse(true);
  panel.AddChild(other);
  recorder.Watch(other, "other");
  root.MouseMoved(Mouse(15, 65));  // hovering other
  recorder.Take();
  recorder.When("A", "EVT_HOVER", [&] { delete other; });
  root.MouseMoved(Mouse(15, 15));
  // Leaves fire before hovers, so other hears its leave before A's hover handler deletes it.
  EXPECT_EQ(recorder.Take(), "other:EVT_LEAVE A:EVT_HOVER A:EVT_MOVE panel:EVT_MOVE root:EVT_MOVE");
  root.MouseMoved(Mouse(300, 200));
  // The deleted element is not in the set left at (300, 200).
  EXPECT_EQ(recorder.Take(), "A:EVT_LEAVE panel:EVT_LEAVE root:EVT_MOVE");
}

TEST_F(RootRoutingTest, AThrowingLeaveHandlerEndsTheHoverUpdateForThatEventOnly) {
  root.MouseMoved(Mouse(15, 15));
  recorder.Take();
  recorder.When("A", "EVT_LEAVE", [] { throw std::runtime_error("leave failed"); });
  root.MouseMoved(Mouse(65, 15));
  // The exception does not escape MouseMoved, and the moves are still routed.
  EXPECT_EQ(recorder.Take(), "A:EVT_LEAVE B:EVT_MOVE panel:EVT_MOVE root:EVT_MOVE")
      << "B is not told it is hovered, and the old set stays";
  root.MouseMoved(Mouse(66, 15));
  // The next move repeats the update from the old set: A leaves again and B is now hovered.
  EXPECT_EQ(recorder.Take(), "A:EVT_LEAVE B:EVT_HOVER B:EVT_MOVE panel:EVT_MOVE root:EVT_MOVE");
}

TEST_F(RootRoutingTest, NonceFocusIsTheDeepestElementUnderTheCursor) {
  root.MouseMoved(Mouse(65, 15));
  // At (65, 15) B is the deepest element hit.
  EXPECT_EQ(CDxRootContainer::GetNonceFocus(), &b);
  root.MouseMoved(Mouse(500, 500));
  // (500, 500) lies outside root's 400 by 300, so no element is under the cursor.
  EXPECT_EQ(CDxRootContainer::GetNonceFocus(), nullptr);
}

}  // namespace

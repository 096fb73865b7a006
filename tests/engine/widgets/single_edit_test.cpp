// The single-line edit driven through the root as the engine drives it: the caret kept in view
// while typing and moving (through the bar or by moving the client), the blink on the engine's
// ticks at the test clock, the highlights of a selection, the events passed on and copies.
#include "engine/widgets/single_edit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/input/input.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/support/test_engine.h"
#include "tests/engine/widgets/edit_support.h"
#include "tests/engine/widgets/scroll_pictures.h"

namespace {

using NEngine::CDxImage;
using NEngine::CSingleEdit;
using NEngine::SingleEditEvent;
using qvtest::Key;
using qvtest::KeyEngine;
using qvtest::Mouse;

constexpr UINT kLeft = 0x0001;



class SingleEditTest : public qvtest::ScrollSceneTest {
 protected:
  void SetUp() override {
    ScrollSceneTest::SetUp();
    // The manual clock starts at a fixed time so that the blink timing below depends only on Tick.
    if (HasFatalFailure()) return;
    qvwin::test::UseManualClock(7'000'000);
    AddScrollPictures();
    // An 8 x 8 picture for highlights and a 2 x 16 picture for the caret, named as EditCreate is
    // given them.
    AddStrip("hl", 1, 1, 8, 8);
    AddStrip("caret", 1, 1, 2, 16);
    box_._SetPos(SPoint(10, 10));
    root_.AddChild(&box_);
    // The listener watches the box, not its inner edit, so it hears only events the box passes on.
    listener_.Watch(&box_);
  }
  void TearDown() override {
    root_.MouseLeaved(Mouse(0, 0));
    root_.LButtonUp(Mouse(199, 149));
    root_.MouseLeaved(Mouse(0, 0));
    // Detaches the box so the root keeps no pointer to it once the fixture is torn down; the real
    // clock is restored for other tests.
    root_.RemoveAllChild();
    qvwin::test::UseRealClock();
    ScrollSceneTest::TearDown();
  }
  // A box of the given size at (10, 10), optionally with a horizontal bar.
  void Make(bool multiLine, float width, float height, bool horizontalBar = false) {
    // When a bar is wanted it is built before the edit, and the size is set last, after both
    // exist.
    if (horizontalBar) {
      ASSERT_TRUE(box_.ScrollCreate("sb", NEngine::SCROLL_HORIZONTAL, false));
    }
    ASSERT_TRUE(box_.EditCreate("hl", "caret", multiLine, false, false, -1, false));
    box_._SetSize(SSize(width, height));
  }
  void Type(const std::u16string& text) {
    for (char16_t c : text) root_.KeyChar(Key(c));
  }
  void Press(UINT key, std::set<UINT> held = {}) {
    // The held keys, such as Shift for a selection, are what the engine reports as down during
    // this press only; clearing them keeps later presses plain.
    engine_.held = std::move(held);
    root_.KeyPressed(Key(key));
    root_.KeyReleased(Key(key));
    engine_.held.clear();
  }
  void Click(float x, float y) {
    root_.MouseMoved(Mouse(x, y));
    root_.LButtonDown(Mouse(x, y, kLeft));
    root_.LButtonUp(Mouse(x, y));
  }
  // The box sits at (10, 10), so (14, 14) lands inside it, while (195, 145) lands near the far
  // corner of the root, away from the box.
  void Focus() { Click(14, 14); }
  void Blur() { Click(195, 145); }
  // Moves the test clock in engine ticks of 10 ms.
  void Tick(DWORD milliseconds) {
    // The loop runs once per 10 ms until the total is reached, so 490 gives 49 engine ticks and
    // 495 would give 50.
    for (DWORD done = 0; done < milliseconds; done += 10) {
      qvwin::test::AdvanceManualClock(10);
      engine_.TimerRate(timeGetTime());
    }
  }
  // The caret's x inside the view.
  float CaretInView() { return box_.GetCaret().GetRealX() - box_.GetView().GetRealX(); }

  // Types far past the right edge of the view: without a bar the client container moves, with
  // one (wide enough for its thumb to travel) the bar does.
  void TypePastTheEnd(bool bar) {
    // The bar needs a box 120 wide for its thumb to have travel, and 40 high to leave room for the
    // bar.
    Make(false, bar ? 120 : 60, bar ? 40 : 20, bar);
    Focus();
    const float vw = box_.GetView()._GetWidth();
    for (int i = 0; i < 50; ++i) {
      Type(u"m");
      const float at = CaretInView();
      EXPECT_GE(at, 0) << "after " << i + 1;
      // A bar moves the view in whole pixels of thumb travel, which may leave the 1-pixel caret
      // a pixel short of fully inside.
      EXPECT_LE(at + (bar ? 0 : 1), vw) << "after " << i + 1;
    }
    // The caret's x within the whole text, which has grown past one view width.
    const float caretX = box_.GetEdit().GetCaretPos().x;
    ASSERT_GT(caretX, vw);
    // The text's end sits at the view's right edge.
    EXPECT_NEAR(CaretInView(), vw - 1, 1.0f);
    EXPECT_LT(box_.GetClient()._GetX(), 0);
    if (bar) {
      // With a bar, the view position equals the hidden text width, caretX - vw + 1, to within the
      // bar's whole-pixel rounding.
      EXPECT_NEAR(box_.GetHScroll().GetViewPos(), caretX - vw + 1, 1.0f);
    }
  }

  KeyEngine engine_;
  CSingleEdit box_;
  qvtest::EditEventLog listener_;
};

TEST_F(SingleEditTest, EditCreateStacksHighlightsUnderTheTextAndTheCaretAbove) {
  Make(false, 120, 30);
  NEngine::CDxContainer& client = box_.GetClient();
  ASSERT_EQ(client.GetChildCount(), 3u);
  // Highlights come first so they are drawn under the text, and the caret comes last so it is
  // drawn above.
  EXPECT_EQ(client.GetChildAt(0), &box_.GetHighlightLayer());
  EXPECT_EQ(client.GetChildAt(1), &box_.GetEdit());
  EXPECT_EQ(client.GetChildAt(2), &box_.GetCaret());
  EXPECT_EQ(box_.GetHighlightLayer().GetEleType(), NEngine::DX_ELE_CONTAINER);
  EXPECT_FALSE(box_.GetCaret()._GetVisiable());
  // The caret is drawn 1 pixel wide even though its picture is 2 wide, and it stays hidden until
  // focus.
  EXPECT_EQ(box_.GetCaret()._GetWidth(), 1);
  EXPECT_EQ(box_.GetCaret().GetResourceName(), "caret");
  EXPECT_TRUE(box_._GetEnableMouse());
  // A second call does not list the children twice.
  box_.EditCreate("hl", "caret", false, false, false, -1, false);
  EXPECT_EQ(client.GetChildCount(), 3u);
}

TEST_F(SingleEditTest, SizesLeaveRoomForTheBarAndTheCaret) {
  Make(false, 120, 40, true);
  const float barHeight = box_.GetHScroll()._GetHeight();
  ASSERT_GT(barHeight, 0);
  // The edit is one pixel narrower than the box, leaving room for the caret at the right edge, and
  // loses the bar's height.
  EXPECT_EQ(box_.GetEdit()._GetWidth(), 120 - 1);
  EXPECT_EQ(box_.GetEdit()._GetHeight(), 40 - barHeight);
  box_._SetWidth(150);
  EXPECT_EQ(box_._GetWidth(), 150);
  EXPECT_EQ(box_.GetEdit()._GetWidth(), 150 - 1);
  // The box's colour is passed on to the edit.
  box_.SetColor(0xFF123456);
  EXPECT_EQ(box_.GetEdit().GetColor(), 0xFF123456u);
}

TEST_F(SingleEditTest, TypingPastTheViewKeepsTheEndOfTheTextFlushRight) { TypePastTheEnd(false); }

TEST_F(SingleEditTest, TypingPastTheViewMovesTheHorizontalBarToTheEnd) { TypePastTheEnd(true); }

TEST_F(SingleEditTest, MovingLeftPastTheLeftEdgeLeavesTheCaretAThirdIn) {
  Make(false, 60, 20);
  Focus();
  // 30 letters leave the text end well past a 60-wide view, so the client starts shifted left.
  Type(std::u16string(30, u'm'));
  const float vw = box_.GetView()._GetWidth();
  int scrolls = 0;
  for (int i = 0; i < 30; ++i) {
    const float before = box_.GetClient()._GetX();
    Press(VK_LEFT);
    const float at = CaretInView();
    EXPECT_GE(at, 0) << "press " << i + 1;
    EXPECT_LE(at, vw) << "press " << i + 1;
    // Only shifts made while the caret's text x is beyond one view width are held to the one-third
    // rule; for vw 60 the caret should land near 60 / 3 - 1 = 19.
    if (box_.GetClient()._GetX() != before && box_.GetEdit().GetCaretPos().x > vw) {
      ++scrolls;
      EXPECT_NEAR(at, vw / 3 - 1, 1.5f) << "press " << i + 1;
    }
  }
  EXPECT_GT(scrolls, 0);
  // After 30 presses the caret is at the text's start and the client is back at 0.
  EXPECT_EQ(box_.GetClient()._GetX(), 0);
}

TEST_F(SingleEditTest, MovingRightPastTheRightEdgeKeepsTheCaretInside) {
  Make(false, 60, 20);
  Focus();
  Type(std::u16string(30, u'm'));
  for (int i = 0; i < 30; ++i) Press(VK_LEFT);
  const float vw = box_.GetView()._GetWidth();
  for (int i = 0; i < 30; ++i) {
    Press(VK_RIGHT);
    EXPECT_GE(CaretInView(), 0) << "press " << i + 1;
    // The +1 counts the caret's width, so the whole caret stays inside the view.
    EXPECT_LE(CaretInView() + 1, vw) << "press " << i + 1;
  }
}

TEST_F(SingleEditTest, LinesPastTheBottomScrollTheClientUp) {
  Make(true, 120, 20);
  Focus();
  const float lineHeight = static_cast<float>(box_.GetEdit().GetLineTextHeight());
  for (int i = 0; i < 4; ++i) {
    Type(u"a");
    root_.KeyChar(Key(u'\r'));
  }
  const float caretY = box_.GetEdit().GetCaretPos().y;
  // The client moves up just far enough that the caret line's bottom meets the 20-pixel view's
  // bottom; for example a caret at y 64 with 16-pixel lines gives -60.
  EXPECT_EQ(box_.GetClient()._GetY(), -(caretY + lineHeight - 20));
  EXPECT_EQ(box_.GetCaret()._GetHeight(), lineHeight);
}

TEST_F(SingleEditTest, TheCaretBlinksEveryHalfSecondWhileFocused) {
  Make(false, 120, 20);
  EXPECT_EQ(engine_.TimerListenerCount(), 0);
  Focus();
  ASSERT_TRUE(box_.GetEdit().GetFocus());
  EXPECT_TRUE(box_.GetCaret()._GetVisiable());
  // Gaining focus registers exactly one timer listener with the engine, and losing focus removes
  // it.
  EXPECT_EQ(engine_.TimerListenerCount(), 1);
  Tick(490);
  EXPECT_TRUE(box_.GetCaret()._GetVisiable());
  Tick(10);
  // The caret turns off on the tick that reaches 500 ms after focus and turns back on at 1000 ms.
  EXPECT_FALSE(box_.GetCaret()._GetVisiable());
  Tick(500);
  EXPECT_TRUE(box_.GetCaret()._GetVisiable());

  Blur();
  EXPECT_FALSE(box_.GetCaret()._GetVisiable());
  EXPECT_EQ(engine_.TimerListenerCount(), 0);
  Tick(1500);
  EXPECT_FALSE(box_.GetCaret()._GetVisiable());

  // Gaining the focus again starts a fresh 500 ms period.
  Tick(230);
  Focus();
  EXPECT_TRUE(box_.GetCaret()._GetVisiable());
  Tick(490);
  EXPECT_TRUE(box_.GetCaret()._GetVisiable());
  Tick(10);
  EXPECT_FALSE(box_.GetCaret()._GetVisiable());
}

TEST_F(SingleEditTest, TheEditsEventsArePassedOnFromTheBox) {
  Make(false, 120, 20);
  Focus();
  EXPECT_EQ(listener_.Count("EDIT_ENTER_FOCUS"), 1);
  const int changes = listener_.Count("EDIT_SEL_CHANGE");
  Type(u"ab");
  // Each typed character passes on one selection change.
  EXPECT_EQ(listener_.Count("EDIT_SEL_CHANGE"), changes + 2);
  Press(VK_RETURN);
  EXPECT_EQ(listener_.Count("EDIT_ENTER"), 1);
  // In a single-line box, Return fires EDIT_ENTER but inserts nothing into the text.
  EXPECT_STREQ(box_.GetContent().c_str(), "ab");
  Blur();
  EXPECT_EQ(listener_.Count("EDIT_LEAVE_FOCUS"), 1);
  EXPECT_EQ(listener_.names.back(), "EDIT_LEAVE_FOCUS");
}

TEST_F(SingleEditTest, ASelectionOverThreeLinesMakesThreeHighlights) {
  Make(true, 120, 60);
  Focus();
  box_.SetContent("abcd\r\nefgh\r\nijkl");
  // Two lefts and two shifted ups select from inside the first line to inside the third, as the
  // asserts below confirm.
  Press(VK_LEFT);
  Press(VK_LEFT);
  Press(VK_UP, {VK_SHIFT});
  Press(VK_UP, {VK_SHIFT});
  NEngine::CEditBase& edit = box_.GetEdit();
  int from = 0, to = 0;
  edit.GetSelRange(from, to);
  SPoint p1, p2;
  edit.CPtoPos(from, p1);
  edit.CPtoPos(to, p2);
  ASSERT_GT(p1.x, 0);
  ASSERT_GT(p2.x, 0);
  // Highlight rows start at multiples of the line height but are only as tall as the text height.
  const float step = static_cast<float>(edit.GetLineHeight());
  ASSERT_EQ(p1.y, 0);
  ASSERT_EQ(p2.y, 2 * step);

  const std::vector<CDxImage*>& lit = box_.GetHighlights();
  ASSERT_EQ(lit.size(), 3u);
  const struct {
    float x, y, width;
  } expected[] = {{p1.x, 0, edit.GetLineTextWidth(0) - p1.x},
                  {0, step, static_cast<float>(edit.GetLineTextWidth(1))},
                  {0, 2 * step, p2.x}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lit[i]->_GetX(), expected[i].x);
    EXPECT_EQ(lit[i]->_GetY(), expected[i].y);
    EXPECT_EQ(lit[i]->_GetWidth(), expected[i].width);
    EXPECT_EQ(lit[i]->_GetHeight(), edit.GetLineTextHeight());
    EXPECT_EQ(lit[i]->GetResourceName(), "hl");
    EXPECT_EQ(lit[i]->_GetParent(), &box_.GetHighlightLayer());
  }

  // A selection within one line is one highlight; leaving the focus removes them all.
  Press(VK_RIGHT, {VK_SHIFT});
  Press(VK_DOWN);
  Press(VK_LEFT, {VK_SHIFT});
  EXPECT_EQ(box_.GetHighlights().size(), 1u);
  Blur();
  EXPECT_TRUE(box_.GetHighlights().empty());
  EXPECT_EQ(box_.GetHighlightLayer().GetChildCount(), 0u);
}

TEST_F(SingleEditTest, ACopyCarriesNoCallbacksAndAnswersItsOwnEdit) {
  Make(false, 120, 20);
  Focus();
  Type(u"ab");
  Press(VK_LEFT, {VK_SHIFT});
  ASSERT_EQ(box_.GetHighlights().size(), 1u);
  {
    // The copy has the content but no highlights and a hidden caret; its edit is its own third
    // child.
    CSingleEdit copy(box_);
    EXPECT_STREQ(copy.GetContent().c_str(), "ab");
    EXPECT_TRUE(copy.GetHighlights().empty());
    EXPECT_FALSE(copy.GetCaret()._GetVisiable());
    ASSERT_EQ(copy.GetClient().GetChildCount(), 3u);
    EXPECT_EQ(copy.GetClient().GetChildAt(1), &copy.GetEdit());

    qvtest::EditEventLog copyListener;
    copyListener.Watch(&copy);
    const size_t heard = listener_.names.size();
    // Edit events of the copy reach only the copy's listener, and the source's listener count is
    // unchanged.
    copy.GetEdit().InsertText(u"c");
    EXPECT_EQ(listener_.names.size(), heard);
    EXPECT_EQ(copyListener.Count("EDIT_SEL_CHANGE"), 1);
    EXPECT_STREQ(copy.GetContent().c_str(), "ac");  // the copied selection was replaced
    EXPECT_STREQ(box_.GetContent().c_str(), "ab");
  }
  // The source still works after the copy is gone.
  Type(u"z");
  EXPECT_STREQ(box_.GetContent().c_str(), "az");
  EXPECT_TRUE(box_.GetHighlights().empty());

  CSingleEdit assigned;
  qvtest::EditEventLog assignedListener;
  // The listener is attached before the assignment and still hears the assigned box's edit
  // afterwards.
  assignedListener.Watch(&assigned);
  assigned = box_;
  EXPECT_STREQ(assigned.GetContent().c_str(), "az");
  assigned.GetEdit().InsertText(u"q");
  EXPECT_EQ(assignedListener.Count("EDIT_SEL_CHANGE"), 1);
  EXPECT_EQ(assigned.GetClient().GetChildCount(), 3u);
}

}  // namespace

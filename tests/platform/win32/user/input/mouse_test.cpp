/*
 * Tests mouse input through DisplayWindow, a shown window whose Drain returns the messages queued
 * for it, together with the Inject helpers that feed it synthetic moves, clicks, wheel turns, keys
 * and pointer leaves. Each test shows the window and drains what showing it queued. It then
 * injects input and checks the drained messages: client coordinates in lParam, screen coordinates
 * offset by the window's origin, and button and key flags in wParam. The fixtures run on a manual
 * clock, so double-click gaps and timers move only when a test advances the clock, and TearDown
 * restores the real clock for later tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/test/clock.h"
#include "tests/platform/win32/display_fixture.h"

namespace {

using qvtest::DisplayWindow;
using qvwin::test::InjectMouse;

// The window sits at (100, 50) on the screen.
constexpr int kLeft = 100;
constexpr int kTop = 50;

// Starts every test at the same manual time so that message times and double-click gaps depend
// only on explicit clock advances.
class Mouse : public ::testing::Test {
 protected:
  void SetUp() override { qvwin::test::UseManualClock(1000000); }
  void TearDown() override { qvwin::test::UseRealClock(); }
};

TEST_F(Mouse, MessagesCarryClientCoordinatesAndKeyFlags) {
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  w.Drain();
  // The move is injected before shift goes down, so its wParam is 0, while the three button
  // messages after the key press all carry MK_SHIFT.
  InjectMouse(w.hwnd(), WM_MOUSEMOVE, 10, 20);
  qvwin::test::InjectKey(w.hwnd(), VK_SHIFT, true);
  InjectMouse(w.hwnd(), WM_LBUTTONDOWN, 300, 199);
  // The left button is still held, so this right press reports both MK_LBUTTON and MK_RBUTTON.
  InjectMouse(w.hwnd(), WM_RBUTTONDOWN, 300, 199);
  // wParam reflects the state after this release, so only MK_RBUTTON | MK_SHIFT remain.
  InjectMouse(w.hwnd(), WM_LBUTTONUP, 300, 199);
  qvwin::test::InjectKey(w.hwnd(), VK_SHIFT, false);
  std::vector<MSG> mouse;
  for (const MSG& m : w.Drain()) {
    // Keeps only the mouse range, because the drain also returns the key messages that InjectKey
    // produced.
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) mouse.push_back(m);
  }
  ASSERT_EQ(mouse.size(), 4u);
  EXPECT_EQ(mouse[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(mouse[0].hwnd, w.hwnd());
  EXPECT_EQ(mouse[0].lParam, MAKELPARAM(10, 20));
  EXPECT_EQ(mouse[0].wParam, 0u);
  // pt is in screen coordinates, so it is 100 + 10 = 110 and 50 + 20 = 70, while lParam stays
  // client-relative.
  EXPECT_EQ(mouse[0].pt.x, kLeft + 10);
  EXPECT_EQ(mouse[0].pt.y, kTop + 20);
  EXPECT_EQ(mouse[1].message, WM_LBUTTONDOWN);
  EXPECT_EQ(mouse[1].wParam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(GET_X_LPARAM(mouse[1].lParam), 300);
  EXPECT_EQ(GET_Y_LPARAM(mouse[1].lParam), 199);
  EXPECT_EQ(mouse[2].message, WM_RBUTTONDOWN);
  EXPECT_EQ(mouse[2].wParam, MK_LBUTTON | MK_RBUTTON | MK_SHIFT);
  EXPECT_EQ(mouse[3].message, WM_LBUTTONUP);
  EXPECT_EQ(mouse[3].wParam, MK_RBUTTON | MK_SHIFT);
  // Checked after the drain: the right button is still down at this point and the left one has
  // been released.
  EXPECT_TRUE(GetKeyState(VK_RBUTTON) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
  // Releases the right button so the test ends with no button held.
  InjectMouse(w.hwnd(), WM_RBUTTONUP, 300, 199);
  w.Drain();
}

TEST_F(Mouse, WheelCarriesTheDeltaAndTheScreenPosition) {
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  w.Drain();
  // A step of 1 arrives as a delta of 120, and a step of -2 as -240.
  qvwin::test::InjectWheel(w.hwnd(), 10, 20, 1);
  qvwin::test::InjectWheel(w.hwnd(), 10, 20, -2);
  const auto got = w.Drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, WM_MOUSEWHEEL);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[0].wParam), 120);
  EXPECT_EQ(GET_KEYSTATE_WPARAM(got[0].wParam), 0);
  // Unlike the button messages, the wheel's lParam is in screen coordinates: 100 + 10 and 50 + 20.
  EXPECT_EQ(GET_X_LPARAM(got[0].lParam), kLeft + 10);
  EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), kTop + 20);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[1].wParam), -240);
}

// One double-click scenario: the class style to register, the button's down and up message
// numbers, the clock advance between the two clicks, the second click's pixel offset, and the
// message that the second press must arrive as.
struct ClickCase {
  UINT classStyle;
  UINT down;
  UINT up;
  uint64_t gapMs;
  int dx;
  int dy;
  UINT secondPress;  // what the second press becomes
};

class DoubleClicks : public ::testing::TestWithParam<ClickCase> {
 protected:
  void SetUp() override { qvwin::test::UseManualClock(2000000); }
  void TearDown() override { qvwin::test::UseRealClock(); }
};

TEST_P(DoubleClicks, SecondPressBecomesADoubleClickOnlyWithTheStyleWithinTimeAndDistance) {
  const ClickCase& c = GetParam();
  DisplayWindow w(c.classStyle);
  ShowWindow(w.hwnd(), SW_SHOW);
  w.Drain();
  InjectMouse(w.hwnd(), c.down, 50, 50);
  InjectMouse(w.hwnd(), c.up, 50, 50);
  // Only the gap between the first release and the second press moves the clock, and every other
  // event happens at the same instant.
  qvwin::test::AdvanceManualClock(c.gapMs);
  InjectMouse(w.hwnd(), c.down, 50 + c.dx, 50 + c.dy);
  InjectMouse(w.hwnd(), c.up, 50 + c.dx, 50 + c.dy);
  // A third press at once after a double click is a press again; after a plain press it is the
  // double click, when the class has them.
  InjectMouse(w.hwnd(), c.down, 50 + c.dx, 50 + c.dy);
  InjectMouse(w.hwnd(), c.up, 50 + c.dx, 50 + c.dy);
  // A double-click message is two above its down message (WM_LBUTTONDOWN + 2 is WM_LBUTTONDBLCLK).
  // So when the second press stayed a plain press under CS_DBLCLKS, the immediate third press
  // pairs with it. Example: with a 600 ms gap, the expected list is down, up, down, up, dblclk,
  // up.
  const UINT third = c.secondPress == c.down && (c.classStyle & CS_DBLCLKS) ? c.down + 2 : c.down;
  const std::vector<UINT> expected = {c.down, c.up, c.secondPress, c.up, third, c.up};
  EXPECT_EQ(DisplayWindow::Numbers(w.Drain()), expected);
}

// A click on the same spot or 2 pixels away in each axis within 100 ms becomes a double click, but
// a 3-pixel move or a 600 ms gap does not. Without CS_DBLCLKS, no press becomes a double click,
// and the right and middle buttons follow the same rules.
INSTANTIATE_TEST_SUITE_P(
    Clicks, DoubleClicks,
    ::testing::Values(ClickCase{CS_DBLCLKS, WM_LBUTTONDOWN, WM_LBUTTONUP, 100, 0, 0, WM_LBUTTONDBLCLK},
                      ClickCase{CS_DBLCLKS, WM_LBUTTONDOWN, WM_LBUTTONUP, 100, 2, -2, WM_LBUTTONDBLCLK},
                      ClickCase{CS_DBLCLKS, WM_LBUTTONDOWN, WM_LBUTTONUP, 100, 3, 0, WM_LBUTTONDOWN},
                      ClickCase{CS_DBLCLKS, WM_LBUTTONDOWN, WM_LBUTTONUP, 600, 0, 0, WM_LBUTTONDOWN},
                      ClickCase{0, WM_LBUTTONDOWN, WM_LBUTTONUP, 100, 0, 0, WM_LBUTTONDOWN},
                      ClickCase{CS_DBLCLKS, WM_RBUTTONDOWN, WM_RBUTTONUP, 100, 0, 0, WM_RBUTTONDBLCLK},
                      ClickCase{0, WM_RBUTTONDOWN, WM_RBUTTONUP, 100, 0, 0, WM_RBUTTONDOWN},
                      ClickCase{CS_DBLCLKS, WM_MBUTTONDOWN, WM_MBUTTONUP, 100, 0, 0, WM_MBUTTONDBLCLK}));

TEST_F(Mouse, LeaveTrackingPostsOneLeaveWhenThePointerGoes) {
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  // Puts the pointer inside the client area before tracking is requested.
  InjectMouse(w.hwnd(), WM_MOUSEMOVE, 10, 10);
  w.Drain();
  // The fields are the struct size, the leave flag, the tracked window and a hover time of 1.
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, w.hwnd(), 1};
  ASSERT_TRUE(TrackMouseEvent(&track));
  qvwin::test::InjectPointerLeave(w.hwnd());
  // The first leave ends the tracking, so the second one posts nothing and exactly one
  // WM_MOUSELEAVE is expected.
  qvwin::test::InjectPointerLeave(w.hwnd());
  EXPECT_EQ(DisplayWindow::Numbers(w.Drain()), std::vector<UINT>{WM_MOUSELEAVE});

  // Moving out of the client area counts as leaving too, and then the events are not ours.
  InjectMouse(w.hwnd(), WM_MOUSEMOVE, 10, 10);
  w.Drain();
  // Tracking must be requested again after each leave, because the previous leave ended it.
  TrackMouseEvent(&track);
  // An x of -5 lies left of the client area, so the drain holds the leave and no WM_MOUSEMOVE.
  InjectMouse(w.hwnd(), WM_MOUSEMOVE, -5, 10);
  EXPECT_EQ(DisplayWindow::Numbers(w.Drain()), std::vector<UINT>{WM_MOUSELEAVE});

  // Asked for while the pointer is already outside: the leave comes at once.
  TrackMouseEvent(&track);
  EXPECT_EQ(DisplayWindow::Numbers(w.Drain()), std::vector<UINT>{WM_MOUSELEAVE});
}

TEST_F(Mouse, CaptionAreaGivesNonClientMessagesAndEndsLeaveTracking) {
  DisplayWindow w;
  // Hit testing works on screen y: 50 + 5 = 55 gives 5 < 20, which is the caption, and 50 + 100
  // gives the client area.
  w.hitTest = [](LPARAM lParam) -> LRESULT { return GET_Y_LPARAM(lParam) - kTop < 20 ? HTCAPTION : HTCLIENT; };
  ShowWindow(w.hwnd(), SW_SHOW);
  InjectMouse(w.hwnd(), WM_MOUSEMOVE, 10, 100);
  w.Drain();
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, w.hwnd(), 1};
  TrackMouseEvent(&track);
  // Clears the log of sent messages so that the counts below cover only the three injected events.
  w.sent.clear();
  InjectMouse(w.hwnd(), WM_MOUSEMOVE, 10, 5);
  InjectMouse(w.hwnd(), WM_LBUTTONDOWN, 10, 5);
  InjectMouse(w.hwnd(), WM_LBUTTONUP, 10, 5);
  const auto got = w.Drain();
  // Entering the caption ends leave tracking first, so the leave comes before the non-client move,
  // and the release adds no posted message here.
  const std::vector<UINT> expected = {WM_MOUSELEAVE, WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN};
  ASSERT_EQ(DisplayWindow::Numbers(got), expected);
  // Non-client messages carry the hit-test code in wParam and screen coordinates in lParam.
  EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(HTCAPTION));
  EXPECT_EQ(GET_X_LPARAM(got[2].lParam), kLeft + 10);
  EXPECT_EQ(GET_Y_LPARAM(got[2].lParam), kTop + 5);
  int hitTests = 0, setCursors = 0;
  for (const MSG& m : w.sent) {
    hitTests += m.message == WM_NCHITTEST;
    setCursors += m.message == WM_SETCURSOR && LOWORD(m.lParam) == HTCAPTION;
  }
  // Each of the three injected events, the release included, sends one WM_NCHITTEST and one
  // WM_SETCURSOR naming HTCAPTION.
  EXPECT_EQ(hitTests, 3);
  EXPECT_EQ(setCursors, 3);
}

TEST_F(Mouse, InputComesAfterPostedMessagesAndBeforePaintAndTimers) {
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  w.Drain();
  // A 10 ms timer; the clock is advanced by 20 below, so the timer is due before the loop starts.
  ASSERT_NE(SetTimer(w.hwnd(), 7, 10, nullptr), 0u);
  InvalidateRect(w.hwnd(), nullptr, FALSE);
  InjectMouse(w.hwnd(), WM_MOUSEMOVE, 1, 2);
  PostMessageW(w.hwnd(), WM_USER + 1, 0, 0);
  qvwin::test::AdvanceManualClock(20);
  std::vector<UINT> order;
  MSG msg;
  // Stops after four messages, because otherwise GetMessageW would block once nothing is left.
  while (order.size() < 4 && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    EXPECT_EQ(msg.hwnd, w.hwnd());
    order.push_back(msg.message);
    DispatchMessageW(&msg);
  }
  KillTimer(w.hwnd(), 7);
  // The posted message comes first although it was queued last, followed by input, then paint,
  // then the timer.
  const std::vector<UINT> expected = {WM_USER + 1, WM_MOUSEMOVE, WM_PAINT, WM_TIMER};
  EXPECT_EQ(order, expected);
}

}  // namespace

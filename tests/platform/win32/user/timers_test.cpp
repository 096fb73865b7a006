/*
 * Tests SetTimer, KillTimer and the added DeferTimer and ResumeTimer on a manual clock that starts
 * at 5000, so every due time is exact. Each test sets timers, advances the clock and removes the
 * queued WM_TIMER messages with TakeTicks. The tests fix the id rules for thread and window
 * timers. They also check that a late timer yields one tick and stays on its grid of start time
 * plus whole periods, that deferring and resuming move only the next tick, that killing a timer or
 * destroying its window drops its ticks, and that dispatch calls a timer's procedure. TearDown
 * restores the real clock and drains the queue.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/test/clock.h"
#include "platform/windows.h"
#include "tests/platform/win32/window_recorder.h"

namespace {

using qvtest::WindowRecorder;

class Timers : public ::testing::Test {
 protected:
  void SetUp() override { qvwin::test::UseManualClock(5000); }
  void TearDown() override {
    qvwin::test::UseRealClock();
    qvtest::DrainQueue();
  }

  // The WM_TIMER messages waiting now, taken one by one.
  static std::vector<MSG> TakeTicks() {
    // Filters on WM_TIMER alone and removes each match, so other queued messages stay where they
    // are.
    std::vector<MSG> ticks;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) ticks.push_back(msg);
    return ticks;
  }
};

TEST_F(Timers, AThreadTimerGetsAFreshIdAndAWindowTimerKeepsItsOwn) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  // 11112 is only a request: the returned thread timer id must be neither 0 nor that number.
  const UINT_PTR tick = SetTimer(nullptr, 11112, 10, nullptr);
  EXPECT_NE(tick, 0u);
  EXPECT_NE(tick, 11112u);
  // A window timer is due at 6000, while the thread timer has been due since 5010.
  EXPECT_EQ(SetTimer(w, 1379, 1000, nullptr), 1379u);
  qvwin::test::AdvanceManualClock(1000);
  const std::vector<MSG> ticks = TakeTicks();
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].hwnd, nullptr) << "the earlier due time first";
  EXPECT_EQ(ticks[0].wParam, tick);
  EXPECT_EQ(ticks[1].hwnd, w);
  EXPECT_EQ(ticks[1].wParam, 1379u);
  EXPECT_TRUE(KillTimer(nullptr, tick));
  EXPECT_TRUE(KillTimer(w, 1379));
  // A second kill of the same id fails, because the timer is already gone.
  EXPECT_FALSE(KillTimer(w, 1379));
  EXPECT_FALSE(KillTimer(nullptr, tick));
}

TEST_F(Timers, ATimerTicksOnceHoweverLateAndKeepsToItsPeriod) {
  const UINT_PTR id = SetTimer(nullptr, 0, 10, nullptr);
  // Due at 5010, so there is nothing at 5009 and one tick at 5010.
  qvwin::test::AdvanceManualClock(9);
  EXPECT_TRUE(TakeTicks().empty());
  qvwin::test::AdvanceManualClock(1);
  EXPECT_EQ(TakeTicks().size(), 1u);
  // A loop that stalls for a second gets one tick, not a hundred.
  qvwin::test::AdvanceManualClock(1000);
  EXPECT_EQ(TakeTicks().size(), 1u);
  // After the stall, the clock is at 6010. The next tick stays on the grid at 6020, with none at
  // 6019.
  qvwin::test::AdvanceManualClock(9);
  EXPECT_TRUE(TakeTicks().empty());
  qvwin::test::AdvanceManualClock(1);
  EXPECT_EQ(TakeTicks().size(), 1u);
  KillTimer(nullptr, id);
}

TEST_F(Timers, ADeferredTimerSkipsToTheFirstTickOfItsGridAtTheTime) {
  const UINT_PTR id = SetTimer(nullptr, 0, 10, nullptr);  // ticks at 5010, 5020, ...
  qvwin::test::AdvanceManualClock(10);
  ASSERT_EQ(TakeTicks().size(), 1u);
  // Deferred to 5045, which is off the grid, so the next tick comes at the first grid point at or
  // after it: 5050.
  ASSERT_TRUE(qvwin::DeferTimer(nullptr, id, 5045));
  qvwin::test::AdvanceManualClock(39);  // 5049
  EXPECT_TRUE(TakeTicks().empty());
  qvwin::test::AdvanceManualClock(1);  // 5050: on the grid, not at 5045
  std::vector<MSG> ticks = TakeTicks();
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].time, 5050u);
  // Back to every period afterwards.
  qvwin::test::AdvanceManualClock(10);
  EXPECT_EQ(TakeTicks().size(), 1u);
  // A time already passed moves nothing.
  ASSERT_TRUE(qvwin::DeferTimer(nullptr, id, 5000));
  qvwin::test::AdvanceManualClock(10);
  EXPECT_EQ(TakeTicks().size(), 1u);
  KillTimer(nullptr, id);
  // Deferring a killed timer fails.
  EXPECT_FALSE(qvwin::DeferTimer(nullptr, id, 6000));
}

TEST_F(Timers, AResumedTimerTicksAgainOnItsGrid) {
  const UINT_PTR id = SetTimer(nullptr, 0, 10, nullptr);  // ticks at 5010, 5020, ...
  // Deferred far ahead to 9000, so there is no tick at 5010, 5020 or 5030.
  ASSERT_TRUE(qvwin::DeferTimer(nullptr, id, 9000));
  qvwin::test::AdvanceManualClock(33);  // 5033: something arrived
  EXPECT_TRUE(TakeTicks().empty());
  // Resuming at 5033 puts the timer back on its grid, so the next tick is 5040, not 5043.
  ASSERT_TRUE(qvwin::ResumeTimer(nullptr, id));
  qvwin::test::AdvanceManualClock(6);
  EXPECT_TRUE(TakeTicks().empty());
  qvwin::test::AdvanceManualClock(1);  // 5040
  EXPECT_EQ(TakeTicks().size(), 1u);
  // Resuming a timer that was not deferred moves nothing.
  ASSERT_TRUE(qvwin::ResumeTimer(nullptr, id));
  qvwin::test::AdvanceManualClock(10);
  EXPECT_EQ(TakeTicks().size(), 1u);
  KillTimer(nullptr, id);
}

TEST_F(Timers, AtickLeftInTheQueueIsNotCountedTwice) {
  const UINT_PTR id = SetTimer(nullptr, 0, 10, nullptr);
  // Passes three due times (5010, 5020, 5030). The queue still holds one tick, and peeking without
  // removal adds none.
  qvwin::test::AdvanceManualClock(30);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(TakeTicks().size(), 1u);
  KillTimer(nullptr, id);
}

TEST_F(Timers, KillTimerStopsTicks) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  SetTimer(w, 3, 10, nullptr);
  qvwin::test::AdvanceManualClock(10);
  EXPECT_TRUE(KillTimer(w, 3));
  EXPECT_TRUE(TakeTicks().empty()) << "a tick that fell due before the kill goes too";
  qvwin::test::AdvanceManualClock(100);
  EXPECT_TRUE(TakeTicks().empty());
}

TEST_F(Timers, SettingAnIdAgainReplacesItsPeriod) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  ASSERT_EQ(SetTimer(w, 8, 1000, nullptr), 8u);
  // Same window and id: the 30 ms period replaces the 1000 ms one, so a tick is due at 5030.
  ASSERT_EQ(SetTimer(w, 8, 30, nullptr), 8u);
  qvwin::test::AdvanceManualClock(30);
  EXPECT_EQ(TakeTicks().size(), 1u);
  const UINT_PTR tick = SetTimer(nullptr, 0, 1000, nullptr);
  EXPECT_EQ(SetTimer(nullptr, tick, 20, nullptr), tick) << "a thread timer's own id names it again";
  qvwin::test::AdvanceManualClock(20);
  EXPECT_EQ(TakeTicks().size(), 1u);
  KillTimer(nullptr, tick);
  KillTimer(w, 8);
}

TEST_F(Timers, AWindowsTimersEndWithIt) {
  WindowRecorder recorder;
  HWND parent = recorder.Create();
  HWND child = recorder.Create("", WS_CHILD, parent);
  SetTimer(child, 4, 10, nullptr);
  SetTimer(parent, 5, 10, nullptr);
  // Destroying the parent also takes the child, and both timers with them.
  DestroyWindow(parent);
  qvwin::test::AdvanceManualClock(50);
  EXPECT_TRUE(TakeTicks().empty());
  EXPECT_FALSE(KillTimer(child, 4));
  // The child handle is dead, so SetTimer refuses it and sets ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_EQ(SetTimer(child, 4, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// Counts CountTick's WM_TIMER calls, and gProcId keeps the last id it saw; the test resets the
// count before dispatching.
int gProcCalls = 0;
UINT_PTR gProcId = 0;
VOID CALLBACK CountTick(HWND, UINT message, UINT_PTR id, DWORD) {
  if (message == WM_TIMER) ++gProcCalls;
  gProcId = id;
}

TEST_F(Timers, DispatchCallsTheTimerProcedure) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  const UINT_PTR id = SetTimer(nullptr, 0, 10, CountTick);
  SetTimer(w, 6, 10, CountTick);
  qvwin::test::AdvanceManualClock(10);
  gProcCalls = 0;
  recorder.Clear();
  for (const MSG& msg : TakeTicks()) {
    // A tick's lParam carries the procedure's address, and DispatchMessage calls that procedure
    // instead of the window's.
    EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(&CountTick));
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(gProcCalls, 2);
  EXPECT_TRUE(recorder.Messages().empty()) << "the procedure replaces the window procedure";
  KillTimer(nullptr, id);
  KillTimer(w, 6);
}

TEST_F(Timers, ABlockedLoopWakesWhenTheTestClockReachesItsTimer) {
  std::promise<void> armed;
  MSG got{};
  std::thread loop([&] {
    // With a period of 1000000000 ms, the wait can only end because the test clock jumps, not
    // because real time passes.
    const UINT_PTR id = SetTimer(nullptr, 0, 1000000000, nullptr);
    armed.set_value();
    GetMessageA(&got, nullptr, 0, 0);
    KillTimer(nullptr, id);
  });
  armed.get_future().wait();
  qvwin::test::AdvanceManualClock(1000000000);
  loop.join();
  EXPECT_EQ(got.message, WM_TIMER);
}

TEST_F(Timers, TimersOfAnotherThreadsWindowAreRefused) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  UINT_PTR made = 1;
  // SetTimer from a thread that does not own w returns 0.
  std::thread other([&] { made = SetTimer(w, 1, 10, nullptr); });
  other.join();
  EXPECT_EQ(made, 0u);
}

}  // namespace

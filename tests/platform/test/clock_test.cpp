/*
 * Tests the switchable clock behind the tick functions. The manual clock replaces the tick sources
 * with a value that moves only when the test advances it. Listeners are called after each change
 * of time. The loop-paced clock moves only in whole timer intervals while a message loop waits.
 * The fixture's TearDown puts back the real clock with no offset, so no test leaks its clock into
 * the next.
 */
#include "platform/test/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/windows.h"
#include "platform/win32/kernel/time.h"

namespace {

class ManualClock : public ::testing::Test {
 protected:
  // Order matters: the variable is removed before RereadClockOffset, so the reread finds no
  // offset; rereading first would keep the old value cached.
  void TearDown() override {
    qvwin::test::UseRealClock();
    unsetenv("QV_CLOCK_OFFSET");
    qvwin::test::RereadClockOffset();
  }
};

TEST_F(ManualClock, TickClocksFollowOnlyTheManualTimeAndWrapAt32Bits) {
  // An offset is set and reread first, yet NowMs still returns exactly the manual value, so the
  // offset does not apply to manual time.
  setenv("QV_CLOCK_OFFSET", "123456", 1);
  qvwin::test::RereadClockOffset();
  qvwin::test::UseManualClock(0xFFFFFFF0u);
  EXPECT_EQ(qvwin::detail::NowMs(), 0xFFFFFFF0u);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);  // no real time passes
  // 0xFFFFFFF0 + 0x20 = 0x100000010. The 32-bit sources keep only the low half, 0x10, while
  // GetTickCount64 and NowMs keep the carry.
  qvwin::test::AdvanceManualClock(0x20);
  EXPECT_EQ(timeGetTime(), 0x10u);
  EXPECT_EQ(GetTickCount(), 0x10u);
  EXPECT_EQ(GetTickCount64(), 0x100000010u);
  EXPECT_EQ(qvwin::detail::NowMs(), 0x100000010u);
}

TEST_F(ManualClock, ListenersHearEveryChangeUntilRemoved) {
  int calls = 0;
  uint64_t seen = 0;
  // The listener captures locals by reference, so it must be removed before the test returns. It
  // stays registered until removed, as the last check shows.
  int id = qvwin::detail::AddClockListener([&] {
    ++calls;
    seen = qvwin::detail::NowMs();
  });
  // Switching to the manual clock counts as a change, so the first call comes here.
  qvwin::test::UseManualClock(1000);
  EXPECT_EQ(calls, 1);
  qvwin::test::AdvanceManualClock(10);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seen, 1010u);  // called after the time has moved
  qvwin::detail::RemoveClockListener(id);
  qvwin::test::AdvanceManualClock(10);
  EXPECT_EQ(calls, 2);
}

TEST_F(ManualClock, ListenerMayAddAnotherListener) {
  int inner = 0;
  int innerId = 0;
  // The outer listener adds the inner one on its first call, during UseManualClock(0). inner ends
  // at 1, not 2, so a listener added during a notification is not called in that same round.
  int outerId = qvwin::detail::AddClockListener([&] {
    if (innerId == 0) innerId = qvwin::detail::AddClockListener([&] { ++inner; });
  });
  qvwin::test::UseManualClock(0);
  qvwin::test::AdvanceManualClock(1);
  EXPECT_EQ(inner, 1);
  qvwin::detail::RemoveClockListener(outerId);
  qvwin::detail::RemoveClockListener(innerId);
}

// After leaving manual mode the tick count is real again: not the manual 5, and not going
// backwards.
TEST_F(ManualClock, RealClockResumesAfterwards) {
  qvwin::test::UseManualClock(5);
  qvwin::test::UseRealClock();
  uint64_t first = GetTickCount64();
  EXPECT_GE(GetTickCount64(), first);
  EXPECT_NE(first, 5u);
}

}  // namespace

namespace {

// Runs a GetMessage loop on a 10 ms thread timer for `ticks` ticks and gives the tick clock at
// each; a message posted on the first tick is taken in between.
std::vector<DWORD> PacedTicks(int ticks, DWORD* postedAt) {
  // A thread timer, which has no window; its WM_TIMER messages are told apart by the id returned
  // here in wParam.
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  std::vector<DWORD> seen;
  MSG msg;
  while (static_cast<int>(seen.size()) < ticks && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // Records when the posted message is taken, which falls between the first and second ticks.
    if (msg.message == WM_APP) *postedAt = GetTickCount();
    if (msg.message != WM_TIMER || msg.wParam != timer) continue;
    seen.push_back(GetTickCount());
    // Posting on the first tick gives the loop a non-timer message to take while the clock is
    // paced.
    if (seen.size() == 1) PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0);
  }
  KillTimer(nullptr, timer);
  return seen;
}

}  // namespace

TEST_F(ManualClock, LoopPacedClockStepsByWholeTimerIntervalsOnlyWhileTheLoopIsIdle) {
  qvwin::test::UseLoopPacedClock();
  const DWORD start = GetTickCount();
  DWORD postedAt = 0;
  const std::vector<DWORD> ticks = PacedTicks(12, &postedAt);
  ASSERT_EQ(ticks.size(), 12u);
  // Each tick is one 10 ms interval past the last: tick 0 at start + 10, tick 11 at start + 120.
  for (size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - start, 10u * (i + 1)) << "tick " << i;
  EXPECT_EQ(postedAt, ticks[0]);  // taking a message moved no time
  qvwin::test::UseRealClock();
  EXPECT_GE(GetTickCount64(), ticks.back());  // real time again, never behind
}

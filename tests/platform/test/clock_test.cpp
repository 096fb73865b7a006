#include "platform/test/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/time.h"

namespace {

class ManualClock : public ::testing::Test {
 protected:
  void TearDown() override {
    qvwin::test::UseRealClock();
    unsetenv("QV_CLOCK_OFFSET");
    qvwin::test::RereadClockOffset();
  }
};

TEST_F(ManualClock, TickClocksFollowOnlyTheManualTimeAndWrapAt32Bits) {
  setenv("QV_CLOCK_OFFSET", "123456", 1);
  qvwin::test::RereadClockOffset();
  qvwin::test::UseManualClock(0xFFFFFFF0u);
  EXPECT_EQ(qvwin::detail::NowMs(), 0xFFFFFFF0u);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);  // no real time passes
  qvwin::test::AdvanceManualClock(0x20);
  EXPECT_EQ(timeGetTime(), 0x10u);
  EXPECT_EQ(GetTickCount(), 0x10u);
  EXPECT_EQ(GetTickCount64(), 0x100000010u);
  EXPECT_EQ(qvwin::detail::NowMs(), 0x100000010u);
}

TEST_F(ManualClock, ListenersHearEveryChangeUntilRemoved) {
  int calls = 0;
  uint64_t seen = 0;
  int id = qvwin::detail::AddClockListener([&] {
    ++calls;
    seen = qvwin::detail::NowMs();
  });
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
  int outerId = qvwin::detail::AddClockListener([&] {
    if (innerId == 0) innerId = qvwin::detail::AddClockListener([&] { ++inner; });
  });
  qvwin::test::UseManualClock(0);
  qvwin::test::AdvanceManualClock(1);
  EXPECT_EQ(inner, 1);
  qvwin::detail::RemoveClockListener(outerId);
  qvwin::detail::RemoveClockListener(innerId);
}

TEST_F(ManualClock, RealClockResumesAfterwards) {
  qvwin::test::UseManualClock(5);
  qvwin::test::UseRealClock();
  uint64_t first = GetTickCount64();
  EXPECT_GE(GetTickCount64(), first);
  EXPECT_NE(first, 5u);
}

}  // namespace

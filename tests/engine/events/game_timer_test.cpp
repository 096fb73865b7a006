/*
 * Tests CGameTimer, a set of numbered timers that appears as one engine timer listener while any
 * of its timers runs. The fixture swaps in a manual clock starting at 5,000,000 ms. Tick advances
 * that clock and calls the engine's TimerRate once, so each test decides exactly when expiries are
 * examined. RecordingTimer overrides the notice to record every argument and can run a hook inside
 * it, which lets tests kill or delete timers in the middle of a walk. Tests cover counts, catching
 * up after a stall, resetting, per-set ids, the default callback notice and leaving the engine.
 */
#include "engine/events/game_timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/support/test_engine.h"

namespace {

using NEngine::CGameTimer;

// Fire holds one notice's arguments so whole notices compare with EXPECT_EQ.
struct Fire {
  WORD id;
  DWORD elapsed, fires, remaining;
  bool operator==(const Fire& other) const {
    return id == other.id && elapsed == other.elapsed && fires == other.fires && remaining == other.remaining;
  }
};

class RecordingTimer : public CGameTimer {
 public:
  // onFire runs inside the notice after the record is appended, so within the hook fired.back() is
  // this notice.
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override {
    fired.push_back({id, elapsed, fires, remaining});
    if (onFire) onFire(id);
    return true;
  }
  std::vector<Fire> fired;
  std::function<void(WORD)> onFire;
};

// The engine's ticks on the test clock: Tick(ms) moves the clock and runs one tick.
class GameTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { qvwin::test::UseManualClock(5'000'000); }
  void TearDown() override { qvwin::test::UseRealClock(); }
  void Tick(DWORD milliseconds) {
    qvwin::test::AdvanceManualClock(milliseconds);
    // TimerRate is given the clock's current reading, as the engine's tick would be.
    engine.TimerRate(timeGetTime());
  }
  // Returns how many notices one tick produced for timer.
  size_t FiresOverTick(RecordingTimer& timer, DWORD milliseconds) {
    size_t before = timer.fired.size();
    Tick(milliseconds);
    return timer.fired.size() - before;
  }

  qvtest::TestEngine engine;
};

TEST_F(GameTimerTest, ThreeShotTimerFiresThreeTimesAndIsGoneAtItsLastNotice) {
  RecordingTimer timer;
  bool killInsideLastNotice = false;
  timer.onFire = [&](WORD id) {
    if (timer.fired.back().remaining == 0) {
      timer.KillGameTimer(id);  // already gone: nothing happens
      killInsideLastNotice = true;
    }
  };
  // Timer 7 fires every 100 ms, three times. Forty ticks of 10 ms cover 400 ms.
  timer.SetGameTimer(7, 100, 3);
  for (int i = 0; i < 40; ++i) Tick(10);
  ASSERT_EQ(timer.fired.size(), 3u);
  // Each notice gives the time since the timer was set, the fires so far and the fires left: at
  // 100 ms that is 1 fired and 2 left, up to 300 ms with 0 left.
  EXPECT_EQ(timer.fired[0], (Fire{7, 100, 1, 2}));
  EXPECT_EQ(timer.fired[1], (Fire{7, 200, 2, 1}));
  EXPECT_EQ(timer.fired[2], (Fire{7, 300, 3, 0}));
  EXPECT_TRUE(killInsideLastNotice);
  // After the last fire the set has no timers, so it has left the engine.
  EXPECT_EQ(engine.TimerListenerCount(), 0);
}

TEST_F(GameTimerTest, AfterAStallATimerCatchesUpOncePerTick) {
  RecordingTimer timer;
  timer.SetGameTimer(1, 100, CGameTimer::INFINITE_FIRES);
  qvwin::test::AdvanceManualClock(990);  // a one-second stall without ticks
  // After 990 ms without ticks, the tick at 1000 ms finds ten expiries owed but fires once. Each
  // of the next nine ticks pays off one more, so ten ticks in a row fire once each.
  for (int tick = 0; tick < 10; ++tick) EXPECT_EQ(FiresOverTick(timer, 10), 1u) << "tick " << tick;
  // At 1100 ms the timer is due by its own 100 ms schedule, counted from when it was set; at 1110
  // ms nothing is due.
  EXPECT_EQ(FiresOverTick(timer, 10), 1u);  // due again by its own schedule
  EXPECT_EQ(FiresOverTick(timer, 10), 0u);
}

TEST_F(GameTimerTest, IntervalShorterThanTheTickFiresOnEveryTick) {
  RecordingTimer timer;
  timer.SetGameTimer(2, 3, CGameTimer::INFINITE_FIRES);
  // An interval of 3 ms still gives one notice per 10 ms tick, not three.
  for (int tick = 0; tick < 5; ++tick) EXPECT_EQ(FiresOverTick(timer, 10), 1u);
}

TEST_F(GameTimerTest, CountZeroFiresWithoutEnd) {
  RecordingTimer timer;
  timer.SetGameTimer(3, 10, 0);
  for (int tick = 0; tick < 5; ++tick) Tick(10);
  ASSERT_EQ(timer.fired.size(), 5u);
  EXPECT_EQ(timer.fired.front().remaining, CGameTimer::INFINITE_FIRES);  // 0 wraps on the first expiry
  EXPECT_EQ(timer.fired.back().remaining, CGameTimer::INFINITE_FIRES);
  // The endless timer keeps the set registered.
  EXPECT_EQ(engine.TimerListenerCount(), 1);
}

TEST_F(GameTimerTest, ResettingARunningIdRestartsItsCounts) {
  RecordingTimer timer;
  timer.SetGameTimer(4, 10, 5);
  Tick(10);
  Tick(10);
  // Setting id 4 again while it runs replaces it.
  timer.SetGameTimer(4, 20, 2);
  Tick(20);
  // After the reset the counts start over: 20 ms since the new set, the first fire, one of two
  // left.
  EXPECT_EQ(timer.fired.back(), (Fire{4, 20, 1, 1}));
}

TEST_F(GameTimerTest, KillingTheLastTimerLeavesTheEngineAndSettingOneReturns) {
  RecordingTimer timer;
  timer.SetGameTimer(1, 10, 0);
  timer.SetGameTimer(2, 10, 0);
  // Two timers in one set count as one listener.
  EXPECT_EQ(engine.TimerListenerCount(), 1);
  timer.KillGameTimer(1);
  EXPECT_EQ(engine.TimerListenerCount(), 1);
  timer.KillGameTimer(2);
  EXPECT_EQ(engine.TimerListenerCount(), 0);
  timer.SetGameTimer(2, 10, 0);
  EXPECT_EQ(engine.TimerListenerCount(), 1);
}

TEST_F(GameTimerTest, TwoSetsUseTheSameIdsIndependently) {
  RecordingTimer first, second;
  first.SetGameTimer(9, 10, 1);
  second.SetGameTimer(9, 20, 1);
  // Both sets use id 9 independently: at 10 ms only first's timer fires, and at 20 ms second's.
  Tick(10);
  EXPECT_EQ(first.fired.size(), 1u);
  EXPECT_EQ(second.fired.size(), 0u);
  Tick(10);
  EXPECT_EQ(second.fired.size(), 1u);
}

TEST_F(GameTimerTest, KillingAnotherTimerNotYetVisitedStopsItThisTick) {
  RecordingTimer timer;
  timer.SetGameTimer(1, 10, 0);
  timer.SetGameTimer(2, 10, 0);
  timer.onFire = [&](WORD id) {
    // Timer 1 is visited before timer 2 here, so killing 2 inside 1's notice keeps 2 from firing
    // in the same tick.
    if (id == 1) timer.KillGameTimer(2);
  };
  Tick(10);
  ASSERT_EQ(timer.fired.size(), 1u);
  EXPECT_EQ(timer.fired[0].id, 1);
}

class CallbackOwner {
 public:
  NEngine::TResult OnTimer(const NEngine::TimerEvent& event) {
    events.push_back(event);
    return NEngine::TR_HANDLED;
  }
  std::vector<NEngine::TimerEvent> events;
};

TEST_F(GameTimerTest, TheDefaultNoticeCallsTheCallbackWithATimerEvent) {
  // A plain CGameTimer uses the default notice, which forwards to the callback given to
  // SetCallBackTimer.
  CGameTimer timer;
  CallbackOwner owner;
  timer.SetCallBackTimer(NEngine::TCallBack(&CallbackOwner::OnTimer, &owner));
  timer.SetGameTimer(100, 50, 2);
  // Five ticks reach 50 ms, one interval, so there is one event with 1 fired and 1 left.
  for (int i = 0; i < 5; ++i) Tick(10);
  ASSERT_EQ(owner.events.size(), 1u);
  EXPECT_EQ(owner.events[0].m_wTimerID, 100);
  EXPECT_EQ(owner.events[0].m_dwFires, 1u);
  EXPECT_EQ(owner.events[0].m_dwRemaining, 1u);
  EXPECT_STREQ(owner.events[0].GetTypeName().c_str(), "TimerEvent");
  EXPECT_TRUE(owner.events[0].GetEventName().empty());
}

TEST_F(GameTimerTest, ASetDestroyedByItsOwnNoticeStopsItsWalkSafely) {
  auto* timer = new RecordingTimer;
  RecordingTimer other;
  timer->SetGameTimer(1, 10, 0);
  timer->SetGameTimer(2, 10, 0);  // due in the same tick, after the one that deletes the set
  other.SetGameTimer(1, 10, 0);
  // Timer 1's notice deletes its own set, so that set's timer 2, due in the same tick, must not be
  // reached. The set's destruction also takes it out of the engine, leaving other as the only
  // listener.
  timer->onFire = [&](WORD) { delete timer; };
  Tick(10);
  EXPECT_EQ(other.fired.size(), 1u);  // the engine's walk goes on with the next set
  EXPECT_EQ(engine.TimerListenerCount(), 1);
}

TEST_F(GameTimerTest, FreshIdsCountUpFrom101) {
  CGameTimer timer;
  // Each GetCurTimer call hands out the next id, starting at 101.
  EXPECT_EQ(timer.GetCurTimer(), 101);
  EXPECT_EQ(timer.GetCurTimer(), 102);
}

TEST_F(GameTimerTest, ATimerSetDestroyedWhileRegisteredLeavesTheEngine) {
  {
    RecordingTimer timer;
    timer.SetGameTimer(1, 10, 0);
    EXPECT_EQ(engine.TimerListenerCount(), 1);
  }
  // Destruction unregisters the set even though its timer was still running.
  EXPECT_EQ(engine.TimerListenerCount(), 0);
  Tick(10);  // nothing dangling is called
}

}  // namespace

// The hall's timers on the manual clock: the notice strip's slide and fade, the reconnection
// cycle and the entering time-out.
#include <gtest/gtest.h>

#include "engine/elements/ui_root.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/views/panels/event_notify.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"

namespace {

class HallTimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvwin::test::UseManualClock(1000000);
    saved_ = g_GlobalUnit.m_UserData;
    root_.AddChildAt(&hall_, 0);
    ASSERT_TRUE(hall_.InitHallView(1));
    hall_.ApplyScreenMode(1);
  }
  void TearDown() override {
    g_GlobalUnit.m_UserData = saved_;
    qvwin::test::UseRealClock();
  }

  // Moves the clock by `ms` in steps of `step` and lets the hall's timers run at each.
  void Run(DWORD ms, DWORD step) {
    for (DWORD passed = 0; passed < ms; passed += step) {
      qvwin::test::AdvanceManualClock(step);
      hall_.OnTimerRate(timeGetTime());
    }
  }

  tagLoginUser saved_;
  NEngine::CUIRoot root_;
  CHallViewItem hall_;
};

TEST_F(HallTimersTest, TheNoticeStripSlidesUpInStepsOfTwoThenFadesAndHides) {
  hall_.m_SystemTips._SetVisiable(true);
  hall_.SetGameTimer(CHallViewItem::kTimerTipsMove, 41, NEngine::CGameTimer::INFINITE_FIRES);
  // From 370 to the target 80 the strip moves while it is at 80 or above: 146 moves, ending at 78.
  Run(41 * 145, 41);
  EXPECT_EQ(hall_.m_SystemTips._GetY(), 80);
  Run(41, 41);
  EXPECT_EQ(hall_.m_SystemTips._GetY(), 78);
  EXPECT_EQ(hall_.m_nTipsCurrentY, 78);
  // The next firing starts the fade and parks the current y at 320; the strip stays put.
  Run(41, 41);
  EXPECT_EQ(hall_.m_nTipsCurrentY, 320);
  EXPECT_EQ(hall_.m_SystemTips._GetY(), 78);
  EXPECT_EQ(hall_.m_nTipsAlpha, 255);
  // The fade's first firing comes 41 ms after it was started: 51 steps of 5 reach 0.
  Run(41 * 51, 41);
  EXPECT_EQ(hall_.m_nTipsAlpha, 0);
  EXPECT_TRUE(hall_.m_SystemTips._GetVisiable() == false) << "hidden once the text fell to alpha 20";
  hall_.m_SystemTips._SetVisiable(true);
  Run(41, 41);
  EXPECT_EQ(hall_.m_nTipsAlpha, 255);
  EXPECT_FALSE(hall_.m_SystemTips._GetVisiable());
  // Both timers are done: nothing moves any more.
  hall_.m_SystemTips._SetY(5);
  Run(41 * 10, 41);
  EXPECT_EQ(hall_.m_SystemTips._GetY(), 5);
  EXPECT_EQ(hall_.m_nTipsAlpha, 255);
}

TEST_F(HallTimersTest, TheTextFollowsTheAlphaWhileItFades) {
  hall_.m_SystemTips._SetVisiable(true);
  hall_.m_nTipsAlpha = 100;
  hall_.SetGameTimer(CHallViewItem::kTimerTipsFade, 41, NEngine::CGameTimer::INFINITE_FIRES);
  Run(41, 41);
  EXPECT_EQ(hall_.m_SystemTips.GetText().GetColor(), 0x5FFCF900u);
  EXPECT_TRUE(hall_.m_SystemTips._GetVisiable());
}

bool NoticeShown(CHallViewItem& hall) {
  return hall.m_imgNoticeGround._GetVisiable() && hall.m_txtNotice._GetVisiable() && hall.m_btnNotice._GetVisiable();
}

TEST_F(HallTimersTest, ReconnectsSixTimesTwentySecondsApartThenShowsTheNotice) {
  g_GlobalUnit.m_UserData.cbGuest = 0;
  g_GlobalUnit.m_cbViewMode = 16;
  // The hall connection timed out.
  hall_.SetGameTimer(CHallViewItem::kTimerReconnect, 2000, NEngine::CGameTimer::INFINITE_FIRES);
  Run(2000, 10);
  EXPECT_EQ(hall_.m_wReconnectCount, 1);
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 4) << "a reconnection moves the hall one view level up";
  // Each later try: 20 s of waiting, then 1 s until the step.
  for (uint16_t tries = 2; tries <= 6; ++tries) {
    Run(20000, 100);
    EXPECT_EQ(hall_.m_wReconnectCount, tries - 1);
    Run(1000, 100);
    EXPECT_EQ(hall_.m_wReconnectCount, tries);
    EXPECT_FALSE(NoticeShown(hall_));
  }
  // The seventh firing gives up.
  Run(21000, 100);
  EXPECT_EQ(hall_.m_wReconnectCount, 6);
  EXPECT_TRUE(NoticeShown(hall_));
  // Both timers stopped: no further step.
  hall_.m_imgNoticeGround._SetVisiable(false);
  Run(60000, 1000);
  EXPECT_FALSE(hall_.m_imgNoticeGround._GetVisiable());
  g_GlobalUnit.m_cbViewMode = 2;
}

TEST_F(HallTimersTest, AGuestGetsTheNoticeAtTheFirstStep) {
  g_GlobalUnit.m_UserData.cbGuest = 1;
  hall_.SetGameTimer(CHallViewItem::kTimerReconnect, 2000, NEngine::CGameTimer::INFINITE_FIRES);
  Run(2000, 10);
  EXPECT_EQ(hall_.m_wReconnectCount, 1);
  EXPECT_TRUE(NoticeShown(hall_));
  hall_.m_imgNoticeGround._SetVisiable(false);
  Run(30000, 1000);
  EXPECT_FALSE(hall_.m_imgNoticeGround._GetVisiable());
}

TEST_F(HallTimersTest, EnteringThatNeverEndsFailsOnceAfterFifteenSeconds) {
  ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&root_, "login", "caption"));
  hall_.ShowEnterStatus(true, "game");
  Run(14990, 10);
  EXPECT_TRUE(hall_.m_imgEntering._GetVisiable());
  Run(10, 10);
  EXPECT_FALSE(hall_.m_imgEntering._GetVisiable());
  EXPECT_TRUE(hall_._GetEnableMouse());
  ASSERT_NE(g_GlobalUnit.m_pEventNotify, nullptr);
  EXPECT_STREQ(g_GlobalUnit.m_pEventNotify->GetNotifyText().c_str(), "进入游戏失败，请稍候再试。");
  // Entering that ended in time: the timer finds the picture hidden and shows nothing.
  g_GlobalUnit.m_pEventNotify->ShowNotify("", 0, 0);
  g_GlobalUnit.m_pEventNotify->_SetVisiable(false);
  hall_.ShowEnterStatus(true, "game");
  hall_.ShowEnterStatus(false, nullptr);
  Run(15000, 100);
  EXPECT_FALSE(g_GlobalUnit.m_pEventNotify->_GetVisiable());
  g_GlobalUnit.ReleaseGlobalViews();
}

}  // namespace

// The status and waiting panels: where they stand, what they show, their animation stepped every
// 220 ms on the engine's clock (frame 1 held five ticks), and their tip bubbles kept while shown
// and emptied when hidden.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/elements/ui_root.h"
#include "engine/render/dx_engine.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/support/test_engine.h"
#include "tourney/views/close_cires_dlg.h"
#include "tourney/views/comfort_dlg.h"
#include "tourney/views/counter_dlg.h"
#include "tourney/views/economy_dlg.h"
#include "tourney/views/match_wait_info.h"
#include "tourney/views/message_dlg.h"
#include "tourney/views/occlude_dlg.h"
#include "tourney/views/resurrect.h"

namespace {

// The panels and dialogs own their controls (and their timers): a copy would share them.
template <typename... Views>
constexpr bool NoneCopies() {
  return ((!std::is_copy_constructible_v<Views> && !std::is_copy_assignable_v<Views>)&&...);
}
static_assert(NoneCopies<CGameInformation, CEconomyDlg, Cmatchwaitinfo, CCounterDlg, CMessageDlg, COccludeDlg,
                         CCloseCiresDlg, CResurrect, CComfortDlg, CPanelAnimation>());

class WaitingPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvwin::test::UseManualClock(500000);
    ASSERT_TRUE(engine_.InitEngine(&root_));
    status_.InitEconomyDlg();
    waiting_.InitMatchWaitInfo();
  }
  void TearDown() override { qvwin::test::UseRealClock(); }
  void Tick(DWORD ms) {
    qvwin::test::AdvanceManualClock(ms);
    engine_.TimerRate(timeGetTime());
  }
  // The place a panel of that size takes: 110 pixels right of the render rectangle's middle.
  SPoint Centred(float width, float height) {
    RECT render = {0, 0, 0, 0};
    engine_.GetRenderRect(&render);
    return SPoint(static_cast<float>((render.right - static_cast<LONG>(width)) / 2 + 110),
                  static_cast<float>((render.bottom - static_cast<LONG>(height)) / 2));
  }

  qvtest::TestEngine engine_;
  NEngine::CUIRoot root_;
  CEconomyDlg status_;
  Cmatchwaitinfo waiting_;
};

TEST_F(WaitingPanelsTest, TheStatusPanelShowsItsTextsAndHidesTheScoreWithoutTheFlag) {
  EXPECT_FALSE(status_._GetVisiable());
  EXPECT_FALSE(status_.ShowEconomyInfo("比赛", 10, "", "message", true)) << "no rank text";
  EXPECT_FALSE(status_.ShowEconomyInfo("比赛", 10, "1/2", "", true)) << "no message";
  EXPECT_FALSE(status_._GetVisiable());
  ASSERT_TRUE(status_.ShowEconomyInfo("欢乐斗地主 第1场", 1000, "1/10", "请稍候…", false));
  EXPECT_TRUE(status_._GetVisiable());
  EXPECT_TRUE(status_.GetTitle()._GetVisiable());
  EXPECT_FALSE(status_.GetScore()._GetVisiable());
  EXPECT_FALSE(status_.GetRank()._GetVisiable());
  EXPECT_STREQ(status_.GetScore().GetText().c_str(), "积分:1000");
  EXPECT_STREQ(status_.GetRank().GetText().c_str(), "排名:1/10");
  EXPECT_STREQ(status_.GetMessage().GetContent().c_str(), "请稍候…");
  EXPECT_STREQ(status_.GetTips().GetText().GetText().c_str(), CGameInformation::kNoTipsText);
  const SPoint at = Centred(status_._GetWidth(), status_._GetHeight());
  EXPECT_EQ(status_._GetX(), at.x);
  EXPECT_EQ(status_._GetY(), at.y);
  ASSERT_TRUE(status_.ShowEconomyInfo("欢乐斗地主 第1场", 900, "2/10", "第二条", true));
  EXPECT_TRUE(status_.GetScore()._GetVisiable());
  status_.ShowEconomyDlg(false);
  EXPECT_FALSE(status_._GetVisiable());
  EXPECT_STREQ(status_.GetTips().GetText().GetText().c_str(), "") << "hidden, the bubble's tip is emptied";
}

// A panel of 300 x 160 stands 110 pixels right of the middle of the render rectangle: in the
// tall window (1024 x 738) and in the short one (1024 x 546).
TEST_F(WaitingPanelsTest, APanelStandsRightOfTheMiddle) {
  waiting_._SetSize(SSize(300, 160));
  const struct {
    unsigned char mode;
    LONG renderBottom;
    SPoint at;
  } modes[] = {{1, 738, SPoint(472, 289)}, {2, 546, SPoint(472, 193)}};
  for (const auto& m : modes) {
    ASSERT_TRUE(engine_.PermuteWndMode(m.mode));
    RECT render = {0, 0, 0, 0};
    engine_.GetRenderRect(&render);
    ASSERT_EQ(render.right, 1024) << int(m.mode);
    ASSERT_EQ(render.bottom, m.renderBottom) << int(m.mode);
    waiting_.ShowMatchWaitInfo(true);
    EXPECT_EQ(waiting_._GetPos(), m.at) << int(m.mode);
    EXPECT_EQ(waiting_._GetPos(), Centred(300, 160)) << int(m.mode);
    waiting_.ShowMatchWaitInfo(false);
  }
}

TEST_F(WaitingPanelsTest, TheAnimationHoldsFrameOneFiveTicksOnTheEnginesClock) {
  waiting_.SetMatchWaitInfo("将于10秒后开赛！");
  EXPECT_STREQ(waiting_.GetTitle().GetText().c_str(), "比赛即将开赛");
  waiting_.ShowMatchWaitInfo(true);
  const std::vector<int> frames = {1, 1, 1, 1, 1, 2, 3, 4, 5, 0, 1};
  for (size_t tick = 0; tick < frames.size(); ++tick) {
    Tick(219);
    const int before = waiting_.GetAnimation().GetFrame();
    Tick(1);
    EXPECT_EQ(waiting_.GetAnimation().GetFrame(), frames[tick]) << "tick " << tick + 1;
    if (tick > 0 && frames[tick] != frames[tick - 1]) { EXPECT_NE(before, frames[tick]) << "not before 220 ms"; }
  }
  waiting_.ShowMatchWaitInfo(false);
  const int stopped = waiting_.GetAnimation().GetFrame();
  Tick(2000);
  EXPECT_EQ(waiting_.GetAnimation().GetFrame(), stopped) << "a hidden panel's animation stands still";
  // The status panel steps the same way once its texts show.
  ASSERT_TRUE(status_.ShowEconomyInfo("m", 1, "1/1", "text", true));
  Tick(220);
  EXPECT_EQ(status_.GetAnimation().GetFrame(), 1);
  // Other timers of the waiting panel change nothing.
  EXPECT_TRUE(waiting_.OnGameTimer(9, 220, 1, 0));
  EXPECT_EQ(waiting_.GetAnimation().GetFrame(), stopped);
}

// Showing a panel again while its bubble shows a tip keeps that tip.
TEST_F(WaitingPanelsTest, ShowingAgainKeepsTheTip) {
  waiting_.ShowMatchWaitInfo(true);
  const std::string tip = waiting_.GetTips().GetText().GetText().c_str();
  EXPECT_FALSE(tip.empty());
  waiting_.ShowMatchWaitInfo(true);
  EXPECT_EQ(tip, waiting_.GetTips().GetText().GetText().c_str());
}

// No count or total divides by zero or fills the bar past its ends, and the animation steps
// without its picture.
TEST_F(WaitingPanelsTest, TheSignUpBarAndTheAnimationTakeAnyFigures) {
  CCounterDlg counter;
  counter.InitCounterDlg();
  struct {
    int32_t count, total;
    float bar;
    const char* text;
  } const cases[] = {
      {30, 60, 121, "30 人"}, {5, 0, 0, "5 人"}, {-3, 10, 0, "-3 人"}, {90, 60, 242, "90 人"}, {0, -1, 0, "0 人"},
  };
  for (const auto& c : cases) {
    counter.SetCounter(c.count, c.total);
    EXPECT_EQ(counter.GetBarOver()._GetWidth(), c.bar) << c.count << "/" << c.total;
    EXPECT_STREQ(counter.GetCountText().GetText().c_str(), c.text);
  }
  EXPECT_FALSE(counter.ShowCounter(true, nullptr)) << "no stage, nothing shown";
  EXPECT_FALSE(counter._GetVisiable());
  EXPECT_STREQ(counter.GetTips().GetText().GetText().c_str(), "") << "nor a tip started";
  NEngine::CDxImage missing;
  CPanelAnimation animation(missing);
  for (int tick = 0; tick < 12; ++tick) animation.Step();
  EXPECT_EQ(animation.GetFrame(), 1);
  EXPECT_EQ(animation.GetHold(), 1);
}

}  // namespace

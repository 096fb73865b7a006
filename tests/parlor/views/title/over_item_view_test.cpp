// The title bar among the lobby's global views, on the engine's manual clock with its pictures
// registered: the clock that follows the hall's "timeFresh" and ticks a second a tick (its digits
// cut from the digit strip), the tool buttons' table and places, the window buttons and the
// sliding strip of the small screen mode (the confirmation box stays centred above it), and each
// lobby command 101 to 112 (web pages through the shell, recorded by the platform in a child, the
// lobby's windows through Expand's operations).
#include "parlor/views/title/over_item_view.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "expand/email_dlg.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "parlor/app/common/event_names.h"
#include "parlor/app/global_unit.h"
#include "parlor/views/settings/economy_tool.h"
#include "parlor/views/strips/tool_item_view.h"
#include "tests/platform/win32/child_process.h"
#include "tests/toolbar/tool_scene.h"

namespace {

constexpr int kDigitWidth = 8;

class OverItemViewTest : public qvtest::ToolSceneTest {
 protected:
  void SetUp() override {
    ToolSceneTest::SetUp();
    if (HasFatalFailure()) return;
    AddStrip("QV\\timer\\num.png", 1, 10, kDigitWidth, 12);
    AddStrip("QV\\timer\\back.png", 1, 1, 90, 22);
    AddStrip("QV\\roof_1\\light.png", 1, 1, 80, 14);
    AddStrip("QV\\roof_1\\menu_b.png", 1, 1, 1024, 64);
    AddStrip("QV\\roof_1\\menu_s.png", 1, 1, 500, 54);
    for (const char* name : {"min", "cross", "close"}) {
      for (const char* size : {"b", "s"}) AddStrip(std::string("QV\\roof_1\\") + name + "_" + size + ".png", 1, 3, 40, 30);
    }
    saved_ = g_GlobalUnit.m_cbScreenMode;
    savedLevel_ = g_GlobalUnit.m_UserData.nLevel;
    g_GlobalUnit.m_cbScreenMode = 1;
    // The trading exchange opens from level 3.
    g_GlobalUnit.m_UserData.nLevel = 5;
    ui_ = std::make_unique<NEngine::CUIRoot>();
    // Without a hall the global views are all built, and no server link is bound.
    ASSERT_FALSE(g_GlobalUnit.CreateGlobalViews(ui_.get(), "login", "caption"));
    ASSERT_NE(g_GlobalUnit.m_pOverItemView, nullptr);
  }
  void TearDown() override {
    g_GlobalUnit.ReleaseGlobalViews();
    ui_->RemoveAllChild();
    ui_.reset();
    g_GlobalUnit.m_cbScreenMode = saved_;
    g_GlobalUnit.m_UserData.nLevel = savedLevel_;
    ToolSceneTest::TearDown();
  }
  COverItemView& title() { return *g_GlobalUnit.m_pOverItemView; }
  // The digit a clock place shows: the cell its clip rectangle cuts from the strip.
  int ShownDigit(int place) {
    const CCutPic& digit = title().GetDigit(place);
    return static_cast<int>(digit.GetCliperRect().left) / kDigitWidth;
  }
  std::string ShownClock() {
    std::string text;
    for (int place = 0; place < COverItemView::kDigits; ++place) {
      if (place == 2 || place == 4) text += ':';
      text += static_cast<char>('0' + ShownDigit(place));
    }
    return text;
  }
  void Click(NEngine::CDxElement& element) { element.FireEvent(lobby_events::EVT_LCLICK, NEngine::SMouseEvent()); }

  std::unique_ptr<NEngine::CUIRoot> ui_;
  uint8_t saved_ = 1;
  int32_t savedLevel_ = 0;
};

TEST_F(OverItemViewTest, TheClockFollowsTimeFreshAndTicksASecondATickPastMidnight) {
  title().SetTimeFresh(23, 59, 58);
  EXPECT_EQ(ShownClock(), "23:59:58");
  const uint64_t ticks = title().GetClockTicks();
  Tick(999);
  EXPECT_EQ(ShownClock(), "23:59:58");
  Tick(1);
  EXPECT_EQ(ShownClock(), "23:59:59");
  Tick(1000);
  EXPECT_EQ(ShownClock(), "00:00:00");
  EXPECT_STREQ(title().GetClockText().c_str(), "00:00:00");
  EXPECT_EQ(title().GetClockTicks(), ticks + 2);
  // Minutes and hours carry; the refresh's values are what the hall passes on.
  title().SetTimeFresh(9, 59, 59);
  Tick(1000);
  EXPECT_EQ(ShownClock(), "10:00:00");
  EXPECT_EQ(title().GetTimeFresh()[0], 10);
  EXPECT_EQ(title().GetTimeFresh()[1], 0);
  // Each place is one cell of the digit strip, a tenth of its width.
  EXPECT_EQ(title().GetDigit(1).GetCliperRect().right - title().GetDigit(1).GetCliperRect().left, kDigitWidth);
}

TEST_F(OverItemViewTest, TheNormalModeLaysOutTheToolTableAndTheWindowButtons) {
  const int commands[COverItemView::kToolButtons] = {102, 101, 103, 104, 105, 106};
  for (int i = 0; i < COverItemView::kToolButtons; ++i) {
    CBtnTool& tool = title().GetToolButton(i);
    EXPECT_EQ(tool.GetCommand(), commands[i]) << i;
    EXPECT_EQ(tool.GetIndex(), i);
    EXPECT_EQ(tool._GetX(), 223 + 52 * i);
    EXPECT_EQ(tool._GetY(), 21);
    EXPECT_EQ(tool._GetParent(), &title());
  }
  // Right-aligned at 1024: close, the screen-size button, minimise; on the root's second level.
  EXPECT_EQ(title().GetCloseButton()._GetX(), 1024 - 40);
  EXPECT_EQ(title().GetSizeButton()._GetX(), 1024 - 80);
  EXPECT_EQ(title().GetMinButton()._GetX(), 1024 - 120);
  EXPECT_EQ(title().GetCloseButton()._GetParent(), title()._GetParent());
  EXPECT_FALSE(title().GetLight()._GetVisiable());
  EXPECT_FALSE(title().GetBorder()._GetVisiable());
  // The clock at the configuration's place; the exit window and the about box float on top.
  EXPECT_EQ(title().GetClockBack()._GetX(), g_GlobalUnit.m_Config.psblb_x + 234);
  EXPECT_EQ(title().GetDigit(5)._GetX(), g_GlobalUnit.m_Config.psblb_x + 288);
  EXPECT_NE(title().GetExitExtend()._GetParent(), nullptr);
  EXPECT_EQ(title().GetExitExtend()._GetParent(), title().GetAbout()._GetParent());
  EXPECT_NE(title().GetExitExtend()._GetParent(), title()._GetParent());
  // The confirmation box floats with them, not with the title bar (which slides in the small mode).
  EXPECT_EQ(title().GetTipsNotify()._GetParent(), title().GetExitExtend()._GetParent());
  EXPECT_TRUE(title().IsReady());
}

TEST_F(OverItemViewTest, TheSmallModesStripSlidesUpThenDownAndUpOnThePullTab) {
  g_GlobalUnit.m_cbScreenMode = 2;
  title().ApplyScreenMode(2);
  EXPECT_TRUE(title().GetLight()._GetVisiable());
  EXPECT_EQ(title().GetToolButton(1)._GetX(), 3 + 52);
  // 22 ticks of 2 pixels: out of view.
  for (int tick = 0; tick < 30; ++tick) Tick(25);
  EXPECT_EQ(title().GetStripY(), -44);
  EXPECT_EQ(title()._GetY(), -44);
  EXPECT_EQ(title()._GetX(), 220);
  // The pull tab brings it down in three ticks and enables the tool buttons.
  Click(title().GetLight());
  EXPECT_TRUE(title().IsStripShown());
  const float down[] = {-28, -12, 9, 9};
  for (float y : down) {
    Tick(25);
    EXPECT_EQ(title().GetStripY(), y);
  }
  EXPECT_TRUE(title().GetToolButton(0)._GetEnable());
  // A second click retracts it 2 pixels a tick and disables them.
  Click(title().GetLight());
  EXPECT_FALSE(title().GetToolButton(0)._GetEnable());
  Tick(25);
  EXPECT_EQ(title().GetStripY(), 7);
  Tick(25);
  EXPECT_EQ(title().GetStripY(), 5);
  // The pull tab blinks from 250 down to 10 and back, a step of 80 every 200 ms: a few frames a
  // second.
  title().ApplyScreenMode(2);
  EXPECT_EQ(title().GetLightAlpha(), 250);
  Tick(199);
  EXPECT_EQ(title().GetLightAlpha(), 250);
  Tick(1);
  EXPECT_EQ(title().GetLightAlpha(), 170);
  for (int tick = 0; tick < 2; ++tick) Tick(200);
  EXPECT_EQ(title().GetLightAlpha(), 10);
  Tick(200);
  EXPECT_EQ(title().GetLightAlpha(), 90);
  EXPECT_EQ(title().GetLight()._GetAlpha(), 90);
  // Back in the normal mode nothing slides, and the tool buttons the pulled-up strip disabled work.
  ASSERT_FALSE(title().GetToolButton(0)._GetEnable());
  g_GlobalUnit.m_cbScreenMode = 1;
  title().ApplyScreenMode(1);
  Tick(25);
  EXPECT_EQ(title()._GetY(), 0);
  EXPECT_FALSE(title().GetLight()._GetVisiable());
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(title().GetToolButton(i)._GetEnable()) << i;
}

// The confirmation box is centred in the window as the exit window is, and stays there while the
// small mode's strip slides out of view (220 to the right, 44 up) and back.
TEST_F(OverItemViewTest, TheConfirmationBoxStaysCentredInTheWindowWhileTheSmallModesStripSlides) {
  g_GlobalUnit.m_cbScreenMode = 2;
  title().ApplyScreenMode(2);
  for (int tick = 0; tick < 30; ++tick) Tick(25);
  ASSERT_EQ(title()._GetX(), 220);
  ASSERT_EQ(title()._GetY(), -44);
  RECT render = {0, 0, 0, 0};
  engine_.GetRenderRect(&render);
  const int left = static_cast<int>((render.right - CTipsNotify::kWidth) / 2) + 110;
  const int top = static_cast<int>((render.bottom - CTipsNotify::kHeight) / 2);
  CTipsNotify& box = title().GetTipsNotify();
  box.ShowTips();
  EXPECT_EQ(box._GetAbsRect().left, left);
  EXPECT_EQ(box._GetAbsRect().top, top);
  // The strip starts again from the top and slides out while the box is shown: the box stays.
  title().ApplyScreenMode(2);
  for (int tick = 0; tick < 5; ++tick) {
    Tick(25);
    EXPECT_EQ(box._GetAbsRect().left, left) << tick;
    EXPECT_EQ(box._GetAbsRect().top, top) << tick;
  }
  EXPECT_NE(title()._GetY(), 0) << "the strip slid";
}

TEST_F(OverItemViewTest, TheCloseButtonShowsTheExitWindowAndItsCancelHidesIt) {
  CExitExtend& exit = title().GetExitExtend();
  EXPECT_FALSE(exit._GetVisiable());
  Click(title().GetCloseButton());
  EXPECT_TRUE(exit._GetVisiable());
  EXPECT_TRUE(exit.IsModeCtrl());
  Click(exit.GetCancelButton());
  EXPECT_FALSE(exit._GetVisiable());
}

TEST_F(OverItemViewTest, TheWindowCommandsToggleExpandsWindowsAndTheSettings) {
  struct Case {
    uint16_t command;
    std::function<bool()> shown;
  } cases[] = {
      {103, [] { return g_GlobalUnit.m_pMerchandise->GetVisiable(); }},
      {107, [] { return g_GlobalUnit.m_pEconomyTool->_GetVisiable(); }},
      {111, [] { return g_GlobalUnit.m_pParcelDlg->_GetVisiable(); }},
      {112, [] { return g_GlobalUnit.m_pEmailDlg->_GetVisiable(); }},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.shown()) << c.command;
    EXPECT_TRUE(title().OnMission(c.command));
    EXPECT_TRUE(c.shown()) << c.command;
    EXPECT_TRUE(title().OnMission(c.command));
    EXPECT_FALSE(c.shown()) << c.command;
  }
  // The bag's button on the tool strip shows the bag's state: open, then resting.
  CCartoonItem& bag = g_GlobalUnit.m_pToolItemView->GetGroup(CToolItemView::GROUP_BAG);
  title().OnMission(111);
  EXPECT_EQ(bag.GetShownSlot(), 2);
  EXPECT_EQ(bag.GetShownFrame(), 1);
  title().OnMission(111);
  EXPECT_EQ(bag.GetShownSlot(), 0);
  EXPECT_EQ(bag.GetShownFrame(), 3);
  // 108 to 110 and others do nothing but are taken; the command entry tells unknown ones.
  for (uint16_t command : {108, 109, 110, 113, 120}) EXPECT_TRUE(title().OnMission(command)) << command;
  EXPECT_EQ(g_GlobalUnit.m_cbScreenMode, 1);
  EXPECT_FALSE(title().OnMissionCommand(109));
  EXPECT_FALSE(title().OnMissionCommand(999));
}

// In a child whose shell calls are written to a file: each web command opens its page.
TEST_F(OverItemViewTest, ChildTheWebCommandsOpenTheirPagesThroughTheShell) {
  if (qvtest::ChildRole("QV_SHELL_LOG").empty()) GTEST_SKIP() << "runs as a child only";
  CLobbyConfig& config = g_GlobalUnit.m_Config;
  std::snprintf(config.web_adequate, sizeof config.web_adequate, "https://web.example/adequate");
  std::snprintf(config.web_match, sizeof config.web_match, "https://web.example/match");
  std::snprintf(config.web_personage, sizeof config.web_personage, "https://web.example/personage");
  std::snprintf(config.web_objective, sizeof config.web_objective, "https://web.example/objective");
  std::snprintf(config.web_help, sizeof config.web_help, "https://web.example/help");
  bool ok = true;
  for (uint16_t command : {101, 102, 104, 105, 106, 108, 109, 110}) ok = title().OnMission(command) && ok;
  // The first tool button's press sends 102 the way a player's click does.
  title().GetToolButton(0).GetEffect().FireEvent(NEngine::EVT_LDOWN, NEngine::SMouseEvent());
  TearDown();
  std::exit(ok ? qvtest::kChildPassed : 1);
}

TEST(TitleBarCommands, EachWebCommandOpensItsPageThroughTheShellAndNoOtherOpensOne) {
  const std::string log = ::testing::TempDir() + "title_bar_shell_" + std::to_string(getpid()) + ".log";
  std::remove(log.c_str());
  pid_t child = qvtest::StartChildTest("OverItemViewTest.ChildTheWebCommandsOpenTheirPagesThroughTheShell",
                                       {"QV_SHELL_LOG=" + log});
  ASSERT_EQ(qvtest::WaitChildTest(child), qvtest::kChildPassed);
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<std::string> expected = {
      "ShellExecuteA|open|https://web.example/adequate|||1", "ShellExecuteA|open|https://web.example/match|||1",
      "ShellExecuteA|open|https://web.example/personage|||1", "ShellExecuteA|open|https://web.example/objective|||1",
      "ShellExecuteA|open|https://web.example/help|||1", "ShellExecuteA|open|https://web.example/match|||1"};
  EXPECT_EQ(lines, expected);
  std::remove(log.c_str());
}

}  // namespace

// The match hall's title bar: its clock (ticks, wraps and the lobby's time), its tool buttons and
// what each command does, its close button, and its layout in both window modes with the strip
// that slides out of view in the small one.
#include "tourney/frame/caption_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "tests/platform/win32/child_process.h"
#include "tests/tourney/frame/frame_scene.h"
#include "tourney/frame/frame_events.h"
#include "tourney/frame/system_dlg.h"

namespace {

using NEngine::CRect;

// Each test calls Build first: it creates the global views on the scene's UI root, then adds the
// title bar as a sublevel and initialises it, so the title bar can reach global views such as the
// settings panel through g_GlobalUnit.
class CaptionViewTest : public qvtest::FrameSceneTest {
 protected:
  void Build() {
    ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&ui_));
    ui_.AddSuboLevel(&caption_);
    ASSERT_TRUE(caption_.InitCaptionView());
  }
  // The clock as its six digits show it, "hh:mm:ss".
  std::string Shown() {
    // Reads each digit back from its clip rectangle instead of from the view's clock fields, so
    // the test checks what is actually drawn.
    std::string shown;
    for (int i = 0; i < CCaptionView::kDigitCount; ++i) {
      const CRect& clip = caption_.GetDigit(i).GetCliperRect();
      // A clip wider or narrower than one cell would show parts of two digits, so each clip must
      // be exactly one cell wide.
      EXPECT_EQ(clip.Width(), kDigitWidth) << i;
      // num.png is registered as a single row of ten cells, kDigitWidth wide, so the cell's left
      // edge gives the digit: a clip starting at 30 shows '3'.
      shown += static_cast<char>('0' + clip.left / kDigitWidth);
      // Colons go after the second and the fourth digit, giving hh:mm:ss.
      if (i == 1 || i == 3) shown += ':';
    }
    return shown;
  }

  CCaptionView caption_;
};

// A time handed to SetClock, and the text the digits should show after one clock tick.
struct ClockCase {
  int hour, minute, second;
  const char* next;
};

TEST_F(CaptionViewTest, TheClockAdvancesOneSecondATickAndWrapsAtMidnight) {
  Build();
  // The cases cover wrapping at midnight, a plain second, a carry into the hour, a carry into the
  // minute with a leading zero kept on the hour, and the first second of the day.
  const ClockCase cases[] = {
      {23, 59, 59, "00:00:00"}, {10, 20, 30, "10:20:31"}, {12, 59, 59, "13:00:00"},
      {9, 5, 59, "09:06:00"},   {0, 0, 0, "00:00:01"},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.next);
    caption_.SetClock(c.hour, c.minute, c.second);
    // One kTimerClock tick adds a second and redraws the digits. The call reports the timer as
    // handled.
    EXPECT_TRUE(caption_.OnGameTimer(CCaptionView::kTimerClock, 1000, 1, 0));
    EXPECT_EQ(Shown(), c.next);
  }
}

TEST_F(CaptionViewTest, TheLobbysTimeShowsAtTheNextTickOfTheEngineClock) {
  Build();
  caption_.SetClock(10, 20, 30);
  const std::string before = Shown();
  // Tick advances the manual clock by 1000 ms and runs the engine's timers, and that is when the
  // clock timer fires.
  Tick(1000);
  EXPECT_EQ(Shown(), "10:20:31");
  EXPECT_NE(before, "10:20:30");  // shown only at the tick
  // Other timers leave the clock alone.
  EXPECT_TRUE(caption_.OnGameTimer(123, 1000, 1, 0));
  EXPECT_EQ(Shown(), "10:20:31");
}

TEST_F(CaptionViewTest, ATimeBeyondADaysClockNeverShowsADigitOutsideItsCell) {
  Build();
  // Each field is brought into its own range separately, with no carry between fields: 99 mod 24
  // is 3, 75 mod 60 is 15, and -1 becomes 59, which gives 03:15:59.
  caption_.SetClock(99, 75, -1);
  caption_.ShowClock();
  EXPECT_EQ(Shown(), "03:15:59");
}

TEST_F(CaptionViewTest, ToolButtonsStandInARowWithTheirCommands) {
  Build();
  // The commands of tools 0 to 5 in row order. Tool i stands at x 223 + 52 i, y 21.
  const int commands[] = {102, 101, 104, 105, 106, 107};
  for (int i = 0; i < CCaptionView::kToolCount; ++i) {
    SCOPED_TRACE(i);
    CBtnTool& tool = caption_.GetTool(i);
    EXPECT_EQ(tool._GetParent(), &caption_);
    EXPECT_EQ(tool._GetPos(), SPoint(223 + 52.0f * i, 21));
    EXPECT_EQ(tool.GetIndex(), i);
    EXPECT_EQ(tool.GetCommand(), commands[i]);
  }
}

TEST_F(CaptionViewTest, TheSettingsButtonOpensThePanelCentredAndClosesIt) {
  Build();
  // The settings panel is the global one that CreateGlobalViews made in Build, and it starts
  // hidden.
  CSystemDlg& panel = *g_GlobalUnit.m_pSystemDlg;
  ASSERT_FALSE(panel._GetVisiable());
  // The music value is set before opening so the test can check that opening the panel saves it.
  panel.GetMusicSlider().SetValue(35);
  CBtnTool& settings = caption_.GetTool(5);
  // Tool 5 carries command 107, so this click goes through the same command that closes the panel
  // below.
  settings.FireEvent(EVT_LCLICK_Tool, NEngine::CObjectEvent<CBtnTool>(&settings));
  EXPECT_TRUE(panel._GetVisiable());
  // The panel is centred in the 1024 x 738 render area and moved 110 to the right: x = (1024 -
  // 300) / 2 + 110 = 472, y = (738 - 330) / 2 = 204.
  EXPECT_EQ(panel._GetPos(), SPoint((1024 - kPanelWidth) / 2 + 110, (738 - kPanelHeight) / 2));
  EXPECT_EQ(panel.GetSavedMusic(), 35);  // kept for the panel's close button
  // The sound value, which the test never sets, is saved as 80.
  EXPECT_EQ(panel.GetSavedSound(), 80);
  // A second 107 closes the open panel, so the one command toggles it.
  EXPECT_TRUE(caption_.OnMission(107));
  EXPECT_FALSE(panel._GetVisiable());
}

TEST_F(CaptionViewTest, UnknownCommandsDoNothing) {
  Build();
  CSystemDlg& panel = *g_GlobalUnit.m_pSystemDlg;
  // The commands cover values just around the known ones (100, 103, 108) and the ends of the
  // uint16_t range. Every one of them is still reported as handled.
  for (uint16_t command : {0, 100, 103, 108, 65535}) {
    EXPECT_TRUE(caption_.OnMission(command)) << command;
    EXPECT_FALSE(panel._GetVisiable()) << command;
  }
}

// Hears "On_Finish".
struct FinishListener {
  // Keeps the type name of the event's arguments and counts the calls, so the test can check one
  // firing of the right kind.
  NEngine::TResult OnFinish(const NEngine::CEventArgs& args) {
    typeName = args.GetTypeName().c_str();
    ++heard;
    return NEngine::TR_HANDLED;
  }
  int heard = 0;
  std::string typeName;
};

TEST_F(CaptionViewTest, TheCloseButtonFiresFinishOnTheTitleBar) {
  Build();
  FinishListener listener;
  caption_.HookEvent(EVT_ON_FINISH, NEngine::TCallBack(&FinishListener::OnFinish, &listener));
  caption_.GetCloseButton().FireEvent(NEngine::EVT_LCLICK, NEngine::SMouseEvent());
  EXPECT_EQ(listener.heard, 1);
  EXPECT_EQ(listener.typeName, "CaptionEvent");
}

TEST_F(CaptionViewTest, NormalModeLaysTheBarOutAtTheTop) {
  Build();
  // In mode 1 the close and minimise buttons, whose strips are 30 wide, sit side by side at the
  // right edge of the 1024 wide area.
  ASSERT_TRUE(caption_.PermuteWndMode(1));
  EXPECT_EQ(caption_._GetPos(), SPoint(0, 0));
  EXPECT_FALSE(caption_.GetLight()._GetVisiable());
  EXPECT_FALSE(caption_.GetBorder()._GetVisiable());
  EXPECT_EQ(caption_.GetCloseButton()._GetPos(), SPoint(1024 - 30, 0));
  EXPECT_EQ(caption_.GetMinButton()._GetPos(), SPoint(1024 - 60, 0));
  EXPECT_EQ(caption_.GetCloseButton().GetResourceName(), BaseString("circus\\close_b.png"));
  EXPECT_EQ(caption_.GetClockBack()._GetPos(), SPoint(952, 36));
  // The digits stand in pairs 14 apart, with 20 between pairs, which leaves room for the colons.
  const float x[] = {924, 938, 958, 972, 992, 1006};
  for (int i = 0; i < CCaptionView::kDigitCount; ++i) EXPECT_EQ(caption_.GetDigit(i)._GetPos(), SPoint(x[i], 50));
  EXPECT_EQ(caption_.GetRFrame()._GetPos(), SPoint(1020, 73));
}

TEST_F(CaptionViewTest, SmallModeSlidesTheStripUpAndThePullTabBringsItDownAndUp) {
  Build();
  // Mode 2 starts with the strip hidden, state 0, and starts both the slide-up and the pull tab's
  // blink.
  ASSERT_TRUE(caption_.PermuteWndMode(2));
  EXPECT_EQ(caption_.GetStripShown(), 0);
  EXPECT_TRUE(caption_.GetBorder()._GetVisiable());
  EXPECT_EQ(caption_.GetLight()._GetPos(), SPoint(372, 53));
  EXPECT_EQ(caption_.GetTool(1)._GetPos(), SPoint(55, 1));
  EXPECT_EQ(caption_.GetDigit(0)._GetPos(), SPoint(695, 25));
  EXPECT_EQ(caption_.GetCloseButton().GetResourceName(), BaseString("circus\\close_s.png"));
  EXPECT_FALSE(caption_.GetSlideUp().IsStop());
  EXPECT_FALSE(caption_.GetLightBlink().IsStop());
  // 40 ticks of 25 ms make one second of animation, which ends with the bar at y -44, out of view.
  for (int frame = 0; frame < 40; ++frame) Tick(25);
  EXPECT_EQ(caption_._GetPos(), SPoint(220, -44));
  EXPECT_TRUE(caption_.GetSlideUp().IsStop());
  // The pull tab blinks on, in view below the strip.
  EXPECT_TRUE(caption_.GetLight()._GetVisiable());
  EXPECT_FALSE(caption_.GetLightBlink().IsStop());

  // A click on the pull tab sets the strip state to 1, and 6 ticks (150 ms) bring the bar down to
  // y 10.
  caption_.GetLight().FireEvent(NEngine::EVT_LCLICK, NEngine::SMouseEvent());
  EXPECT_EQ(caption_.GetStripShown(), 1);
  for (int frame = 0; frame < 6; ++frame) Tick(25);
  EXPECT_EQ(caption_._GetPos(), SPoint(220, 10));
  // The next click sets the state back to 0, and the same 40 ticks slide the bar out again.
  caption_.GetLight().FireEvent(NEngine::EVT_LCLICK, NEngine::SMouseEvent());
  EXPECT_EQ(caption_.GetStripShown(), 0);
  for (int frame = 0; frame < 40; ++frame) Tick(25);
  EXPECT_EQ(caption_._GetPos(), SPoint(220, -44));
}

TEST_F(CaptionViewTest, AnotherWindowModeLeavesTheBarAsItIs) {
  Build();
  ASSERT_TRUE(caption_.PermuteWndMode(1));
  caption_._SetPos(SPoint(5, 6));
  // Any mode other than 1 or 2 is accepted but moves nothing, neither the bar nor the clock's
  // back.
  for (uint8_t mode : {0, 3, 255}) {
    EXPECT_TRUE(caption_.PermuteWndMode(mode));
    EXPECT_EQ(caption_._GetPos(), SPoint(5, 6));
    EXPECT_EQ(caption_.GetClockBack()._GetPos(), SPoint(952, 36));
  }
}

// In a child whose shell calls are written to a file instead of opening a browser: each web
// command, by its button, opens its page of config.ini.
using CaptionLinkChild = CaptionViewTest;
// Only runs when the parent has set QV_SHELL_LOG. The child ends with std::exit, so it reads the
// failure state first and then runs TearDown itself.
TEST_F(CaptionLinkChild, EachWebButtonOpensItsPage) {
  if (qvtest::ChildRole("QV_SHELL_LOG").empty()) GTEST_SKIP() << "runs as a child only";
  const char* pages[] = {"https://web.example/adequate", "https://web.example/match", "https://web.example/personage",
                         "https://web.example/objective", "https://web.example/help"};
  // Tool 0 (command 102) opens the second link and tool 1 (command 101) opens the first, so the
  // log starts with the second page.
  for (int i = 0; i < 5; ++i) std::strcpy(g_GlobalUnit.m_szWebLinks[i], pages[i]);
  Build();
  for (int i = 0; i < 5; ++i) {
    CBtnTool& tool = caption_.GetTool(i);
    tool.FireEvent(EVT_LCLICK_Tool, NEngine::CObjectEvent<CBtnTool>(&tool));
  }
  const bool ok = !::testing::Test::HasFailure();
  TearDown();
  std::exit(ok ? qvtest::kChildPassed : 1);
}

TEST(CaptionLinkTest, EachWebButtonOpensItsPageThroughTheShell) {
  // The old log is removed first, so only this child's shell calls are read. The child learns the
  // path from QV_SHELL_LOG.
  const std::string log = ::testing::TempDir() + "caption_links_shell.log";
  std::remove(log.c_str());
  pid_t child = qvtest::StartChildTest("CaptionLinkChild.EachWebButtonOpensItsPage", {"QV_SHELL_LOG=" + log});
  ASSERT_EQ(qvtest::WaitChildTest(child), qvtest::kChildPassed);
  std::ifstream in(log);
  std::stringstream all;
  all << in.rdbuf();
  // The buttons in their row order: 102, 101, 104, 105, 106.
  EXPECT_EQ(all.str(),
            "ShellExecuteA|open|https://web.example/match|||1\n"
            "ShellExecuteA|open|https://web.example/adequate|||1\n"
            "ShellExecuteA|open|https://web.example/personage|||1\n"
            "ShellExecuteA|open|https://web.example/objective|||1\n"
            "ShellExecuteA|open|https://web.example/help|||1\n");
}

}  // namespace

/*
 * Tests the screen-mode switch rule and the title bar's size command, which flips the global mode
 * and resizes the hall, as well as the bag command, the one-level-up rule for view modes and a
 * tool button's press reaching both a hooked listener and the command it runs. The tests that
 * build views put a hall at child 0 of a root, then create the global views. They set the globals
 * they need and release the views at the end.
 */
#include <gtest/gtest.h>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/views/title/go_back_view.h"
#include "parlor/views/title/over_item_view.h"

namespace {

// Mode 1 always becomes 2, but mode 2 returns to 1 only when the screen is at least 1024 wide and
// 738 high, so 1024 x 737 stays small; mode 0 is left as it is.
TEST(ScreenModeTest, TheSwitchAsATable) {
  struct Case {
    uint8_t mode;
    int width, height;
    uint8_t next;
  } cases[] = {
      {1, 1024, 738, 2}, {1, 800, 600, 2},    // normal to small always
      {2, 1024, 738, 1}, {2, 1280, 800, 1},   // back only on a large enough screen
      {2, 1024, 737, 2}, {2, 1023, 768, 2},   // refused below 1024 x 738
      {0, 1280, 800, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(COverItemView::NextScreenMode(c.mode, c.width, c.height), c.next)
        << int(c.mode) << " " << c.width << "x" << c.height;
  }
}

TEST(ScreenModeTest, TheTitleBarsCommandSwitchesTheGlobalModeBothWays) {
  NEngine::CUIRoot root;
  CHallViewItem hall;
  root.AddChildAt(&hall, 0);
  // With a hall at the root's first child, creating the global views is expected to succeed.
  ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&root, "login", "caption"));
  const uint8_t saved = g_GlobalUnit.m_cbScreenMode;
  g_GlobalUnit.m_cbScreenMode = 1;
  COverItemView& title = *g_GlobalUnit.m_pOverItemView;
  EXPECT_TRUE(title.OnMissionCommand(COverItemView::CMD_SCREEN_SIZE));
  EXPECT_EQ(g_GlobalUnit.m_cbScreenMode, 2);
  // The small mode takes 192 pixels off the hall's height: 738 becomes 546.
  EXPECT_EQ(hall._GetHeight(), 546);
  // The headless screen is 1280 x 800: large enough to go back.
  EXPECT_TRUE(title.OnMissionCommand(COverItemView::CMD_SCREEN_SIZE));
  EXPECT_EQ(g_GlobalUnit.m_cbScreenMode, 1);
  EXPECT_EQ(hall._GetHeight(), 738);
  // The bag command shows and hides the bag.
  EXPECT_TRUE(title.OnMissionCommand(COverItemView::CMD_BAG));
  EXPECT_TRUE(g_GlobalUnit.m_pParcelDlg->_GetVisiable());
  EXPECT_TRUE(title.OnMissionCommand(COverItemView::CMD_BAG));
  EXPECT_FALSE(g_GlobalUnit.m_pParcelDlg->_GetVisiable());
  EXPECT_FALSE(title.OnMissionCommand(999));
  g_GlobalUnit.m_cbScreenMode = saved;
  g_GlobalUnit.ReleaseGlobalViews();
}

TEST(GoBackViewTest, EachViewGoesOneLevelUp) {
  struct Case {
    unsigned char from, to;
  } cases[] = {{4, 4}, {16, 4}, {8, 8}, {32, 8}, {2, 0}, {64, 0}};
  // 16 goes up to 4, 32 to 8, and 2 and 64 to 0, while 4 and 8 stay where they are.
  for (const Case& c : cases) EXPECT_EQ(ViewLevelAbove(c.from), c.to) << int(c.from);

  NEngine::CUIRoot root;
  CHallViewItem hall;
  root.AddChildAt(&hall, 0);
  ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&root, "login", "caption"));
  g_GlobalUnit.m_cbViewMode = 32;
  // The call reports false, yet it still moves the mode from 32 to 8 and makes the hall show 8 at
  // step 1.
  EXPECT_FALSE(GoBackView());
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 8);
  EXPECT_EQ(hall.GetViewModeShown(), 8);
  EXPECT_EQ(hall.GetViewStep(), 1);
  // The view mode is set to 2 before the views are released.
  g_GlobalUnit.m_cbViewMode = 2;
  g_GlobalUnit.ReleaseGlobalViews();
}

}  // namespace

namespace {

// Records the command of the last tool click it handled; -1 until one arrives.
class ToolClicks {
 public:
  NEngine::TResult OnTool(const NEngine::CEventArgs& args) {
    command = static_cast<const ToolClickEvent&>(args).m_wCommand;
    return NEngine::TR_HANDLED;
  }
  int command = -1;
};

TEST(TitleBarTest, AToolButtonFiresItsCommandAndRunsIt) {
  NEngine::CUIRoot root;
  CHallViewItem hall;
  root.AddChildAt(&hall, 0);
  ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&root, "login", "caption"));
  COverItemView& title = *g_GlobalUnit.m_pOverItemView;
  ToolClicks clicks;
  title.HookEvent("EVT_LCLICK_Tool", NEngine::TCallBack(&ToolClicks::OnTool, &clicks));
  // The third tool button is the trading exchange (103), open from level 3; the press sends its
  // command.
  const int32_t level = g_GlobalUnit.m_UserData.nLevel;
  g_GlobalUnit.m_UserData.nLevel = 3;
  ASSERT_FALSE(g_GlobalUnit.m_pMerchandise->GetVisiable());
  // The press is an EVT_LDOWN on the button's effect element, and the click event and the command
  // both follow from it.
  title.GetToolButton(2).GetEffect().FireEvent(NEngine::EVT_LDOWN, NEngine::SMouseEvent());
  EXPECT_EQ(clicks.command, 103);
  EXPECT_TRUE(g_GlobalUnit.m_pMerchandise->GetVisiable());
  g_GlobalUnit.m_UserData.nLevel = level;
  g_GlobalUnit.ReleaseGlobalViews();
}

}  // namespace

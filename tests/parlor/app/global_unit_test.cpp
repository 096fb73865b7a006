/*
 * Tests CGlobalUnit, which builds the lobby's shared dialogs on a UI root and serves them through
 * IGlobalSink. CreateGlobalViews needs a root whose child 0 is the hall. It puts views on the
 * subordinate and peak levels in a fixed order and appends two tooltips to the root.
 * ReleaseGlobalViews deletes the views and empties the levels. The sink calls tested here answer
 * false or null when the dialogs do not exist. Screen mode comes from the work area's bottom edge
 * and places the tool strip, status dialog and game level.
 */
#include "parlor/app/global_unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/elements/ui_root.h"
#include "engine/widgets/tip_control.h"
#include "expand/email_dlg.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/rooms/out_control.h"
#include "parlor/views/panels/event_notify.h"
#include "parlor/views/panels/status_dlg.h"
#include "parlor/views/panels/user_panel.h"
#include "parlor/views/settings/economy_tool.h"
#include "parlor/views/strips/level_award.h"
#include "parlor/views/strips/tool_item_view.h"
#include "parlor/views/title/over_item_view.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/input/cursor.h"

namespace {

// A root with the hall at index 0 and the global views created, as the frame makes them.
class GlobalViewsTest : public ::testing::Test {
 protected:
  // The hall must be added first so it sits at index 0; without it CreateGlobalViews fails, as a
  // later test shows.
  void SetUp() override {
    root_ = std::make_unique<NEngine::CUIRoot>();
    hall_ = std::make_unique<CHallViewItem>();
    root_->AddChildAt(hall_.get(), 0);
    ASSERT_TRUE(unit_.CreateGlobalViews(root_.get(), "login", "QV\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc_0"));
  }
  // The views are released while the root they sit in still exists.
  void TearDown() override {
    unit_.ReleaseGlobalViews();
    hall_.reset();
    root_.reset();
  }
  CGlobalUnit unit_;
  std::unique_ptr<NEngine::CUIRoot> root_;
  std::unique_ptr<CHallViewItem> hall_;
};

TEST_F(GlobalViewsTest, DialogsSitInTheirLevelsInTheirOrder) {
  NEngine::CDxContainer* subordinate = root_->GetSuboLevel();
  // The title bar puts its border and its window buttons there too, and its exit window, about
  // box and exit confirmation box on the top level, as it is built.
  COverItemView& title = *unit_.m_pOverItemView;
  const NEngine::CDxElement* second[] = {unit_.m_pToolItemView, unit_.m_pStatusDlg,     &title,
                                         &title.GetBorder(),    &title.GetMinButton(), &title.GetCloseButton(),
                                         &title.GetSizeButton()};
  // The exact count and order matter: seven children on the subordinate level, in the order they
  // were added.
  ASSERT_EQ(subordinate->GetChildCount(), 7u);
  for (DWORD i = 0; i < 7; ++i) EXPECT_EQ(subordinate->GetChildAt(i), second[i]) << i;
  const NEngine::CDxElement* peak[] = {&title.GetExitExtend(), &title.GetAbout(),    &title.GetTipsNotify(),
                                       unit_.m_pParcelDlg,     unit_.m_pEmailDlg,     unit_.m_pMerchandise,
                                       unit_.m_pLevelAward,    unit_.m_pUserPanel,    unit_.m_pOutControl,
                                       unit_.m_pEconomyTool,   unit_.m_pEventNotify,  unit_.m_pSecondNotify};
  NEngine::CDxContainer* top = root_->GetPeakLevel();
  // Twelve on the peak level: the title bar's three boxes first, then the remaining dialogs in
  // creation order.
  ASSERT_EQ(top->GetChildCount(), 12u);
  for (DWORD i = 0; i < 12; ++i) EXPECT_EQ(top->GetChildAt(i), peak[i]) << i;
  // The tooltip appended to the root (after the hall and the four levels), the item tooltip at
  // index 6.
  EXPECT_EQ(root_->GetChildAt(5), unit_.m_pTipControl);
  EXPECT_EQ(root_->GetChildAt(6), unit_.m_pTipControlEx);
  // The economy tool is wired to the title bar's mission sink.
  EXPECT_EQ(unit_.m_pEconomyTool->m_pMissionSink, unit_.m_pOverItemView->GetMissionSink());
  EXPECT_STREQ(unit_.m_szWindowCaption, "QV\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc_0");
  EXPECT_EQ(unit_.m_pUserPanel->_GetWidth(), 206);
  EXPECT_EQ(unit_.m_pUserPanel->_GetHeight(), 158);
}

TEST_F(GlobalViewsTest, ReleaseDeletesEveryDialogAndEmptiesTheLevels) {
  // TearDown later calls ReleaseGlobalViews a second time, on already-null pointers.
  unit_.ReleaseGlobalViews();
  EXPECT_EQ(root_->GetPeakLevel()->GetChildCount(), 0u);
  EXPECT_EQ(root_->GetSuboLevel()->GetChildCount(), 0u);
  EXPECT_EQ(unit_.m_pParcelDlg, nullptr);
  EXPECT_EQ(unit_.m_pOverItemView, nullptr);
  EXPECT_EQ(unit_.m_pTipControl, nullptr);
}

TEST(GlobalViewsWithoutRootTest, ANullRootOrNoHallIsRefused) {
  CGlobalUnit unit;
  EXPECT_FALSE(unit.CreateGlobalViews(nullptr, "login", "caption"));
  NEngine::CUIRoot root;
  EXPECT_FALSE(unit.CreateGlobalViews(&root, "login", "caption"));  // no hall: no dispatcher
  // Release is allowed after a refused create.
  unit.ReleaseGlobalViews();
}

TEST_F(GlobalViewsTest, SinkOperationsAsATable) {
  IGlobalSink& sink = unit_;
  unit_.m_UserData.nUid = 4711;
  EXPECT_EQ(sink.GetUserData(), &unit_.m_UserData);
  EXPECT_EQ(sink.GetUserID(), 4711);
  const std::string root = sink.GetRootPath();
  EXPECT_EQ(root.back(), '\\');
  EXPECT_TRUE(sink.Reserved3(1, 2));
  EXPECT_TRUE(sink.Reserved5(1));
  EXPECT_TRUE(sink.Reserved6(1, 2));
  EXPECT_EQ(sink.GetItemTable(), unit_.m_pParcelDlg->getItemTable());
  EXPECT_EQ(sink.GetUserBag(), unit_.m_pParcelDlg->getUserBagItem());

  // HideTip returns true only when a tip was shown. ShowTip refuses empty or null text.
  EXPECT_FALSE(sink.HideTip());
  EXPECT_FALSE(sink.ShowTip("", "heading", 10));
  EXPECT_FALSE(sink.ShowTip(nullptr, "heading", 10));
  EXPECT_TRUE(sink.ShowTip("text", "heading", 10));
  EXPECT_TRUE(sink.HideTip());
  EXPECT_FALSE(sink.HideTip());

  // An item tip with empty text is refused, and then there is nothing to hide.
  EXPECT_FALSE(sink.ShowItemTip("name", "", "extra", 0));
  EXPECT_FALSE(sink.HideItemTip());
  EXPECT_TRUE(sink.ShowItemTip("\xbd\xf0\xb1\xd2", "gold", "", 0));  // "金币": 5 characters wide
  const float moneyWidth = unit_.m_pTipControlEx->_GetWidth();
  EXPECT_TRUE(sink.HideItemTip());
  EXPECT_TRUE(sink.ShowItemTip("\xbd\xf0\xb1\xd2 ", "gold", "", 0));  // with a blank: 10 wide
  // The item tip's width follows the name's width.
  EXPECT_GT(unit_.m_pTipControlEx->_GetWidth(), moneyWidth);

  // The mail window's opening and closing show on the mail button's resting slot.
  CCartoonItem& mail = unit_.m_pToolItemView->GetGroup(CToolItemView::GROUP_MAIL);
  // A first argument of 1 selects the mail button; 1 then 0 shows frames 2 and 3.
  sink.SetToolCartoon(1, 1);
  EXPECT_EQ(mail.GetShownFrame(), 2);
  sink.SetToolCartoon(1, 0);
  EXPECT_EQ(mail.GetShownFrame(), 3);

  EXPECT_TRUE(sink.IsProcessRunning("PARLOR_TESTS"));
  EXPECT_FALSE(sink.IsProcessRunning("no-such-program.exe"));
  // A null process name answers false.
  EXPECT_FALSE(sink.IsProcessRunning(nullptr));
}

// While a box is shown, a second ShowMessageBox still returns true but keeps the first text and
// id. HideMessageBox acts only for the shown id, 8 here, and afterwards the id reads -1.
TEST_F(GlobalViewsTest, MessageBoxShowsOnceAndHidesOnlyForItsId) {
  IGlobalSink& sink = unit_;
  EXPECT_TRUE(sink.ShowMessageBox("first", "caption", 0, 8));
  ASSERT_TRUE(unit_.m_pEventNotify->_GetVisiable());
  EXPECT_TRUE(sink.ShowMessageBox("second", "caption", 0, 9));
  EXPECT_STREQ(unit_.m_pEventNotify->GetNotifyText().c_str(), "first");
  sink.HideMessageBox(7);
  EXPECT_TRUE(unit_.m_pEventNotify->_GetVisiable());
  EXPECT_EQ(unit_.m_pEventNotify->GetNotifyID(), 8);
  sink.HideMessageBox(8);
  EXPECT_FALSE(unit_.m_pEventNotify->_GetVisiable());
  EXPECT_EQ(unit_.m_pEventNotify->GetNotifyID(), -1);
}

TEST(GlobalUnitTest, EveryOperationToleratesMissingDialogs) {
  // A unit whose views were never created.
  CGlobalUnit unit;
  IGlobalSink& sink = unit;
  EXPECT_FALSE(sink.HideTip());
  EXPECT_FALSE(sink.ShowMessageBox("text", nullptr, 0, 1));
  sink.HideMessageBox(1);
  EXPECT_FALSE(sink.ShowTip("text", nullptr, 0));
  EXPECT_FALSE(sink.ShowItemTip("name", "text", nullptr, 0));
  EXPECT_FALSE(sink.HideItemTip());
  EXPECT_EQ(sink.GetItemTable(), nullptr);
  EXPECT_EQ(sink.GetUserBag(), nullptr);
  sink.SetToolCartoon(0, 1);
  unit.ApplyScreenMode();
  // ChangeViewMode reports success even without views.
  EXPECT_TRUE(unit.ChangeViewMode(4, true));
}

TEST(GlobalUnitTest, ScreenModeFollowsTheWorkAreasBottomEdge) {
  // Mode 1 needs a work area reaching 768; 767 gives mode 2. The headless work area ends at 760,
  // so all three modes start at 2.
  EXPECT_EQ(ScreenModeOfWorkArea(767), 2);
  EXPECT_EQ(ScreenModeOfWorkArea(768), 1);
  CGlobalUnit unit;  // headless: a work area ending at 760
  EXPECT_EQ(unit.m_cbScreenMode, 2);
  EXPECT_EQ(unit.m_cbStartScreenMode, 2);
  EXPECT_EQ(unit.m_cbViewMode, 2);
}

// Mode 1 puts the tool strip at pstlb_y and the game area at (220, 73), 600 high. Mode 2 uses
// pstls_y and (220, 5), 475 high. The status dialog is centred in a 700-wide area: in mode 1, x =
// (700 - w) / 2 + 220, truncated.
TEST_F(GlobalViewsTest, ScreenModeLaysTheViewsOut) {
  unit_.m_Config.pstlb_y = 650;
  unit_.m_Config.pstls_y = 480;
  struct Case {
    uint8_t mode;
    float toolY, areaX, areaY, areaHeight;
  } cases[] = {{1, 650, 220, 73, 600}, {2, 480, 220, 5, 475}};
  for (const Case& c : cases) {
    unit_.m_cbScreenMode = c.mode;
    unit_.ApplyScreenMode();
    EXPECT_EQ(unit_.m_pToolItemView->_GetX(), 220);
    EXPECT_EQ(unit_.m_pToolItemView->_GetY(), c.toolY);
    const float w = unit_.m_pStatusDlg->_GetWidth(), h = unit_.m_pStatusDlg->_GetHeight();
    EXPECT_EQ(unit_.m_pStatusDlg->_GetX(), static_cast<int>((700 - w) / 2 + c.areaX));
    EXPECT_EQ(unit_.m_pStatusDlg->_GetY(), static_cast<int>((c.areaHeight - h) / 2 + c.areaY));
    EXPECT_EQ(root_->GetGameLevel()->_GetX(), c.areaX);
    EXPECT_EQ(root_->GetGameLevel()->_GetY(), c.areaY);
  }
}

// Entering mode 8 stores it, shows it in the hall at step 1 and hides the out-control. A false
// second argument leaves the stored mode alone and moves the hall to step 2.
TEST_F(GlobalViewsTest, ViewModeChangesReachTheHall) {
  unit_.m_pOutControl->ShowOutControl(1);
  EXPECT_TRUE(unit_.ChangeViewMode(8, true));
  EXPECT_EQ(unit_.m_cbViewMode, 8);
  EXPECT_EQ(hall_->GetViewModeShown(), 8);
  EXPECT_EQ(hall_->GetViewStep(), 1);
  EXPECT_FALSE(unit_.m_pOutControl->_GetVisiable());
  EXPECT_TRUE(unit_.ChangeViewMode(16, false));
  EXPECT_EQ(unit_.m_cbViewMode, 8);  // leaving keeps the mode
  EXPECT_EQ(hall_->GetViewStep(), 2);
}

TEST(LobbyCursorTest, KeysFindTheirCursorResources) {
  RegisterLobbyCursors();
  std::vector<tagCursorEntry> table;
  // Keys 1 to 18, all with cursor id 0 except key 5.
  for (uint16_t key = 1; key <= 18; ++key) table.push_back({0, key});
  table[4].wCursorID = 104;  // key 5
  EXPECT_EQ(LobbyCursorId(table, 5), 104);
  // Key -1 gives 102. An unknown key gives 65535, which loads no cursor.
  EXPECT_EQ(LobbyCursorId(table, -1), 102);
  EXPECT_EQ(LobbyCursorId(table, 40), 65535);
  // Every id from kFirstLobbyCursor to kLastLobbyCursor must be a cursor resource of the program.
  for (uint16_t id = kFirstLobbyCursor; id <= kLastLobbyCursor; ++id) {
    EXPECT_NE(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)), nullptr) << id;
  }
  EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(65535)), nullptr);
  EXPECT_TRUE(SetLobbyCursor(5));
}

TEST(CircusStoreTest, KindsAndGroupsAreFoundFirstInListOrderAndNeverTwice) {
  CCircusStore store;
  EXPECT_EQ(store.FindKind(3), nullptr);
  tagCircusKind* kind = store.NewKind();
  ASSERT_NE(kind, nullptr);
  kind->wKindID = 3;
  EXPECT_EQ(store.FindKind(3), kind);
  tagGroupInfo group;
  group.nMatchID = 77;
  EXPECT_TRUE(store.AddGroup(&group));
  // Adding the same group again, or null, is refused, so the list stays at one group.
  EXPECT_FALSE(store.AddGroup(&group));
  EXPECT_FALSE(store.AddGroup(nullptr));
  ASSERT_EQ(store.Groups().size(), 1u);
  EXPECT_EQ(+store.FindGroup(77)->nMatchID, 77);
  EXPECT_EQ(store.FindGroup(78), nullptr);
}

}  // namespace

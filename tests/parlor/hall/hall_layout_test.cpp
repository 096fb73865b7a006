/*
 * Checks where CHallViewItem puts its widgets and which widgets it shows as the screen and view
 * modes change. A fixture makes a hall a child of a UI root, initialises it with InitHallView(1)
 * and restores the global screen mode afterwards, since several tests set it. ApplyScreenMode
 * places the widgets for screen modes 1 and 2; for mode 3 it leaves the send button where it was
 * but still places the disconnection notice. ChangeViewMode takes a view mode and a step (1 to
 * enter, 2 to leave) and shows or hides that mode's panels. The match group list and the banner's
 * back button are driven through it or through the global unit's own ChangeViewMode.
 */
#include <gtest/gtest.h>

#include "engine/elements/ui_root.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/views/matches/circus_item.h"

namespace {

// The global screen mode is saved in SetUp and put back in TearDown; any other global state a test
// changes is restored by that test itself.
class HallLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_GlobalUnit.m_cbScreenMode;
    root_.AddChildAt(&hall_, 0);
    ASSERT_TRUE(hall_.InitHallView(1));
  }
  void TearDown() override { g_GlobalUnit.m_cbScreenMode = saved_; }

  static SPoint At(const NEngine::CDxElement& element) { return element._GetPos(); }

  uint8_t saved_ = 1;
  NEngine::CUIRoot root_;
  CHallViewItem hall_;
};

// CenterBetween sets x to half of (left plus right less the width), plus a half, truncated, so the
// width sits midway between the two x values; y is never touched.
TEST(CenterBetweenTest, CentresByTheRectangleAndKeepsY) {
  NEngine::CDxElement element;
  element._SetPos(SPoint(5, 33));
  element._SetSize(SSize(150, 10));
  CenterBetween(element, 412, 772);
  EXPECT_EQ(element._GetX(), 517);  // (412 + 772 - 150) / 2 + 0.5 = 517.5, truncated
  EXPECT_EQ(element._GetY(), 33);
  element._SetSize(SSize(151, 10));
  CenterBetween(element, 0, 100);
  EXPECT_EQ(element._GetX(), -25);  // -25.5 + 0.5 truncated toward zero
}

TEST_F(HallLayoutTest, PlacesTheWidgetsOfBothScreenModes) {
  // Each row holds a widget and its expected position in screen mode 1 (normal) and screen mode 2
  // (small).
  struct Row {
    NEngine::CDxElement* element;
    SPoint normal, small;
  } rows[] = {
      {&hall_.m_imgRoofTop, {0, 73}, {0, 9}},          {&hall_.m_imgRoofGround, {220, 73}, {220, 10}},
      {&hall_.m_Activity, {11, 194}, {11, 149}},        {&hall_.m_btnGameHelp, {920, 571}, {915, 405}},
      {&hall_.m_HeadImage, {18, 87}, {18, 48}},         {&hall_.m_btnSendChat, {158, 702}, {158, 510}},
      {&hall_.m_txtNickName, {73, 120}, {73, 81}},      {&hall_.m_btnPhrase, {137, 704}, {137, 512}},
      {&hall_.m_numMoney, {75, 170}, {75, 125}},        {&hall_.m_numQVGold, {75, 145}, {75, 104}},
      {&hall_.m_imgLevel, {130, 78}, {131, 39}},        {&hall_.m_numLevel, {151, 83}, {152, 44}},
      {&hall_.m_btnRegister, {150, 83}, {150, 44}},     {&hall_.m_btnExchange, {165, 144}, {165, 103}},
      {&hall_.m_btnTopGame[0], {28, 225}, {28, 180}},   {&hall_.m_btnTopGame[1], {88, 225}, {88, 180}},
      {&hall_.m_btnTopGame[2], {148, 225}, {148, 180}}, {&hall_.m_InterBanner, {220, 73}, {220, 10}},
      {&hall_.m_RoomHotView, {220, 172}, {220, 104}},   {&hall_.m_UserInfoView, {10, 195}, {10, 150}},
      {&hall_.m_ToylistView, {0, 290}, {0, 238}},       {&hall_.m_RankDatum, {0, 144}, {0, 102}},
      {&hall_.m_TreeHScroll, {13, 678}, {13, 486}},     {&hall_.m_TreeVScroll, {194, 298}, {194, 246}},
      {&hall_.m_SpareScroll, {194, 360}, {194, 274}},   {&hall_.m_UserListScroll, {194, 216}, {194, 171}},
      {&hall_.m_CircusFrame, {220, 174}, {220, 111}},   {&hall_.m_MeteVision, {220, 80}, {220, 38}},
      {&hall_.m_SystemTips, {217, 370}, {217, 320}},
  };
  for (uint8_t mode : {1, 2}) {
    // The global screen mode is set to the same value the call receives, so the two agree while
    // the widgets are placed.
    g_GlobalUnit.m_cbScreenMode = mode;
    EXPECT_TRUE(hall_.ApplyScreenMode(mode));
    for (const Row& row : rows) {
      const SPoint want = mode == 1 ? row.normal : row.small;
      // &row - rows is the row's index in the table, so a failure names the entry.
      EXPECT_EQ(At(*row.element).x, want.x) << "mode " << int(mode) << " row " << &row - rows;
      EXPECT_EQ(At(*row.element).y, want.y) << "mode " << int(mode) << " row " << &row - rows;
    }
    EXPECT_TRUE(hall_.m_btnExchange._GetVisiable());
    // The system tips move toward 80 in mode 1 and 10 in mode 2; their current y equals the tips'
    // y in the table (370 and 320).
    EXPECT_EQ(hall_.m_nTipsTargetY, mode == 1 ? 80 : 10);
    EXPECT_EQ(hall_.m_nTipsCurrentY, mode == 1 ? 370 : 320);
    EXPECT_STREQ(hall_.m_imgRoofTop.GetResourceName().c_str(),
                 mode == 1 ? "QV\\roof_1\\normal_top.png" : "QV\\roof_1\\book_top.png");
    EXPECT_STREQ(hall_.m_imgRoofGround.GetResourceName().c_str(),
                 mode == 1 ? "QV\\roof_1\\ground_norB.png" : "QV\\roof_1\\ground_norS.png");
    // Frame and list sizes, the strip's and the bars' extents.
    EXPECT_EQ(hall_.m_CircusFrame._GetWidth(), 801);
    // The match frame keeps its width of 801 in both modes; only the heights change, and the whole
    // hall is 738 high in mode 1 and 546 in mode 2.
    EXPECT_EQ(hall_.m_CircusFrame._GetHeight(), mode == 1 ? 513 : 385);
    EXPECT_EQ(hall_.m_CircusDatum._GetHeight(), mode == 1 ? 501 : 372);
    EXPECT_EQ(hall_.m_MeteVision._GetHeight(), mode == 1 ? 501 : 396);
    EXPECT_EQ(hall_.m_TreeVScroll._GetHeight(), mode == 1 ? 381 : 241);
    EXPECT_EQ(hall_._GetHeight(), mode == 1 ? 738 : 546);
  }
}

TEST_F(HallLayoutTest, AnotherModeMovesNothingButStillPlacesTheNotice) {
  hall_.m_btnSendChat._SetPos(SPoint(1, 2));
  hall_.m_imgNoticeGround._SetPos(SPoint(999, 999));
  // Mode 3 is neither of the two placed modes: the send button stays at (1, 2), yet the call still
  // succeeds.
  EXPECT_TRUE(hall_.ApplyScreenMode(3));
  EXPECT_EQ(At(hall_.m_btnSendChat).x, 1);
  // No engine: the render rectangle is empty, so the notice's ground goes to (-100, -100).
  EXPECT_EQ(At(hall_.m_imgNoticeGround).x, -100);
  EXPECT_EQ(At(hall_.m_imgNoticeGround).y, -100);
  // The notice's text, width of 150 and black colour are set even here, and the notice is left
  // hidden.
  EXPECT_STREQ(hall_.m_txtNotice.GetText().c_str(), "与服务器链接断开，请重新登录!");
  EXPECT_EQ(hall_.m_txtNotice._GetWidth(), 150);
  EXPECT_EQ(hall_.m_txtNotice.GetColor(), 0xFF000000u);
  EXPECT_FALSE(hall_.m_txtNotice._GetVisiable());
}

// Which panels each view mode shows on entering and hides on leaving. In a room (64) the room's
// users and chat take the game tree's place.
TEST_F(HallLayoutTest, ViewModesShowAndHideTheirSets) {
  NEngine::CDxElement& back = hall_.m_InterBanner.GetBackButton();
  NEngine::CDxElement* const topSet[] = {&hall_.m_btnTopGame[0], &hall_.m_btnTopGame[1], &hall_.m_btnTopGame[2],
                                         &hall_.m_InterBanner};
  NEngine::CDxElement* const treeSet[] = {&hall_.m_TreeHScroll, &hall_.m_TreeVScroll, &hall_.m_ToylistView};
  NEngine::CDxElement* const chatSet[] = {&hall_.m_UserInfoView, &hall_.m_UserListScroll};
  // Each case names a view mode and what entering it shows: the hot rooms, the back button, and
  // the chat set in place of the tree set.
  struct Case {
    uint8_t mode;
    bool hotRooms, backButton, chat;
  } cases[] = {{4, false, false, false}, {16, true, true, false}, {64, false, true, true}};
  for (const Case& c : cases) {
    // These three are hidden before each entry, so any of them visible afterwards was shown by
    // that entry and not left over from the previous case.
    back._SetVisiable(false);
    hall_.m_Activity._SetVisiable(false);
    hall_.m_RoomHotView._SetVisiable(false);
    EXPECT_TRUE(hall_.ChangeViewMode(c.mode, 1));
    for (NEngine::CDxElement* element : topSet) EXPECT_TRUE(element->_GetVisiable()) << int(c.mode);
    for (NEngine::CDxElement* element : treeSet) EXPECT_EQ(element->_GetVisiable(), !c.chat) << int(c.mode);
    for (NEngine::CDxElement* element : chatSet) EXPECT_EQ(element->_GetVisiable(), c.chat) << int(c.mode);
    EXPECT_EQ(hall_.m_Activity._GetVisiable(), !c.chat) << int(c.mode);
    EXPECT_EQ(hall_.m_RoomHotView._GetVisiable(), c.hotRooms) << int(c.mode);
    EXPECT_EQ(back._GetVisiable(), c.backButton) << int(c.mode);
    // Step 2 hides the top, tree and chat sets and the hot rooms for each of the three modes.
    EXPECT_TRUE(hall_.ChangeViewMode(c.mode, 2));
    for (NEngine::CDxElement* element : topSet) EXPECT_FALSE(element->_GetVisiable()) << int(c.mode);
    for (NEngine::CDxElement* element : treeSet) EXPECT_FALSE(element->_GetVisiable()) << int(c.mode);
    for (NEngine::CDxElement* element : chatSet) EXPECT_FALSE(element->_GetVisiable()) << int(c.mode);
    EXPECT_FALSE(hall_.m_RoomHotView._GetVisiable());
    EXPECT_EQ(hall_.m_Activity._GetVisiable(), !c.chat) << "leaving keeps the activity strip as it is";
  }
  // View mode 2 shows the help button on entry and hides it on leaving.
  hall_.ChangeViewMode(2, 1);
  EXPECT_TRUE(hall_.m_btnGameHelp._GetVisiable());
  hall_.ChangeViewMode(2, 2);
  EXPECT_FALSE(hall_.m_btnGameHelp._GetVisiable());
  // Other modes and steps do nothing.
  EXPECT_TRUE(hall_.ChangeViewMode(3, 1));
  EXPECT_TRUE(hall_.ChangeViewMode(4, 0));
  // The banner is still hidden from the last case's leaving, which shows that step 0 did not show
  // it.
  EXPECT_FALSE(hall_.m_InterBanner._GetVisiable());
}

TEST_F(HallLayoutTest, EnteringTheMatchHomeLeavesTheBannerHiddenAndTheKindStripShown) {
  // Screen mode 2 and a foreign roof image before entry show that entering the match home reloads
  // the small-mode roof ground.
  g_GlobalUnit.m_cbScreenMode = 2;
  hall_.m_imgRoofGround.LoadResource("other");
  hall_.ChangeViewMode(8, 1);
  EXPECT_FALSE(hall_.m_InterBanner._GetVisiable());
  EXPECT_FALSE(hall_.m_InterBanner.GetBackButton()._GetVisiable());
  EXPECT_TRUE(hall_.m_MeteVision._GetVisiable());
  // Kind 0 and the arena title are the banner's settings for the match home, even though the
  // banner stays hidden.
  EXPECT_EQ(hall_.m_InterBanner.GetKind(), 0);
  EXPECT_EQ(hall_.m_InterBanner.GetTitleName(), "QV\\roof_2\\arena.png");
  EXPECT_STREQ(hall_.m_imgRoofGround.GetResourceName().c_str(), "QV\\roof_1\\ground_norS.png");
  hall_.ChangeViewMode(8, 2);
  EXPECT_FALSE(hall_.m_MeteVision._GetVisiable());
}

TEST_F(HallLayoutTest, TheMatchGroupListStacksItsFilledCards) {
  // A single group of room kind 4 fills only the third card (index 2); cards 0, 1 and 2 hold kinds
  // 1, 2 and 4.
  tagGroupInfo third;
  third.nMatchID = 7;
  third.cbRoomKind = 4;
  hall_.m_CircusDatum.AddGroupItem(&third);
  // View mode 32 is the match group list; entering it lays out and shows the cards that hold
  // groups.
  hall_.ChangeViewMode(32, 1);
  CCircusItem& card = *hall_.m_CircusDatum.GetCard(2);
  EXPECT_TRUE(card._GetVisiable());
  EXPECT_EQ(card._GetX(), 22);
  // 16 is the first card's top of 6 plus one gap of 10.
  EXPECT_EQ(card._GetY(), 16) << "a lone third card keeps the gap above it";
  EXPECT_TRUE(card.IsExpanded()) << "the cards open with their match rows shown";
  ASSERT_EQ(card.GetFieldCount(), 1u);
  EXPECT_TRUE(card.Fields()[0]->_GetVisiable());
  EXPECT_FALSE(hall_.m_CircusDatum.GetCard(0)->_GetVisiable());
  EXPECT_TRUE(hall_.m_CircusDatum._GetVisiable());
  EXPECT_TRUE(hall_.m_CircusFrame._GetVisiable());
  EXPECT_TRUE(hall_.m_InterBanner.GetBackButton()._GetVisiable());

  // Copies of the third group, so that only the match id and the room kind differ.
  tagGroupInfo first = third, second = third;
  first.nMatchID = 8, first.cbRoomKind = 1;
  second.nMatchID = 9, second.cbRoomKind = 2;
  hall_.m_CircusDatum.AddGroupItem(&first);
  hall_.m_CircusDatum.AddGroupItem(&second);
  // A card the player folded opens expanded again when the list is entered again.
  hall_.m_CircusDatum.GetCard(0)->ReduceCard();
  hall_.ChangeViewMode(32, 1);
  CCircusItem& one = *hall_.m_CircusDatum.GetCard(0);
  EXPECT_TRUE(one.IsExpanded());
  // With all three cards filled, card 0 starts at 6 and card 1 follows after card 0's height and a
  // gap of 10.
  EXPECT_EQ(one._GetY(), 6);
  EXPECT_EQ(hall_.m_CircusDatum.GetCard(1)->_GetY(), 6 + one._GetHeight() + 10);
  hall_.ChangeViewMode(32, 2);
  EXPECT_FALSE(hall_.m_CircusDatum._GetVisiable());
  EXPECT_FALSE(hall_.m_CircusFrame._GetVisiable());
  EXPECT_FALSE(hall_.m_InterBanner._GetVisiable());
}

TEST_F(HallLayoutTest, TheEnteringStatusTakesTheMouseUntilItEnds) {
  hall_.ShowEnterStatus(true, "game");
  EXPECT_TRUE(hall_.m_imgEntering._GetVisiable());
  EXPECT_STREQ(hall_.m_txtEnterStatus.GetText().c_str(), "正在进入游戏......");
  EXPECT_STREQ(hall_.m_txtEnterGame.GetText().c_str(), "game");
  EXPECT_EQ(hall_.m_txtEnterGame._GetHeight(), 100);
  EXPECT_FALSE(hall_._GetEnableMouse());
  // Ending the status blanks the name to a single space rather than to an empty text, and gives
  // the mouse back.
  hall_.ShowEnterStatus(false, "game");
  EXPECT_FALSE(hall_.m_imgEntering._GetVisiable());
  EXPECT_STREQ(hall_.m_txtEnterGame.GetText().c_str(), " ");
  EXPECT_TRUE(hall_._GetEnableMouse());
  // Shown without a name: the texts stay blank and the hall keeps the mouse.
  hall_.ShowEnterStatus(true, nullptr);
  EXPECT_TRUE(hall_.m_imgEntering._GetVisiable());
  EXPECT_TRUE(hall_._GetEnableMouse());
}

}  // namespace

namespace {

// The banner's back button leaves a list for the view it was opened from, and the hall server
// hears that the player left.
TEST_F(HallLayoutTest, TheBannersBackButtonLeavesTheMatchGroupListForTheMatchHome) {
  // TearDown restores only the screen mode, so the global view mode is saved here and put back at
  // the end.
  const uint8_t savedView = g_GlobalUnit.m_cbViewMode;
  tagGroupInfo group;
  group.nMatchID = 7;
  group.cbRoomKind = 1;
  hall_.m_CircusDatum.AddGroupItem(&group);
  // The global unit enters the match home, leaves it and then enters the group list, so the match
  // home is the view the list was opened from.
  g_GlobalUnit.ChangeViewMode(8, true);
  g_GlobalUnit.ChangeViewMode(8, false);
  g_GlobalUnit.ChangeViewMode(32, true);
  ASSERT_TRUE(hall_.m_InterBanner.GetBackButton()._GetVisiable());
  int exits = 0;
  // Counts each ListExit event the banner raises and reports it handled.
  struct Counter {
    int* count;
    NEngine::TResult On(const NEngine::CEventArgs&) { return ++*count, NEngine::TR_HANDLED; }
  } counter{&exits};
  hall_.m_InterBanner.HookEvent("ListExit", NEngine::TCallBack(&Counter::On, &counter));
  // One click raises ListExit once and brings the global view mode back to 8, which shows the kind
  // strip again.
  hall_.m_InterBanner.GetBackButton().FireEvent("EVT_LCLICK", NEngine::CEventArgs());
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 8);
  EXPECT_TRUE(hall_.m_MeteVision._GetVisiable()) << "the kind strip is back";
  EXPECT_FALSE(hall_.m_CircusDatum._GetVisiable());
  EXPECT_FALSE(hall_.m_InterBanner._GetVisiable());
  g_GlobalUnit.m_cbViewMode = savedView;
}

}  // namespace

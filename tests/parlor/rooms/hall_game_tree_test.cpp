/*
 * Tests CHallGameTree, which turns the store's kind, game and room records into tree rows at
 * levels 1 to 3 and shows online counts in the row texts. Records are fed in through the test
 * base, and clicks go to the toylist view's tree. A game row opens that game's room list, or hands
 * the player to the file updater when the module is not ready. A room row enters the room. The
 * tests also cover the match-kind strip, the installed-module event that enters a waiting room,
 * the most-played game buttons, and releasing the global views.
 */
#include "parlor/rooms/hall_game_tree.h"

#include <gtest/gtest.h>

#include "parlor/rooms/room_hot_view.h"
#include "parlor/support/hall_fixture.h"

namespace {

using qvtest::HallGamesTest;

class HallGameTree : public HallGamesTest {
 protected:
  CHallGameTree& tree() { return hall_->GetGameTree(); }
  // Fires an ITEM_CLICK for the row on the tree of the toylist view, just as a click on it would.
  NEngine::TResult Click(NEngine::CTreeItem* row) {
    return hall_->GetToylistView().GetTree().FireEvent(NEngine::TreeEvent::ITEM_CLICK, NEngine::TreeEvent(row));
  }
};

TEST_F(HallGameTree, TheStoresRecordsBecomeKindGameAndRoomRows) {
  AddCardGame(2);
  feed_.AddGame(1, 11, "Missing", "missing.dll", 4, 7);
  NEngine::CTreeItem* kind = tree().FindKindRow(1);
  ASSERT_NE(kind, nullptr);
  EXPECT_STREQ(kind->GetItemText(), "Cards");
  EXPECT_EQ(kind->GetItemLay(), 1u);
  // Kind rows are indented 3.
  EXPECT_EQ(kind->GetIndent(), 3.0f);
  EXPECT_EQ(kind->GetDataPtr(), g_GlobalUnit.m_IdlerStore.RecordList(qvtest::kKindList).GetAt(0));
  NEngine::CTreeItem* game = tree().FindGameRow(1, 10);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->GetParent(), kind);
  // A game row's text is the game's name followed by its online count, here 35.
  EXPECT_STREQ(game->GetItemText(), "CardGame(35人)");
  EXPECT_EQ(game->GetItemLay(), 2u);
  // The card game's row, which has rooms, is indented 14; game 11, which has none, is indented 12.
  EXPECT_EQ(game->GetIndent(), 14.0f) << "a game with rooms";
  EXPECT_EQ(game->GetDataPtr(), g_GlobalUnit.m_IdlerStore.FindGame(1, 10));
  EXPECT_EQ(tree().FindGameRow(1, 11)->GetIndent(), 12.0f);
  NEngine::CTreeItem* room = tree().FindRoomRow(1, 10, 2);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->GetParent(), game);
  EXPECT_STREQ(room->GetItemText(), "Room(0人)");
  EXPECT_EQ(room->GetItemLay(), 3u);
  EXPECT_EQ(room->GetDataPtr(), g_GlobalUnit.m_IdlerStore.FindRoom(1, 10, 2));
}

TEST_F(HallGameTree, RowsWithoutTheirParentOrRecordAreRefused) {
  tagGameItem orphan = {};
  orphan.wKindID = 5;
  // A game whose kind has no row is refused, and so is a null record.
  EXPECT_FALSE(tree().InsertGameItem(&orphan)) << "no kind row";
  EXPECT_FALSE(tree().InsertGameItem(nullptr));
  feed_.AddKind(5, "Other");
  tagGameRoom room = {};
  room.wKindID = 5;
  room.wGameID = 6;
  // After kind 5 gets a row the room is still refused, because game 6 is not in the store.
  EXPECT_FALSE(tree().InsertGameRoom(&room)) << "the game is not in the store";
  // Counts and icons cannot be set for records that never got a row.
  EXPECT_FALSE(tree().SetGameOnline(&orphan));
  EXPECT_FALSE(tree().SetRoomOnline(&room));
  EXPECT_FALSE(tree().RefreshGameIcon(&orphan));
}

TEST_F(HallGameTree, OnlineCountsRewriteTheRowTexts) {
  AddCardGame(1);
  tagGameItem* game = g_GlobalUnit.m_IdlerStore.FindGame(1, 10);
  game->lOnlineCount = 1200;
  EXPECT_TRUE(tree().SetGameOnline(game));
  EXPECT_STREQ(tree().FindGameRow(1, 10)->GetItemText(), "CardGame(1200人)");
  tagGameRoom* room = g_GlobalUnit.m_IdlerStore.FindRoom(1, 10, 1);
  room->lOnlineCount = 8;
  // A name that fills its field without a terminator is cut at the field's end.
  std::memset(room->szRoomName, 'R', sizeof room->szRoomName);
  EXPECT_TRUE(tree().SetRoomOnline(room));
  // The row keeps 62 of the R characters and then appends the count.
  EXPECT_EQ(std::string(tree().FindRoomRow(1, 10, 1)->GetItemText()), std::string(62, 'R') + "(8人)");
}

// The match-kind strip's game choice carries the kind id in its low 16 bits and the game id in
// its high ones; its other choices open no game.
TEST_F(HallGameTree, TheStripsGameChoiceOpensThatGamesRooms) {
  folder_.AddReadyModule("cardgame");
  feed_.AddKind(3, "Cards");
  feed_.AddGame(3, 7, "CardGame", "cardgame.dll", 2, 35);
  feed_.AddRoom(3, 7, 1, "Room", 101);
  const struct {
    uint8_t type;
    uint8_t viewMode;
  } cases[] = {{VisionEvent::KIND_NONE, 2}, {VisionEvent::KIND_MATCH, 2}, {VisionEvent::KIND_GAME, 16}};
  for (const auto& c : cases) {
    g_GlobalUnit.m_cbViewMode = 2;
    // 7 << 16 | 3 is 458755: kind 3 in the low 16 bits and game 7 in the high ones.
    EXPECT_EQ(hall_->m_MeteVision.FireEvent("ITEM_SELECT", VisionEvent(c.type, 7 << 16 | 3)), NEngine::TR_HANDLED);
    // Every choice is handled, but only KIND_GAME opens the room list and sets the view mode from
    // 2 to 16.
    EXPECT_EQ(g_GlobalUnit.m_cbViewMode, c.viewMode) << +c.type;
  }
  EXPECT_EQ(hall_->GetRoomHotView().GetShownGameID(), 7);
}

TEST_F(HallGameTree, AGameRowOpensItsRoomListAndARoomRowEntersTheRoom) {
  AddCardGame(3);
  EXPECT_EQ(Click(tree().FindGameRow(1, 10)), NEngine::TR_HANDLED);
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 16);
  CRoomHotView& hot = hall_->GetRoomHotView();
  EXPECT_TRUE(hot._GetVisiable());
  EXPECT_EQ(hot.GetShownGameID(), 10);
  // The room list shows game 10's three rooms in its first column, and no room is entered yet.
  EXPECT_EQ(hot.GetColumn(0).GetRowCount(), 3);
  EXPECT_EQ(room(), nullptr);
  Click(tree().FindRoomRow(1, 10, 2));
  ASSERT_NE(room(), nullptr);
  EXPECT_EQ(room()->GetRoomData().wRoomID, 2);
  // A game row while a room is open leaves the room first.
  Click(tree().FindGameRow(1, 10));
  // The room is left through timer 3, which deletes it 25 ms later.
  Advance(25);
  EXPECT_EQ(room(), nullptr);
  // Kind rows do nothing.
  Click(tree().FindKindRow(1));
  EXPECT_EQ(room(), nullptr);
}

TEST_F(HallGameTree, OpeningAGameThatIsNotReadyOrUnknown) {
  AddCardGame(1);
  feed_.AddGame(1, 11, "Missing", "missing.dll");
  feed_.AddRoom(1, 11, 1, "Room");
  // For a game whose module is missing, OpenGameRooms returns true but shows the updater with 13
  // parts instead of the room list, so the view mode stays 2.
  EXPECT_TRUE(hall_->OpenGameRooms(1, 11, false));
  EXPECT_EQ(hall_->GetFileUpdate().GetParts(), 13);
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 2);
  // An unknown game returns false and shows the notice that the game is closed.
  EXPECT_FALSE(hall_->OpenGameRooms(1, 99, false));
  EXPECT_EQ(TakeNotice(), "该游戏已关闭或未开放，\n请选择其他游戏!");
}

TEST_F(HallGameTree, ARoomWhoseModuleIsMissingIsEnteredOnceTheUpdaterInstallsIt) {
  feed_.AddKind(1, "Cards");
  feed_.AddGame(1, 11, "Later", "later.dll");
  feed_.AddRoom(1, 11, 1, "Room");
  feed_.AddGame(1, 12, "Other", "other.dll");
  const tagGameRoom* waiting = g_GlobalUnit.m_IdlerStore.FindRoom(1, 11, 1);
  // The module is not ready, so the room is not entered and the updater is shown.
  EXPECT_FALSE(hall_->StartGameModule(waiting, hall_.get()));
  EXPECT_TRUE(hall_->GetFileUpdate()._GetVisiable());
  EXPECT_EQ(room(), nullptr);
  // Another game's module does not open the room that waits.
  hall_->GetFileUpdate().FireEvent(EVT_MODULE_INSTALLED,
                                   ModuleInstalledEvent(*g_GlobalUnit.m_IdlerStore.FindGame(1, 12)));
  EXPECT_EQ(room(), nullptr);
  // After game 12's install event the room is still not entered and cannot be started directly,
  // because game 11's module is still missing.
  EXPECT_FALSE(hall_->StartGameModule(waiting, hall_.get()));
  folder_.AddReadyModule("later");
  // With later's module ready, game 11's install event enters the room that was waiting.
  hall_->GetFileUpdate().FireEvent(EVT_MODULE_INSTALLED,
                                   ModuleInstalledEvent(*g_GlobalUnit.m_IdlerStore.FindGame(1, 11)));
  ASSERT_NE(room(), nullptr);
  EXPECT_EQ(room()->GetRoomData().wRoomID, 1);
}

TEST_F(HallGameTree, TheMostPlayedGameButtonsOpenTheirGames) {
  AddCardGame(2);
  std::filesystem::create_directories(folder_.path() / "log");
  // In this log game 77 has count 5 and game 10 count 3, so the first button is for game 77.
  std::ofstream(folder_.path() / "log" / "player.xml")
      << "<config amount=\"2\"><single type=\"1\" kind=\"10\" cout=\"3\"/><single type=\"1\" kind=\"77\" cout=\"5\"/></config>";
  ASSERT_TRUE(attemper().LoadPlayedGames("player"));
  NEngine::CButton& first = hall_->GetTopGameButton(0);
  NEngine::CButton& second = hall_->GetTopGameButton(1);
  first._SetVisiable(true);
  second._SetVisiable(true);
  // The first is game 77, which the store does not know: nothing opens.
  first.FireEvent("EVT_LCLICK", NEngine::SMouseEvent());
  NEngine::SMouseEvent click;
  click.m_pObject = &first;
  first.FireEvent("EVT_LCLICK", click);
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 2);
  click.m_pObject = &second;
  // The second button is for game 10, which the store knows, so its room list opens.
  second.FireEvent("EVT_LCLICK", click);
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 16);
  EXPECT_EQ(hall_->GetRoomHotView().GetShownGameID(), 10);
}

// Releasing the global views drops the game tree's rows.
TEST_F(HallGameTree, ReleasingTheGlobalViewsEmptiesTheTree) {
  // AddCardGame fills the tree, so it has a root before the release.
  AddCardGame(1);
  ASSERT_NE(hall_->GetToylistView().GetTree().GetRoot(), nullptr);
  g_GlobalUnit.ReleaseGlobalViews();
  EXPECT_EQ(hall_->GetToylistView().GetTree().GetRoot(), nullptr);
}

}  // namespace

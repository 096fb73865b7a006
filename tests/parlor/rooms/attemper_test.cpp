/*
 * Tests the hall attemper on the shared hall test base, whose global unit holds the user, the view
 * mode and the store of kinds, games and rooms. Entering a room adds its view under the root.
 * Leaving it, or switching to another room, goes through two 25 ms timers: timer 3 deletes the old
 * room and timer 4 enters the pending one. The rooms tests also cover a game module that is not
 * ready, which sends the player to the file updater, along with exit confirmation and the money
 * display. The played-games tests load a per-account XML log, sort it, save it back and keep
 * account names inside the log folder. GrowPlayedList and FileStem are checked directly.
 */
#include "parlor/rooms/attemper.h"
#include "parlor/views/title/over_item_view.h"

#include <gtest/gtest.h>

#include "parlor/rooms/modules/file_update.h"
#include "parlor/rooms/room_hot_view.h"
#include "parlor/support/hall_fixture.h"

namespace {

using qvtest::HallGamesTest;

// AddCardGame(3) gives game 10 of kind 1 three rooms, numbered 1 to 3.
class AttemperRooms : public HallGamesTest {
 protected:
  void SetUp() override {
    HallGamesTest::SetUp();
    AddCardGame(3);
  }
  // Returns the store's record for that room of kind 1, game 10, or null when there is none.
  const tagGameRoom* Room(uint16_t id) { return g_GlobalUnit.m_IdlerStore.FindRoom(1, 10, id); }
};

TEST_F(AttemperRooms, EnterRoomOpensTheRoomUnderTheRootAtIndexOne) {
  ASSERT_TRUE(attemper().EnterRoom(Room(2)));
  ASSERT_NE(room(), nullptr);
  EXPECT_EQ(room()->GetRoomData().wRoomID, 2);
  // The room view sits at index 1 of the root.
  EXPECT_EQ(root_->GetChildAt(1), room());
  // The same room again changes nothing and says nothing.
  CRoomViewItem* open = room();
  EXPECT_TRUE(attemper().EnterRoom(Room(2)));
  EXPECT_EQ(room(), open);
  EXPECT_EQ(TakeNotice(), "");
  // Another room is refused while one is open.
  EXPECT_TRUE(attemper().EnterRoom(Room(3)));
  EXPECT_EQ(room(), open);
  EXPECT_EQ(TakeNotice(), "请退出当前房间");
}

TEST_F(AttemperRooms, EnteringFailsWithoutLoginAndForRoomsThatCannotOpen) {
  struct Case {
    const char* name;
    int32_t uid;
    uint16_t kind, game, port;
    const char* notice;
  } cases[] = {
      {"not logged in", 0, 1, 10, 9000, "请先登陆游戏广场"},
      {"game not in the store", HallGamesTest::kUid, 1, 99, 9000, "初始化房间失败"},
      {"no game server port", HallGamesTest::kUid, 1, 10, 0, "游戏房间连接失败"},
  };
  for (const Case& c : cases) {
    // A uid of 0 stands for a player who has not logged in.
    g_GlobalUnit.m_UserData.nUid = c.uid;
    // Each case changes only a copy of room 1's record, so the store itself stays as AddCardGame
    // left it.
    tagGameRoom record = *Room(1);
    record.wGameID = c.game;
    record.wServerPort = c.port;
    EXPECT_FALSE(attemper().EnterRoom(&record)) << c.name;
    EXPECT_EQ(room(), nullptr) << c.name;
    // Seven children is the root's count with no room open, so a room that failed to open was
    // taken off the root again.
    EXPECT_EQ(root_->GetChildCount(), 7u) << c.name << ": the failed room left the root";
    EXPECT_EQ(TakeNotice(), c.notice) << c.name;
  }
  // The uid is set back before the null room, so the login notice there comes from the null record
  // and not from the uid.
  g_GlobalUnit.m_UserData.nUid = kUid;
  EXPECT_FALSE(attemper().EnterRoom(nullptr));
  EXPECT_EQ(TakeNotice(), "请先登陆游戏广场");
}

TEST_F(AttemperRooms, LeavingShowsTheRoomListAndDeletesTheRoomOnALaterTick) {
  ASSERT_TRUE(attemper().EnterRoom(Room(1)));
  // View mode 64 is the room view; leaving it sets 16, the room list.
  g_GlobalUnit.m_cbViewMode = 64;
  EXPECT_TRUE(attemper().ExitRoomView());
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 16);
  EXPECT_TRUE(hall_->GetRoomHotView()._GetVisiable());
  // Still there until timer 3 runs, 25 ms later.
  EXPECT_NE(room(), nullptr);
  Advance(24);
  EXPECT_NE(room(), nullptr);
  // The 25th millisecond fires timer 3, which deletes the room; a second exit then has no room to
  // leave and returns false.
  Advance(1);
  EXPECT_EQ(room(), nullptr);
  EXPECT_EQ(root_->GetChildCount(), 7u);
  EXPECT_FALSE(attemper().ExitRoomView());
}

TEST_F(AttemperRooms, SwitchingRoomsGoesThroughThePendingRoom) {
  ASSERT_TRUE(attemper().EnterRoom(Room(1)));
  // Starting a different room while one is open does not enter it at once: it stores the room as
  // pending with flag 1.
  EXPECT_TRUE(hall_->StartGameModule(Room(3), hall_.get()));
  EXPECT_EQ(attemper().GetPendingFlag(), 1);
  EXPECT_EQ(attemper().GetPendingRoom().wRoomID, 3);
  Advance(25);  // timer 3: the old room goes
  EXPECT_EQ(room(), nullptr);
  Advance(25);  // timer 4: the pending room is entered and forgotten
  ASSERT_NE(room(), nullptr);
  EXPECT_EQ(room()->GetRoomData().wRoomID, 3);
  EXPECT_EQ(attemper().GetPendingFlag(), 0);
  // Once timer 4 has entered the pending room, both the flag and the stored room are cleared.
  EXPECT_EQ(attemper().GetPendingRoom().wRoomID, 0);
  // Starting the open room again only returns to it.
  g_GlobalUnit.m_cbViewMode = 16;
  // Starting the room that is already open only sets the view mode back to 64 and stores nothing
  // as pending.
  EXPECT_TRUE(hall_->StartGameModule(Room(3), hall_.get()));
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 64);
  EXPECT_EQ(attemper().GetPendingFlag(), 0);
}

TEST_F(AttemperRooms, AnotherRoomChosenWhileLeavingIsEnteredOnceTheOldRoomIsGone) {
  ASSERT_TRUE(attemper().EnterRoom(Room(1)));
  ASSERT_TRUE(attemper().ExitRoomView());
  // Before timer 3 the room is still open: the new room waits for it.
  EXPECT_TRUE(hall_->StartGameModule(Room(2), hall_.get()));
  Advance(25);
  EXPECT_EQ(room(), nullptr);
  Advance(25);
  ASSERT_NE(room(), nullptr);
  EXPECT_EQ(room()->GetRoomData().wRoomID, 2);
  EXPECT_EQ(TakeNotice(), "");
}

TEST_F(AttemperRooms, ARoomEnteredWhileTheSwitchIsUnderWayIsNotJoinedByThePendingOne) {
  ASSERT_TRUE(attemper().EnterRoom(Room(1)));
  ASSERT_TRUE(hall_->StartGameModule(Room(2), hall_.get()));
  Advance(25);  // the old room is gone, room 2 waits for timer 4
  ASSERT_EQ(room(), nullptr);
  // Meanwhile the player picks room 3: it is entered at once and the pending room forgotten.
  ASSERT_TRUE(hall_->StartGameModule(Room(3), hall_.get()));
  EXPECT_EQ(room()->GetRoomData().wRoomID, 3);
  EXPECT_EQ(attemper().GetPendingFlag(), 0);
  Advance(25);
  EXPECT_EQ(room()->GetRoomData().wRoomID, 3);
  EXPECT_EQ(TakeNotice(), "");
}

TEST_F(AttemperRooms, AModuleThatIsNotReadyGoesToTheUpdaterInsteadOfTheRoom) {
  // Without cardgame.aud the card game's module no longer counts as ready.
  std::filesystem::remove(folder_.path() / "games" / "cardgame" / "cardgame.aud");
  EXPECT_FALSE(hall_->StartGameModule(Room(1), hall_.get()));
  EXPECT_EQ(room(), nullptr);
  // The updater is shown for game 10 with 4 parts, and no room is opened.
  EXPECT_EQ(hall_->GetFileUpdate().GetParts(), 4);
  EXPECT_TRUE(hall_->GetFileUpdate()._GetVisiable());
  EXPECT_EQ(hall_->GetFileUpdate().GetRecord().wGameID, 10);
  tagGameRoom missing = *Room(1);
  // A game id that the store lacks gives the notice about an empty game list, and a null room is
  // refused with no room opened.
  missing.wGameID = 55;
  EXPECT_FALSE(hall_->StartGameModule(&missing, hall_.get()));
  EXPECT_EQ(TakeNotice(), "游戏列表为空，请重新登录。");
  EXPECT_FALSE(hall_->StartGameModule(nullptr, hall_.get()));
}

TEST_F(AttemperRooms, ClosingTheWindowAsksForTheExitWindow) {
  // Closing the window is confirmed by showing the exit window of the over-item view.
  EXPECT_TRUE(ConfirmExit());
  EXPECT_TRUE(g_GlobalUnit.m_pOverItemView->GetExitExtend()._GetVisiable());
}

TEST_F(AttemperRooms, RefreshMoneyShowsTheUsersMoney) {
  g_GlobalUnit.m_UserData.nMoney = 4321;
  EXPECT_TRUE(attemper().RefreshMoney());
  EXPECT_EQ(Shown(hall_->GetMoneyNumber()), "4321");
  // With a uid of -1, RefreshMoney still returns true, but UpdateMoney is refused and the shown
  // money stays 4321.
  g_GlobalUnit.m_UserData.nUid = -1;
  EXPECT_TRUE(attemper().RefreshMoney());
  EXPECT_FALSE(hall_->UpdateMoney(1, 1, hall_.get()));
  EXPECT_EQ(Shown(hall_->GetMoneyNumber()), "4321");
}

// The played-games log.

class PlayedGames : public HallGamesTest {
 protected:
  // Each account's log is log/<name>.xml under the test folder.
  std::filesystem::path LogFile(const std::string& name) { return folder_.path() / "log" / (name + ".xml"); }
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(folder_.path() / "log");
    std::ofstream(LogFile(name), std::ios::binary) << text;
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(PlayedGames, TheLogIsReadSortedAndWrittenBack) {
  Write("player1",
        "<config amount=\"4\"><single type=\"1\" kind=\"10\" cout=\"4\"/><single type=\"1\" kind=\"11\" cout=\"9\"/>"
        "<single type=\"2\" kind=\"20\" cout=\"9\"/><single type=\"2\" kind=\"21\" cout=\"0\"/></config>");
  ASSERT_TRUE(attemper().LoadPlayedGames("player1"));
  EXPECT_EQ(attemper().GetPlayedList().nCount, 4);
  // Counts 4, 9, 9, 0: the second, the third, then the first; equal counts keep their order.
  const uint16_t expected[3][3] = {{1, 11, 9}, {2, 20, 9}, {1, 10, 4}};
  for (int i = 0; i < 3; ++i) {
    uint16_t kind = 0, game = 0, count = 0;
    ASSERT_TRUE(attemper().GetTopGame(i, &kind, &game, &count)) << i;
    EXPECT_EQ(kind, expected[i][0]) << i;
    EXPECT_EQ(game, expected[i][1]) << i;
    EXPECT_EQ(count, expected[i][2]) << i;
  }
  // The list holds four entries, but GetTopGame refuses index 3.
  EXPECT_FALSE(attemper().GetTopGame(3, nullptr, nullptr, nullptr));
  // The file is removed before saving, so the checks below read what SavePlayedGames itself wrote.
  std::filesystem::remove(LogFile("player1"));
  ASSERT_TRUE(attemper().SavePlayedGames());
  const std::string saved = Read(LogFile("player1"));
  EXPECT_NE(saved.find("<config amount=\"4\">"), std::string::npos) << saved;
  // When written back, the attributes keep their names and order and the tag closes with " />".
  EXPECT_NE(saved.find("<single type=\"2\" kind=\"20\" cout=\"9\" />"), std::string::npos) << saved;
}

TEST_F(PlayedGames, AmountLimitsTheEntriesAndMissingEntriesAreNotInvented) {
  const std::string three = "<single type=\"1\" kind=\"1\" cout=\"1\"/><single type=\"1\" kind=\"2\" cout=\"2\"/>"
                            "<single type=\"1\" kind=\"3\" cout=\"3\"/>";
  Write("five", "<config amount=\"5\">" + three + "</config>");
  // Amount 5 with only three entries reads three and adds no blank ones.
  ASSERT_TRUE(attemper().LoadPlayedGames("five"));
  EXPECT_EQ(attemper().GetPlayedList().nCount, 3);
  Write("two", "<config amount=\"2\">" + three + "</config>");
  // Amount 2 on a second load reads two more entries and appends them to the three already held,
  // making 5.
  ASSERT_TRUE(attemper().LoadPlayedGames("two"));
  EXPECT_EQ(attemper().GetPlayedList().nCount, 5) << "a second login appends";
}

TEST_F(PlayedGames, AMissingOrDamagedLogLeavesTheListEmptyAndIsWrittenAnew) {
  for (const char* text : {"", "<config amount=\"2\"><single type=", "not xml at all", "<a>"}) {
    Write("broken", text);
    // Each damaged text makes the load fail and leaves the list empty, whatever the previous load
    // had filled.
    EXPECT_FALSE(attemper().LoadPlayedGames("broken")) << text;
    EXPECT_EQ(attemper().GetPlayedList().nCount, 0) << text;
    EXPECT_FALSE(attemper().GetTopGame(0, nullptr, nullptr, nullptr));
  }
  EXPECT_FALSE(attemper().LoadPlayedGames("nobody"));
  // Even after a load that found no file, the account is remembered: saving writes its log with
  // amount 0.
  ASSERT_TRUE(attemper().SavePlayedGames());
  EXPECT_NE(Read(LogFile("nobody")).find("<config amount=\"0\" />"), std::string::npos);
}

TEST_F(PlayedGames, AccountsWithPathCharactersStayInsideTheLogFolder) {
  // Before any load there is no account, so there is nothing to save.
  EXPECT_FALSE(attemper().SavePlayedGames()) << "no account loaded yet";
  EXPECT_FALSE(attemper().LoadPlayedGames("..\\..\\Parlor"));
  // The load fails because no such log exists, yet the save works and writes inside the log folder
  // under a name encoded from the account, while nothing appears as Parlor.xml in the test folder.
  ASSERT_TRUE(attemper().SavePlayedGames());
  EXPECT_TRUE(std::filesystem::exists(LogFile("~2e2e5c2e2e5c5061726c6f72")));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "Parlor.xml"));
  // An empty or null account name is refused.
  EXPECT_FALSE(attemper().LoadPlayedGames(""));
  EXPECT_FALSE(attemper().LoadPlayedGames(nullptr));
}

TEST(PlayedList, GrowsByItsStepOrAnEighthKeptWithinFourAndAThousand) {
  tagPlayedList list;
  // Growing to a count of 1 adds 4 slots, giving 5: an eighth of 1 is 0, which is raised to 4.
  ASSERT_TRUE(GrowPlayedList(list, 1));
  EXPECT_EQ(list.nCapacity, 5);
  EXPECT_EQ(list.nCount, 1);
  list.nGrowBy = 10;
  // With a step of 10, growing to 6 gives 6 + 10 = 16.
  ASSERT_TRUE(GrowPlayedList(list, 6));
  EXPECT_EQ(list.nCapacity, 16);
  // A smaller count keeps the capacity and only lowers nCount; a negative count is refused.
  ASSERT_TRUE(GrowPlayedList(list, 2));
  EXPECT_EQ(list.nCapacity, 16);
  EXPECT_EQ(list.nCount, 2);
  EXPECT_FALSE(GrowPlayedList(list, -1));
  // The list's memory is released through CSimpleMemoryManager.
  CSimpleMemoryManager::Free(list.pData);
}

TEST(FileStemTest, CutsAtTheLastDot) {
  struct Case {
    const char* name;
    bool result;
    const char* stem;
  } cases[] = {{"x.y.dll", true, "x.y"}, {"cardgame.dll", true, "cardgame"}, {"plain", false, "plain"}, {".dll", true, ""}};
  for (const Case& c : cases) {
    // The buffer starts with other text, so each check shows what FileStem actually wrote.
    char out[16] = "garbage";
    // Without a dot the result is false, yet the whole name is still copied; ".dll" yields an
    // empty stem.
    EXPECT_EQ(FileStem(c.name, out, sizeof out), c.result) << c.name;
    EXPECT_STREQ(out, c.stem) << c.name;
  }
  char small[4];
  // The stem "longname" does not fit in 4 bytes, so the call fails and leaves an empty string.
  EXPECT_FALSE(FileStem("longname.dll", small, sizeof small));
  EXPECT_STREQ(small, "");
}

}  // namespace

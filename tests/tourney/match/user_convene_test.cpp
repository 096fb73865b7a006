// The contestant list: records shown seven at a time through its rows, the player's and the
// table mates' lines, and its bound.
#include "tourney/match/user_convene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/elements/ui_root.h"
#include "tests/engine/support/test_engine.h"
#include "tourney/app/global_unit.h"

namespace {

// The nickname "Alice" set here is what GetUserCategory and the case checks compare against. The
// list joins the root before InitUserConvene and leaves it in TearDown.
class UserConveneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(g_GlobalUnit.m_szNickName, "Alice");
    ASSERT_TRUE(engine_.InitEngine(&root_));
    root_.AddChild(&list_);
    list_.InitUserConvene();
    list_.PermuteWndMode(1);
  }
  void TearDown() override { root_.RemoveChild(&list_); }
  // Row renders one visible row as "rank name score state", so an empty row reads as three spaces
  // followed by its state.
  std::string Row(int index) {
    CItemConvene& row = list_.GetRow(index);
    return std::string(row.GetRankText().GetText().c_str()) + " " + row.GetNameText().GetText().c_str() + " " +
           row.GetScoreText().GetText().c_str() + " " + std::to_string(row.GetItemState());
  }

  qvtest::TestEngine engine_;
  NEngine::CUIRoot root_;
  CUserConvene list_;
};

TEST_F(UserConveneTest, TenContestantsShowSevenAtATimeAndScroll) {
  // AddUser takes the name, rank, score, state and out flag. Ten records give a client height of
  // 201, though only seven rows hold records at a time.
  for (int i = 0; i < 10; ++i) list_.AddUser(("P" + std::to_string(i)).c_str(), i + 1, 100 - i, 2, false);
  EXPECT_EQ(list_.GetClient()._GetHeight(), 201);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Row(i), std::to_string(i + 1) + " P" + std::to_string(i) + " " +
                                                    std::to_string(100 - i) + " 2");
  EXPECT_EQ(Row(7), "   2") << "the last row stays empty";
  // A view position of 60 moves the first row to the fourth record (index 3), which makes 20 per
  // record. Row 6 then shows the last record, P9.
  list_.GetVScroll().SetViewPos(60);
  EXPECT_EQ(Row(0), "4 P3 97 2");
  EXPECT_EQ(Row(6), "10 P9 91 2");
}

TEST_F(UserConveneTest, OutAndUnrankedContestantsShowADash) {
  // An out contestant and a rank of 0 both show "-" in the rank cell, but only the out one
  // replaces its score with 出局. The second "Out" is ignored, which leaves NoRank as the only
  // contestant remaining.
  list_.AddUser("Out", 3, 500, 2, true);
  list_.AddUser("NoRank", 0, 40, 2, false);
  list_.AddUser("Out", 1, 1, 2, false);
  EXPECT_EQ(Row(0), "- Out 出局 2");
  EXPECT_EQ(Row(1), "- NoRank 40 2");
  EXPECT_EQ(list_.GetUserCount(), 2) << "a name already listed changes nothing";
  EXPECT_EQ(list_.GetRemainCount(), 1);
}

TEST_F(UserConveneTest, OwnAndTableMatesLinesTakeTheirCells) {
  // GetUserCategory gives "alice" state 0 under the nickname "Alice". The table name "BOB" matches
  // "Bob" regardless of case and gives state 1, the others keep 2, and an empty table set puts Bob
  // back to 2.
  list_.AddUser("alice", 1, 10, list_.GetUserCategory("alice"), false);
  list_.AddUser("Bob", 2, 9, 2, false);
  list_.AddUser("Carol", 3, 8, 2, false);
  list_.SetTableUsers({"BOB"});
  EXPECT_EQ(Row(0).back(), '0');
  EXPECT_EQ(Row(1).back(), '1');
  EXPECT_EQ(Row(2).back(), '2');
  list_.SetTableUsers({});
  EXPECT_EQ(Row(1).back(), '2');
  // ModifyUser changes only the record; UpdateClient must redraw the rows before the row shows
  // Carol as out.
  list_.ModifyUser("Carol", 1, 99, true);
  list_.UpdateClient();
  EXPECT_EQ(Row(2), "- Carol 出局 2");
  EXPECT_EQ(list_.FindUser("ALICE"), nullptr);
  EXPECT_NE(list_.FindUserNoCase("ALICE"), nullptr);
}

TEST_F(UserConveneTest, TheListIsBounded) {
  // Inserting at -1 appends. Past kMaxUsers the inserts are dropped, and a full list refuses even
  // an index inside it. After ClearUsers, index 0 is accepted, but index 5 on a one-record list is
  // not.
  for (int i = 0; i < CUserConvene::kMaxUsers + 50; ++i)
    list_.InsertUser(-1, ("U" + std::to_string(i)).c_str(), i, 0, 2, false);
  EXPECT_EQ(list_.GetUserCount(), CUserConvene::kMaxUsers);
  EXPECT_EQ(list_.InsertUser(3, "late", 1, 1, 2, false), nullptr);
  list_.ClearUsers();
  EXPECT_EQ(list_.GetUserCount(), 0);
  EXPECT_NE(list_.InsertUser(0, "first", 1, 1, 2, false), nullptr);
  EXPECT_EQ(list_.InsertUser(5, "outside", 1, 1, 2, false), nullptr);
}

}  // namespace

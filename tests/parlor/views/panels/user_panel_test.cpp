/*
 * Tests the user card panel: InitUserPanel sizes the card and lays out its frame pieces, and
 * ShowUserCard turns a user record into display strings, makes the card visible and places it at
 * the pointer. Each test calls InitUserPanel before ShowUserCard. A button release sent through
 * the engine's UI root hides a shown card when it lands outside it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "engine/elements/ui_root.h"
#include "engine/events/input_events.h"
#include "parlor/views/panels/user_panel.h"
#include "platform/win32/user/display/screen.h"

namespace {

// Only the four counters vary. The record is zero-initialised, so fields left unset, such as the
// face index, start at 0.
tagUserData User(int32_t wins, int32_t losses, int32_t draws, int32_t flees) {
  tagUserData data = {};
  std::strcpy(data.szNickName, "ann");
  data.lMoney = 1200;
  data.lLevel = 7;
  data.lWinCount = wins;
  data.lLostCount = losses;
  data.lDrawCount = draws;
  data.lFleeCount = flees;
  return data;
}

// Worked rates: 3 wins and 1 loss make 4 games, so 3/4 is 75%. With 1,1,1,1 there are 4 games, and
// both win and flee come to 1/4, or 25%.
TEST(UserPanelTest, TheCardShowsTheRecordWithRatesThatNeverDivideByZero) {
  CUserPanel card;
  card.InitUserPanel(RECT{0, 0, 206, 158});
  struct Case {
    int32_t wins, losses, draws, flees;
    const char* win;
    const char* flee;
    const char* record;
  } cases[] = {
      {3, 1, 0, 0, "胜率: 75%", "逃跑率: 0%", "战绩: 胜 3,负 1,和 0"},
      {0, 0, 0, 0, "胜率: 0%", "逃跑率: 0%", "战绩: 胜 0,负 0,和 0"},
      {1, 1, 1, 1, "胜率: 25%", "逃跑率: 25%", "战绩: 胜 1,负 1,和 1"},
      // Counters from the server that sum to 0 or below count as no games.
      {5, -5, 0, 0, "胜率: 0%", "逃跑率: 0%", "战绩: 胜 0,负 0,和 0"},
      {-3, 1, 0, 0, "胜率: 0%", "逃跑率: 0%", "战绩: 胜 0,负 0,和 0"},
      // The sum does not overflow.
      {INT_MAX, INT_MAX, 0, 0, "胜率: 50%", "逃跑率: 0%", "战绩: 胜 2147483647,负 2147483647,和 0"},
  };
  // One card is reused across all cases, so each ShowUserCard must replace every text from the
  // case before it.
  for (const Case& c : cases) {
    const tagUserData user = User(c.wins, c.losses, c.draws, c.flees);
    ASSERT_TRUE(card.ShowUserCard(&user));
    EXPECT_STREQ(card.GetWinRate().c_str(), c.win) << c.wins << "/" << c.losses;
    EXPECT_STREQ(card.GetFleeRate().c_str(), c.flee);
    EXPECT_STREQ(card.GetRecord().c_str(), c.record);
  }
  // These texts come from the last case's record; User gives every case the same nickname, money
  // and level.
  EXPECT_STREQ(card.GetNickName().c_str(), "昵称: ann");
  EXPECT_STREQ(card.GetWealth().c_str(), "财富: 1200");
  EXPECT_STREQ(card.GetLevel().c_str(), "等级: 7");
  EXPECT_FALSE(card.ShowUserCard(nullptr));
}

TEST(UserPanelTest, TheCardOpensAtThePointerWithTheUsersFaceAndFramedToItsSize) {
  CUserPanel card;
  card.InitUserPanel(RECT{0, 0, 206, 158});
  EXPECT_FALSE(card._GetVisiable());
  EXPECT_EQ(card._GetSize(), SSize(206, 158));
  // The frame's pieces around the card: corners 3 x 3, edges and centre between them.
  EXPECT_EQ(card.GetPiece(CUserPanel::kTopRight)._GetPos(), SPoint(203, 0));
  EXPECT_EQ(card.GetPiece(CUserPanel::kBottomLeft)._GetPos(), SPoint(0, 155));
  EXPECT_EQ(card.GetPiece(CUserPanel::kBottomRight)._GetPos(), SPoint(203, 155));
  EXPECT_EQ(card.GetPiece(CUserPanel::kCentre)._GetPos(), SPoint(3, 3));
  EXPECT_EQ(card.GetPiece(CUserPanel::kCentre)._GetSize(), SSize(200, 152));
  EXPECT_EQ(card.GetPiece(CUserPanel::kRight)._GetSize(), SSize(3, 152));
  EXPECT_EQ(card.GetPiece(CUserPanel::kBottom)._GetSize(), SSize(200, 3));
  // The card takes its position from the pointer when it is shown, so the cursor is set first.
  SetCursorPos(40, 50);
  tagUserData user = User(1, 0, 0, 0);
  user.cbFaceIndex = 2;
  ASSERT_TRUE(card.ShowUserCard(&user));
  EXPECT_TRUE(card._GetVisiable());
  EXPECT_EQ(card._GetPos(), SPoint(40, 50));
  EXPECT_EQ(card.GetFace()._GetPos(), SPoint(11, 11));
}

TEST(UserPanelTest, AButtonReleaseOutsideTheCardHidesIt) {
  // The root is created outside the card's scope, so the last event is fired after the card has
  // been destroyed.
  auto root = std::make_unique<NEngine::CUIRoot>();
  {
    CUserPanel card;
    card.InitUserPanel(RECT{0, 0, 206, 158});
    SetCursorPos(100, 100);
    const tagUserData user = User(0, 0, 0, 0);
    ASSERT_TRUE(card.ShowUserCard(&user));
    NEngine::SMouseEvent release;
    // The card spans 100..306 across and 100..258 down, so (150,200) lies inside it. At x=400 the
    // release falls outside.
    release.m_fX = 150;
    release.m_fY = 200;
    root->FireEvent("EVT_RUP", release);
    EXPECT_TRUE(card._GetVisiable()) << "inside the card";
    release.m_fX = 400;
    root->FireEvent("EVT_LUP", release);
    EXPECT_FALSE(card._GetVisiable());
  }
  // The card that went first no longer listens.
  NEngine::SMouseEvent release;
  root->FireEvent("EVT_LUP", release);
}

}  // namespace

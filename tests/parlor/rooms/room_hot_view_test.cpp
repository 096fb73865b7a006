/*
 * Checks the hot-room list. One CRoomHotItem column holds up to five rows separated by a gap. It
 * maps a point to a row, highlights the row under the mouse and refuses rooms it cannot show.
 * CRoomHotView fills three such columns, in order, with the rooms of the shown game from the
 * store, and sizes itself by screen mode. Moving the mouse over its background highlights one row
 * in one column. A press and a release on the same row enter that room, and leaving a room refills
 * the list for that room's game.
 */
#include "parlor/rooms/room_hot_view.h"

#include <gtest/gtest.h>

#include "engine/events/input_events.h"
#include "parlor/support/hall_fixture.h"

namespace {

using qvtest::HallGamesTest;

// A column of gap 30 at (100, 200) with rooms 7, 8 and 9.
class RoomHotItemTest : public ::testing::Test {
 protected:
  // The column must be visible, because RowAt finds nothing in a hidden column, as the end of the
  // next test shows.
  void SetUp() override {
    column_.InitHotItem(30);
    column_._SetPos(SPoint(100, 200));
    column_._SetVisiable(true);
    for (uint16_t room : {7, 8, 9}) ASSERT_TRUE(column_.AddRow(1234, 0, room));
  }
  CRoomHotItem column_;
};

TEST_F(RoomHotItemTest, RowsAreFoundByTheirBandsWithTheGapBetweenThem) {
  EXPECT_EQ(column_._GetWidth(), 209);
  // Five rows of 45 pixels plus four gaps of 30 give 345. The width of 209 covers x 100 to 309
  // inclusive. Row r spans 75r to 75r+45 below the top, both ends included. For example, y 320 is
  // 120 below the top, the last line of row 1, while 321 falls in the gap.
  EXPECT_EQ(column_._GetHeight(), 345);
  struct Case {
    float x, y;
    bool hit;
    uint16_t room;
  } cases[] = {
      {100, 200, true, 7},  {309, 245, true, 7},  {150, 250, false, 0},  // the gap after the first row
      {150, 275, true, 8},  {150, 320, true, 8},  {150, 321, false, 0},  // the second row is y 75 to 120
      {150, 350, true, 9},  {99, 210, false, 0},  {310, 210, false, 0},  // left and right of the column
      {150, 425, false, 0},                                               // the fourth row is not in use
  };
  for (const Case& c : cases) {
    uint16_t room = 0;
    EXPECT_EQ(column_.RowAt(c.x, c.y, &room), c.hit) << c.x << "," << c.y;
    if (c.hit) {
      EXPECT_EQ(room, c.room) << c.x << "," << c.y;
    }
  }
  column_._SetVisiable(false);
  uint16_t room = 0;
  EXPECT_FALSE(column_.RowAt(150, 210, &room)) << "a hidden column";
}

// y 280 is 80 below the column's top, which is inside row 1 (75 to 120). HitRow both reports and
// selects that row. ClearRows resets the count, the selection to -1, the room IDs to 0, and hides
// the row pictures.
TEST_F(RoomHotItemTest, HitRowHighlightsAndClearRowsForgetsEverything) {
  int16_t row = -1;
  ASSERT_TRUE(column_.HitRow(150, 280, &row));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column_.GetSelectedRow(), 1);
  column_.ClearRows();
  EXPECT_EQ(column_.GetRowCount(), 0);
  EXPECT_EQ(column_.GetSelectedRow(), -1);
  EXPECT_EQ(column_.GetRoomID(0), 0);
  EXPECT_FALSE(column_.GetRowPicture(0)._GetVisiable());
}

// In these cases, room 0, room 120 and room 0xFFFF are refused, as are figures 0, 10000 and
// 0xFFFF. Room 99 with figure 5 and room 1 with figure 9999 are accepted.
TEST_F(RoomHotItemTest, RoomsTheRowCannotShowAreNotAdded) {
  column_.ClearRows();
  struct Case {
    uint16_t figure, room;
    bool added;
  } cases[] = {{5, 0, false}, {5, 120, false}, {0, 3, false}, {10000, 3, false}, {0xFFFF, 3, false},
               {5, 0xFFFF, false}, {5, 99, true}, {9999, 1, true}};
  for (const Case& c : cases) EXPECT_EQ(column_.AddRow(c.figure, 0, c.room), c.added) << c.figure << " " << c.room;
  // The refused rooms left no gap.
  EXPECT_EQ(column_.GetRowCount(), 2);
  EXPECT_EQ(column_.GetRoomID(0), 99);
  // Three more rows bring the count from two to five, the limit.
  for (uint16_t room : {2, 3, 4}) EXPECT_TRUE(column_.AddRow(1, 0, room));
  EXPECT_FALSE(column_.AddRow(1, 0, 5)) << "five rows at most";
}

class RoomHotViewTest : public HallGamesTest {
 protected:
  CRoomHotView& hot() { return hall_->GetRoomHotView(); }
  // The client point of row r of column k.
  SPoint RowPoint(int k, int r) {
    // Worked example: column 1, row 1 lies at the view's real x plus 40 + 252 + 100 = 392, and
    // real y plus 100 + 75 + 20 = 195. That is 20 pixels into the row's 45-pixel band.
    return SPoint(hot().GetRealX() + 40 + 252 * k + 100, hot().GetRealY() + 100 + 75 * r + 20);
  }
  void Mouse(const char* name, const SPoint& at) {
    NEngine::SMouseEvent e;
    e.m_fX = at.x;
    e.m_fY = at.y;
    // The view listens on its background, so the event names the background as its object.
    e.m_pObject = &hot().GetBackground();
    hot().GetBackground().FireEvent(name, e);
  }
};

TEST_F(RoomHotViewTest, FifteenOfSeventeenRoomsFillTheThreeColumns) {
  // Three columns of five hold 15 of the 17 rooms, in order, so the last place (column 2, row 4)
  // is room 15. FillHotView refuses kind 0xFFFF.
  AddCardGame(17);
  hot().SetShowGame(1, 10);
  hot().RefreshHotView(1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(hot().GetColumn(k)._GetVisiable()) << k;
    EXPECT_EQ(hot().GetColumn(k).GetRowCount(), 5) << k;
  }
  EXPECT_EQ(hot().GetColumn(2).GetRoomID(4), 15);
  EXPECT_EQ(hot().GetShownKindID(), 1);
  EXPECT_FALSE(hot().FillHotView(0xFFFF, 10));
}

// Mode 1 gives 800 by 500. Modes 2 and 3 give 800 by 376. Mode 0 gives zero. The background's
// height follows the view's height each time.
TEST_F(RoomHotViewTest, TheScreenModeSizesTheView) {
  struct Case {
    uint8_t mode;
    float width, height;
  } cases[] = {{1, 800, 500}, {2, 800, 376}, {3, 800, 376}, {0, 0, 0}};
  for (const Case& c : cases) {
    hot().RefreshHotView(c.mode);
    EXPECT_EQ(hot()._GetWidth(), c.width) << int(c.mode);
    EXPECT_EQ(hot()._GetHeight(), c.height) << int(c.mode);
    EXPECT_EQ(hot().GetBackground()._GetHeight(), c.height) << int(c.mode);
  }
}

TEST_F(RoomHotViewTest, PointingHighlightsOneRowAndPressAndReleaseOnItEntersTheRoom) {
  AddCardGame(8);
  ASSERT_TRUE(hall_->OpenGameRooms(1, 10, false));
  // The highlight moves: pointing at a row in another column clears the first column's selection
  // back to -1.
  Mouse("EVT_MOVE", RowPoint(0, 2));
  EXPECT_EQ(hot().GetColumn(0).GetSelectedRow(), 2);
  Mouse("EVT_MOVE", RowPoint(1, 1));
  EXPECT_EQ(hot().GetColumn(0).GetSelectedRow(), -1);
  EXPECT_EQ(hot().GetColumn(1).GetSelectedRow(), 1);
  // Pressed on one row and released on another: nothing starts.
  Mouse("EVT_LDOWN", RowPoint(0, 0));
  // The press remembers the room under it (column 0, row 0 is room 1). A release on another row
  // resets it to 0xFFFF, and no room opens.
  EXPECT_EQ(hot().GetPressedRoomID(), 1);
  Mouse("EVT_LCLICK", RowPoint(1, 0));
  EXPECT_EQ(hot().GetPressedRoomID(), 0xFFFF);
  EXPECT_EQ(room(), nullptr);
  // Pressed and released on the seventh room.
  Mouse("EVT_LDOWN", RowPoint(1, 1));
  Mouse("EVT_LCLICK", RowPoint(1, 1));
  ASSERT_NE(room(), nullptr);
  EXPECT_EQ(room()->GetRoomData().wRoomID, 7);
}

TEST_F(RoomHotViewTest, LeavingARoomRefreshesTheListForTheRoomsGame) {
  AddCardGame(4);
  ASSERT_TRUE(attemper().EnterRoom(g_GlobalUnit.m_IdlerStore.FindRoom(1, 10, 1)));
  // Leaving the room refills the list for the game set by SetHotGame, here game 10 with its four
  // rooms in the first column.
  room()->SetHotGame(1, 10);
  ASSERT_TRUE(attemper().ExitRoomView());
  EXPECT_EQ(hot().GetShownGameID(), 10);
  EXPECT_EQ(hot().GetColumn(0).GetRowCount(), 4);
}

}  // namespace

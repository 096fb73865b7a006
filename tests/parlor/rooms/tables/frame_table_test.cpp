// The table grid of a room: tables built from data\table.hdd, pages of twelve (or eight) tables
// moved by the scroll bar, chair states, hit testing and clicks that ask the room for a seat, and
// face pictures handed over to the UI thread.
#include "parlor/rooms/tables/frame_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/events/input_events.h"
#include "tests/engine/widgets/scroll_pictures.h"
#include "tests/parlor/rooms/room_fixture.h"
#include "tests/parlor/rooms/tables/table_files.h"

namespace {

// Chair c of place p in the test's layout: the middle of its rectangle, in the room's pixels.
SPoint ChairPoint(int place, int chair, float gridY) {
  // Worked example: place 5, chair 1 is at x 220 + 10 + 190 + 20 + 20 + 5 = 465 and y gridY + 5 +
  // 175 + 15 = gridY + 195. Place 5 is column 1, row 1 of a row of four.
  return SPoint(220 + 10 + 190 * (place % 4) + 20 + 20 * chair + 5, gridY + 5 + 175 * (place / 4) + 10 + 5);
}

NEngine::SMouseEvent MouseAt(const SPoint& p) {
  NEngine::SMouseEvent e;
  e.m_fX = p.x;
  e.m_fY = p.y;
  return e;
}

// CreateTables reports a missing or damaged table file by throwing a const char* message. This
// returns that text, or an empty string when nothing is thrown, whatever the call returned.
std::string ThrownText(CFrameTable& grid, uint16_t tables, uint16_t chairs) {
  try {
    grid.CreateTables(tables, chairs, nullptr);
  } catch (const char* text) {
    return text;
  }
  return "";
}

class TableGridTest : public qvtest::ScrollSceneTest {
 protected:
  // Registers the picture strips the grid loads: table backs for three to eight chairs, chair
  // kinds, badges, figures, the ready mark and the scroll bar parts.
  void SetUp() override {
    ScrollSceneTest::SetUp();
    // Stops here if the base SetUp already failed fatally, so no globals are changed.
    if (HasFatalFailure()) return;
    for (int n = 3; n <= 8; ++n) AddStrip("QV\\table\\bak" + std::to_string(n) + ".png", 1, 2, 180, 180);
    AddStrip("QV\\table\\type.png", 1, 6, 52, 71);
    AddStrip("QV\\table\\games.png", 1, 8, 43, 28);
    AddStrip("QV\\table\\player.png", 1, 8, 26, 26);
    AddStrip("QV\\table\\ready.png", 1, 1, 16, 16);
    for (const char* part : {"Up", "Down", "Btn", "Back"}) {
      AddStrip(std::string("QV\\scroll_1\\") + part + ".png", 1, 3, 16, 20);
    }
    // Saves the root path, screen mode and psrb_y, which the fixture changes and TearDown
    // restores. psrb_y 100 and psrs_y 60 become the grid's y in modes 1 and 2.
    std::memcpy(savedRoot_, g_GlobalUnit.m_szRootPath, sizeof savedRoot_);
    savedMode_ = g_GlobalUnit.m_cbScreenMode;
    savedY_ = g_GlobalUnit.m_Config.psrb_y;
    UseFolder(qvtest::TableProgramFolder("qv-table-grid"));
    g_GlobalUnit.m_cbScreenMode = 1;
    g_GlobalUnit.m_Config.psrb_y = 100;
    g_GlobalUnit.m_Config.psrs_y = 60;
    qvtest::AddStoreGame(1, 2, 3, "cards", "cards.dll");
  }
  void TearDown() override {
    g_GlobalUnit.m_IdlerStore.Clear();
    std::memcpy(g_GlobalUnit.m_szRootPath, savedRoot_, sizeof savedRoot_);
    g_GlobalUnit.m_cbScreenMode = savedMode_;
    g_GlobalUnit.m_Config.psrb_y = savedY_;
    // Deletes the folder created for the table file after the root path is restored.
    std::filesystem::remove_all(folder_);
    ScrollSceneTest::TearDown();
  }
  // Remembers the folder so TearDown can delete it, and makes it the root path. snprintf cuts an
  // over-long path to the buffer and keeps it terminated.
  void UseFolder(const std::string& folder) {
    folder_ = folder;
    std::snprintf(g_GlobalUnit.m_szRootPath, sizeof g_GlobalUnit.m_szRootPath, "%s", folder.c_str());
  }
  // A grid of `tables` tables of `chairs` chairs bound to the recorder.
  void Build(CFrameTable& grid, uint16_t tables, uint16_t chairs = 4) {
    tagRoomInfo info = {};
    info.wKindID = 1;
    info.wGameID = 2;
    info.fWidth = 800;
    info.fHeight = 520;
    ASSERT_TRUE(grid.SetRoomInfo(&info));
    ASSERT_TRUE(grid.CreateTables(tables, chairs, &room_));
  }
  // A clip rectangle starting at 0 is the strip's first frame, which the tests read as an occupied
  // table.
  static bool LeftHalf(NEngine::CDxImage& image) { return image.GetCliperRect().left == 0; }

  std::string folder_;
  char savedRoot_[260];
  uint8_t savedMode_ = 0;
  float savedY_ = 0;
  qvtest::SeatRecorder room_;
  CUserManager users_;
};

TEST_F(TableGridTest, ChairCountsOutsideThreeToEightAndDamagedFilesAreRefused) {
  CFrameTable grid;
  // Two chairs makes CreateTables throw, while nine returns false without throwing. Either way no
  // tables are left.
  EXPECT_EQ(ThrownText(grid, 10, 2), "桌子资源丢失");
  bool built = true;
  EXPECT_NO_THROW(built = grid.CreateTables(10, 9, nullptr));
  EXPECT_FALSE(built);
  EXPECT_EQ(grid.GetTableCount(), 0);
  // A file that ends inside the record of 4 chairs still serves 3.
  std::filesystem::remove_all(folder_);
  // The length stops one byte short of 4 + 4 * 416, which the tests use as the end of the 4-chair
  // record.
  UseFolder(qvtest::TableProgramFolder("qv-table-grid-short", 4 + 4 * 416 - 1));
  EXPECT_EQ(ThrownText(grid, 10, 4), "桌子资源丢失");
  // The same grid, after failing builds, can still be built for three chairs and reports three
  // chairs.
  EXPECT_EQ(ThrownText(grid, 10, 3), "");
  EXPECT_EQ(grid.GetChairCount(), 3);
  std::filesystem::remove_all(folder_);
  // A three-byte file is refused even for three chairs.
  UseFolder(qvtest::TableProgramFolder("qv-table-grid-header", 3));
  EXPECT_EQ(ThrownText(grid, 10, 3), "桌子资源丢失");
  std::filesystem::remove_all(folder_);
  EXPECT_EQ(ThrownText(grid, 10, 3), "桌子资源丢失");  // no file at all
}

// With 14 tables, index 5 sits at column 1, row 1: x 10 + 190 and y 5 + 175 in the grid. Its
// number is 1-based ("-6-"). Chair 2's figure is 60 to the right and chair 1's ready mark 40
// lower. The chair kind's clip starts at 52, the second frame of the 52-pixel-wide type strip.
TEST_F(TableGridTest, TablesAreBuiltWithTwelveVisualsAndTheRoomsSeatInterface) {
  CFrameTable grid;
  Build(grid, 14);
  EXPECT_EQ(grid.GetTableCount(), 14);
  EXPECT_EQ(grid.GetChairCount(), 4);
  EXPECT_EQ(grid.GetRoomInfo().wPictureKind, 3);
  EXPECT_STREQ(grid.GetRoomInfo().szGameName, "cards");
  EXPECT_EQ(grid._GetY(), 100);
  tagTableVisual& sixth = grid.GetVisual(5);
  EXPECT_EQ(sixth.imgTable._GetPos().x, 10 + 190);
  EXPECT_EQ(sixth.imgTable._GetPos().y, 5 + 175);
  EXPECT_STREQ(sixth.txtNumber.GetText().c_str(), "-6-");
  EXPECT_EQ(sixth.imgFigure[2]._GetPos().x, 10 + 190 + 60);
  EXPECT_EQ(sixth.imgReady[1]._GetPos().y, 5 + 175 + 40);
  EXPECT_FALSE(LeftHalf(sixth.imgTable));  // empty
  EXPECT_EQ(sixth.imgChairKind.GetCliperRect().left, 52);
  // Without a room the tables stand but no seat can be asked.
  CFrameTable alone;
  EXPECT_FALSE(alone.CreateTables(3, 4, nullptr));
  EXPECT_EQ(alone.GetTableCount(), 3);
}

// Steps move by rows of four tables. A page is three rows in mode 1 and two rows in mode 2. A move
// that would put the first row past the last full page is refused, and the page stays as it was.
// For example, 16 tables make 4 rows, so mode 1 allows a first row of at most 1. Two steps from 0
// are therefore refused and leave 0, while 24 tables (6 rows) allow three steps, to 12. One step
// forward and one back return to 0.
TEST_F(TableGridTest, TheScrollBarPagesByRowsWithinTheTables) {
  struct Case {
    uint16_t tables;
    uint8_t mode;
    std::vector<int> steps;
    uint16_t first;
  } cases[] = {
      {14, 1, {1}, 4}, {14, 1, {1, 1}, 4}, {14, 1, {-1}, 0}, {14, 1, {1, -1}, 0},
      {16, 1, {1}, 4}, {16, 1, {2}, 0},    {16, 1, {1, 1}, 4}, {24, 1, {3}, 12},
      {14, 2, {1}, 4}, {16, 2, {2}, 8},    {8, 2, {1}, 0},     {0, 1, {1}, 0},
  };
  for (const Case& c : cases) {
    g_GlobalUnit.m_cbScreenMode = c.mode;
    CFrameTable grid;
    Build(grid, c.tables);
    for (int step : c.steps) EXPECT_TRUE(grid.OnScrollEnlarge(step, 2));
    EXPECT_EQ(grid.GetFirstShown(), c.first) << c.tables << " tables, mode " << int(c.mode);
    // The number text is only checked when the first shown index is a real table. With 0 tables,
    // index 0 is not one.
    if (c.first < c.tables) {
      EXPECT_STREQ(grid.GetVisual(0).txtNumber.GetText().c_str(), ("-" + std::to_string(c.first + 1) + "-").c_str());
    }
  }
}

// Reapplying mode 1 keeps the page. Mode 2 returns to table 0 with pages of eight, moves the grid
// to psrs_y (60), makes the hit image 360 high and resets the scroll bar to step 0.
TEST_F(TableGridTest, AScreenModeChangeReturnsToTheFirstPageAndTheSameModeKeepsIt) {
  CFrameTable grid;
  Build(grid, 20);
  grid.OnScrollEnlarge(1, 2);
  ASSERT_EQ(grid.GetFirstShown(), 4);
  grid.ApplyScreenMode(1);
  EXPECT_EQ(grid.GetFirstShown(), 4);
  grid.ApplyScreenMode(2);
  EXPECT_EQ(grid.GetFirstShown(), 0);
  EXPECT_EQ(grid.GetPageSize(), 8);
  EXPECT_EQ(grid._GetY(), 60);
  EXPECT_EQ(grid.GetHitImage()._GetHeight(), 360);
  EXPECT_EQ(grid.GetScrollBar().GetCurStep(), 0u);
  // Places beyond the page are cleared.
  EXPECT_FALSE(grid.GetVisual(9).imgTable._GetVisiable());
  EXPECT_TRUE(grid.GetVisual(7).imgTable._GetVisiable());
}

// Status 2 with figure 4 marks the table occupied and shows figure frame 4 (clip 26 * 4), but no
// ready mark or badge. Status 3 adds the chair's ready mark, shows the badge at clip 43 * 3 and
// sets the table's first flag to 1. A null user empties the chair and hides its figure and the
// badge again.
TEST_F(TableGridTest, ChairStatesShowFiguresReadyMarksAndTheBadge) {
  CFrameTable grid;
  Build(grid, 6);
  tagTableVisual& first = grid.GetVisual(0);
  IUserStatus* sitting = qvtest::NewUser(users_, 1, 2, 4);
  EXPECT_TRUE(grid.SetChairUser(0, 1, sitting));
  EXPECT_TRUE(LeftHalf(first.imgTable));  // occupied
  EXPECT_TRUE(first.imgFigure[1]._GetVisiable());
  EXPECT_EQ(first.imgFigure[1].GetCliperRect().left, 26 * 4);
  EXPECT_FALSE(first.imgReady[1]._GetVisiable());
  EXPECT_FALSE(first.imgBadge._GetVisiable());
  IUserStatus* ready = qvtest::NewUser(users_, 2, 3, 1);
  EXPECT_TRUE(grid.SetChairUser(0, 2, ready));
  EXPECT_TRUE(first.imgBadge._GetVisiable());
  EXPECT_TRUE(first.imgReady[2]._GetVisiable());
  EXPECT_EQ(first.imgBadge.GetCliperRect().left, 43 * 3);
  EXPECT_EQ(grid.GetTableFlags(0)[0], 1);
  // Leaving empties the chair again.
  EXPECT_TRUE(grid.SetChairUser(0, 2, nullptr));
  EXPECT_FALSE(first.imgFigure[2]._GetVisiable());
  EXPECT_FALSE(first.imgBadge._GetVisiable());
  // Valid chairs are 0 to 3 and valid tables 0 to 5, so both calls are refused.
  EXPECT_FALSE(grid.SetChairUser(0, 4, ready));  // beyond the chairs
  EXPECT_FALSE(grid.SetChairUser(6, 0, ready));  // beyond the tables
}

TEST_F(TableGridTest, ThePlayingFlagFollowsTheUserJustSeated) {
  CFrameTable grid;
  Build(grid, 2);
  // Status 5 marks table 1 as playing and shows its badge. Three chairs stay free, and out
  // receives 3.
  EXPECT_TRUE(grid.SetChairUser(1, 0, qvtest::NewUser(users_, 1, 5, 0)));
  EXPECT_TRUE(grid.IsTablePlaying(1));
  EXPECT_TRUE(grid.GetVisual(1).imgBadge._GetVisiable());
  uint16_t out = 0;
  EXPECT_EQ(grid.CountFreeChairs(1, &out), 3);
  EXPECT_EQ(out, 3);
  // Seating a status-2 user clears the playing flag, so the flag reflects the last user seated
  // until SetTablePlaying sets it again.
  EXPECT_TRUE(grid.SetChairUser(1, 3, qvtest::NewUser(users_, 2, 2, 0)));
  EXPECT_FALSE(grid.IsTablePlaying(1));
  grid.SetTablePlaying(1, true);
  EXPECT_TRUE(grid.IsTablePlaying(1));
  EXPECT_FALSE(grid.IsChairFree(1, 0));
  EXPECT_TRUE(grid.IsChairFree(1, 1));
  EXPECT_TRUE(grid.IsChairFree(1, 7));  // beyond the count counts as free
  // Table 2 does not exist among two tables, so no chair of it is free.
  EXPECT_FALSE(grid.IsChairFree(2, 0));
  EXPECT_EQ(grid.GetTableFlags(5), nullptr);
  // An unknown table counts 0 and leaves out as the previous call set it.
  EXPECT_EQ(grid.CountFreeChairs(9, &out), 0);
  EXPECT_EQ(out, 3);  // untouched
}

// A bare three-chair table with no grid. A status-5 user makes it playing, and while playing it
// offers no free chair even with chair 1 empty. Clearing the flag offers chair 1. Once all three
// chairs are taken, the count is 0, out is 0xFFFF and no chair is free. Version 0x01010000 is
// refused.
TEST(TableControl, FreeChairsWhilePlayingAndAtAFullTable) {
  CUserManager users;
  CTableControl table;
  table.InitTable(0, 3, nullptr);
  EXPECT_EQ(table.GetFreeChair(), 0);
  uint16_t out = 0;
  table.SetChairUser(0, qvtest::NewUser(users, 1, 2, 0));
  table.SetChairUser(2, qvtest::NewUser(users, 2, 5, 0));
  EXPECT_EQ(table.GetFreeChair(), kNoChair);  // playing, with chair 1 empty
  table.SetPlaying(false);
  EXPECT_EQ(table.GetFreeChair(), 1);
  table.SetChairUser(1, qvtest::NewUser(users, 3, 2, 0));
  EXPECT_EQ(table.CountFreeChairs(&out), 0);
  EXPECT_EQ(out, 0xFFFF);
  EXPECT_EQ(table.GetFreeChair(), kNoChair);
  EXPECT_EQ(table.GetChairUser(3), nullptr);
  EXPECT_NE(table.QueryInterface(IID_IRoomTable, kInterfaceVersion), nullptr);
  EXPECT_EQ(table.QueryInterface(IID_IRoomTable, 0x01010000), nullptr);
}

TEST_F(TableGridTest, AClickOnAChairAsksTheRoomForThatSeat) {
  CFrameTable grid;
  Build(grid, 14);
  const float y = grid._GetY();
  // The press records the place and chair, and the release over the same chair asks the room for
  // table 5, chair 1.
  grid.OnTableMouseDown(MouseAt(ChairPoint(5, 1, y)));
  EXPECT_EQ(grid.GetPressedCell(), 5);
  EXPECT_EQ(grid.GetPressedChair(), 1);
  grid.OnTableMouseUp(MouseAt(ChairPoint(5, 1, y)));
  ASSERT_EQ(room_.seats.size(), 1u);
  EXPECT_EQ(room_.seats[0], std::make_pair(uint16_t{5}, uint16_t{1}));
  // Released over another chair, or over another table: nobody is seated.
  grid.OnTableMouseDown(MouseAt(ChairPoint(2, 0, y)));
  grid.OnTableMouseUp(MouseAt(ChairPoint(2, 3, y)));
  grid.OnTableMouseDown(MouseAt(ChairPoint(2, 0, y)));
  grid.OnTableMouseUp(MouseAt(ChairPoint(3, 0, y)));
  // Between the chairs: no press at all.
  grid.OnTableMouseDown(MouseAt(SPoint(ChairPoint(0, 0, y).x + 14, ChairPoint(0, 0, y).y)));
  EXPECT_EQ(grid.GetPressedChair(), kNoChair);
  EXPECT_EQ(room_.seats.size(), 1u);
  // On the second page place 0 is table 4.
  grid.OnScrollEnlarge(1, 2);
  grid.OnTableMouseDown(MouseAt(ChairPoint(0, 3, y)));
  grid.OnTableMouseUp(MouseAt(ChairPoint(0, 3, y)));
  ASSERT_EQ(room_.seats.size(), 2u);
  EXPECT_EQ(room_.seats[1], std::make_pair(uint16_t{4}, uint16_t{3}));
  // A place whose table does not exist (14 tables from 4: places 10 and 11 are empty).
  grid.OnTableMouseDown(MouseAt(ChairPoint(10, 0, y)));
  EXPECT_EQ(grid.GetPressedCell(), kNoTable);
  // The mouse over a chair shows the highlight, elsewhere hides it.
  grid.OnTableMouseMove(MouseAt(ChairPoint(1, 2, y)));
  EXPECT_TRUE(grid.GetHighlight()._GetVisiable());
  // The highlight sits 4 pixels left of the chair's rectangle, which is 60 into the table for
  // chair 2.
  EXPECT_EQ(grid.GetHighlight()._GetPos().x, 10 + 190 + 60 - 4);
  grid.OnTableMouseMove(MouseAt(SPoint(0, 0)));
  EXPECT_FALSE(grid.GetHighlight()._GetVisiable());
}

// The grid starts 220 into the room, and cells start 10 into the grid, 190 wide and 175 high. A
// point on x 230 misses and x 231 hits. Only four columns and three rows count. Column 1, row 2 is
// place 2 * 4 + 1 = 9. HitChair gives chair 0 at 20 into the table and nothing at 38.
TEST_F(TableGridTest, PointsHitTablesOnlyInsideCellsOfTheLayout) {
  CFrameTable empty;
  EXPECT_EQ(empty.HitTable(SPoint(400, 300)), kNoTable);  // no layout read
  CFrameTable grid;
  Build(grid, 14);
  const float y = grid._GetY();
  EXPECT_EQ(grid.HitTable(SPoint(220 + 10, y + 100)), kNoTable);  // on the origin's edge
  EXPECT_EQ(grid.HitTable(SPoint(220 + 11, y + 6)), 0);
  EXPECT_EQ(grid.HitTable(SPoint(220 + 10 + 190 * 3 + 1, y + 6)), 3);
  EXPECT_EQ(grid.HitTable(SPoint(220 + 10 + 190 * 4 + 1, y + 6)), kNoTable);  // a fifth column
  EXPECT_EQ(grid.HitTable(SPoint(220 + 11, y + 5 + 175 * 3 + 1)), kNoTable);  // a fourth row
  EXPECT_EQ(grid.HitTable(SPoint(220 + 10 + 190 + 1, y + 5 + 175 * 2 + 1)), 9);
  EXPECT_EQ(grid.HitChair(SPoint(220 + 10 + 190 + 20, y + 5 + 175 * 2 + 10)), 0);
  EXPECT_EQ(grid.HitChair(SPoint(220 + 10 + 190 + 38, y + 5 + 175 * 2 + 10)), kNoChair);  // right edge outside
}

// The figures load this face strip. OnFaceDownload from another thread only posts the change, so
// the figure keeps its old picture until the UI post runs its one waiting job.
TEST_F(TableGridTest, FacePicturesReachTheFiguresOnlyOnTheUiThread) {
  AddStrip("face\\7_0.png", 1, 1, 26, 26);
  CFrameTable grid;
  Build(grid, 20);
  grid.SetChairUser(0, 0, qvtest::NewUser(users_, 7, 2, 0));
  grid.SetChairUser(15, 1, qvtest::NewUser(users_, 8, 2, 0));
  bool posted = false;
  std::thread worker([&] { posted = grid.OnFaceDownload(0, 0, "face\\7_0.png"); });
  worker.join();
  EXPECT_TRUE(posted);
  EXPECT_STRNE(grid.GetVisual(0).imgFigure[0].GetResourceName().c_str(), "face\\7_0.png");
  EXPECT_EQ(grid.GetUiPost().RunWaiting(), 1);
  EXPECT_STREQ(grid.GetVisual(0).imgFigure[0].GetResourceName().c_str(), "face\\7_0.png");
  // A table off the page loads into the spare image; an empty seat or path loads nothing.
  EXPECT_TRUE(grid.ApplyFaceDownload(15, 1, "face\\7_0.png"));
  EXPECT_STREQ(grid.GetSpareImage().GetResourceName().c_str(), "face\\7_0.png");
  EXPECT_FALSE(grid.ApplyFaceDownload(0, 2, "face\\7_0.png"));
  EXPECT_FALSE(grid.ApplyFaceDownload(20, 0, "face\\7_0.png"));
  EXPECT_FALSE(grid.OnFaceDownload(0, 0, ""));
  EXPECT_TRUE(grid.OnFaceDownloadFail("x"));
}

TEST_F(TableGridTest, UpdatesOfTablesOffThePageChangeNothing) {
  CFrameTable grid;
  Build(grid, 14);
  // With 14 tables the first page shows tables 0 to 11, so table 12 is off the page and chair 4 is
  // beyond the four chairs. Both are refused.
  EXPECT_FALSE(grid.UpdateTable(12, kNoChair));
  EXPECT_TRUE(grid.UpdateTable(11, kNoChair));
  EXPECT_FALSE(grid.UpdateTable(11, 4));
  // After DestroyTables no table is left to update or look up.
  grid.DestroyTables();
  EXPECT_EQ(grid.GetTableCount(), 0);
  EXPECT_FALSE(grid.UpdateTable(0, kNoChair));
  EXPECT_EQ(grid.GetChairUser(0, 0), nullptr);
  // Asking for IID_IUnknownEx gives the same pointer as asking for IID_IFrameTableSink.
  EXPECT_NE(grid.QueryInterface(IID_IFaceDownSink, kInterfaceVersion), nullptr);
  EXPECT_EQ(grid.QueryInterface(IID_IUnknownEx, kInterfaceVersion),
            grid.QueryInterface(IID_IFrameTableSink, kInterfaceVersion));
}

}  // namespace

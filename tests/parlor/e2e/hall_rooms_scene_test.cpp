// The hall's games end to end in one process, drawn on the software renderer with the test bed's
// generated pictures: a filled game-room store shows its kinds, games and rooms in the game tree;
// a game opened in the tree shows its rooms in the hot-room list; a room picked there is entered
// and left again. The frames are saved as pictures (in QV_SAMPLE_PICTURES, else a folder under
// the system's temporary folder): hall_rooms_1_tree.png ... hall_rooms_4_left.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/input_events.h"
#include "parlor/support/engine_scene.h"
#include "parlor/rooms/room_hot_view.h"
#include "support/content_generator.h"
#include "support/sample_pictures.h"
#include "parlor/support/hall_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1024;
constexpr int kHeight = 738;

class HallRoomsScene : public qvtest::HallGamesTest {
 protected:
  void SetUp() override {
    // Before SDL starts: pixels must not depend on the machine's graphics driver.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    content_ = fs::temp_directory_path() / ("qv-hall-rooms-" + std::to_string(getpid()));
    fs::remove_all(content_);
    listing_ = qvtest::GenerateContent(content_.string());
    ASSERT_FALSE(listing_.isNull());
    ASSERT_TRUE(scene_.Open(kWidth, kHeight));
    ASSERT_GT(scene_.AddProgramPictures(listing_, content_.string()), 0);
    qvtest::HallGamesTest::SetUp();
    hall_->_SetSize(SSize(kWidth, kHeight));
  }
  void TearDown() override {
    qvtest::HallGamesTest::TearDown();
    scene_.Close();
    fs::remove_all(content_);
  }
  // Draws the root and saves the frame as the named picture.
  void Draw(const std::string& name) {
    ASSERT_TRUE(scene_.Draw(*root_));
    ASSERT_TRUE(scene_.Save((fs::path(qvtest::SamplePictureFolder()) / name).string()));
  }
  void Mouse(const char* name, float x, float y) {
    CRoomHotView& hot = hall_->GetRoomHotView();
    NEngine::SMouseEvent e;
    e.m_fX = x;
    e.m_fY = y;
    e.m_pObject = &hot.GetBackground();
    hot.GetBackground().FireEvent(name, e);
  }

  fs::path content_;
  Json::Value listing_;
  qvtest::EngineScene scene_;
};

TEST_F(HallRoomsScene, AGameOpenedInTheTreeShowsItsRoomsOneIsEnteredAndLeft) {
  AddCardGame(8);
  feed_.AddGame(1, 11, "Chess", "chess.dll", 5, 12);
  feed_.AddKind(2, "Board");
  NEngine::CTreeCtrl& tree = hall_->GetToylistView().GetTree();
  CHallGameTree& games = hall_->GetGameTree();
  // A ready game shows its icon cell, a game without its module the cell 19 further on.
  EXPECT_EQ(games.FindGameRow(1, 10)->GetIcon().GetCliperRect().left, 2 * 16);
  EXPECT_EQ(games.FindGameRow(1, 11)->GetIcon().GetCliperRect().left, (5 + 19) * 16);
  EXPECT_EQ(games.FindKindRow(2)->GetIcon().GetCliperRect().left, 2 * 16);
  games.FindKindRow(1)->OnExpandItem(true);
  tree.UpdateCtrl(static_cast<NEngine::CTreeItem*>(nullptr));
  Draw("hall_rooms_1_tree.png");

  // The game row pressed: its rooms in the tree and in the hot-room list.
  NEngine::CTreeItem* game = games.FindGameRow(1, 10);
  game->OnExpandItem(true);
  tree.FireEvent(NEngine::TreeEvent::ITEM_CLICK, NEngine::TreeEvent(game));
  tree.UpdateCtrl(static_cast<NEngine::CTreeItem*>(nullptr));
  ASSERT_EQ(g_GlobalUnit.m_cbViewMode, 16);
  CRoomHotView& hot = hall_->GetRoomHotView();
  ASSERT_EQ(hot.GetColumn(0).GetRowCount(), 5);
  ASSERT_EQ(hot.GetColumn(1).GetRowCount(), 3);
  // Pointing at the third room lights its row.
  const float x = hot.GetRealX() + 40 + 100, y = hot.GetRealY() + 100 + 2 * 75 + 20;
  Mouse("EVT_MOVE", x, y);
  EXPECT_EQ(hot.GetColumn(0).GetSelectedRow(), 2);
  Draw("hall_rooms_2_rooms.png");
  EXPECT_NE(scene_.Pixel(static_cast<int>(x), static_cast<int>(y)), scene_.Pixel(static_cast<int>(x), static_cast<int>(y) - 45))
      << "a lit row over the gap above it";

  // Pressed and released on it: the room is entered.
  Mouse("EVT_LDOWN", x, y);
  Mouse("EVT_LCLICK", x, y);
  ASSERT_NE(room(), nullptr);
  EXPECT_EQ(room()->GetRoomData().wRoomID, 3);
  g_GlobalUnit.ChangeViewMode(16, false);
  g_GlobalUnit.ChangeViewMode(64, true);
  Draw("hall_rooms_3_room.png");

  // Left: back to the room list, and the room is gone a tick later.
  ASSERT_TRUE(attemper().ExitRoomView());
  Advance(25);
  EXPECT_EQ(room(), nullptr);
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 16);
  Draw("hall_rooms_4_left.png");
}

}  // namespace

// The hall's games end to end in one process, drawn on the software renderer with the test bed's
// generated pictures: a filled game-room store shows its kinds, games and rooms in the game tree;
// a game opened in the tree shows its rooms in the hot-room list; a room picked there is entered
// and left again; in the room the chat view lists the room's users and its chat, and a user row
// right-clicked shows that user's player card. The frames are saved as pictures (in
// QV_SAMPLE_PICTURES, else a folder under the system's temporary folder): hall_rooms_1_tree.png,
// hall_rooms_2_rooms.png, hall_rooms_3_room.png, hall_rooms_5_chat.png, hall_rooms_6_card.png and
// hall_rooms_4_left.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/events/input_events.h"
#include "parlor/rooms/room_hot_view.h"
#include "parlor/support/engine_scene.h"
#include "parlor/support/hall_fixture.h"
#include "parlor/views/panels/user_info_view.h"
#include "parlor/views/panels/user_panel.h"
#include "platform/backend/renderer.h"
#include "platform/win32/user/display/screen.h"
#include "support/content_generator.h"
#include "support/sample_pictures.h"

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

  // A room user's record: the counters are wins, losses (draws and escapes 0).
  static tagUserData RoomUser(int32_t id, const char* nick, uint8_t face, int32_t money, int32_t level, int32_t wins,
                              int32_t losses) {
    tagUserData data = {};
    data.lUserID = id;
    std::strncpy(data.szNickName, nick, sizeof data.szNickName - 1);
    data.cbFaceIndex = face;
    data.lMoney = money;
    data.lLevel = level;
    data.lWinCount = wins;
    data.lLostCount = losses;
    return data;
  }
  // Pixels of the last frame in the rectangle that are dark, as text is drawn.
  int Ink(float x, float y, int width, int height) {
    int ink = 0;
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const uint32_t pixel = scene_.Pixel(static_cast<int>(x) + column, static_cast<int>(y) + row);
        ink += ((pixel >> 16 & 0xFF) < 0x50 && (pixel >> 8 & 0xFF) < 0x50 && (pixel & 0xFF) < 0x50) ? 1 : 0;
      }
    }
    return ink;
  }
  // Pixels of the 48 x 48 place at (x, y) of the last frame that differ from cell `cell` of the
  // face strip, as the generator wrote it.
  int FaceCellDifferences(int cell, int x, int y) {
    std::string file;
    for (const Json::Value& item : listing_["files"]) {
      if (item["path"].asString() == "QV\\Common\\image.png") file = (content_ / item["file"].asString()).string();
    }
    qvwin::backend::Image strip;
    if (file.empty() || !qvwin::backend::DecodeImageFile(file, &strip, nullptr)) return -1;
    int differing = 0;
    for (int row = 0; row < 48; ++row) {
      for (int column = 0; column < 48; ++column) {
        const uint32_t want = strip.pixels[static_cast<size_t>(row) * strip.width + 48 * cell + column] & 0xFFFFFFu;
        differing += scene_.Pixel(x + column, y + row) != want ? 1 : 0;
      }
    }
    return differing;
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

  // In the room the chat view lists the room's users and shows the room's chat; a user row
  // right-clicked shows that user's player card at the pointer.
  CUserInfoView& chat = hall_->GetUserInfoView();
  ASSERT_TRUE(chat._GetVisiable());
  ASSERT_NE(qvtest::EnterRoomUser(*room(), RoomUser(31, "ann", 2, 1200, 7, 3, 1)), nullptr);
  ASSERT_NE(qvtest::EnterRoomUser(*room(), RoomUser(32, "bob", 5, 900, 4, 0, 0)), nullptr);
  CRichBox& users = chat.GetUserList();
  ASSERT_EQ(users.GetRowCount(), 2);
  ASSERT_TRUE(room()->GetUserChatSink()->InsertChat("bob", "ann", "hello ann"));
  const NEngine::CRichEdit& output = chat.GetChatOutput();
  ASSERT_EQ(output.GetLineCount(), 1);
  Draw("hall_rooms_5_chat.png");
  // Each user's row shows its nickname and money; the row below them is empty.
  const float firstRow = users.GetRealY() + users.GetHeader()._GetHeight() + 1;
  EXPECT_GT(Ink(users.GetRealX() + 4, firstRow, 170, 20), 20) << "ann's row";
  EXPECT_GT(Ink(users.GetRealX() + 4, firstRow + 20, 170, 20), 20) << "bob's row";
  EXPECT_EQ(Ink(users.GetRealX() + 4, firstRow + 40, 170, 20), 0) << "no third user";
  EXPECT_GT(Ink(output.GetRealX() + 2, output.GetRealY(), 180, 14), 20) << "the chat line is drawn";

  const float rowX = users.GetRealX() + 40;
  // The middle of ann's row, the first below the header.
  const float rowY = users.GetRealY() + users.GetHeader()._GetHeight() + 1 + 10;
  SetCursorPos(static_cast<int>(rowX), static_cast<int>(rowY));
  NEngine::SMouseEvent release;
  release.m_fX = rowX;
  release.m_fY = rowY;
  release.m_pObject = &users.GetBackground();
  users.GetBackground().FireEvent("EVT_RUP", release);
  CUserPanel& card = *g_GlobalUnit.m_pUserPanel;
  ASSERT_TRUE(card._GetVisiable());
  EXPECT_EQ(card._GetPos(), SPoint(rowX, rowY));
  EXPECT_STREQ(card.GetNickName().c_str(), "昵称: ann");
  EXPECT_STREQ(card.GetWealth().c_str(), "财富: 1200");
  EXPECT_STREQ(card.GetLevel().c_str(), "等级: 7");
  EXPECT_STREQ(card.GetWinRate().c_str(), "胜率: 75%");
  EXPECT_STREQ(card.GetRecord().c_str(), "战绩: 胜 3,负 1,和 0");
  Draw("hall_rooms_6_card.png");
  // The card shows ann's face: cell 2 of the face strip, pixel for pixel.
  const int faceX = static_cast<int>(rowX) + 11, faceY = static_cast<int>(rowY) + 11;
  EXPECT_EQ(FaceCellDifferences(2, faceX, faceY), 0) << "ann's face on the card";
  EXPECT_GT(FaceCellDifferences(5, faceX, faceY), 48 * 48 / 2) << "not bob's";
  // And its texts right of the face, in the card's dark colour.
  EXPECT_GT(Ink(rowX + 70, rowY + 11, 100, 90), 50);

  // Left: back to the room list, and the room is gone a tick later.
  ASSERT_TRUE(attemper().ExitRoomView());
  Advance(25);
  EXPECT_EQ(room(), nullptr);
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 16);
  Draw("hall_rooms_4_left.png");
}

}  // namespace

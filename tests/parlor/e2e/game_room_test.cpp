// A game room from the hall's side, in process, against the test bed's update server and the
// generated pictures: the store holds a game whose module is missing; the updater asks, downloads
// it with its progress shown, verifies and installs it; the room is then entered and shows its
// table grid with seated players; a chat line holding listed words arrives through the chat sink
// the room took from the chat view and shows them masked. Four pictures are saved in
// QV_SAMPLE_PICTURES (else qv_samples in the temporary folder): game_room_question.png,
// game_room_download.png, game_room_tables.png and chat_masked.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/visuals/text.h"
#include "gadgets/games_xml.h"
#include "parlor/app/global_unit.h"
#include "parlor/rooms/modules/file_update.h"
#include "parlor/rooms/out_control.h"
#include "parlor/rooms/room_view_item.h"
#include "parlor/views/panels/event_notify.h"
#include "parlor/views/panels/user_info_view.h"
#include "platform/windows.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/support/leaf_scene.h"
#include "tests/parlor/rooms/room_fixture.h"
#include "tests/support/content_generator.h"
#include "tests/support/sample_pictures.h"
#include "tests/support/testbed_server.h"

namespace {

namespace fs = std::filesystem;
using qvtest::PumpUntil;
using qvtest::ReadText;

constexpr int kWidth = 1024, kHeight = 738;

class Installed {
 public:
  NEngine::TResult OnInstalled(const NEngine::CEventArgs& args) {
    game = static_cast<const ModuleInstalledEvent&>(args).m_Game;
    done = true;
    return NEngine::TR_HANDLED;
  }
  tagGameItem game = {};
  bool done = false;
};

class GameRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    folder_ = fs::temp_directory_path() / ("qv-game-room-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    // The pictures and data\table.hdd of the program folder.
    pictures_ = qvtest::GenerateContent((folder_ / "content").string());
    ASSERT_FALSE(pictures_.isNull());
    // The update server with the game modules; Games.xml names the server's port.
    ASSERT_FALSE(qvtest::GenerateLobbyContent(folder_.string(), "http://127.0.0.1:1/", "127.0.0.1", "", true).isNull());
    server_ = std::make_unique<qvtest::TestbedServer>(
        "http", std::vector<std::string>{"--root", (folder_ / "web").string(), "--resources", (folder_ / "web" / "modules.json").string()});
    ASSERT_GT(server_->port(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(server_->port()) + "/";
    ASSERT_FALSE(qvtest::GenerateLobbyContent(folder_.string(), base, "127.0.0.1", "", true).isNull());
    ASSERT_TRUE(list_.LoadFile((folder_ / "web" / "update" / "Games.xml").c_str()));
    fs::create_directories(folder_ / "program" / "data");
    fs::copy_file(folder_ / "content" / "data" / "table.hdd", folder_ / "program" / "data" / "table.hdd");

    // A 1024 x 738 device drawn by the software renderer, with the generated pictures by name.
    qvtest::MakeWindow();  // registers the test window class
    window_ = CreateWindowExA(0, "D3D9TestWindow", "room", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS parameters = qvtest::PresentParameters(window_, kWidth, kHeight);
    ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device_),
              D3D_OK);
    direct3d->Release();
    system_ = std::make_unique<qvtest::NodeRenderSystem>();
    device_->AddRef();
    system_->m_pD3DDevice = device_;
    ASSERT_EQ(D3DXCreateSprite(device_, &system_->m_pSprite), D3D_OK);
    ASSERT_EQ(D3DXCreateLine(device_, &system_->m_pLine), D3D_OK);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    system_->TakeDefaultFont();
    for (const Json::Value& file : pictures_["files"]) {
      const std::string path = file["path"].asString();
      if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) continue;
      const std::string bytes = ReadText(folder_ / "content" / file["file"].asString());
      IDirect3DTexture9* texture = nullptr;
      if (D3DXCreateTextureFromFileInMemoryEx(device_, bytes.data(), static_cast<UINT>(bytes.size()), D3DX_DEFAULT_NONPOW2,
                                              D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                              D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture) != D3D_OK) {
        continue;
      }
      textures_.push_back(texture);
      NEngine::SVeinNodeV2& node = system_->nodes[path];
      node.m_fWidth = node.m_fFullWidth = file["width"].asFloat();
      node.m_fHeight = node.m_fFullHeight = file["height"].asFloat();
      node.m_pTexture = texture;
    }
    root_._SetSize(SSize(kWidth, kHeight));

    std::memcpy(savedRoot_, g_GlobalUnit.m_szRootPath, sizeof savedRoot_);
    std::snprintf(g_GlobalUnit.m_szRootPath, sizeof g_GlobalUnit.m_szRootPath, "%s/program/", folder_.c_str());
    saved_ = {g_GlobalUnit.m_pEventNotify, g_GlobalUnit.m_pOutControl, g_GlobalUnit.m_cbScreenMode,
              g_GlobalUnit.m_Config.psrb_y};
    notify_.InitEventNotify();
    g_GlobalUnit.m_pEventNotify = &notify_;
    dialog_.InitOutControl();
    g_GlobalUnit.m_pOutControl = &dialog_;
    g_GlobalUnit.m_cbScreenMode = 1;
    g_GlobalUnit.m_Config.psrb_y = 90;
    // The chat view reads its word list, data\subtle.enc, from the program folder.
    chat_ = std::make_unique<CUserInfoView>(g_GlobalUnit.m_szRootPath);
    chat_->m_pUserList = &userList_;
  }
  void TearDown() override {
    root_.RemoveAllChild();
    room_.reset();
    chat_.reset();
    g_GlobalUnit.m_IdlerStore.Clear();
    g_GlobalUnit.m_pEventNotify = saved_.notify;
    g_GlobalUnit.m_pOutControl = saved_.dialog;
    g_GlobalUnit.m_cbScreenMode = saved_.mode;
    g_GlobalUnit.m_Config.psrb_y = saved_.gridY;
    std::memcpy(g_GlobalUnit.m_szRootPath, savedRoot_, sizeof savedRoot_);
    for (IDirect3DTexture9* texture : textures_) texture->Release();
    system_.reset();
    if (device_) device_->Release();
    if (window_) DestroyWindow(window_);
    server_.reset();
    fs::remove_all(folder_);
  }

  // One frame of the scene, kept as `name` among the sample pictures.
  void Draw(const char* name) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    system_->m_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
    root_.RenderAt(system_.get(), SPoint(0, 0), SRect(0, 0, 0, 0));
    system_->m_pSprite->End();
    device_->EndScene();
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    int width = 0, height = 0;
    ASSERT_TRUE(qvwin::test::ReadPresentedFrame(device_, &frame_, &width, &height));
    ASSERT_EQ(width, kWidth);
    EXPECT_TRUE(qvwin::SaveScreenshotPNG(device_, (fs::path(qvtest::SamplePictureFolder()) / name).c_str()));
  }
  uint32_t Pixel(int x, int y) const { return frame_.at(static_cast<size_t>(y) * kWidth + x) & 0xFFFFFFu; }
  // Whether two same-sized areas of the last frame differ anywhere.
  bool AreasDiffer(int x1, int y1, int x2, int y2, int w, int h) const {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Pixel(x1 + x, y1 + y) != Pixel(x2 + x, y2 + y)) return true;
    return false;
  }

  fs::path folder_;
  Json::Value pictures_;
  std::unique_ptr<qvtest::TestbedServer> server_;
  CGamesXml list_;
  HWND window_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  std::unique_ptr<qvtest::NodeRenderSystem> system_;
  std::vector<IDirect3DTexture9*> textures_;
  std::vector<uint32_t> frame_;
  NEngine::CDxRootContainer root_;
  char savedRoot_[260];
  struct {
    CEventNotify* notify;
    COutControl* dialog;
    uint8_t mode;
    float gridY;
  } saved_ = {};
  CEventNotify notify_;
  COutControl dialog_;
  std::unique_ptr<CUserInfoView> chat_;
  qvtest::UserListStub userList_;
  std::unique_ptr<CRoomViewItem> room_;
};

TEST_F(GameRoomTest, AMissingModuleDownloadsWithItsProgressThenTheRoomShowsItsSeatedPlayers) {
  const tagGameItem* game = qvtest::AddStoreGame(5, 11, 2, "Slow Cards", "slowgame.dll");
  const tagGameRoom record = qvtest::MakeRoomRecord(5, 11, 3, 0, "Beginners");
  ASSERT_FALSE(list_.IsModuleCurrent("slowgame.dll", (folder_ / "program" / "games" / "slowgame" / "slowgame.dll").c_str()));

  // The hall finds the module missing and hands the game to the updater, which asks.
  CFileUpdate update;
  update.InitFileUpdate();
  update.SetGamesList(&list_);
  Installed installed;
  update.HookEvent(EVT_MODULE_INSTALLED, NEngine::CEventSet::TCallBack(&Installed::OnInstalled, &installed));
  root_.AddChild(&update);
  ASSERT_TRUE(update.SetUpdateItem(game, 1 | 4 | 8));
  update.ShowUpdate(1, game->szGameName);
  update._SetPos(SPoint(377, 309));
  Draw("game_room_question.png");
  EXPECT_STREQ(update.GetPrompt().c_str(), "是否下载:[Slow Cards]组件?");
  EXPECT_NE(Pixel(377 + 60, 309 + 90), 0xFFFFFFu);  // the OK button

  // OK: the files come in slowly; a frame with the progress part way is kept.
  update.OnInsure(NEngine::CEventArgs());
  auto partWay = [&] {
    const std::string text = update.GetProgressText().c_str();
    return update.GetProgressBar()._GetVisiable() && text.rfind("下载进度:", 0) == 0 && text != "下载进度:0%" &&
           text != "下载进度:100%";
  };
  ASSERT_TRUE(PumpUntil([&] { return partWay() || installed.done || notify_._GetVisiable(); }));
  ASSERT_TRUE(partWay()) << update.GetProgressText().c_str();
  update._SetPos(SPoint(377, 309));
  Draw("game_room_download.png");
  EXPECT_STREQ(update.GetTitle().c_str(), "[Slow Cards] 游戏下载");
  ASSERT_TRUE(PumpUntil([&] { return installed.done || (notify_._GetVisiable() && !update.IsBusy()); }));
  ASSERT_TRUE(installed.done) << notify_.GetNotifyText().c_str();
  EXPECT_TRUE(list_.IsModuleCurrent("slowgame.dll", (folder_ / "program" / "games" / "slowgame" / "slowgame.dll").c_str()));
  root_.RemoveChild(&update);

  // The hall carries on: the room is entered as the dispatcher enters it.
  room_ = std::make_unique<CRoomViewItem>();
  root_.AddChild(room_.get());
  room_->SetChatView(chat_.get());
  ASSERT_TRUE(room_->InitRoom(&record));
  room_->ApplyScreenMode(1);
  CFrameTable& grid = room_->GetFrameTable();
  tagRoomInfo info = {};
  info.wKindID = installed.game.wKindID;
  info.wGameID = installed.game.wGameID;
  info.fX = 220;
  info.fY = 90;
  info.fWidth = 800;
  info.fHeight = 520;
  ASSERT_TRUE(grid.SetRoomInfo(&info));
  try {
    EXPECT_TRUE(grid.CreateTables(30, 4, static_cast<IUnknownEx*>(static_cast<IRoomViewItem*>(room_.get()))));
  } catch (const char* text) {
    FAIL() << text;
  }
  CUserManager& users = room_->GetUserManager();
  grid.SetChairUser(0, 0, qvtest::NewUser(users, 1, 2, 1, "ann"));
  grid.SetChairUser(0, 2, qvtest::NewUser(users, 2, 3, 2, "bob"));
  for (uint16_t chair = 0; chair < 4; ++chair) grid.SetChairUser(2, chair, qvtest::NewUser(users, 10 + chair, 5, chair));
  grid.SetChairUser(5, 1, qvtest::NewUser(users, 20, 3, 5, "eve"));
  room_->ChangeViewMode(1, 64);
  Draw("game_room_tables.png");

  EXPECT_EQ(room_->GetSeatUser(0, 2)->GetUserID(), 2);
  EXPECT_EQ(room_->GetSeatUser(0, 4), nullptr);
  EXPECT_TRUE(grid.IsTablePlaying(2));
  EXPECT_EQ(grid.GetVisual(11).wTableIndex, 11);
  // Table 0 (two players) and table 1 (empty) share a layout: their cells differ.
  const int cellX = 220 + 4, cellY = 90 + 2;
  EXPECT_TRUE(AreasDiffer(cellX, cellY, cellX + 190, cellY, 180, 170));
  // Table 1 and table 3 are both empty: their cells look alike but for the numbers.
  EXPECT_FALSE(AreasDiffer(cellX + 190, cellY, cellX + 3 * 190, cellY, 180, 140));

  // A chat line of the room comes to the chat view through the sink the room took from it; the
  // generated word list holds "bad%" and "坏蛋%".
  chat_->InitUserInfoView();
  // The chat output below the grid, where the frame is blank (the output lies at (16, 160) in
  // the view); the hall shows the view in a room.
  const int chatX = 24, chatY = 640;
  chat_->_SetPos(SPoint(chatX - 16, chatY - 160));
  chat_->_SetVisiable(true);
  root_.AddChild(chat_.get());
  IUserChatSink* sink = room_->GetUserChatSink();
  ASSERT_EQ(sink, static_cast<IUserChatSink*>(chat_.get()));
  ASSERT_TRUE(sink->InsertChat("ann", nullptr, "you bad guy, 坏蛋"));
  ASSERT_EQ(chat_->GetChatOutput().GetLineCount(), 1);
  const auto* line = static_cast<const NEngine::CDxText*>(chat_->GetChatOutput().GetLineAt(0));
  EXPECT_STREQ(line->GetText().c_str(), "[ann]说:you ** guy, **");
  Draw("chat_masked.png");
  // The line is drawn: the chat output's first row is no longer blank.
  bool drawn = false;
  for (int x = chatX; x < chatX + 200 && !drawn; ++x)
    for (int y = chatY; y < chatY + 16 && !drawn; ++y) drawn = Pixel(x, y) != 0xFFFFFFu;
  EXPECT_TRUE(drawn);
}

}  // namespace

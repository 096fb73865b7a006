/*
 * Tests CDxRenderSystem through a TestEngine that is started with a root container on the software
 * renderer. It covers what InitEngine sets up and how RenderFrame clears, draws and skips unseen
 * rows. It also covers how RenderFrame recovers a lost device and avoids presenting an unchanged
 * screen, how fonts are cached, and how the main window answers hit-test, close, tray, menu and
 * hot key messages. Most tests share the RenderSystemTest fixture, whose SetUp fails when no
 * device was made; pictures are checked by reading back the last presented frame.
 */
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/elements/container.h"
#include "engine/elements/root_container.h"
#include "platform/test/d3d9_hooks.h"
#include "platform/test/msgbox_hook.h"
#include "platform/test/shell_hooks.h"
#include "platform/windows.h"
#include "tests/engine/support/test_engine.h"
#include "tests/platform/d3d9/d3d9_fixture.h"

namespace {

using NEngine::CDxRenderSystem;

// An engine with its window, device and an empty root, drawn by the software renderer.
class RenderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before InitEngine so that the device is made on the software driver.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    ASSERT_TRUE(engine.InitEngine(&root));
    system = engine.GetRenderSystem();
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->m_pD3DDevice, nullptr) << "no device on the offscreen driver";
  }

  // Reads the last presented frame in row-major order and picks one pixel; answers 0 when no frame
  // can be read, which fails every white check.
  uint32_t PixelAt(int x, int y) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!qvwin::test::ReadPresentedFrame(system->m_pD3DDevice, &pixels, &width, &height)) return 0;
    return pixels[static_cast<size_t>(y) * width + x];
  }

  qvtest::TestEngine engine;
  NEngine::CDxRootContainer root;
  CDxRenderSystem* system = nullptr;
};

// A row that counts the frames that drew it.
class CountedRow : public NEngine::CDxElement {
 public:
  // Counts its draws and paints nothing.
  bool RenderAt(NEngine::CDxRenderManager*, SPoint, const SRect&) override {
    ++draws;
    return true;
  }
  int draws = 0;
};

TEST_F(RenderSystemTest, RowsOutsideTheDrawableAreaAreSkippedOnlyWhereTheContainerAsksForIt) {
  const int kRows = 100;
  const float kRowHeight = 20;
  std::vector<CountedRow> rows(kRows);
  NEngine::CDxContainer owner, strip;
  owner._SetPos(SPoint(0, 100));
  owner._SetSize(SSize(200, 60));
  owner.SetScissorRect(true);
  owner.AddChild(&strip);
  strip.SetSkipUnseenRows(kRowHeight);
  for (int i = 0; i < kRows; ++i) {
    rows[i]._SetPos(SPoint(0, i * kRowHeight - 10));  // the first row shows its lower half only
    strip.AddChild(&rows[i]);
  }
  root.AddChild(&owner);
  // Row i covers i*20-10 to i*20+10 inside the owner. With a 60-pixel clip, only rows 0 (-10..10)
  // through 3 (50..70) touch it, and row 4 starts at 70.
  system->RenderFrame(nullptr);
  std::vector<int> drawn;
  for (int i = 0; i < kRows; ++i) {
    if (rows[i].draws) drawn.push_back(i);
  }
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3}));  // the owner clips to 60 pixels
  // Without a clipping owner every row the screen can show is drawn.
  owner.SetScissorRect(false);
  system->RenderFrame(nullptr);
  RECT client;
  engine.GetRenderRect(&client);
  // The ceiling of (bottom - 100 + 10) / 20 rows fit below the owner's top, counting the first
  // row's 10 hidden pixels. For a bottom of 768 that is (678 + 19) / 20 = 34.85, truncated to 34,
  // so row 33 is the last one drawn.
  const int onScreen = static_cast<int>((client.bottom - 100 + 10 + kRowHeight - 1) / kRowHeight);
  // Exactly one draw: that row was skipped while the owner clipped and drawn only on this frame.
  EXPECT_EQ(rows[std::min(onScreen, kRows) - 1].draws, 1);
  // A container that does not ask draws every row.
  strip.SetSkipUnseenRows(0);
  system->RenderFrame(nullptr);
  // After three frames, every row has drawn at least once, including those past the screen.
  for (int i = 0; i < kRows; ++i) EXPECT_GE(rows[i].draws, 1) << "row " << i;
  // The root belongs to the fixture and outlives these locals, so every link is cut before they
  // are destroyed.
  root.RemoveAllChild();
  owner.RemoveAllChild();
  strip.RemoveAllChild();
}

TEST_F(RenderSystemTest, InitEngineMakesTheHiddenWindowTheDeviceAndInstallsTheRoot) {
  HWND window = engine.GetWindowsHdwd();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  RECT client;
  engine.GetRenderRect(&client);
  EXPECT_EQ(client.right - client.left, 1024);
  EXPECT_EQ(client.bottom - client.top, 768);
  EXPECT_EQ(root._GetSize().width, 1024.0f);
  EXPECT_EQ(root._GetSize().height, 768.0f);
  // The test added no listener, so this one comes from InitEngine itself.
  EXPECT_EQ(engine.MouseListenerCount(), 1);
  EXPECT_EQ(engine.GetRoot(), &root);
  EXPECT_NE(system->m_pSprite, nullptr);
  EXPECT_NE(system->m_pLine, nullptr);
  EXPECT_NE(system->GetDefaultFont(), nullptr);
  EXPECT_EQ(NEngine::CSingleton<CDxRenderSystem>::SingletonPtr(), system);
}

TEST_F(RenderSystemTest, AFrameClearsToWhite) {
  engine.ShowWindow(SW_SHOW);
  system->RenderFrame(nullptr);
  // Alpha is masked off; only the colour channels must be white.
  EXPECT_EQ(PixelAt(10, 10) & 0x00FFFFFFu, 0x00FFFFFFu);
}

TEST_F(RenderSystemTest, FontsAreCachedByAll56BytesOfTheirDescription) {
  D3DXFONT_DESCA desc = NEngine::CDxRenderManager::DefaultFontDesc();
  ID3DXFont* first = system->GetFont(desc);
  ASSERT_NE(first, nullptr);
  // The same description gives the same font object, and the default font is the one for
  // DefaultFontDesc.
  EXPECT_EQ(system->GetFont(desc), first);
  EXPECT_EQ(first, system->GetDefaultFont());
  D3DXFONT_DESCA other = desc;
  other.FaceName[sizeof(other.FaceName) - 1] = 'x';  // after the face name's terminator
  ID3DXFont* second = system->GetFont(other);
  ASSERT_NE(second, nullptr);
  // A byte past the name's terminator changes the key, so the whole structure is compared, not the
  // name as a string.
  EXPECT_NE(second, first);
}

TEST_F(RenderSystemTest, InitManagerWritesTheRootBeforeRefusingANullOne) {
  EXPECT_FALSE(system->InitManager(nullptr));
  // InitManager stores its argument as the root before checking it, so the null call leaves the
  // root null.
  EXPECT_EQ(system->GetRoot(), nullptr);
}

TEST_F(RenderSystemTest, ALostDeviceIsResetAndDrawsAgain) {
  engine.ShowWindow(SW_SHOW);
  system->RenderFrame(nullptr);
  qvwin::test::ForceDeviceLost();
  system->RenderFrame(nullptr);  // the present reports the loss
  EXPECT_TRUE(system->IsDeviceLost());
  system->RenderFrame(nullptr);  // the device answers "not reset": reset, no drawing
  EXPECT_FALSE(system->IsDeviceLost());
  system->RenderFrame(nullptr);
  // Once the reset is done, the next frame draws and presents white again.
  EXPECT_EQ(PixelAt(5, 5) & 0x00FFFFFFu, 0x00FFFFFFu);
}

// A root that draws one red 10 x 10 sprite at (20, 30) and a line of text at (100, 100).
class PictureRoot : public NEngine::CDxRootContainer {
 public:
  // Draws the base root first and then on top of it. The texture is made once, on the first frame,
  // from an in-memory 10 x 10 bitmap, and it is released when the root is destroyed.
  bool RenderAt(NEngine::CDxRenderManager* manager, SPoint at, const SRect& clip) override {
    NEngine::CDxRootContainer::RenderAt(manager, at, clip);
    if (texture == nullptr) {
      std::string bmp = qvtest::MakeBmp(10, 10, std::vector<uint32_t>(100, 0xFF0000u));
      D3DXCreateTextureFromFileInMemory(manager->m_pD3DDevice, bmp.data(), static_cast<UINT>(bmp.size()), &texture);
    }
    D3DXVECTOR3 position(20, 30, 0);
    manager->m_pSprite->Draw(texture, nullptr, nullptr, &position, 0xFFFFFFFFu);
    RECT box = {100, 100, 400, 140};
    manager->GetDefaultFont()->DrawTextA(manager->m_pSprite, "QV 游戏大厅", -1, &box, DT_LEFT | DT_TOP, 0xFF000000u);
    return true;
  }
  ~PictureRoot() override {
    if (texture != nullptr) texture->Release();
  }
  IDirect3DTexture9* texture = nullptr;
};

TEST(RenderSystemPicture, AFrameShowsTheSpriteExactlyAndTheTextInsideItsMeasuredBox) {
  setenv("SDL_RENDER_DRIVER", "software", 1);
  qvtest::TestEngine engine;
  PictureRoot root;
  ASSERT_TRUE(engine.InitEngine(&root));
  CDxRenderSystem* system = engine.GetRenderSystem();
  ASSERT_NE(system->m_pD3DDevice, nullptr);
  engine.ShowWindow(SW_SHOW);
  system->RenderFrame(nullptr);

  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(qvwin::test::ReadPresentedFrame(system->m_pD3DDevice, &pixels, &width, &height));
  // The low 24 bits of the pixel at (x, y), with alpha dropped.
  auto rgb = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu; };
  // Geometry is strict: the sprite covers exactly (20, 30)-(30, 40).
  for (int y = 28; y < 42; ++y) {
    for (int x = 18; x < 32; ++x) {
      const bool inside = x >= 20 && x < 30 && y >= 30 && y < 40;
      EXPECT_EQ(rgb(x, y), inside ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
    }
  }
  // Text is tolerant to rasterisation: dark pixels exist, and all lie within the measured box.
  RECT measured = {100, 100, 400, 140};
  // DT_CALCRECT only measures: it sets measured to the text's extent and draws nothing.
  system->GetDefaultFont()->DrawTextA(nullptr, "QV 游戏大厅", -1, &measured, DT_LEFT | DT_TOP | DT_CALCRECT, 0);
  int dark = 0, outside = 0;
  for (int y = 90; y < 150; ++y) {
    for (int x = 90; x < 420; ++x) {
      const uint32_t c = rgb(x, y);
      // Only pixels whose low byte is at most 0x80 count as dark.
      if ((c & 0xFF) > 0x80) continue;
      ++dark;
      if (x < measured.left || x >= measured.right || y < measured.top || y >= measured.bottom) ++outside;
    }
  }
  EXPECT_GT(dark, 20);
  EXPECT_EQ(outside, 0);
}

// Each sound kind keeps its own volume, so setting the game's leaves the hall's at its starting
// 100.
TEST_F(RenderSystemTest, VolumesStartAt100AndFollowTheEngine) {
  EXPECT_EQ(engine.GetMusicVolume(NEngine::SOUND_HALL), 100);
  engine.SetMusicVolume(NEngine::SOUND_GAME, 40);
  EXPECT_EQ(engine.GetMusicVolume(NEngine::SOUND_GAME), 40);
  EXPECT_EQ(engine.GetMusicVolume(NEngine::SOUND_HALL), 100);
}

// ---- the main window ----

TEST_F(RenderSystemTest, ScreenModesResizeTheWindow) {
  RECT client;
  ASSERT_TRUE(engine.PermuteWndMode(0));
  engine.GetRenderRect(&client);
  EXPECT_EQ(client.right - client.left, 1024);
  EXPECT_EQ(client.bottom - client.top, 546);
  ASSERT_TRUE(engine.PermuteWndMode(1));
  engine.GetRenderRect(&client);
  EXPECT_EQ(client.bottom - client.top, 738);
}

struct HitCase {
  unsigned char mode;
  int x, y;
  LRESULT answer;
};

TEST_F(RenderSystemTest, TheDragRegionOfEachModeAnswersCaption) {
  // In mode 1, the caption covers x below 928 and y below 20. In mode 0, (212, 5) lies in both
  // drag rectangles yet answers client. Client points are turned into screen points before
  // WM_NCHITTEST, since that message takes screen coordinates.
  const HitCase cases[] = {
      {1, 0, 0, HTCAPTION},   {1, 927, 19, HTCAPTION}, {1, 928, 0, HTCLIENT},   {1, 0, 20, HTCLIENT},
      {0, 100, 31, HTCAPTION}, {0, 212, 5, HTCLIENT},  // the two rectangles' overlap
      {0, 212, 20, HTCAPTION}, {0, 500, 5, HTCAPTION}, {0, 500, 9, HTCLIENT},   {0, 933, 0, HTCLIENT},
  };
  HWND window = engine.GetWindowsHdwd();
  for (const HitCase& c : cases) {
    // The mode is set for each case, because it changes the window's size and drag region.
    engine.PermuteWndMode(c.mode);
    POINT point = {c.x, c.y};
    ClientToScreen(window, &point);
    EXPECT_EQ(SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)), c.answer)
        << int(c.mode) << " " << c.x << "," << c.y;
  }
}

TEST_F(RenderSystemTest, CloseAsksTheEngineAndLeavesTheWindowShown) {
  HWND window = engine.GetWindowsHdwd();
  SendMessageW(window, WM_CLOSE, 0, 0);
  // The engine only counts the request; the window is neither destroyed nor hidden.
  EXPECT_EQ(engine.closeRequests, 1);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(RenderSystemTest, TrayClicksHideAndShowTheWindow) {
  HWND window = engine.GetWindowsHdwd();
  ASSERT_TRUE(engine.AddNotifyIcon());
  qvwin::test::TrayIcon icon;
  // The tray icon is found by its window and the id 101, the same id the tray messages carry in
  // wParam.
  ASSERT_TRUE(qvwin::test::FindTrayIcon(window, 101, &icon));
  engine.ShowWindow(SW_SHOW);
  // Each left press on the icon flips visibility: shown to hidden, then back again.
  SendMessageW(window, NEngine::CRenderWndW::kTrayMessage, 101, WM_LBUTTONDOWN);
  EXPECT_FALSE(IsWindowVisible(window));
  SendMessageW(window, NEngine::CRenderWndW::kTrayMessage, 101, WM_LBUTTONDOWN);
  EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(RenderSystemTest, TrayMenuCommandsShowHideAboutAndExit) {
  HWND window = engine.GetWindowsHdwd();
  SendMessageW(window, WM_COMMAND, NEngine::CRenderWndW::kMenuShow, 0);
  EXPECT_TRUE(IsWindowVisible(window));
  SendMessageW(window, WM_COMMAND, NEngine::CRenderWndW::kMenuHide, 0);
  EXPECT_FALSE(IsWindowVisible(window));
  SendMessageW(window, WM_COMMAND, NEngine::CRenderWndW::kMenuAbout, 0);
  EXPECT_EQ(engine.aboutRequests, 1);
  SendMessageW(window, WM_COMMAND, NEngine::CRenderWndW::kMenuExit, 0);
  MSG msg;
  // Exit only queues WM_CLOSE, so the close is counted after this test removes and dispatches the
  // message.
  ASSERT_TRUE(PeekMessageW(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE));  // posted, not sent
  DispatchMessageW(&msg);
  EXPECT_EQ(engine.closeRequests, 1);
}

TEST_F(RenderSystemTest, HotKeyTogglesTheWindowOnlyWhenEnabled) {
  HWND window = engine.GetWindowsHdwd();
  engine.ShowWindow(SW_HIDE);
  // The hot key is off until OmitKeyEnable, so the hidden window stays hidden.
  SendMessageW(window, WM_HOTKEY, 0, 0);
  EXPECT_FALSE(IsWindowVisible(window));
  engine.OmitKeyEnable(true);
  SendMessageW(window, WM_HOTKEY, 0, 0);
  EXPECT_TRUE(IsWindowVisible(window));
}

TEST(RenderSystemFailure, WithoutAWindowNoDeviceIsMadeAndNoBoxShown) {
  int boxes = 0;
  qvwin::test::SetMessageBoxHandler([&](HWND, const char*, const char*, UINT) {
    ++boxes;
    return IDOK;
  });
  CDxRenderSystem system;
  // The hook counts any message box; failing without a window must raise none.
  EXPECT_FALSE(system.InitDevice(nullptr, 100, 100));
  EXPECT_TRUE(system.RenderFrame(nullptr));  // no device: nothing to draw, still true
  qvwin::test::ClearMessageBoxHandler();
  EXPECT_EQ(boxes, 0);
}

}  // namespace

namespace {

// ---- frames that change ----

TEST_F(RenderSystemTest, AnUnchangedScreenIsPresentedOnceUntilTheWindowAsksForItAgain) {
  engine.ShowWindow(SW_SHOW);
  system->RenderFrame(nullptr);
  // Presents are counted on the device, so frames that present nothing new do not raise the count.
  const uint64_t presented = qvwin::test::PresentedFrameCount(system->m_pD3DDevice);
  system->RenderFrame(nullptr);
  system->RenderFrame(nullptr);
  EXPECT_EQ(qvwin::test::PresentedFrameCount(system->m_pD3DDevice), presented);
  // Shown again after being hidden, the window needs its picture again.
  engine.ShowWindow(SW_HIDE);
  engine.ShowWindow(SW_SHOW);
  system->RenderFrame(nullptr);
  EXPECT_EQ(qvwin::test::PresentedFrameCount(system->m_pD3DDevice), presented + 1);
  // So does a window whose mode, and so size, changed.
  ASSERT_TRUE(engine.PermuteWndMode(0));
  system->RenderFrame(nullptr);
  system->RenderFrame(nullptr);
  EXPECT_EQ(qvwin::test::PresentedFrameCount(system->m_pD3DDevice), presented + 2);
}

}  // namespace

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/backend/renderer.h"
#include "platform/test/clock.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/messages.h"
#include "tests/platform/d3d9/d3d9_fixture.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

using qvtest::DeviceTest;

struct TexturedVertex {
  float x, y, z, rhw;
  DWORD color;
  float u, v;
};
static_assert(sizeof(TexturedVertex) == 28, "stride 28");

// What one frame may differ in from the frame before it.
struct Scene {
  float left = 10;
  float top = 20;
  DWORD color = 0xFFFF0000u;
  DWORD background = D3DCOLOR_XRGB(90, 90, 90);  // the quad (red on green: black) shows on it
  bool scissor = false;
  RECT clip{0, 0, 100, 100};
};

// Takes the thread's messages (the switch saves a waiting picture from a timer of the device's
// window) until the file is there; false after a generous bound.
bool WaitForFile(const std::string& path) {
  for (int wait = 0; wait < 300 && !std::ifstream(path).good(); ++wait) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (!std::ifstream(path).good()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
  return std::ifstream(path).good();
}

// Dispatches the messages the thread has now, waiting for none.
void TakeMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

size_t FilesIn(const std::string& folder) {
  std::error_code error;
  size_t count = 0;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) ++count;
  return count;
}

class FrameSkipTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    texture_ = qvtest::SolidTexture(device_, 8, 8, 0xFF00FF00u);
    ASSERT_NE(texture_, nullptr);
  }
  void TearDown() override {
    if (texture_) texture_->Release();
    DeviceTest::TearDown();
  }

  // Clears, draws a coloured and a textured quad, presents; true when the frame was handed to the
  // window.
  bool DrawFrame(const Scene& scene, bool clear = true) {
    const uint64_t before = qvwin::test::PresentedFrameCount(device_);
    if (clear) Clear(scene.background);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, scene.scissor ? TRUE : FALSE);
    device_->SetScissorRect(&scene.clip);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device_->SetTexture(0, texture_);
    const float l = scene.left, t = scene.top, r = l + 30, b = t + 20;
    const DWORD c = scene.color;
    const TexturedVertex quad[4] = {{l, t, 0, 1, c, 0, 0}, {r, t, 0, 1, c, 1, 0}, {r, b, 0, 1, c, 1, 1}, {l, b, 0, 1, c, 0, 1}};
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(TexturedVertex)), D3D_OK);
    device_->SetTexture(0, nullptr);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    return qvwin::test::PresentedFrameCount(device_) > before;
  }

  IDirect3DTexture9* texture_ = nullptr;
};

TEST_F(FrameSkipTest, AFrameEqualToTheLastIsNotPresentedAndTheWindowKeepsItsPicture) {
  EXPECT_TRUE(DrawFrame(Scene{}));
  std::vector<uint32_t> shown;
  int width = 0, height = 0;
  ASSERT_TRUE(qvwin::test::ReadPresentedFrame(device_, &shown, &width, &height));
  EXPECT_FALSE(DrawFrame(Scene{}));
  EXPECT_FALSE(DrawFrame(Scene{}));
  EXPECT_EQ(qvwin::test::SkippedFrameCount(device_), 2u);
  std::vector<uint32_t> after;
  ASSERT_TRUE(qvwin::test::ReadPresentedFrame(device_, &after, &width, &height));
  EXPECT_EQ(after, shown);
}

TEST_F(FrameSkipTest, AnyChangeOfTheDrawingIsPresented) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
  };
  const Case cases[] = {
      {"an element moved", [](Scene& s) { s.left += 1; }},
      {"a colour changed (a fade)", [](Scene& s) { s.color = 0xFEFF0000u; }},
      {"the clip changed", [](Scene& s) { s.scissor = true, s.clip.right = 25; }},
  };
  for (const Case& c : cases) {
    Scene scene;
    DrawFrame(scene);
    c.change(scene);
    EXPECT_TRUE(DrawFrame(scene)) << c.what;
    EXPECT_FALSE(DrawFrame(scene)) << c.what << ", drawn again";
  }
}

// A frame that differs from the last in a band draws and shows that band alone, and the window
// then shows the same pixels as when the whole frame is drawn.
TEST_F(FrameSkipTest, AChangedBandIsDrawnAloneAndShowsWhatTheWholeFrameWould) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    RECT within;  // the band must lie within this (the device draws half a pixel up and left)
  };
  const Case cases[] = {
      {"moved by parts of a pixel", [](Scene& s) { s.left = 11.6f, s.top = 20.5f; }, {9, 19, 43, 42}},
      {"a colour changed (a fade)", [](Scene& s) { s.color = 0x80FF0000u; }, {9, 19, 41, 41}},
      {"moved to the right edge", [](Scene& s) { s.left = 185.3f; }, {9, 19, qvtest::kBackWidth, 41}},
      {"the clip changed", [](Scene& s) { s.scissor = true, s.clip.right = 25; }, {9, 19, 41, 41}},
  };
  for (const Case& c : cases) {
    Scene scene;
    DrawFrame(scene);
    c.change(scene);
    ASSERT_TRUE(DrawFrame(scene)) << c.what;
    const RECT band = qvwin::test::PresentedArea(device_);
    EXPECT_GE(band.left, c.within.left) << c.what;
    EXPECT_GE(band.top, c.within.top) << c.what;
    EXPECT_LE(band.right, c.within.right) << c.what;
    EXPECT_LE(band.bottom, c.within.bottom) << c.what;
    std::vector<uint32_t> banded, whole;
    int width = 0, height = 0;
    ASSERT_TRUE(qvwin::test::ReadPresentedFrame(device_, &banded, &width, &height));
    // Another background changes every pixel: the next frames are drawn whole.
    Scene elsewhere = scene;
    elsewhere.background = D3DCOLOR_XRGB(0, 0, 255);
    ASSERT_TRUE(DrawFrame(elsewhere));
    ASSERT_TRUE(DrawFrame(scene));
    const RECT all = qvwin::test::PresentedArea(device_);
    EXPECT_EQ(all.right - all.left, qvtest::kBackWidth) << c.what;
    ASSERT_TRUE(qvwin::test::ReadPresentedFrame(device_, &whole, &width, &height));
    EXPECT_TRUE(banded == whole) << c.what;
  }
}

TEST_F(FrameSkipTest, AChangeOutsideTheBackBufferShowsNothing) {
  Scene scene;
  scene.left = 300;
  DrawFrame(scene);
  scene.left = 320;
  EXPECT_FALSE(DrawFrame(scene));
  scene.left = 10;
  EXPECT_TRUE(DrawFrame(scene));
}

TEST_F(FrameSkipTest, NewTextureContentIsPresentedUnderTheSameDrawing) {
  DrawFrame(Scene{});
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture_->LockRect(0, &locked, nullptr, 0), D3D_OK);
  static_cast<uint32_t*>(locked.pBits)[0] = 0xFF0000FFu;
  texture_->UnlockRect(0);
  EXPECT_TRUE(DrawFrame(Scene{}));
  EXPECT_FALSE(DrawFrame(Scene{}));
}

TEST_F(FrameSkipTest, AFrameThatDoesNotFirstFillTheWholeBufferIsAlwaysPresented) {
  // Drawn over what the buffer held, a translucent quad gives new pixels every time.
  DrawFrame(Scene{}, false);
  EXPECT_TRUE(DrawFrame(Scene{}, false));
  Scene clipped;
  clipped.scissor = true;
  device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  device_->SetScissorRect(&clipped.clip);
  Clear(D3DCOLOR_XRGB(0, 0, 0));  // only part of the buffer
  device_->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
  DrawFrame(clipped, false);
  device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  device_->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
  EXPECT_TRUE(DrawFrame(clipped, false));
}

TEST_F(FrameSkipTest, AResetDeviceShowsItsNextFrameEvenWhenUnchanged) {
  DrawFrame(Scene{});
  texture_->Release();
  texture_ = nullptr;
  D3DPRESENT_PARAMETERS parameters = qvtest::PresentParameters(nullptr);
  device_->SetTexture(0, nullptr);
  ASSERT_EQ(device_->Reset(&parameters), D3D_OK);
  texture_ = qvtest::SolidTexture(device_, 8, 8, 0xFF00FF00u);
  EXPECT_TRUE(DrawFrame(Scene{}));
  EXPECT_FALSE(DrawFrame(Scene{}));
}

// The test switch that saves each presented picture saves only frames really drawn: an idle
// window, whose frames are all skipped, writes nothing.
TEST_F(FrameSkipTest, TheLastFrameSwitchSavesOnlyFramesDrawn) {
  const std::string picture = ::testing::TempDir() + "qv_last_frame_" + std::to_string(getpid()) + ".png";
  setenv("QV_LAST_FRAME_PNG", picture.c_str(), 1);
  std::remove(picture.c_str());
  EXPECT_TRUE(DrawFrame(Scene{}));
  EXPECT_TRUE(std::ifstream(picture).good());
  std::remove(picture.c_str());
  EXPECT_FALSE(DrawFrame(Scene{}));
  EXPECT_FALSE(DrawFrame(Scene{}));
  EXPECT_FALSE(std::ifstream(picture).good()) << "a skipped frame was saved";
  Scene moved;
  moved.left += 5;
  EXPECT_TRUE(DrawFrame(moved));
  EXPECT_TRUE(WaitForFile(picture));
  unsetenv("QV_LAST_FRAME_PNG");
  std::remove(picture.c_str());
}

// Frames drawn quickly one after another are saved a few a second, and the last one always: the
// file ends with the picture the window shows.
TEST_F(FrameSkipTest, TheLastFrameSwitchEndsWithTheLastFrameOfAQuickRun) {
  const std::string picture = ::testing::TempDir() + "qv_last_frame_run_" + std::to_string(getpid()) + ".png";
  setenv("QV_LAST_FRAME_PNG", picture.c_str(), 1);
  std::remove(picture.c_str());
  Scene scene;
  std::vector<uint32_t> first;
  int width = 0, height = 0;
  for (int frame = 0; frame < 20; ++frame) {
    scene.left = 10 + static_cast<float>(frame);
    EXPECT_TRUE(DrawFrame(scene));
    if (frame == 0) {
      ASSERT_TRUE(qvwin::test::ReadPresentedFrame(device_, &first, &width, &height));
    }
  }
  std::vector<uint32_t> shown;
  ASSERT_TRUE(qvwin::test::ReadPresentedFrame(device_, &shown, &width, &height));
  ASSERT_FALSE(first == shown);
  // The run's first picture is saved at once; the last one when the interval is over.
  ASSERT_TRUE(WaitForFile(picture));
  qvwin::backend::Image saved;
  for (int wait = 0; wait < 300; ++wait) {
    saved = {};
    if (qvwin::backend::DecodeImageFile(picture, &saved, nullptr) && saved.pixels == shown) break;
    std::remove(picture.c_str());
    ASSERT_TRUE(WaitForFile(picture)) << "the last frame was not saved";
  }
  EXPECT_TRUE(saved.pixels == shown) << "the file does not hold the last frame";
  unsetenv("QV_LAST_FRAME_PNG");
  std::remove(picture.c_str());
}

// A minimised window's frames are on no screen: the switch leaves the file to the windows shown
// (a program the minimised one started, sharing its environment).
TEST_F(FrameSkipTest, TheLastFrameSwitchSavesNoFrameOfAMinimisedWindow) {
  const std::string picture = ::testing::TempDir() + "qv_last_frame_min_" + std::to_string(getpid()) + ".png";
  setenv("QV_LAST_FRAME_PNG", picture.c_str(), 1);
  std::remove(picture.c_str());
  ShowWindow(window_, SW_SHOWMINNOACTIVE);
  EXPECT_TRUE(DrawFrame(Scene{}));
  EXPECT_FALSE(std::ifstream(picture).good()) << "a minimised window's frame was saved";
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  Scene moved;
  moved.left += 5;
  EXPECT_TRUE(DrawFrame(moved));
  EXPECT_TRUE(WaitForFile(picture)) << "the restored window's frame was not saved";
  unsetenv("QV_LAST_FRAME_PNG");
  std::remove(picture.c_str());
}

// Frames come quicker than pictures may be saved, on the test clock; the history the switch
// keeps tells when each picture was saved. Whichever a program does first once the interval is
// over, draw its next frame or take the timer of the frame that waited, pictures are never
// closer than the interval, a quick run is still saved once an interval (and a frame), and the
// file ends with the last frame shown.
TEST_F(FrameSkipTest, TheLastFrameSwitchSavesNoTwoPicturesWithinTheInterval) {
  constexpr uint64_t kInterval = 250;  // the switch's promise: at most one picture every 250 ms
  constexpr uint64_t kStart = 1000000;
  constexpr uint64_t kRunMs = 2000;
  struct Case {
    const char* what;
    uint64_t frameMs;
    bool drawsBeforeMessages;
  };
  const Case cases[] = {
      {"a frame every 10 ms, drawn before the loop takes its messages", 10, true},
      {"a frame every 10 ms, drawn after the loop took its messages", 10, false},
      {"a frame every 100 ms, drawn before the loop takes its messages", 100, true},
      {"a frame every 100 ms, drawn after the loop took its messages", 100, false},
  };
  qvtest::ScratchFolder folder;
  int number = 0;
  for (const Case& c : cases) {
    const std::string run = "run" + std::to_string(++number);
    const std::string history = folder.Host(run + "/history");
    const std::string picture = folder.Host(run + "/last.png");
    std::filesystem::create_directories(history);
    setenv("QV_LAST_FRAME_PNG", picture.c_str(), 1);
    setenv("QV_FRAME_HISTORY", history.c_str(), 1);
    qvwin::test::UseManualClock(kStart);
    uint64_t now = kStart;
    std::vector<uint64_t> savedAt;
    auto noteSaves = [&] {
      while (FilesIn(history) > savedAt.size()) savedAt.push_back(now);
    };
    Scene scene;
    uint64_t lastFrameAt = now;
    for (int frame = 0; now - kStart < kRunMs; ++frame) {
      if (!c.drawsBeforeMessages) {
        TakeMessages();
        noteSaves();
      }
      scene.left = 10 + static_cast<float>(frame % 40);
      ASSERT_TRUE(DrawFrame(scene)) << c.what;
      lastFrameAt = now;
      noteSaves();
      if (c.drawsBeforeMessages) {
        TakeMessages();
        noteSaves();
      }
      qvwin::test::AdvanceManualClock(c.frameMs);
      now += c.frameMs;
    }
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(qvwin::test::ReadPresentedFrame(device_, &shown, &width, &height));
    // Drawing stops: the last frame is saved once the interval is over, and nothing after it.
    for (int wait = 0; wait < 3; ++wait) {
      qvwin::test::AdvanceManualClock(kInterval);
      now += kInterval;
      TakeMessages();
      noteSaves();
    }
    ASSERT_GE(savedAt.size(), kRunMs / (kInterval + c.frameMs)) << c.what;
    for (size_t i = 1; i < savedAt.size(); ++i) {
      const uint64_t gap = savedAt[i] - savedAt[i - 1];
      EXPECT_GE(gap, kInterval) << c.what << ": picture " << i + 1 << " at " << savedAt[i] - kStart << " ms";
      if (savedAt[i] <= lastFrameAt) {
        EXPECT_LE(gap, kInterval + c.frameMs) << c.what << ": picture " << i + 1 << " at " << savedAt[i] - kStart << " ms";
      }
    }
    qvwin::backend::Image saved;
    ASSERT_TRUE(qvwin::backend::DecodeImageFile(picture, &saved, nullptr)) << c.what;
    EXPECT_TRUE(saved.pixels == shown) << c.what << ": the file does not hold the last frame";
    qvwin::test::UseRealClock();
  }
  unsetenv("QV_LAST_FRAME_PNG");
  unsetenv("QV_FRAME_HISTORY");
}

}  // namespace

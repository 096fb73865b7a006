// The lobby's start on its own frame, headless, from the generated content: its views' pictures
// are registered with their sizes while it builds them and decoded on the loader threads, a
// cartoon's frames are found by their files, and the first frame drawn is already whole.
//
// The frame runs in a child process: it changes the current directory to the program folder and
// builds the process's one engine, hall and global object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/render_system.h"
#include "parlor/app/game_frame.h"
#include "parlor/hall/hall_view_item.h"
#include "platform/backend/renderer.h"
#include "platform/test/d3d9_hooks.h"
#include "platform/test/window_capture.h"
#include "tests/parlor/support/frame_child.h"
#include "tests/platform/win32/child_process.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint32_t> PresentedFrame(NEngine::CDxRenderSystem* system) {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  qvwin::test::ReadPresentedFrame(system->m_pD3DDevice, &pixels, &width, &height);
  return pixels;
}

TEST(StartPicturesChild, ViewsPicturesDecodeOnTheLoaderThreadsAndTheFirstFrameIsWhole) {
  const std::string folder = qvtest::ChildRole("QV_START_PICTURES_FOLDER");
  if (folder.empty()) GTEST_SKIP() << "runs as a child only";
  fs::current_path(folder);
  ASSERT_NE(qvtest::MakeLoginStandIn(), nullptr);
  auto* frame = new CGameFrame(0, "login");
  ASSERT_TRUE(frame->InitFrame());
  NEngine::CDxRenderSystem* system = frame->GetRenderSystem();
  CHallViewItem* hall = frame->GetHallView();
  ASSERT_NE(hall, nullptr);

  // The entering picture: its size from the file at once, its texture not handed back yet (the
  // start handled no message since).
  qvwin::backend::Image entering;
  ASSERT_TRUE(qvwin::backend::DecodeImageFile("QV/exitwnd/ConnectGame.png", &entering, nullptr));
  EXPECT_EQ(hall->m_imgEntering._GetSize(), SSize(entering.width, entering.height));
  ASSERT_NE(hall->m_imgEntering.GetNode(), nullptr);
  EXPECT_EQ(hall->m_imgEntering.GetNode()->m_pTexture, nullptr);
  EXPECT_TRUE(system->GetLoader().HasAwaitedJobs());
  // The title bar's hover cartoon: its frames up to the last file, and no further.
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "QV\\system\\foot\\hover\\" + std::to_string(n) + ".png";
    EXPECT_NE(system->FindResource(name.c_str()), nullptr) << name;
  }
  EXPECT_EQ(system->FindResource("QV\\system\\foot\\hover\\5.png"), nullptr);

  // The first frame waits for every queued picture; once every message is handled, the frame
  // drawn again is the same.
  system->RenderFrame(nullptr);
  EXPECT_FALSE(system->GetLoader().HasAwaitedJobs());
  EXPECT_NE(hall->m_imgEntering.GetNode()->m_pTexture, nullptr);
  const std::vector<uint32_t> first = PresentedFrame(system);
  ASSERT_FALSE(first.empty());
  qvwin::test::PumpMessages();
  system->RenderFrame(nullptr);
  EXPECT_TRUE(PresentedFrame(system) == first) << "the first frame lacked a picture";
  frame->ShutdownFrame();
  std::exit(::testing::Test::HasFailure() ? 1 : qvtest::kChildPassed);
}

TEST(StartPicturesTest, ViewsPicturesDecodeOnTheLoaderThreadsAndTheFirstFrameIsWhole) {
  const fs::path folder = qvtest::GeneratedProgramFolder("start-pictures");
  ASSERT_FALSE(folder.empty()) << "the content generator did not run";
  const pid_t child = qvtest::StartChildTest("StartPicturesChild.ViewsPicturesDecodeOnTheLoaderThreadsAndTheFirstFrameIsWhole",
                                             {"QV_START_PICTURES_FOLDER=" + folder.string()});
  EXPECT_EQ(qvtest::WaitChildTest(child), qvtest::kChildPassed);
  fs::remove_all(folder);
}

}  // namespace

// The match hall's stage drawn by its own frame on the software renderer, headless, from the
// generated content: the player's badge and a system notice half way up its slide, in both window
// modes. Saved in QV_SAMPLE_PICTURES (default: qv_samples in the temporary folder) as
// tourney_stage_w<mode>.png.
//
// The frame runs in a child process: it changes the current directory to the content folder and
// builds the process's one engine, stage and global state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/render_system.h"
#include "platform/backend/renderer.h"
#include "platform/d3d9/d3d9.h"
#include "platform/test/clock.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "tests/platform/win32/child_process.h"
#include "tests/support/content_generator.h"
#include "tests/support/sample_pictures.h"
#include "tests/tourney/e2e/frame_picture.h"
#include "tourney/app/circus_frame.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"

namespace {

namespace fs = std::filesystem;

std::string PictureName(int mode) { return "tourney_stage_w" + std::to_string(mode) + ".png"; }

// Draws one frame a tick later and saves the window's part of it.
bool SaveFrame(CCircusFrame& frame, const std::string& path) {
  qvwin::test::AdvanceManualClock(20);
  return qvtest::SaveFramePicture(frame, path);
}

TEST(StagePictureChild, DrawsTheStageInBothWindowModes) {
  const std::string folder = qvtest::ChildRole("QV_STAGE_PICTURE_FOLDER");
  if (folder.empty()) GTEST_SKIP() << "runs as a child only";
  qvwin::test::UseManualClock(1000000);
  fs::current_path(folder);
  // The program folder of a test program holds no "data\circus" packs: their box is not asked.
  qvwin::test::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return IDOK; });
  CGlobalUnit& unit = g_GlobalUnit;
  std::strcpy(unit.m_szNickName, "Alice");
  std::strcpy(unit.m_szMatchName, "周五杯");
  unit.m_nMoney = 123456;
  unit.m_nQVGold = 789;
  unit.m_nLevel = 12;
  unit.m_cbStartWndMode = 1;
  unit.m_dwWndMode = 1;
  auto* frame = new CCircusFrame("");
  // The stage's pictures: the content folder's pack, as the program folder's is registered.
  const std::string pack = folder + "/data\\circus";
  ASSERT_TRUE(frame->LoadResource(pack.c_str(), NEngine::RES_IMAGE_PACK, false));
  ASSERT_TRUE(unit.InitGlobalUnit("cardgame"));
  // A lobby link to a port nobody listens on: the connect starts, so the window shows.
  frame->SetLinkValues("u10001", 1, 9, 0x0100007Fu);
  ASSERT_TRUE(frame->PermuteWndMode(1));
  ASSERT_TRUE(frame->InitFrame());
  CCircusStage* stage = frame->GetStage();
  ASSERT_NE(stage, nullptr);
  const std::string out = qvtest::SamplePictureFolder();
  for (int mode : {1, 2}) {
    ASSERT_TRUE(frame->PermuteWndMode(static_cast<unsigned char>(mode)));
    ASSERT_TRUE(stage->ApplyWindowMode(mode));
    stage->ShowNotice("比赛即将开始，请做好准备");
    for (int tick = 0; tick < 60; ++tick) stage->OnGameTimer(CCircusStage::kTimerNoticeSlide, 0, 0, 0);
    ASSERT_FALSE(stage->GetBackground().IsNullImage()) << mode;
    EXPECT_TRUE(SaveFrame(*frame, out + "/" + PictureName(mode))) << mode;
  }
  qvwin::test::ClearMessageBoxHandler();
  unit.ReleaseGlobalViews();
  delete frame;
  std::exit(::testing::Test::HasFailure() ? 1 : qvtest::kChildPassed);
}

TEST(StagePictureTest, TheStageIsDrawnInBothWindowModes) {
  const fs::path folder = fs::temp_directory_path() / ("qv-stage-picture-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  ASSERT_FALSE(qvtest::GenerateContent(folder.string()).isNull());
  const std::string out = qvtest::SamplePictureFolder();
  for (int mode : {1, 2}) fs::remove(fs::path(out) / PictureName(mode));
  const pid_t child = qvtest::StartChildTest("StagePictureChild.DrawsTheStageInBothWindowModes",
                                             {"QV_STAGE_PICTURE_FOLDER=" + folder.string()});
  ASSERT_EQ(qvtest::WaitChildTest(child), qvtest::kChildPassed);
  for (int mode : {1, 2}) {
    qvwin::backend::Image image;
    ASSERT_TRUE(qvwin::backend::DecodeImageFile(out + "/" + PictureName(mode), &image, nullptr));
    EXPECT_EQ(image.width, 1024);
    EXPECT_EQ(image.height, mode == 1 ? 738 : 546);
    auto pixel = [&](int x, int y) { return image.pixels[static_cast<size_t>(y) * image.width + x]; };
    // The background starts below the title bar's place: 73 in the tall window, 9 in the short.
    const int backgroundTop = mode == 1 ? 73 : 9;
    EXPECT_NE(pixel(600, backgroundTop - 3), pixel(600, backgroundTop + 3)) << mode;
  }
  fs::remove_all(folder);
}

}  // namespace

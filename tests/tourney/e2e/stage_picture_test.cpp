// The match hall's stage drawn by its own frame on the software renderer, headless, from the
// generated content: the player's badge and a system notice half way up its slide, in both window
// modes. Saved in QV_SAMPLE_PICTURES (default: qv_samples in the temporary folder) as
// tourney_stage_w<mode>.png, and read back: the badge's level icon and barter button, the level,
// the money and the QV gold read digit by digit against the pack's strips, the nickname and the
// notice's text drawn with the platform's text faces, and the notice strip's picture, each at its
// place in that window mode.
//
// The frame runs in a child process: it changes the current directory to the content folder and
// builds the process's one engine, stage and global state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/render/render_system.h"
#include "platform/backend/renderer.h"
#include "platform/d3d9/d3d9.h"
#include "platform/test/clock.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "testbed/stand_ins/text_reader.h"
#include "tests/platform/win32/child_process.h"
#include "tests/support/content_generator.h"
#include "tests/support/sample_pictures.h"
#include "tests/tourney/e2e/frame_picture.h"
#include "tests/tourney/e2e/pack_picture.h"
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
  const std::string pack = folder.string() + "/data\\circus";
  const qvwin::backend::Image levelIcon = qvtest::PackPicture(pack, "circus\\user\\总等级 图标.PNG");
  const qvwin::backend::Image barter = qvtest::PackPicture(pack, "circus\\common\\barter.png");
  const qvwin::backend::Image tipsBack = qvtest::PackPicture(pack, "circus\\TipsBack.png");
  qvtest::DigitStrip level{qvtest::PackPicture(pack, "circus\\user\\总等级 数字.png"), 1, 10};
  qvtest::DigitStrip gold{qvtest::PackPicture(pack, "circus\\common\\Gold.png"), 11, 1};
  qvtest::DigitStrip qvGold{qvtest::PackPicture(pack, "circus\\common\\QVGold.png"), 11, 1};
  for (const qvwin::backend::Image* picture : std::initializer_list<const qvwin::backend::Image*>{
           &levelIcon, &barter, &tipsBack, &level.picture, &gold.picture, &qvGold.picture}) {
    ASSERT_GT(picture->width, 0) << "a picture missing from the pack";
  }
  // Each window mode's places: the small window moves the badge up 39 to 45 pixels and the
  // notice's slide starts 50 higher; the notice is 60 ticks of 2 pixels up its slide, its text
  // 100 in and 7 down.
  struct Places {
    int mode, backgroundTop, iconX, iconY, levelX, levelY, nameY, goldY, moneyY, barterY, noticeY;
  };
  for (const Places& at : {Places{1, 73, 130, 78, 151, 83, 120, 145, 170, 144, 250},
                           Places{2, 9, 131, 39, 152, 44, 81, 104, 125, 103, 200}}) {
    SCOPED_TRACE("window mode " + std::to_string(at.mode));
    qvwin::backend::Image frame;
    ASSERT_TRUE(qvwin::backend::DecodeImageFile(out + "/" + PictureName(at.mode), &frame, nullptr));
    EXPECT_EQ(frame.width, 1024);
    EXPECT_EQ(frame.height, at.mode == 1 ? 738 : 546);
    // The background starts below the title bar's place.
    EXPECT_NE(qvtest::PixelOf(frame, 600, at.backgroundTop - 3), qvtest::PixelOf(frame, 600, at.backgroundTop + 3));
    EXPECT_TRUE(qvtest::ShowsPicture(frame, levelIcon, at.iconX, at.iconY)) << "the level icon";
    EXPECT_EQ(qvtest::ShownPercent(frame, barter, 0, 0, barter.width / 2, barter.height, 165, at.barterY), 100)
        << "the barter button's normal cell";
    EXPECT_EQ(qvtest::ReadDigits(frame, level, at.levelX, at.levelX + 3 * level.CellWidth(), at.levelY), "12")
        << "the level";
    EXPECT_EQ(qvtest::ReadDigits(frame, gold, 75, 75 + 10 * gold.CellWidth(), at.moneyY), "123456") << "the money";
    EXPECT_EQ(qvtest::ReadDigits(frame, qvGold, 75, 75 + 6 * qvGold.CellWidth(), at.goldY), "789") << "the QV gold";
    std::string why;
    lobby_figures::ShownText name;
    name.face = u8"宋体";
    name.colour = 0xFF141414;
    name.x = 74;
    name.y = at.nameY;
    name.text = "Alice";
    EXPECT_TRUE(lobby_figures::ShowsText(frame, name, &why)) << "the nickname: " << why;
    // The notice strip: its picture's top and bottom rows from the strip's place on, stretched
    // along under the text (its width follows the text); the text in bold yellow 宋体 of 28.
    const int noticeX = 219;
    const int noticeBottom = at.noticeY + tipsBack.height - 1;
    const uint32_t top = qvtest::PixelOf(tipsBack, 0, 0), bottom = qvtest::PixelOf(tipsBack, 0, tipsBack.height - 1);
    auto edgesAt = [&](int x) {
      return qvtest::NearColour(qvtest::PixelOf(frame, x, at.noticeY), top, 6) &&
             qvtest::NearColour(qvtest::PixelOf(frame, x, noticeBottom), bottom, 6);
    };
    EXPECT_FALSE(edgesAt(noticeX - 1)) << "the notice strip starts at its place";
    for (int x = noticeX; x < noticeX + 300; x += 10) EXPECT_TRUE(edgesAt(x)) << "the notice strip at x " << x;
    lobby_figures::ShownText notice;
    notice.face = u8"宋体";
    notice.height = 28;
    notice.weight = 700;
    notice.antialiased = true;
    notice.colour = CSystemTips::kTextColour;
    notice.x = noticeX + 100;
    notice.y = at.noticeY + 7;
    notice.text = u8"比赛即将开始，请做好准备";
    EXPECT_TRUE(lobby_figures::ShowsText(frame, notice, &why)) << "the notice: " << why;
  }
  fs::remove_all(folder);
}

}  // namespace

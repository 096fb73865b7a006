// The whole hall drawn by the lobby's own frame on the software renderer, headless: pictures of
// every view mode in both screen modes, from the generated content. They are saved in
// QV_SAMPLE_PICTURES (default: qv_samples in the temporary folder) as hall_s<screen>_v<view>.png.
//
// The frame runs in a child process: it changes the current directory to the program folder and
// builds the process's one engine, hall and global object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/net/json_text.h"
#include "engine/render/dx_engine.h"
#include "engine/render/render_system.h"
#include "parlor/app/game_frame.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/views/title/over_item_view.h"
#include "platform/backend/renderer.h"
#include "platform/d3d9/d3d9.h"
#include "platform/test/clock.h"
#include "platform/test/msgbox_hook.h"
#include "platform/test/window_capture.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/user/display/window_display.h"
#include "tests/parlor/support/frame_child.h"
#include "tests/platform/win32/child_process.h"
#include "tests/support/sample_pictures.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t kViewModes[] = {2, 4, 8, 16, 32, 64};

std::string PictureName(int screen, int view) {
  return "hall_s" + std::to_string(screen) + "_v" + std::to_string(view) + ".png";
}

// The digits a number shows, from its visible slots.
std::string Shown(NEngine::CNumberImage& number) {
  std::string digits;
  for (int i = 0; i < number.GetSlotCount(); ++i) {
    NEngine::CIndexImage* slot = number.GetSlot(i);
    if (slot->_GetVisiable()) digits += static_cast<char>('0' + slot->GetIndexId());
  }
  return digits;
}

// A logged-in player: the login server's reply goes through the hall's own handler (its hall
// host is a closed port of the loopback address, so nothing is dialled).
void FillPlayer(CHallViewItem& hall) {
  const char reply[] = R"({"func": "userLoginResult", "args": [1, "127.0.0.1", 9, 77, {"nickname": "player",
      "money": 123456, "QVmenoy": 789, "uid": 10001, "regface": "i3", "classexp": {"101": 11300}}]})";
  Json::Value message;
  ASSERT_TRUE(NEngine::ParseJsonText(reply, std::strlen(reply), message));
  ASSERT_EQ(hall.OnUserLoginResult(NEngine::SocketEvent(&hall.GetLoginSocket(), message)), NEngine::TR_HANDLED);
  EXPECT_EQ(Shown(hall.m_numMoney), "123456");
  EXPECT_EQ(Shown(hall.m_numQVGold), "789");
  EXPECT_EQ(Shown(hall.m_numLevel), "12");
  hall.m_UserInfoView.InsertChat("player", nullptr, "hello hall");
}

// Draws one frame of the root and saves what the window shows: the back buffer keeps the
// normal window's height, and the small window shows its top part.
bool SaveFrame(const std::string& path) {
  NEngine::CDxRenderSystem* system = NEngine::CDxRenderSystem::SingletonPtr();
  if (!system || !system->m_pD3DDevice) return false;
  qvwin::test::AdvanceManualClock(20);
  system->RenderFrame(nullptr);
  if (!qvwin::SaveScreenshotPNG(system->m_pD3DDevice, path.c_str())) return false;
  RECT render = {0, 0, 0, 0};
  NEngine::CDxEngine::SingletonPtr()->GetRenderRect(&render);
  qvwin::backend::Image image;
  if (!qvwin::backend::DecodeImageFile(path, &image, nullptr)) return false;
  if (render.bottom <= 0 || render.bottom >= image.height) return true;
  image.height = render.bottom;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  return qvwin::backend::SavePng(image, path);
}

// Match groups of two kinds, so the match group list shows two cards.
void AddMatchGroups(CHallViewItem& hall) {
  for (uint16_t kind : {1, 4}) {
    tagGroupInfo group;
    group.nMatchID = 100 + kind;
    group.cbRoomKind = kind;
    hall.m_CircusDatum.AddGroupItem(&group);
  }
}

TEST(HallPicturesChild, DrawsEveryViewModeInBothScreenModes) {
  const std::string folder = qvtest::ChildRole("QV_HALL_PICTURES_FOLDER");
  if (folder.empty()) GTEST_SKIP() << "runs as a child only";
  qvwin::test::UseManualClock(1000000);
  fs::current_path(folder);
  const std::string out = qvtest::SamplePictureFolder();
  ASSERT_NE(qvtest::MakeLoginStandIn(), nullptr);
  auto* frame = new CGameFrame(0, "login");
  ASSERT_TRUE(frame->InitFrame());
  CHallViewItem* hall = frame->GetHallView();
  ASSERT_NE(hall, nullptr);
  frame->ShowWindow(SW_SHOW);
  FillPlayer(*hall);
  AddMatchGroups(*hall);
  // The hall's sound pack of the program folder, registered as the start-up registers it: it
  // loads without a box, and the hall's sounds come from it.
  int boxes = 0;
  qvwin::test::SetMessageBoxHandler([&](HWND, const char*, const char*, UINT) { return ++boxes, IDOK; });
  const std::string packs = folder + "/data\\hall";
  ASSERT_TRUE(frame->LoadResource(packs.c_str(), NEngine::RES_SOUND_PACK, false));
  qvwin::test::ClearMessageBoxHandler();
  EXPECT_EQ(boxes, 0);
  hall->LoadHallSounds();
  EXPECT_EQ(hall->m_MusicManager.GetCount(), 2);
  for (int screen : {1, 2}) {
    if (g_GlobalUnit.m_cbScreenMode != screen) {
      ASSERT_TRUE(g_GlobalUnit.m_pOverItemView->SwitchScreenSize());
      qvwin::test::PumpMessages();
    }
    ASSERT_EQ(g_GlobalUnit.m_cbScreenMode, screen);
    uint8_t shown = g_GlobalUnit.m_cbViewMode;
    for (uint8_t view : kViewModes) {
      g_GlobalUnit.ChangeViewMode(shown, false);
      g_GlobalUnit.ChangeViewMode(view, true);
      shown = view;
      if (view == 2) {
        // The notice strip over the home view, half way up.
        hall->m_SystemTips.ShowTips("notice");
        hall->m_SystemTips._SetY(200);
      }
      EXPECT_TRUE(SaveFrame(out + "/" + PictureName(screen, view))) << screen << " " << int(view);
      hall->m_SystemTips._SetVisiable(false);
    }
  }
  frame->ShutdownFrame();
  std::exit(::testing::Test::HasFailure() ? 1 : qvtest::kChildPassed);
}

TEST(HallPicturesTest, TheHallIsDrawnInEveryViewModeOfBothScreenModes) {
  const fs::path folder = qvtest::GeneratedProgramFolder("hall-pictures");
  ASSERT_FALSE(folder.empty()) << "the content generator did not run";
  const std::string out = qvtest::SamplePictureFolder();
  for (int screen : {1, 2}) {
    for (uint8_t view : kViewModes) fs::remove(fs::path(out) / PictureName(screen, view));
  }
  const pid_t child = qvtest::StartChildTest("HallPicturesChild.DrawsEveryViewModeInBothScreenModes",
                                             {"QV_HALL_PICTURES_FOLDER=" + folder.string()});
  ASSERT_EQ(qvtest::WaitChildTest(child), qvtest::kChildPassed);

  for (int screen : {1, 2}) {
    qvwin::backend::Image home, tree, match;
    ASSERT_TRUE(qvwin::backend::DecodeImageFile(out + "/" + PictureName(screen, 2), &home, nullptr));
    ASSERT_TRUE(qvwin::backend::DecodeImageFile(out + "/" + PictureName(screen, 4), &tree, nullptr));
    ASSERT_TRUE(qvwin::backend::DecodeImageFile(out + "/" + PictureName(screen, 8), &match, nullptr));
    for (const auto* image : {&home, &tree, &match}) {
      EXPECT_EQ(image->width, 1024);
      EXPECT_EQ(image->height, screen == 1 ? 738 : 546);
    }
    auto pixel = [](const qvwin::backend::Image& image, int x, int y) {
      return image.pixels[static_cast<size_t>(y) * image.width + x];
    };
    // The game tree's first row shows in the casual area only.
    const int treeY = screen == 1 ? 305 : 253;
    EXPECT_NE(pixel(home, 60, treeY), pixel(tree, 60, treeY)) << screen;
    // The game-help button belongs to the hall home.
    const int helpX = screen == 1 ? 940 : 935, helpY = screen == 1 ? 580 : 414;
    EXPECT_NE(pixel(home, helpX, helpY), pixel(match, helpX, helpY)) << screen;
  }
  fs::remove_all(folder);
}

}  // namespace

/*
 * Tests CGameFrame. The window caption carries the lobby number after an underscore, and the login
 * caption is kept to 63 characters. The client height depends on the screen height: 738 on the
 * headless 1280 x 800 screen and 546 on a 1024 x 737 screen. The small screen is checked in a
 * child process started with its own screen size.
 */
#include "parlor/app/game_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/platform/win32/child_process.h"

namespace {

TEST(GameFrameTest, CaptionsFollowTheLobbyNumber) {
  EXPECT_STREQ(LobbyWindowCaption(0).c_str(), "QV\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc_0");
  EXPECT_STREQ(LobbyWindowCaption(3).c_str(), "QV\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc_3");
}

TEST(GameFrameTest, KeepsTheLoginCaptionAndTheNormalSizeOnALargeScreen) {
  const std::string longCaption(100, 'c');
  CGameFrame* frame = new CGameFrame(3, longCaption.c_str());
  // A 100-character login caption is cut to 63 characters.
  EXPECT_EQ(std::string(frame->GetLoginCaption()), std::string(63, 'c'));
  EXPECT_STREQ(frame->GetWindowCaption().c_str(), "QV\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc_3");
  EXPECT_EQ(frame->GetClientWidth(), 1024);
  EXPECT_EQ(frame->GetClientHeight(), 738);  // headless: a 1280 x 800 screen
  // Closing before the dispatcher exists does nothing.
  frame->OnCloseWindow();
  frame->OnAboutBox();
  frame->ShutdownFrame();
  // After ShutdownFrame no engine singleton remains.
  EXPECT_EQ(NEngine::CDxEngine::SingletonPtr(), nullptr);
}

// In a child on a 1024 x 737 screen.
TEST(GameFrameChild, SmallScreenGivesTheSmallHeight) {
  // The test runs only when StartChildTest has set QV_SCREEN; a normal run skips it.
  if (qvtest::ChildRole("QV_SCREEN").empty()) GTEST_SKIP() << "runs as a child only";
  CGameFrame frame(0, "login");
  // The exit code carries the result back to WaitChildTest.
  std::exit(frame.GetClientWidth() == 1024 && frame.GetClientHeight() == 546 ? qvtest::kChildPassed : 1);
}

TEST(GameFrameTest, AScreenLowerThan738GivesTheSmallHeight) {
  pid_t child = qvtest::StartChildTest("GameFrameChild.SmallScreenGivesTheSmallHeight", {"QV_SCREEN=1024x737"});
  EXPECT_EQ(qvtest::WaitChildTest(child), qvtest::kChildPassed);
}

}  // namespace

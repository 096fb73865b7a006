// The application's question: No leaves everything, and the program does not remove itself.
#include "remover/remover_app.h"

#include <gtest/gtest.h>

#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "remover/self_delete.h"
#include "throwaway_installation.h"

namespace {

using qvtest::ThrowawayInstallation;

// The handler stands in for the message box. It keeps the text and caption, checks that the
// question offers Yes and No, and answers No.
TEST(RemoverApp, NoLeavesTheInstallationAndDoesNotArmTheSelfRemoval) {
  ThrowawayInstallation installation("answer_no");
  installation.LayOut();
  const std::vector<std::string> before = ThrowawayInstallation::Entries(installation.install);
  std::string asked, caption;
  qvwin::test::SetMessageBoxHandler([&](HWND, const char* text, const char* title, UINT type) {
    asked = text;
    caption = title;
    EXPECT_EQ(type, static_cast<UINT>(MB_YESNO));
    return IDNO;
  });
  CRemoverApp app;
  // When InitInstance returns false, an MFC application ends without entering its message loop.
  EXPECT_FALSE(app.InitInstance());
  // The handler captures locals by reference, so it is cleared before they go out of scope.
  qvwin::test::ClearMessageBoxHandler();
  EXPECT_EQ(asked, "卸载QV 游戏?");
  EXPECT_EQ(caption, "卸载QV 游戏");
  EXPECT_STREQ(app.m_pszAppName, "Remover");
  // The self-removal must not be armed, and the files and record must be as they were before the
  // question.
  EXPECT_FALSE(CSelfDelete::Armed());
  EXPECT_EQ(ThrowawayInstallation::Entries(installation.install), before);
  EXPECT_TRUE(ThrowawayInstallation::HasKey(HKEY_LOCAL_MACHINE, remover::kProgramsListKey));
}

TEST(RemoverApp, WithoutARecordNothingIsAsked) {
  ThrowawayInstallation installation("no_record");
  int questions = 0;
  // No LayOut runs, so there is no record. The handler answers Yes, so any question would also go
  // on to a removal; the count proves none was asked.
  qvwin::test::SetMessageBoxHandler([&](HWND, const char*, const char*, UINT) { return ++questions, IDYES; });
  CRemoverApp app;
  EXPECT_FALSE(app.InitInstance());
  qvwin::test::ClearMessageBoxHandler();
  EXPECT_EQ(questions, 0);
  EXPECT_FALSE(CSelfDelete::Armed());
}

}  // namespace

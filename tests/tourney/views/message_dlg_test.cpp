// The match hall's message box: its normal and recharge forms, and the recharge form's OK button
// opening the recharge page through the shell (in a child process whose shell calls the platform
// writes to a file instead of opening a browser).
#include "tourney/views/message_dlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/support/test_engine.h"
#include "tests/platform/win32/child_process.h"
#include "tourney/app/global_unit.h"

namespace {

class MessageDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.InitEngine(&root_));
    ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&root_));
  }
  void TearDown() override { g_GlobalUnit.ReleaseGlobalViews(); }
  CMessageDlg& Box() { return *g_GlobalUnit.m_pMessageDlg; }
  void Click(NEngine::CButton& button) {
    NEngine::CObjectEvent<NEngine::CDxElement> click(&button);
    button.FireEvent(NEngine::EVT_LCLICK, click);
  }
  // The form as "normal"/"recharge" with the OK button's place and whether close shows.
  std::string Form() {
    CMessageDlg& box = Box();
    return std::string(box.GetForm() == CMessageDlg::kFormNormal ? "normal" : "recharge") + " ok at " +
           std::to_string(static_cast<int>(box.GetOkButton()._GetX())) + "," +
           std::to_string(static_cast<int>(box.GetOkButton()._GetY())) +
           (box.GetCloseButton()._GetVisiable() ? " close" : "");
  }

  qvtest::TestEngine engine_;
  NEngine::CUIRoot root_;
};

TEST_F(MessageDlgTest, TheBoxIsHiddenUntilAMessageWithACaption) {
  EXPECT_FALSE(Box()._GetVisiable());
  EXPECT_FALSE(Box().SetMessage(nullptr, 1, "提示"));
  EXPECT_FALSE(Box().SetMessage("text", 1, nullptr));
  EXPECT_TRUE(Box().SetMessage("只改文字", 2, ""));
  EXPECT_FALSE(Box()._GetVisiable()) << "an empty caption shows nothing";
  EXPECT_STREQ(Box().GetMessage().GetContent().c_str(), "只改文字");
  EXPECT_TRUE(Box().SetMessage("", 1, "提示"));
  EXPECT_TRUE(Box()._GetVisiable());
  EXPECT_STREQ(Box().GetCaption().GetText().c_str(), "") << "an empty text clears the caption";
  EXPECT_EQ(Form(), "normal ok at 109,82");
}

// The recharge form's close button declines: the box hides and takes its normal form again (its
// OK button, which opens the page, is clicked in the child below, whose shell calls are recorded).
TEST_F(MessageDlgTest, TheRechargeFormsCloseButtonReturnsToTheNormalForm) {
  ASSERT_TRUE(g_GlobalUnit.ShowRechargeBox("复活卡不足，请充值"));
  EXPECT_TRUE(Box()._GetVisiable());
  EXPECT_STREQ(Box().GetCaption().GetText().c_str(), "提示");
  EXPECT_EQ(Form(), "recharge ok at 89,82 close");
  Click(Box().GetCloseButton());
  EXPECT_FALSE(Box()._GetVisiable());
  EXPECT_EQ(Form(), "normal ok at 109,82");
}

TEST_F(MessageDlgTest, ChildOpensTheRechargePageOnlyFromTheRechargeFormsOk) {
  if (qvtest::ChildRole("QV_SHELL_LOG").empty()) GTEST_SKIP() << "runs as a child only";
  bool passed = true;
  // Declined: no page.
  passed = passed && g_GlobalUnit.ShowRechargeBox("复活卡不足，请充值");
  Click(Box().GetCloseButton());
  // A normal box's OK: no page.
  passed = passed && g_GlobalUnit.ShowMessageBox("提示", "普通消息", 1);
  Click(Box().GetOkButton());
  // The recharge form's OK: the page, and the normal form again.
  passed = passed && g_GlobalUnit.ShowRechargeBox("复活卡不足，请充值");
  Click(Box().GetOkButton());
  passed = passed && !Box()._GetVisiable() && Form() == "normal ok at 109,82";
  Click(Box().GetOkButton());
  TearDown();
  std::exit(passed ? qvtest::kChildPassed : 1);
}

TEST(MessageDlgShell, TheRechargeFormsOkOpensTheChargePageThroughTheShell) {
  const std::string log = qvtest::ScratchFolder() + "/shell.log";
  std::filesystem::remove(log);
  const pid_t child = qvtest::StartChildTest("MessageDlgTest.ChildOpensTheRechargePageOnlyFromTheRechargeFormsOk",
                                             {"QV_SHELL_LOG=" + log});
  ASSERT_EQ(qvtest::WaitChildTest(child), qvtest::kChildPassed);
  EXPECT_EQ(qvtest::ReadText(log), "ShellExecuteA|open|http://user.qvgame.com/Charge/|||1\n");
}

}  // namespace

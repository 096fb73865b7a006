// The guest registration dialog: each row's rule as a table, when each check runs, the pair of
// boxes, what confirm fires, and the hint panel.
#include "parlor/views/guest/user_regedit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/events/event_names.h"
#include "engine/widgets/edit_base.h"
#include "parlor/views/guest/user_regedit_tips.h"

namespace {

// GBK: "中" and a hyphen.
const std::string kChinese = "\xd6\xd0";

// One row of a rule table: why labels a failure, text is the input, and valid is the expected
// outcome.
struct RuleCase {
  const char* why;
  std::string text;
  bool valid;
};

// Each test gets an initialised dialog whose EventUserRegedit is hooked, with every firing counted
// in fired and its info copied into seen.
class UserRegedit : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog.InitUserRegedit();
    dialog.HookEvent("EventUserRegedit", NEngine::TCallBack(&UserRegedit::OnRegedit, this));
  }
  // The args are cast to EventUserRegedit, and the pointed-to info is copied so seen keeps the
  // values after the event returns.
  NEngine::TResult OnRegedit(const NEngine::CEventArgs& args) {
    const auto& event = static_cast<const EventUserRegedit&>(args);
    ++fired;
    seen = *event.m_pInfo;
    return NEngine::TR_HANDLED;
  }
  // A failing row shows its tip text, tip background and state icon, and the icon is at index 1.
  static bool Marked(const COneInfoEdit& row) {
    return row.tipText._GetVisiable() && row.tipBack._GetVisiable() && row.stateIcon._GetVisiable() &&
           row.stateIcon.GetIndexId() == 1;
  }
  // A passing row hides all three.
  static bool Clear(const COneInfoEdit& row) {
    return !row.tipText._GetVisiable() && !row.tipBack._GetVisiable() && !row.stateIcon._GetVisiable();
  }
  void Fill(const char* account, const char* password, const char* confirm, const char* nickname) {
    dialog.accountRow.edit.SetContent(account);
    dialog.passwordRow.edit.SetContent(password);
    dialog.confirmRow.edit.SetContent(confirm);
    dialog.nicknameRow.edit.SetContent(nickname);
  }
  // Simulates a left click on the confirm button.
  void Confirm() { dialog.confirmButton.FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs()); }

  CUserRegedit dialog;
  int fired = 0;
  tagRegeditInfo seen;
};

// Accounts pass with 6 to 12 letters, digits or underscores. They fail at 5 or 13 characters, with
// a hyphen, a blank or a two-byte character, and when empty. CheckAccount returns 0 or -1.
TEST_F(UserRegedit, TheAccountRule) {
  const RuleCase cases[] = {{"5 characters", "abc12", false},        {"6 characters", "abc123", true},
                            {"12 characters", "abcdefghij12", true}, {"13 characters", "abcdefghij123", false},
                            {"a hyphen", "abc-1234", false},         {"a Chinese character", "abc12" + kChinese, false},
                            {"letters, digits, _", "Ab_12cd", true}, {"a blank", "abc 1234", false},
                            {"empty", "", false}};
  for (const RuleCase& rule : cases) {
    dialog.accountRow.edit.SetContent(rule.text.c_str());
    EXPECT_EQ(dialog.CheckAccount(), rule.valid ? 0 : -1) << rule.why;
    // A passing case must leave the row clear and a failing one marked, so each case also proves
    // that the previous case's mark was undone.
    EXPECT_EQ(rule.valid ? Clear(dialog.accountRow) : Marked(dialog.accountRow), true) << rule.why;
  }
}

TEST_F(UserRegedit, ThePasswordRuleAndItsLengthPicture) {
  // length is a password of that many 'p' characters, and row is the strength-picture index
  // expected for it.
  const struct {
    int length;
    int row;  // -1: the rule fails
  } cases[] = {{5, -1}, {6, 0}, {8, 0}, {9, 1}, {10, 1}, {11, 2}, {14, 2}, {15, -1}, {16, -1}, {0, -1}};
  for (const auto& rule : cases) {
    dialog.passwordRow.edit.SetContent(std::string(static_cast<size_t>(rule.length), 'p').c_str());
    EXPECT_EQ(dialog.CheckPassword(), rule.row >= 0 ? 0 : -1) << rule.length;
    EXPECT_EQ(dialog.strengthPicture._GetVisiable(), rule.row >= 0) << rule.length;
    if (rule.row >= 0) {
      EXPECT_EQ(dialog.strengthPicture.GetIndexId(), rule.row) << rule.length;
      EXPECT_TRUE(Clear(dialog.passwordRow)) << rule.length;
    } else {
      EXPECT_TRUE(Marked(dialog.passwordRow)) << rule.length;
    }
  }
}

TEST_F(UserRegedit, TheConfirmationRule) {
  // The password is set once, and each confirmation below is checked against it.
  dialog.passwordRow.edit.SetContent("secret77");
  const RuleCase cases[] = {{"equal", "secret77", true},
                            {"one character differs", "secret78", false},
                            {"shorter", "secret7", false},
                            {"empty", "", false}};
  for (const RuleCase& rule : cases) {
    dialog.confirmRow.edit.SetContent(rule.text.c_str());
    EXPECT_EQ(dialog.CheckConfirm(), rule.valid ? 0 : -1) << rule.why;
    EXPECT_EQ(rule.valid ? Clear(dialog.confirmRow) : Marked(dialog.confirmRow), true) << rule.why;
  }
  // Empty against an empty password still fails.
  dialog.passwordRow.edit.SetContent("");
  dialog.confirmRow.edit.SetContent("");
  EXPECT_EQ(dialog.CheckConfirm(), -1);
}

// The nickname limit counts bytes. One byte fails but a single two-byte character passes, and 13
// bytes fail whether they are ASCII or six two-byte characters plus a letter.
TEST_F(UserRegedit, TheNicknameRule) {
  const RuleCase cases[] = {{"one byte", "a", false},
                            {"one Chinese character (two bytes)", kChinese, true},
                            {"12 bytes", "abcdefghijkl", true},
                            {"13 bytes", "abcdefghijklm", false},
                            {"six Chinese and one letter (13 bytes)",
                             kChinese + kChinese + kChinese + kChinese + kChinese + kChinese + "a", false}};
  for (const RuleCase& rule : cases) {
    dialog.nicknameRow.edit.SetContent(rule.text.c_str());
    EXPECT_EQ(dialog.CheckNickname(), rule.valid ? 0 : -1) << rule.why;
    EXPECT_EQ(rule.valid ? Clear(dialog.nicknameRow) : Marked(dialog.nicknameRow), true) << rule.why;
  }
}

TEST_F(UserRegedit, ChecksRunWhenTheirRowsEventsComeAndThePasswordOnlyWithTheConfirmation) {
  using NEngine::SingleEditEvent;
  dialog.passwordRow.edit.SetContent("abc");
  // Neither event on the password row runs its own check, so the row stays clear with a
  // 3-character password.
  dialog.passwordRow.edit.FireEvent(SingleEditEvent::EDIT_SEL_CHANGE, SingleEditEvent());
  dialog.passwordRow.edit.FireEvent(SingleEditEvent::EDIT_LEAVE_FOCUS, SingleEditEvent());
  EXPECT_TRUE(Clear(dialog.passwordRow));
  // A selection change in the confirmation row is what checks the password, and it marks that row.
  dialog.confirmRow.edit.FireEvent(SingleEditEvent::EDIT_SEL_CHANGE, SingleEditEvent());
  EXPECT_TRUE(Marked(dialog.passwordRow));
  // Focus leaving the confirmation row checks the confirmation, which does not match "abc" and is
  // marked.
  dialog.confirmRow.edit.FireEvent(SingleEditEvent::EDIT_LEAVE_FOCUS, SingleEditEvent());
  EXPECT_TRUE(Marked(dialog.confirmRow));
  dialog.accountRow.edit.SetContent("x");
  // The account check runs when focus leaves its row.
  dialog.accountRow.edit.FireEvent(SingleEditEvent::EDIT_LEAVE_FOCUS, SingleEditEvent());
  EXPECT_TRUE(Marked(dialog.accountRow));
  dialog.nicknameRow.edit.SetContent("x");
  // The nickname check does not run on a selection change, so a 1-byte nickname stays clear until
  // focus leaves.
  dialog.nicknameRow.edit.FireEvent(SingleEditEvent::EDIT_SEL_CHANGE, SingleEditEvent());
  EXPECT_TRUE(Clear(dialog.nicknameRow));
  dialog.nicknameRow.edit.FireEvent(SingleEditEvent::EDIT_LEAVE_FOCUS, SingleEditEvent());
  EXPECT_TRUE(Marked(dialog.nicknameRow));
}

// The first box starts ticked. Clicking the ticked box keeps it ticked, and clicking the other box
// moves the tick, so exactly one box stays ticked.
TEST_F(UserRegedit, ExactlyOneBoxIsTickedAndTheTickedOneStaysTicked) {
  EXPECT_EQ(dialog.firstBox.GetCheck(), 1);
  EXPECT_EQ(dialog.secondBox.GetCheck(), 0);
  dialog.firstBox.GetPressArea().FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
  EXPECT_EQ(dialog.firstBox.GetCheck(), 1);
  EXPECT_EQ(dialog.secondBox.GetCheck(), 0);
  dialog.secondBox.GetPressArea().FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
  EXPECT_EQ(dialog.firstBox.GetCheck(), 0);
  EXPECT_EQ(dialog.secondBox.GetCheck(), 1);
  dialog.firstBox.GetPressArea().FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
  EXPECT_EQ(dialog.firstBox.GetCheck(), 1);
  EXPECT_EQ(dialog.secondBox.GetCheck(), 0);
}

TEST_F(UserRegedit, ConfirmStopsAtTheFirstBrokenRowAndSendsNothing) {
  // The 3-character account fails first, so nothing fires. The 1-byte nickname stays clear, which
  // shows that confirm stops at the first failing row.
  Fill("bad", "secret77", "secret77", "x");
  Confirm();
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(Marked(dialog.accountRow));
  EXPECT_TRUE(Clear(dialog.nicknameRow));
}

// The event carries the account, password and nickname. Its choice is 1 while the first box is
// ticked and 0 after the second box is ticked.
TEST_F(UserRegedit, ConfirmFiresTheValuesAndTheChoice) {
  Fill("guest_01", "secret77", "secret77", "Nick");
  Confirm();
  ASSERT_EQ(fired, 1);
  EXPECT_STREQ(seen.account.c_str(), "guest_01");
  EXPECT_STREQ(seen.password.c_str(), "secret77");
  EXPECT_STREQ(seen.nickname.c_str(), "Nick");
  EXPECT_EQ(seen.choice, 1);
  dialog.secondBox.GetPressArea().FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
  Confirm();
  ASSERT_EQ(fired, 2);
  EXPECT_EQ(seen.choice, 0);
}

// Each row's hint is a fixed text. The dialog starts hidden while its strength picture starts
// visible, and the close button leaves the dialog hidden.
TEST_F(UserRegedit, TheRowsHintsAndLimits) {
  EXPECT_STREQ(dialog.accountRow.tipText.GetText().c_str(), "账号由6-12个字符组成");
  EXPECT_STREQ(dialog.passwordRow.tipText.GetText().c_str(), "密码由6－14位字符组成");
  EXPECT_STREQ(dialog.confirmRow.tipText.GetText().c_str(), "两次输入的密码不一致或者为空");
  EXPECT_STREQ(dialog.nicknameRow.tipText.GetText().c_str(), "昵称最少为2字符，最多支持12字符");
  EXPECT_FALSE(dialog._GetVisiable());
  EXPECT_TRUE(dialog.strengthPicture._GetVisiable());
  dialog.closeButton.FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
  EXPECT_FALSE(dialog._GetVisiable());
}

// The prize hint shows the register button but not startBack. Clicking register hides the hint and
// shows the dialog it was given.
TEST(UserRegeditTips, ThePrizeHintOpensTheDialog) {
  CUserRegedit dialog;
  dialog.InitUserRegedit();
  CUserRegeditTips tips;
  tips.InitUserRegeditTips(&dialog);
  EXPECT_FALSE(tips._GetVisiable());
  tips.ShowPrizeTips();
  EXPECT_TRUE(tips._GetVisiable());
  EXPECT_TRUE(tips.registerButton._GetVisiable());
  EXPECT_FALSE(tips.startBack._GetVisiable());
  EXPECT_STREQ(tips.tipText.GetContent().c_str(),
               "恭喜你赢得了比赛奖品！如果您想保留这些来之不易的金币，请注册一个属于您自己的账号");
  tips.registerButton.FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
  EXPECT_FALSE(tips._GetVisiable());
  EXPECT_TRUE(dialog._GetVisiable());
}

// Initialising with no dialog leaves the pointer null and adds no children.
TEST(UserRegeditTips, WithoutADialogNothingIsBuilt) {
  CUserRegeditTips tips;
  tips.InitUserRegeditTips(nullptr);
  EXPECT_EQ(tips.dialog, nullptr);
  EXPECT_EQ(tips.GetChildCount(), 0u);
}

}  // namespace

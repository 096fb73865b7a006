// Login's own account list, on its real window: two saved accounts, one with its password
// remembered. The player picks a row of the drop-down list (as the list tells the window), and
// logs in, or picks it with the pointer on the row's delete mark; the stand-in lobby records what
// Login hands over, and the saved accounts show what Login kept.
#include <gtest/gtest.h>

#include <string>

#include "login/lobby/account_file.h"
#include "tests/login/e2e/login_program.h"

namespace {

namespace fs = std::filesystem;
using logintest::LoginProgram;
using logintest::TickUntil;

// The MD5 hex of "secret".
const char kSecretDigest[] = "5ebe2294ecd0e0f08eab7690d2a6ee69";

class LoginAccountList : public ::testing::Test {
 protected:
  void SetUp() override {
    // The desktop's pointer rests in the screen's corner, away from the list, until a test moves it.
    SetCursorPos(0, 0);
    login_.SaveAccounts({{"bobby", "secret"}, {"alice", ""}});
    fs::copy_file(QV_LOBBY_PEER, login_.program() / "Parlor.exe");
    process_ = login_.Start("login.exe 369", "Login.exe", {"QV_LOBBY_PEER_OUT=" + Received(), "QV_LOBBY_PEER_REPLY=3"});
    ASSERT_GT(process_, 0);
    ASSERT_TRUE(TickUntil([&] { return (window_ = static_cast<HWND>(LoginProgram::FindLoginWindow())) != nullptr; }));
  }
  void TearDown() override {
    if (waitpid(process_, nullptr, WNOHANG) == 0) login_.Close(process_);
  }

  std::string Received() const { return (login_.root() / "lobby.txt").string(); }
  // The player picks row `row` of the account list (Login's account box, found from this
  // process as the window's one combo box): the list takes the row and tells the window.
  void Pick(int row) {
    HWND list = FindWindowExA(window_, nullptr, "ComboBox", nullptr);
    ASSERT_NE(list, nullptr);
    PostMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    PostMessageA(window_, WM_COMMAND, MAKEWPARAM(1008, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  // The player points at the delete mark at the right end of the list's rows: the desktop's
  // pointer, which Login reads when the list tells it of a pick.
  void PointAtDeleteMark() {
    HWND list = FindWindowExA(window_, nullptr, "ComboBox", nullptr);
    ASSERT_NE(list, nullptr);
    RECT box{};
    ASSERT_TRUE(GetWindowRect(list, &box));
    ASSERT_TRUE(SetCursorPos(box.right - 5, box.top + 5));
  }
  void ClickLogin() { PostMessageA(window_, WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED), 0); }
  // The player clicks the "remember" box, which turns it over. From this process the window's
  // children are known by class and z-order only: the box (1006) is the template's first button,
  // so the lowest button of the window.
  void ClickRemember() {
    HWND box = nullptr;
    while (HWND next = FindWindowExA(window_, box, "Button", nullptr)) box = next;
    ASSERT_NE(box, nullptr);
    PostMessageA(box, BM_CLICK, 0, 0);
  }
  // The accounts Login saved, in their order.
  account_file::Loaded Saved() const { return account_file::Load((login_.program() / "userinfo.db").string()); }

  LoginProgram login_;
  pid_t process_ = -1;
  HWND window_ = nullptr;
};

// A row picked on its delete mark removes that account from the saved ones and from the list;
// the other stays as it was.
TEST_F(LoginAccountList, ARowPickedOnItsDeleteMarkForgetsThatAccount) {
  PointAtDeleteMark();
  Pick(0);
  ASSERT_TRUE(TickUntil([&] { return Saved().accounts.size() == 1; })) << "Login deletes the account";
  const account_file::Loaded saved = Saved();
  EXPECT_STREQ(saved.accounts[0].szAccount, "alice");
  EXPECT_STREQ(saved.accounts[0].szPassword, "");
  EXPECT_TRUE(IsWindow(window_)) << "the window stays for the next login";
}

// Picking the account without a remembered password leaves the password box empty (the login is
// refused at once); picking the one with it fills the box, and Login hands that account over.
TEST_F(LoginAccountList, APickedRowFillsItsAccountAndItsRememberedPassword) {
  Pick(1);
  ClickLogin();
  EXPECT_TRUE(login_.WaitForLog("账号或密码错误，请重新输入", process_)) << login_.LogText();
  Pick(0);
  ClickLogin();
  ASSERT_NE(login_.WaitForExit(process_), -1) << "Login hands over and ends";
  const std::string lines = qvtest::ReadText(Received());
  EXPECT_NE(lines.find(std::string("\n200 1 98 bobby 0 ") + kSecretDigest + "\n"), std::string::npos) << lines;
  const account_file::Loaded saved = Saved();
  ASSERT_EQ(saved.accounts.size(), 2u);
  EXPECT_STREQ(saved.accounts[0].szAccount, "bobby");
  EXPECT_STREQ(saved.accounts[0].szPassword, "secret") << "still remembered";
  EXPECT_STREQ(saved.accounts[1].szAccount, "alice");
}

// With the "remember" box unticked, the picked account logs in with the password it showed, and
// Login keeps the account but forgets its password.
TEST_F(LoginAccountList, AnUntickedRememberBoxForgetsThePasswordOnceLoggedIn) {
  Pick(0);
  ClickRemember();
  ClickLogin();
  ASSERT_NE(login_.WaitForExit(process_), -1) << "Login hands over and ends";
  const std::string lines = qvtest::ReadText(Received());
  EXPECT_NE(lines.find(std::string("\n200 1 98 bobby 0 ") + kSecretDigest + "\n"), std::string::npos) << lines;
  const account_file::Loaded saved = Saved();
  ASSERT_EQ(saved.accounts.size(), 2u);
  EXPECT_STREQ(saved.accounts[0].szAccount, "bobby");
  EXPECT_STREQ(saved.accounts[0].szPassword, "") << "forgotten";
  EXPECT_STREQ(saved.accounts[1].szAccount, "alice");
}

}  // namespace

// Login.exe end to end: a program folder of its own (a copy of the built program with the test
// bed's config.ini), the test bed's update server, the stand-in lobby as Parlor.exe, and the
// program started as the player or another program starts it. Everything is checked by the
// files on disk, Login's log and what the stand-in lobby received.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "login/lobby/account_file.h"
#include "platform/windows.h"
#include "tests/login/e2e/login_program.h"
#include "tests/login/tick_until.h"

namespace {

namespace fs = std::filesystem;
using logintest::LoginProgram;
using qvtest::ReadText;
using logintest::TickUntil;

// Texts of Login's log (GBK, as Login writes them).
const char kUpdateDone[] = "下载完成";
// Waited for in the data case before the unpacked files under data/ are read.
const char kUnpacked[] = "解压完成";
// Compared with failureNotice after every update run, and also the wait text for the two cases
// whose manifest is refused as a whole.
const char kFetchFailed[] = "连接更新服务器失败，无法下载更新参数，请稍候再试！";

// One run of LoginUpdate: options go to the update-content generator through ServeUpdate, waitFor
// is the log text the run waits for, present are keys of the listing's "files" whose file must
// match its digest, and absent are paths relative to the program folder that must not exist
// afterwards.
struct UpdateCase {
  const char* label;
  std::vector<std::string> options;
  const char* waitFor;
  std::vector<std::string> present;  // files of the program folder afterwards, by their digests
  std::vector<std::string> absent;
  // Left false by the first three cases, which leave every file they serve in place.
  bool failureNotice = false;  // the player is told the update failed
};

// Lets gtest print a failing case by its label instead of the bytes of the struct.
void PrintTo(const UpdateCase& c, std::ostream* out) { *out << c.label; }

class LoginUpdate : public ::testing::TestWithParam<UpdateCase> {};

// ServeUpdate must come before Start: it writes config.ini so that it points at the server, and
// Login reads it when it starts.
TEST_P(LoginUpdate, LeavesTheProgramFolderAsTheManifestAndTheAnswersAllow) {
  const UpdateCase& c = GetParam();
  LoginProgram login;
  const Json::Value listing = login.ServeUpdate(c.options);
  // ServeUpdate returns an empty value when the server got no port, and no object when the
  // generator's output does not parse.
  ASSERT_TRUE(listing.isObject()) << c.label;
  const pid_t process = login.Start("");
  ASSERT_GT(process, 0);
  // WaitForLog is also false when Login ended without ever writing the text, so an early crash
  // fails here with the whole log printed.
  EXPECT_TRUE(login.WaitForLog(c.waitFor, process)) << c.label << "\n" << login.LogText();
  for (const std::string& name : c.present) {
    const Json::Value& file = listing["files"][name];
    // The listing gives each file's path relative to the program folder as "local" and its
    // expected digest as "md5_64"; Digest reads the file as it is on disk.
    EXPECT_EQ(login.Digest(file["local"].asString()), file["md5_64"].asString()) << c.label << " " << name;
  }
  for (const std::string& relative : c.absent) EXPECT_FALSE(login.Exists(relative)) << c.label << " " << relative;
  // Both directions are checked: the notice must appear for a failing case and must not appear for
  // one that succeeds.
  EXPECT_EQ(login.LogText().find(kFetchFailed) != std::string::npos, c.failureNotice) << c.label << "\n" << login.LogText();
  // No temporary file is left anywhere.
  for (const auto& entry : fs::recursive_directory_iterator(login.root())) {
    // The walk covers the whole root (program folder, served web folder, config), so a partial
    // download under the ".dl" extension fails wherever it is left.
    EXPECT_NE(entry.path().extension(), ".dl") << c.label << " " << entry.path();
  }
  // Close's status is not checked here; the destructor kills the process if it is still running.
  login.Close(process);
}

// Each fault case expects Parlor.txt to be absent and the failure notice in the log; the
// hostile-name case also checks that "../evil.exe" (that is, root/evil.exe) and the other escaping
// names were never written.
INSTANTIATE_TEST_SUITE_P(
    Runs, LoginUpdate,
    ::testing::Values(
        UpdateCase{"nothing to do", {"--files", "one", "--installed"}, kUpdateDone, {"Parlor.txt"}, {}},
        UpdateCase{"one file", {"--files", "one"}, kUpdateDone, {"Parlor.txt"}, {}},
        UpdateCase{"data files and gameinfo.zip", {"--files", "data"}, kUnpacked, {"desc.enc", "gameinfo.zip"}, {}},
        UpdateCase{"404", {"--files", "one", "--fault", "not_found"}, kUpdateDone, {}, {"Parlor.txt"}, true},
        UpdateCase{"wrong digest", {"--files", "one", "--fault", "wrong_digest"}, kUpdateDone, {}, {"Parlor.txt"}, true},
        UpdateCase{"cut-off body", {"--files", "one", "--fault", "cut_off"}, kUpdateDone, {}, {"Parlor.txt"}, true},
        UpdateCase{"hostile names", {"--files", "one", "--fault", "hostile_names"}, kFetchFailed, {},
                   {"Parlor.txt", "../evil.exe", "evil.exe", "../../evil.dll"}, true},
        UpdateCase{"257 entries", {"--files", "one", "--fault", "too_many"}, kFetchFailed, {}, {"Parlor.txt"}, true}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) {
      // Non-alphanumeric characters become underscores, so "cut-off body" gives cut_off_body and
      // "257 entries" gives 257_entries; the cast to unsigned char keeps isalnum defined for the
      // bytes of non-ASCII text.
      std::string name;
      for (const char* c = info.param.label; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(LoginUpdateData, UnpacksGameinfoZipIntoTheDataFolder) {
  LoginProgram login;
  ASSERT_TRUE(login.ServeUpdate({"--files", "data"}).isObject());
  const pid_t process = login.Start("");
  ASSERT_TRUE(login.WaitForLog(kUnpacked, process)) << login.LogText();
  // The page only exists if gameinfo.zip was downloaded and its contents unpacked under
  // data/gameinfo.
  EXPECT_EQ(login.Read("data/gameinfo/1.html"), "<html><body>match 1</body></html>");
  login.Close(process);
}

// The served login.exe is the built Login itself, so the files on disk show whether the new copy
// replaced the old one: afterwards Login.exe must carry that file's digest.
TEST(LoginUpdateSelf, HandsOverToTheNewLoginWhichTakesTheOldOnesPlace) {
  LoginProgram login;
  const Json::Value listing = login.ServeUpdate({"--files", "none", "--login-exe", QV_LOGIN_EXE});
  ASSERT_TRUE(listing.isObject());
  const std::string fresh = listing["files"]["login.exe"]["md5_64"].asString();
  const pid_t old = login.Start("");
  ASSERT_GT(old, 0);
  // The old program ends itself once the new one is started; the new one deletes it and takes
  // its name.
  EXPECT_NE(login.WaitForExit(old), -1);
  // Polled because the rename happens after the old process has exited: Login1.exe must be gone
  // and Login.exe must hold the served bytes.
  EXPECT_TRUE(TickUntil([&] { return !login.Exists("Login1.exe") && login.Digest("Login.exe") == fresh; }))
      << login.LogText();
  EXPECT_NE(login.LogText().find("删除Login.exe成功"), std::string::npos);
  // The old Login kept the manifest it fetched as Hall.xml: the lobby checks a Login1.exe left
  // behind against it. The new one, which fetched nothing, deletes it when it ends.
  EXPECT_NE(login.Read("Hall.xml").find(fresh), std::string::npos) << login.Read("Hall.xml");
  // The old Login's log records that it started the new process.
  EXPECT_NE(login.LogText().find("启动denglu1进程"), std::string::npos) << login.LogText();
  EXPECT_NE(login.LogText().find(std::string(29, '_')), std::string::npos);
  EXPECT_EQ(login.LogText().find("-------"), std::string::npos);
  // The new Login must open its own window before it can be closed; this test has no process id
  // for it, so it waits until no window is left and then until Hall.xml is gone.
  EXPECT_TRUE(TickUntil([] { return LoginProgram::FindLoginWindow() != nullptr; }));
  if (HWND window = static_cast<HWND>(LoginProgram::FindLoginWindow())) PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(TickUntil([] { return LoginProgram::FindLoginWindow() == nullptr; }));
  EXPECT_TRUE(TickUntil([&] { return !login.Exists("Hall.xml"); }));
}

// Each case gives a command line, whether Login fetches the manifest, and an optional notice it
// must log; upper case and a single space skip the update, while two spaces update just as an
// empty command line does.
TEST(LoginStart, EachModeStartsAsItShould) {
  struct Case {
    const char* commandLine;
    bool updates;
    const char* notice;
  };
  const Case cases[] = {{"", true, nullptr},
                        {"LOGIN.EXE 369", false, nullptr},
                        {"login.exe  369", true, nullptr},
                        {"Login.exe 147", false, "   账号已在其他地方登录！"}};
  for (const Case& c : cases) {
    // A fresh folder and server for every case; the folder's destructor at the end of each pass
    // kills anything still running.
    LoginProgram login;
    login.ServeUpdate({"--files", "one", "--installed"});
    const pid_t process = login.Start(c.commandLine);
    ASSERT_GT(process, 0);
    // Every mode must open the window, whether or not it updates.
    EXPECT_TRUE(TickUntil([] { return LoginProgram::FindLoginWindow() != nullptr; })) << c.commandLine;
    if (c.updates) {
      EXPECT_TRUE(login.WaitForLog(kUpdateDone, process)) << c.commandLine;
    }
    if (c.notice) {
      EXPECT_TRUE(login.WaitForLog(c.notice, process)) << c.commandLine;
    }
    // The text that starts the manifest download must appear exactly in the updating modes.
    EXPECT_EQ(login.LogText().find("开始下载大厅XML文件") != std::string::npos, c.updates) << c.commandLine;
    login.Close(process);
  }
}

// An update server that takes its time over the manifest: Login's window is open and answers at
// once (here: the player closes it) while the manifest is still awaited behind it.
TEST(LoginStart, TheWindowOpensAndAnswersWhileTheManifestIsAwaited) {
  LoginProgram login;
  // The delay keeps the manifest pending long enough for the close to arrive first.
  login.ServeUpdate({"--files", "one", "--installed", "--delay", "40"});
  const pid_t process = login.Start("");
  ASSERT_GT(process, 0);
  ASSERT_TRUE(login.WaitForLog("开始下载大厅XML文件", process)) << login.LogText();
  // A status other than -1 means Login ended within WaitForExit's minute although the manifest was
  // still pending.
  EXPECT_NE(login.Close(process), -1);
  // The check-files text follows a finished manifest download, so its absence shows that the close
  // was handled before the manifest arrived.
  EXPECT_EQ(login.LogText().find("下载XML完成开始检查文件"), std::string::npos)
      << "the window waited for the manifest before it answered\n" << login.LogText();
}

// No update is served; both instances run in the 369 mode, and the second must exit normally while
// the first keeps running.
TEST(LoginStart, ASecondLoginDefersToTheFirstAndTheNewCopyEndsIt) {
  LoginProgram login;
  const pid_t first = login.Start("login.exe 369");
  ASSERT_GT(first, 0);
  ASSERT_TRUE(TickUntil([] { return LoginProgram::FindLoginWindow() != nullptr; }));
  const pid_t second = login.Start("login.exe 369");
  const int secondStatus = login.WaitForExit(second);
  ASSERT_NE(secondStatus, -1);
  EXPECT_TRUE(WIFEXITED(secondStatus));
  // A WNOHANG result of 0 means the first process has not ended.
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first Login still runs";

  // A freshly delivered copy runs all the same, ends the first and takes its name.
  fs::copy_file(login.program() / "Login.exe", login.program() / "Login1.exe");
  // Started under the copy's own file name, with a command line naming Login1.exe.
  const pid_t copy = login.Start("Login1.exe 456", "Login1.exe");
  int firstStatus = login.WaitForExit(first);
  ASSERT_NE(firstStatus, -1);
  // Signalled rather than exited: the first Login is ended by the copy, not by itself.
  EXPECT_TRUE(WIFSIGNALED(firstStatus));
  // The copy removes Login1.exe from the folder while Login.exe stays present.
  EXPECT_TRUE(TickUntil([&] { return !login.Exists("Login1.exe") && login.Exists("Login.exe"); }));
  EXPECT_NE(login.Close(copy), -1) << "the copy ends with its window";
}

struct HandOffCase {
  int reply;
  const char* notice;  // in Login's log
  bool cancels;        // Login sends (200, 3)
  bool ends;           // Login ends by itself (success)
};

// Prints a failing case as its sub code.
void PrintTo(const HandOffCase& c, std::ostream* out) { *out << "sub " << c.reply; }

class LoginHandOff : public ::testing::TestWithParam<HandOffCase> {};

TEST_P(LoginHandOff, ReactsToEachAnswerOfTheLobby) {
  const HandOffCase& c = GetParam();
  LoginProgram login;
  login.SaveAccount("player01", "secret");
  fs::copy_file(QV_LOBBY_PEER, login.program() / "Parlor.exe");
  const std::string received = (login.root() / "lobby.txt").string();
  const pid_t process = login.Start("login.exe 369", "Login.exe",
                                    {"QV_LOBBY_PEER_OUT=" + received, "QV_LOBBY_PEER_REPLY=" + std::to_string(c.reply)});
  ASSERT_GT(process, 0);
  HWND window = nullptr;
  ASSERT_TRUE(TickUntil([&] { return (window = static_cast<HWND>(LoginProgram::FindLoginWindow())) != nullptr; }));
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED), 0);
  // The last field is the MD5 of "secret", the same digest the PasswordDigest test checks.
  const std::string handOver = "200 1 98 player01 0 5ebe2294ecd0e0f08eab7690d2a6ee69";
  // Only a successful answer ends Login; every other answer must leave its notice in the log.
  if (c.ends) {
    EXPECT_NE(login.WaitForExit(process), -1);
  } else {
    EXPECT_TRUE(login.WaitForLog(c.notice, process)) << login.LogText();
  }
  const auto lobbyText = [&] { return ReadText(received); };
  if (c.cancels) {
    // The cancel can reach the file after the notice is logged, so the file is polled.
    EXPECT_TRUE(TickUntil([&] { return lobbyText().find("200 3 0") != std::string::npos; }));
  }
  const std::string lines = lobbyText();
  // The lobby's number counts every lobby of the user already running, so it is not checked.
  EXPECT_EQ(lines.rfind("ready ", 0), 0u) << lines;
  // Surrounded by newlines, so the hand-over is a whole line of its own and comes after the ready
  // line.
  EXPECT_NE(lines.find("\n" + handOver + "\n"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("200 3 0") != std::string::npos, c.cancels) << lines;
  // No case sends "200 4 0".
  EXPECT_EQ(lines.find("200 4 0"), std::string::npos) << lines;
  if (c.ends) {
    // Load can unseal the password because SaveAccounts set this process's XDG_CONFIG_HOME to the
    // folder's key.
    const account_file::Loaded saved = account_file::Load((login.program() / "userinfo.db").string());
    ASSERT_EQ(saved.accounts.size(), 1u);
    EXPECT_STREQ(saved.accounts[0].szPassword, "secret");
  } else {
    login.Close(process);
  }
}

// Sub 3 is the only answer that ends Login; sub 33 logs its notice but sends no cancel.
INSTANTIATE_TEST_SUITE_P(
    Codes, LoginHandOff,
    ::testing::Values(HandOffCase{2, "(错误编号：61101)", true, false}, HandOffCase{3, nullptr, false, true},
                      HandOffCase{4, "(错误编号:61108)", true, false},
                      HandOffCase{5, "登录失败,账号已在别处登陆！", true, false},
                      HandOffCase{32, "登录失败,账号或密码错误，请重新输入！", true, false},
                      HandOffCase{33, "登录失败,游客登录暂未开放！", false, false},
                      HandOffCase{35, "(错误编号:61109)", true, false}, HandOffCase{36, "(错误编号：61102)", true, false}),
    [](const ::testing::TestParamInfo<HandOffCase>& info) { return "Sub" + std::to_string(info.param.reply); });

TEST(LoginHandOffPeer, HandsNothingToALobbyWindowOfAnotherProcess) {
  LoginProgram login;
  login.SaveAccount("player01", "secret");
  fs::copy_file(QV_LOBBY_PEER, login.program() / "Parlor.exe");
  const std::string received = (login.root() / "lobby.txt").string();
  const pid_t process = login.Start("login.exe 369", "Login.exe", {"QV_LOBBY_PEER_OUT=" + received, "QV_LOBBY_PEER_IMPOSTOR=1"});
  HWND window = nullptr;
  ASSERT_TRUE(TickUntil([&] { return (window = static_cast<HWND>(LoginProgram::FindLoginWindow())) != nullptr; }));
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED), 0);
  // Login must refuse that window and log why.
  EXPECT_TRUE(login.WaitForLog("大厅窗口不属于本程序启动的进程", process)) << login.LogText();
  std::ifstream in(received);
  std::stringstream lines;
  lines << in.rdbuf();
  EXPECT_NE(lines.str().find("impostor"), std::string::npos);
  // No hand-over line was sent to the impostor.
  EXPECT_EQ(lines.str().find("200 1"), std::string::npos) << lines.str();
  login.Close(process);
}

}  // namespace

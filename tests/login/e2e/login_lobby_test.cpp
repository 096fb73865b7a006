// Login hands over to the real lobby: Login.exe and Parlor.exe in one program folder, the lobby's
// files pointing at the test bed's login and hall servers, and Login started as the player starts
// it. The player presses a button of Login's window; Login starts the lobby from its folder and
// hands it the account or a guest request over the channel "IPC_QV". Each row checks both sides:
// what the servers received, Login's notice (its log), whether Login's window stays or Login
// ends, the saved accounts, whether the lobby shows its window or ends, and the files on disk.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "login/lobby/account_file.h"
#include "platform/windows.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/login/e2e/login_program.h"
#include "tests/login/tick_until.h"
#include "tests/parlor/e2e/lobby_launch.h"
#include "tests/support/content_generator.h"
#include "tests/support/testbed_server.h"

namespace {

namespace fs = std::filesystem;
using logintest::LoginProgram;
using qvtest::ReadText;
using logintest::TickUntil;

// The MD5 hex of "pw", alice's password on the test bed's login server.
const char kAliceDigest[] = "8fe4c11451281c094a6578e6ddbf5eed";
// A host the resolver refuses at once (an empty label), so the lobby cannot start connecting.
const char kUnresolvableHost[] = "unresolvable..host";
// Login's log line once the account or guest request went to the lobby.
const char kHandedOver[] = "向大厅进程发送账号密码";
// The number in Login's notice once the lobby did not answer in time.
const char kReplyTimedOut[] = "61102";

enum class Button { kLogin = 1003, kGuest = 1015 };
enum class Then { kWait, kCloseButton };

struct HandOffCase {
  const char* label;
  const char* script;  // the login and hall servers' script; null: no server listens
  Button button;
  Then then;           // what the player does once the request went
  const char* notice;  // Login's notice (its log); null: the lobby logged in, or Login was closed
  const char* host = nullptr;  // the login host in the lobby's config.ini; null: this test's own
  bool swap = false;           // Login updates itself and its copy cannot replace Login.exe
};

void PrintTo(const HandOffCase& c, std::ostream* out) { *out << c.label; }

// A program folder with Login and the lobby, the test bed's update, login and hall servers.
class LoginLobby : public ::testing::TestWithParam<HandOffCase> {
 protected:
  LoginLobby() : login_(LoginProgram::Folder::kWithLobby) {}

  void SetUp() override {
    const HandOffCase& c = GetParam();
    ASSERT_FALSE(qvtest::GenerateContent(program().string()).isNull());
    const pid_t self = getpid();
    const std::string host = c.host ? c.host
                                    : "127.19." + std::to_string(self % 250 + 1) + "." + std::to_string(self / 250 % 250 + 1);
    const fs::path lobby = login_.root() / "lobby";
    fs::create_directories(lobby / "web");
    web_ = std::make_unique<qvtest::TestbedServer>("http", std::vector<std::string>{"--root", (lobby / "web").string()});
    ASSERT_GT(web_->port(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(web_->port()) + "/";
    // The lobby's config.ini, written after, points Login at the same server for its update.
    if (c.swap) {
      fresh_ = ServeNewLogin(lobby, base);
      ASSERT_FALSE(fresh_.empty());
    }
    ASSERT_FALSE(qvtest::GenerateLobbyContent(lobby.string(), base, host).isNull());
    fs::copy(lobby / "program", program(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (c.script) {
      std::vector<std::string> arguments = {"--host", host, "--port", "2020", "--record", record().string()};
      if (*c.script) {
        std::ofstream(login_.root() / "servers.json") << c.script;
        arguments.insert(arguments.end(), {"--script", (login_.root() / "servers.json").string()});
      }
      servers_ = std::make_unique<qvtest::TestbedServer>("lobby", arguments);
      ASSERT_GT(servers_->port(), 0);
    }
    login_.SaveAccount("alice", "pw");
  }

  void TearDown() override {
    // The lobbies Login started are ended here, not left for the next test to find.
    for (pid_t lobby : Lobbies()) kill(lobby, SIGKILL);
    if (copy_ > 0 && waitpid(copy_, nullptr, WNOHANG) == 0) {
      kill(copy_, SIGKILL);
      waitpid(copy_, nullptr, 0);
    }
  }

  const fs::path& program() const { return login_.program(); }
  fs::path record() const { return login_.root() / "servers.jsonl"; }
  fs::path frame() const { return login_.root() / "frame.png"; }

  // The lobby processes running from the program folder (Login started them).
  std::vector<pid_t> Lobbies() const { return RunningFrom("Parlor.exe"); }

  // The processes running the program folder's file.
  std::vector<pid_t> RunningFrom(const char* file) const {
    std::vector<pid_t> found;
    std::error_code error;
    const fs::path image = fs::canonical(program() / file, error);
    if (error) return found;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code unreadable;
      if (fs::read_symlink(entry.path() / "exe", unreadable) == image) found.push_back(std::stoi(name));
    }
    return found;
  }

  // The arguments of every message of that name the servers received.
  std::vector<Json::Value> Received(const std::string& func) const {
    std::vector<Json::Value> found;
    for (const Json::Value& entry : qvtest::ReadRecords(record().string())) {
      if (entry["type"].asString() == "message" && entry["func"].asString() == func) {
        found.push_back(entry["message"]["args"]);
      }
    }
    return found;
  }

  // The update server (the lobby's own web server) lists a newer login.exe. Login updates
  // itself: it keeps the manifest as Hall.xml, fetches the new program as Login1.exe and hands
  // over to it. Login.exe is read-only, as when the old program still held its file, so the copy
  // cannot take its place: the lobby is to put Login1.exe in place once Login has gone, after
  // checking it against Hall.xml. Returns the served program's digest.
  std::string ServeNewLogin(const fs::path& lobby, const std::string& base) {
    const std::string listing = qvtest::CommandOutput(
        "cd '" + qvtest::TestbedFolder() + "' && '" + qvtest::TestbedPython() + "' -m qvtestbed update-content --out '" +
        lobby.string() + "' --http-base " + base + " --files none --login-exe '" + QV_LOGIN_EXE + "'");
    Json::Value parsed;
    std::istringstream in(listing);
    Json::CharReaderBuilder reader;
    std::string errors;
    if (!Json::parseFromStream(reader, in, &parsed, &errors)) return "";
    return parsed["files"]["login.exe"]["md5_64"].asString();
  }

  // Starts Login as the player does, with nothing on its command line: it updates, hands over to
  // the copy and ends. The copy (this process reaps it, as its parent ended) runs on.
  pid_t StartUpdatingLogin() {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    fs::permissions(program() / "Login.exe", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const pid_t old = login_.Start("", "Login.exe", LobbyEnvironment());
    EXPECT_NE(login_.WaitForExit(old), -1) << login_.LogText();
    pid_t copy = -1;
    EXPECT_TRUE(TickUntil([&] { return (copy = Running("Login1.exe")) > 0; })) << login_.LogText();
    copy_ = copy;
    return copy;
  }

  // A process running the program folder's file, or -1.
  pid_t Running(const char* file) const {
    const std::vector<pid_t> found = RunningFrom(file);
    return found.empty() ? -1 : found.front();
  }

  std::vector<std::string> LobbyEnvironment() const {
    std::vector<std::string> environment = {"QV_LAST_FRAME_PNG=" + frame().string(),
                                            "QV_MSGBOX_LOG=" + (login_.root() / "msgbox.log").string()};
    // The row that waits for Login's reply time-out need not sit out its 15 s; the other rows
    // keep the full wait, so a lobby slow to answer under load still answers in time.
    if (WaitsForReplyTimeOut()) environment.push_back("QV_LOGIN_REPLY_MS=2000");
    return environment;
  }

  bool WaitsForReplyTimeOut() const {
    const char* notice = GetParam().notice;
    return notice && std::strstr(notice, kReplyTimedOut);
  }

  LoginProgram login_;
  std::unique_ptr<qvtest::TestbedServer> web_, servers_;
  pid_t process_ = -1;
  pid_t copy_ = -1;    // the copy the updating Login started
  std::string fresh_;  // the digest of the login.exe the update server lists
};

TEST_P(LoginLobby, BothSidesReactToEachCodeOfTheChannel) {
  const HandOffCase& c = GetParam();
  const auto saved = [&] { return login_.Read("userinfo.db") + login_.Read("userinfo.sec"); };
  const std::string savedBefore = saved();
  if (c.swap) {
    process_ = StartUpdatingLogin();
  } else {
    process_ = login_.Start("login.exe 369", "Login.exe", LobbyEnvironment());
  }
  ASSERT_GT(process_, 0);
  HWND window = nullptr;
  ASSERT_TRUE(TickUntil([&] { return (window = static_cast<HWND>(LoginProgram::FindLoginWindow())) != nullptr; }));
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(static_cast<int>(c.button), BN_CLICKED), 0);
  ASSERT_TRUE(login_.WaitForLog(kHandedOver, process_)) << login_.LogText();

  const bool guest = c.button == Button::kGuest;
  // Login's reply time-out runs from the hand-off on Login's own clock: a lobby slowed by a loaded
  // machine may be told to quit before it reached the server, so that row does not wait for it.
  if (c.script && !WaitsForReplyTimeOut()) {
    ASSERT_TRUE(TickUntil([&] { return !Received("onConnect").empty(); }));
    const Json::Value request = Received("onConnect")[0];
    if (!guest) {
      EXPECT_EQ(request[0u].asString(), "alice");
      EXPECT_EQ(request[1u].asString(), kAliceDigest);
    }
    EXPECT_EQ(request[2u].asInt(), guest ? 1 : 0);
  }
  if (c.then == Then::kCloseButton) PostMessageA(window, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);

  if (!c.notice && c.then == Then::kWait) {
    // Logged in: Login hides its window and ends; the lobby logs in at the hall and shows its own.
    const int status = login_.WaitForExit(process_);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << login_.LogText();
    EXPECT_TRUE(TickUntil([&] { return !Received("getGlobalDic").empty(); }));
    EXPECT_TRUE(TickUntil([&] { return fs::exists(frame()) && fs::file_size(frame()) > 0; }));
    const std::string lobbyCaption = qvtest::LobbyCaption(0);
    EXPECT_TRUE(IsWindowVisible(FindWindowA(lobbyCaption.c_str(), lobbyCaption.c_str())));
    EXPECT_EQ(Lobbies().size(), 1u);
    // An account is saved (the file rewritten, alice first with her password); a guest is not.
    const account_file::Loaded accounts = account_file::Load((program() / "userinfo.db").string());
    ASSERT_FALSE(accounts.accounts.empty());
    EXPECT_STREQ(accounts.accounts[0].szAccount, "alice");
    EXPECT_STREQ(accounts.accounts[0].szPassword, "pw");
    EXPECT_EQ(saved() == savedBefore, guest);
    if (c.swap) {
      // The lobby puts the verified program in Login.exe's place once Login has gone.
      EXPECT_TRUE(TickUntil([&] { return !login_.Exists("Login1.exe") && login_.Digest("Login.exe") == fresh_; }))
          << login_.LogText();
    }
    return;
  }

  // Refused, unanswered or closed: Login tells the lobby to quit, and the lobby ends without
  // logging in at the hall; Login's window stays with its notice, or ends when it was closed.
  if (c.notice) {
    EXPECT_TRUE(login_.WaitForLog(c.notice, process_)) << login_.LogText();
  }
  EXPECT_TRUE(TickUntil([&] { return Lobbies().empty(); }));
  EXPECT_TRUE(Received("getGlobalDic").empty());
  EXPECT_EQ(saved(), savedBefore);
  if (c.then == Then::kCloseButton) {
    EXPECT_NE(login_.WaitForExit(process_), -1);
    return;
  }
  EXPECT_EQ(waitpid(process_, nullptr, WNOHANG), 0) << "Login still runs";
  EXPECT_TRUE(IsWindowVisible(static_cast<HWND>(LoginProgram::FindLoginWindow())));
  login_.Close(process_);
}

// Notices of Login, by the lobby's code: 2 61101, 4 61108, 5 elsewhere, 32 wrong password,
// 35 61109; Login's own reply time-out (timer 1006) 61102. The lobby never sends 33.
INSTANTIATE_TEST_SUITE_P(
    Codes, LoginLobby,
    ::testing::Values(
        HandOffCase{"account, lobby answers 3", "", Button::kLogin, Then::kWait, nullptr},
        HandOffCase{"guest request, lobby answers 3", "", Button::kGuest, Then::kWait, nullptr},
        HandOffCase{"account after Login updated itself, Login sends swap", "", Button::kLogin, Then::kWait, nullptr,
                    nullptr, true},
        HandOffCase{"host unresolvable, lobby answers 2", nullptr, Button::kLogin, Then::kWait, "(错误编号：61101)",
                    kUnresolvableHost},
        HandOffCase{"maintenance, lobby answers 4", R"({"login": {"mode": "maintenance"}})", Button::kLogin,
                    Then::kWait, "(错误编号:61108)"},
        HandOffCase{"guest when full, lobby answers 4", R"({"login": {"mode": "full"}})", Button::kGuest, Then::kWait,
                    "(错误编号:61108)"},
        HandOffCase{"elsewhere, lobby answers 5", R"({"accounts": {"alice": {"password": "pw", "code": 1106}}})",
                    Button::kLogin, Then::kWait, "登录失败,账号已在别处登陆！"},
        HandOffCase{"wrong password, lobby answers 32", R"({"accounts": {"alice": {"password": "other"}}})",
                    Button::kLogin, Then::kWait, "登录失败,账号或密码错误，请重新输入！"},
        HandOffCase{"full, lobby answers 35", R"({"login": {"mode": "full"}})", Button::kLogin, Then::kWait,
                    "(错误编号:61109)"},
        HandOffCase{"no login server, lobby answers 35", nullptr, Button::kLogin, Then::kWait, "(错误编号:61109)"},
        HandOffCase{"silent server, Login's reply time-out sends quit", R"({"login": {"mode": "silent"}})",
                    Button::kLogin, Then::kWait, "(错误编号：61102)"},
        HandOffCase{"silent server, the close button sends quit", R"({"login": {"mode": "silent"}})", Button::kLogin,
                    Then::kCloseButton, nullptr}),
    [](const ::testing::TestParamInfo<HandOffCase>& info) {
      std::string name;
      for (const char* c = info.param.label; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

}  // namespace

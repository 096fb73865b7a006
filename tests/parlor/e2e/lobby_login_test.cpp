// The lobby's login end to end: the real Parlor.exe, in a program folder of its own whose
// config.ini points at the test bed's login server, started by the test as Login starts it. The
// test plays Login's end of the channel (its window, the mapping "IPC_QV", the account or guest
// request) and reads every code the lobby sends back; the test bed's login and hall servers
// record what the lobby sent them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/parlor/e2e/lobby_launch.h"
#include "tests/parlor/support/hall_servers.h"

namespace {

namespace fs = std::filesystem;
using qvtest::LoginEnd;
using qvtest::ReadAll;
using qvtest::TickUntil;

// The MD5 hex of "pw", alice's password on the test bed's login server.
const char kAliceDigest[] = "8fe4c11451281c094a6578e6ddbf5eed";

// The arguments of every message of that name the servers received.
std::vector<Json::Value> Received(const fs::path& file, const std::string& func) {
  std::vector<Json::Value> found;
  for (const Json::Value& record : qvtest::ReadRecords(file.string())) {
    if (record["type"].asString() == "message" && record["func"].asString() == func) {
      found.push_back(record["message"]["args"]);
    }
  }
  return found;
}

// A program folder of the lobby's own: Parlor.exe copied (its folder is where config.ini is read),
// its libraries linked, the generated pictures and the lobby's files pointing at the servers.
class LobbyLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qv-lobby-login-" + std::to_string(getpid()));
    loginHost_ = qvtest::OwnLoopbackHost(18);
    ASSERT_NO_FATAL_FAILURE(qvtest::MakeLobbyProgram(folder_, loginHost_, &web_));
  }
  void TearDown() override {
    if (lobby_ > 0) {
      kill(lobby_, SIGKILL);
      waitpid(lobby_, &status_, 0);
    }
    servers_.reset();
    web_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path program() const { return folder_ / "program"; }
  fs::path record() const { return folder_ / "servers.jsonl"; }
  fs::path boxes() const { return folder_ / "msgbox.log"; }
  fs::path frame() const { return folder_ / "frame.png"; }
  // Every line of the lobby's logs.
  std::string LogText() const {
    std::string text;
    if (!fs::exists(program() / "log")) return text;
    for (const auto& entry : fs::directory_iterator(program() / "log")) text += ReadAll(entry.path());
    return text;
  }

  // Starts the login and hall servers with the script (none: the default accounts).
  void Serve(const std::string& script) {
    servers_.reset();  // its port is the next one's
    std::vector<std::string> arguments = {"--host", loginHost_, "--port", "2020", "--record", record().string()};
    if (!script.empty()) {
      const fs::path path = folder_ / "lobby.json";
      std::ofstream(path) << script;
      arguments.insert(arguments.end(), {"--script", path.string()});
    }
    servers_ = std::make_unique<qvtest::TestbedServer>("lobby", arguments);
    ASSERT_GT(servers_->port(), 0);
  }

  // Starts the lobby as Login does: Login's caption and the lobby number as its whole command line.
  void StartLobby(int number = 0) {
    lobby_ = qvtest::StartLobby((program() / "Parlor.exe").string(), program(),
                                {qvtest::LoginCommandLine(number), "QV_MSGBOX_LOG=" + boxes().string(),
                                 "QV_LAST_FRAME_PNG=" + frame().string()});
    ASSERT_GT(lobby_, 0);
  }

  bool LobbyEnded() {
    if (lobby_ > 0 && waitpid(lobby_, &status_, WNOHANG) == lobby_) lobby_ = -1;
    return lobby_ <= 0;
  }

  // Login tells the lobby to quit; the lobby ends with 0.
  void Quit(LoginEnd& login) {
    EXPECT_TRUE(login.Send(200, 3));
    EXPECT_TRUE(TickUntil([&] { return LobbyEnded(); }));
    if (lobby_ > 0) {
      kill(lobby_, SIGKILL);
      waitpid(lobby_, &status_, 0);
      lobby_ = -1;
      FAIL() << "the lobby did not quit";
    }
    EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_;
  }

  fs::path folder_;
  std::string loginHost_;
  std::unique_ptr<qvtest::TestbedServer> web_;
  std::unique_ptr<qvtest::TestbedServer> servers_;
  pid_t lobby_ = -1;
  int status_ = 0;
};

TEST_F(LobbyLogin, AnAccountLogsInToTheHallAndTheWindowShows) {
  Serve("");
  LoginEnd login(LoginEnd::HandOver::kAccount, "alice", kAliceDigest, 0);
  StartLobby();
  ASSERT_TRUE(TickUntil([&] { return !login.codes.empty() || LobbyEnded(); })) << ReadAll(boxes());
  EXPECT_EQ(login.codes, std::vector<int>{3});
  EXPECT_EQ(login.loggedInAccount, "alice");
  // The hall login with the key the login server gave, then the entry conditions.
  ASSERT_TRUE(TickUntil([&] { return !Received(record(), "getGlobalDic").empty(); }));
  const std::vector<Json::Value> logins = Received(record(), "onConnect");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[0][0u].asString(), "alice");
  EXPECT_EQ(logins[0][1u].asString(), kAliceDigest);
  EXPECT_EQ(logins[0][2u].asInt(), 0);
  EXPECT_EQ(logins[1][0u].asString(), "alice");
  EXPECT_TRUE(logins[1][1u].isInt());
  // The window is shown: frames of the whole client area are drawn.
  EXPECT_TRUE(TickUntil([&] { return fs::exists(frame()) && fs::file_size(frame()) > 0; }));
  EXPECT_NE(FindWindowA(qvtest::LobbyCaption(0).c_str(), qvtest::LobbyCaption(0).c_str()), nullptr);
  // config.ini's scrambled Games.xml pattern led to the update server: the list is stored
  // ("Games\\Games.xml" lands in the installed "games" folder, letter case aside).
  const fs::path games = program() / "games" / "Games.xml";
  EXPECT_TRUE(TickUntil([&] { return fs::exists(games); }));
  EXPECT_EQ(ReadAll(games), ReadAll(folder_ / "lobby" / "web" / "update" / "Games.xml"));
  Quit(login);
  EXPECT_EQ(ReadAll(boxes()), "");
  // The password digest is in no log line.
  EXPECT_EQ(LogText().find(kAliceDigest), std::string::npos);
}

TEST_F(LobbyLogin, AGuestLogsInWithTheAccountTheServerGives) {
  Serve("");
  LoginEnd login(LoginEnd::HandOver::kGuest, "", "", 0);
  StartLobby();
  ASSERT_TRUE(TickUntil([&] { return !Received(record(), "getGlobalDic").empty() || LobbyEnded(); }));
  EXPECT_EQ(login.codes, std::vector<int>{3});
  const std::vector<Json::Value> logins = Received(record(), "onConnect");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[0][2u].asInt(), 1);
  EXPECT_EQ(logins[1][0u].asString(), "guest123");
  Quit(login);
}

struct RefusalCase {
  const char* name;
  const char* script;
  bool guest;
  int code;  // the channel code Login hears
};

// Every refusal of the login server reaches Login as its code; the lobby stays up until Login
// tells it to quit, and shows no box.
TEST_F(LobbyLogin, EveryRefusalReachesLoginAsItsCode) {
  const RefusalCase cases[] = {
      {"wrong password", R"({"accounts": {"alice": {"password": "other"}}})", false, 32},
      {"elsewhere", R"({"accounts": {"alice": {"password": "pw", "code": 1106}}})", false, 5},
      {"unknown account", R"({"accounts": {"bob": {"password": "pw"}}})", false, 32},
      {"maintenance", R"({"login": {"mode": "maintenance"}})", false, 4},
      {"full", R"({"login": {"mode": "full"}})", false, 35},
      {"full for a guest", R"({"login": {"mode": "full"}})", true, 4},
  };
  int number = 0;
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(record());
    Serve(c.script);
    LoginEnd login(c.guest ? LoginEnd::HandOver::kGuest : LoginEnd::HandOver::kAccount, "alice", kAliceDigest, ++number);
    StartLobby(number);
    ASSERT_TRUE(TickUntil([&] { return !login.codes.empty() || LobbyEnded(); }));
    EXPECT_EQ(login.codes, std::vector<int>{c.code});
    Quit(login);
    EXPECT_TRUE(Received(record(), "getGlobalDic").empty());
    EXPECT_EQ(ReadAll(boxes()), "");
  }
}

// No login server at the configured host: the connect event finds no connection, and Login hears
// (100, 35).
TEST_F(LobbyLogin, AnUnreachableLoginServerIsReportedToLogin) {
  LoginEnd login(LoginEnd::HandOver::kAccount, "alice", kAliceDigest, 0);
  StartLobby();
  ASSERT_TRUE(TickUntil([&] { return !login.codes.empty() || LobbyEnded(); }));
  EXPECT_EQ(login.codes, std::vector<int>{35});
  Quit(login);
}

struct SilentCase {
  const char* name;
  const char* script;
  const char* lastReceived;  // the last message the servers get before nothing more happens
  const char* box;           // the lobby's system box, or empty
  const char* logged;        // a line the lobby's log gets (GBK), or empty
};

// Servers that drop the connection, never answer, or answer with malformed replies: the lobby
// shows the reply's error box where it has one, sends Login nothing, and quits in order.
TEST_F(LobbyLogin, DroppedSilentAndMalformedRepliesLeaveTheLobbyRunning) {
  const SilentCase cases[] = {
      {"dropped login server", R"({"login": {"mode": "drop"}})", "onConnect", "", ""},
      {"silent hall server", R"({"hall": {"mode": "silent"}})", "onConnect", "", ""},
      {"malformed account reply",
       R"({"login": {"reply": {"func": "userLoginResult", "args": [1, "127.0.0.1", 7000, 5, {"classexp": {"101": "x"}}]}}})",
       "onConnect", "Error:#204", "登录回复无法读取"},
      {"account reply of the wrong type", R"({"login": {"reply": {"func": "userLoginResult", "args": ["1"]}}})",
       "onConnect", "Error:#204", "登录回复无法读取"},
      {"malformed guest reply", R"({"login": {"reply": {"func": "visitorResult", "args": [1, 5]}}})", "onConnect", "",
       "登录回复无法读取"},
      {"malformed hall reply", R"({"hall": {"login_reply": {"func": "loginResult", "args": ["x"]}}})", "onConnect", "",
       "大厅登录回复无法读取"},
  };
  int number = 0;
  for (const SilentCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(record());
    fs::remove(boxes());
    // The log line looked for must be this lobby's, not an earlier case's.
    fs::remove_all(program() / "log");
    Serve(c.script);
    const bool guest = std::strstr(c.name, "guest") != nullptr;
    LoginEnd login(guest ? LoginEnd::HandOver::kGuest : LoginEnd::HandOver::kAccount, "alice", kAliceDigest, ++number);
    StartLobby(number);
    const size_t wanted = std::strstr(c.name, "hall") ? 2 : 1;
    ASSERT_TRUE(TickUntil([&] { return Received(record(), c.lastReceived).size() >= wanted || LobbyEnded(); }));
    if (*c.box) {
      EXPECT_TRUE(TickUntil([&] { return ReadAll(boxes()).find(c.box) != std::string::npos; }));
    }
    if (*c.logged) {
      EXPECT_TRUE(TickUntil([&] { return LogText().find(c.logged) != std::string::npos; }));
    }
    ASSERT_FALSE(LobbyEnded());
    Quit(login);
    if (!*c.box) {
      EXPECT_EQ(ReadAll(boxes()), "");
    }
    EXPECT_TRUE(Received(record(), "getGlobalDic").empty());
    EXPECT_EQ(login.codes, wanted == 2 ? std::vector<int>{3} : std::vector<int>{});
  }
}

// The hall server says the account logged in elsewhere: the lobby ends and starts the program
// folder's Login as "login.exe 147", which Login takes for that notice (it shows it and does not
// update). A suite of its own: two programs start and end in it.
class LobbyKicked : public LobbyLogin {};

TEST_F(LobbyKicked, TheKickedPlayerGetsLoginWithTheLoggedElsewhereNotice) {
  fs::copy_file(QV_LOGIN_EXE, program() / "Login.exe", fs::copy_options::overwrite_existing);
  Serve(R"({"hall": {"pushes": [{"send": {"build": "sendMsg", "with": {"kind": 10}}}]}})");
  LoginEnd login(LoginEnd::HandOver::kAccount, "alice", kAliceDigest, 0);
  StartLobby();
  ASSERT_TRUE(TickUntil([&] { return LobbyEnded(); })) << ReadAll(boxes());
  const auto loginLog = [&] {
    std::string text;
    if (!fs::exists(program() / "log")) return text;
    for (const auto& entry : fs::directory_iterator(program() / "log")) {
      if (entry.path().filename().string().find(u8"登陆日志") != std::string::npos) text += ReadAll(entry.path());
    }
    return text;
  };
  EXPECT_TRUE(TickUntil([&] { return loginLog().find("   账号已在其他地方登录！") != std::string::npos; })) << loginLog();
  EXPECT_EQ(loginLog().find("开始下载大厅XML文件"), std::string::npos) << "Login started as the notice, not a plain start";
  // Login is the lobby's child, not this test's (whose own end of the channel has Login's window
  // caption): it is found by its program file and ended.
  const fs::path loginFile = fs::canonical(program() / "Login.exe");
  const auto endLogin = [&] {
    bool running = false;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::error_code unreadable;
      if (fs::read_symlink(entry.path() / "exe", unreadable) != loginFile || unreadable) continue;
      running = true;
      kill(static_cast<pid_t>(std::stoi(entry.path().filename().string())), SIGKILL);
    }
    return !running;
  };
  EXPECT_TRUE(TickUntil(endLogin));
}

}  // namespace

// The real match hall, started as the lobby starts it, against the real lobby's end of the local
// link: it registers with the token of its command line (the lobby then minimises), and the
// lobby's "CloseCircus" for its match ends it with "ExitCircus" (the lobby is shown again). A
// match hall whose token the lobby did not issue is refused and never minimises the lobby.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <string>

#include "engine/elements/root_container.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "platform/win32/kernel/processes/process_start.h"
#include "platform/win32/user/display/window_display.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/support/test_engine.h"
#include "tests/tourney/app/lobby_command_line.h"

namespace {

// Tourney.exe of the program folder, started with the lobby's command line in that folder.
class MatchHallProcess {
 public:
  explicit MatchHallProcess(const Json::Value& values) {
    std::string line = qvtest::LobbyCommandLine(values);
    STARTUPINFOA startup = {};
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(QV_TOURNEY_EXE, &line[0], nullptr, nullptr, FALSE, 0, nullptr, QV_DIST_DIR, &startup,
                       &process)) {
      pid_ = static_cast<pid_t>(process.dwProcessId);
    }
  }
  // Started as a shell or a launcher starts it: the command line's text after the program, "/"
  // and the values, as the program's one argument.
  struct FromShell {};
  MatchHallProcess(const Json::Value& values, FromShell) {
    std::string program = QV_TOURNEY_EXE;
    std::string text = "/" + NEngine::WriteCompactJson(values);
    char* argv[] = {&program[0], &text[0], nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, QV_DIST_DIR);
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ) == 0) pid_ = child;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~MatchHallProcess() {
    if (!Ended()) kill(pid_, SIGKILL);
    if (pid_ > 0 && status_ < 0) waitpid(pid_, nullptr, 0);
  }
  bool Ended() {
    if (pid_ <= 0 || status_ >= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  }
  DWORD pid() const { return static_cast<DWORD>(pid_); }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

class LobbyRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.InitEngine(&root_));
    engine_.ShowWindow(SW_SHOW);
    ASSERT_TRUE(hall_.StartLocalLink());
  }
  // The lobby's command line for a match, on its own link and with the given token.
  Json::Value Values(const std::string& token) {
    Json::Value values = qvtest::LobbyValues();
    values[3] = g_GlobalUnit.m_wLinkPort;
    values[9] = g_GlobalUnit.m_dwLinkAddr;
    values[16] = token;
    // No game server listens here: the connect after "RegisterResult" just fails.
    values[4] = 9;
    return values;
  }
  bool LobbyMinimised() { return IsIconic(engine_.GetWindowsHdwd()) != FALSE; }

  qvtest::TestEngine engine_;
  NEngine::CDxRootContainer root_;
  CHallViewItem hall_;
};

TEST_F(LobbyRegistration, TheStartedMatchHallRegistersAndTheLobbysCloseEndsIt) {
  const std::string token = hall_.IssueLaunchToken();
  MatchHallProcess tourney(Values(token));
  ASSERT_GT(tourney.pid(), 0u);
  ASSERT_TRUE(hall_.BindLaunchToken(token, tourney.pid()));
  CCycleEngine& link = hall_.GetCycleEngine();
  ASSERT_TRUE(qvtest::PumpUntil([&] { return LobbyMinimised(); })) << "the lobby minimises on \"Register\"";
  ASSERT_EQ(link.GetLinks().size(), 1u);
  EXPECT_TRUE(link.IsLinkAdmitted(link.GetLinks()[0]));

  // Another match's close is not this match hall's.
  Json::Value other(Json::arrayValue);
  other.append(Json::Int64(5002));
  link.CallJsonFunc("CloseCircus", other);
  Json::Value mine(Json::arrayValue);
  mine.append(Json::Int64(5001));
  link.CallJsonFunc("CloseCircus", mine);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return tourney.Ended() && !LobbyMinimised(); }))
      << "\"ExitCircus\" restores the lobby and the match hall ends";
}

TEST_F(LobbyRegistration, AMatchHallWithATokenTheLobbyDidNotIssueIsRefused) {
  hall_.IssueLaunchToken();
  MatchHallProcess tourney(Values("0123456789abcdef0123456789abcdef"));
  ASSERT_GT(tourney.pid(), 0u);
  CCycleEngine& link = hall_.GetCycleEngine();
  // The lobby accepts the connection and drops it at "Register".
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !link.GetLinks().empty(); }));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return link.GetLinks().empty(); }));
  EXPECT_FALSE(LobbyMinimised());
}

// Started from outside the suite, with the command line's text as its one argument, the match
// hall reads it whole and registers as when the lobby starts it.
TEST_F(LobbyRegistration, AMatchHallStartedWithItsTextAsOneArgumentRegisters) {
  const std::string token = hall_.IssueLaunchToken();
  MatchHallProcess tourney(Values(token), MatchHallProcess::FromShell{});
  ASSERT_GT(tourney.pid(), 0u);
  ASSERT_TRUE(hall_.BindLaunchToken(token, tourney.pid()));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return LobbyMinimised() || tourney.Ended(); }));
  EXPECT_FALSE(tourney.Ended()) << "the command line was refused";
  EXPECT_TRUE(LobbyMinimised()) << "the lobby minimises on \"Register\"";
  Json::Value mine(Json::arrayValue);
  mine.append(Json::Int64(5001));
  hall_.GetCycleEngine().CallJsonFunc("CloseCircus", mine);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return tourney.Ended(); }));
}

}  // namespace

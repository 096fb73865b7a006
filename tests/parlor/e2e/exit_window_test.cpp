// The exit window end to end: the real Parlor.exe in a program folder of its own, closed as the
// player closes it, and its quit and switch-account buttons clicked. Quitting ends the lobby and
// the Login and match hall of its folder (idle programs under those names), never a program of the
// same name in another folder; switching starts the folder's login program as "login.exe 369" (the
// test bed's stand-in, which records its command line); with a match hall running, either asks
// first, and the confirmation quits all.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "parlor/views/title/exit_extend.h"
#include "parlor/views/title/tips_notify.h"
#include "support/idle_child.h"
#include "tests/parlor/e2e/lobby_launch.h"

namespace {

namespace fs = std::filesystem;
using qvtest::ReadAll;
using qvtest::TickUntil;

// The normal window's render area, where the exit window and the confirmation box are centred
// (110 to the right of the middle).
constexpr int kRenderWidth = 1024, kRenderHeight = 738;

class ExitWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qv-exit-window-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    ASSERT_TRUE(qvtest::MakeLobbyFolder(program()));
    fs::create_directories(stranger());
  }
  void TearDown() override {
    for (pid_t child : children_) {
      kill(child, SIGKILL);
      qvtest::ReapChild(child);
    }
    if (lobby_ > 0) {
      kill(lobby_, SIGKILL);
      waitpid(lobby_, &status_, 0);
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path program() const { return folder_ / "program"; }
  fs::path stranger() const { return folder_ / "another-installation"; }
  fs::path record() const { return folder_ / "login-starts.txt"; }

  // An idle program under that path, started; its process id.
  pid_t StartIdle(const fs::path& path) {
    EXPECT_TRUE(qvtest::MakeIdleProgram(path.string()));
    const pid_t child = qvtest::StartIdleChild(path.string());
    EXPECT_GT(child, 0);
    children_.push_back(child);
    return child;
  }
  // The folder's login program: the stand-in that records the command line it was started with.
  void InstallRecordingLogin() {
    fs::copy_file(QV_TOURNEY_STAND_IN, program() / "Login.exe", fs::copy_options::overwrite_existing);
  }
  // Ended by the lobby: killed, and no longer this test's to end. Waited for with a bound: a child
  // the lobby left running fails the test (and is ended by the test) instead of holding it.
  bool EndedByLobby(pid_t child) {
    int status = 0;
    if (!TickUntil([&] { return waitpid(child, &status, WNOHANG) == child; })) return false;
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // Starts the lobby as Login does, shows its window (closing it, as the player does, shows the
  // window and the exit window) and waits for its first frame.
  void StartAndClose() {
    login_ = std::make_unique<qvtest::LoginEnd>(qvtest::LoginEnd::HandOver::kNothing, "", "", 0);
    const fs::path frame = folder_ / "frame.png";
    lobby_ = qvtest::StartLobby((program() / "Parlor.exe").string(), program(),
                                {qvtest::LoginCommandLine(0), "QV_LAST_FRAME_PNG=" + frame.string(),
                                 "QV_MSGBOX_LOG=" + (folder_ / "msgbox.log").string(),
                                 "QV_TOURNEY_RECORD=" + record().string()});
    ASSERT_GT(lobby_, 0);
    const std::string caption = qvtest::LobbyCaption(0);
    bool exited = false;
    ASSERT_TRUE(TickUntil([&] {
      window_ = FindWindowA(caption.c_str(), caption.c_str());
      exited = waitpid(lobby_, &status_, WNOHANG) == lobby_;
      return window_ != nullptr || exited;
    }));
    ASSERT_FALSE(exited) << ReadAll(folder_ / "msgbox.log");
    PostMessageA(window_, WM_CLOSE, 0, 0);
    ASSERT_TRUE(TickUntil([&] { return fs::exists(frame) && fs::file_size(frame) > 0; }));
  }

  void Click(int x, int y) {
    PostMessageA(window_, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PostMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(window_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // A button of the exit window at (x, kButtonsY) in it.
  void ClickExitButton(float x) {
    const int left = static_cast<int>((kRenderWidth - CExitExtend::kWidth) / 2) + 110;
    const int top = static_cast<int>((kRenderHeight - CExitExtend::kHeight) / 2);
    Click(left + static_cast<int>(x) + 10, top + static_cast<int>(CExitExtend::kButtonsY) + 10);
  }
  // The confirmation box's confirm button (40, 105) in the box.
  void ClickConfirm() {
    const int left = static_cast<int>((kRenderWidth - CTipsNotify::kWidth) / 2) + 110;
    const int top = static_cast<int>((kRenderHeight - CTipsNotify::kHeight) / 2);
    Click(left + 40 + 10, top + 105 + 10);
  }
  // The lobby ended by itself, with 0.
  void ExpectLobbyQuit() {
    const bool ended = TickUntil([&] { return waitpid(lobby_, &status_, WNOHANG) == lobby_; });
    ASSERT_TRUE(ended) << "the lobby did not quit";
    lobby_ = -1;
    EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_;
  }

  fs::path folder_;
  std::unique_ptr<qvtest::LoginEnd> login_;
  HWND window_ = nullptr;
  pid_t lobby_ = -1;
  int status_ = 0;
  std::vector<pid_t> children_;
};

TEST_F(ExitWindow, QuitEndsTheLobbyAndTheLoginOfItsFolderOnly) {
  const pid_t login = StartIdle(program() / "Login.exe");
  const pid_t otherLogin = StartIdle(stranger() / "Login.exe");
  // Another installation's match hall: no match of this lobby runs, so nothing is asked.
  const pid_t otherMatchHall = StartIdle(stranger() / "Tourney.exe");
  ASSERT_NO_FATAL_FAILURE(StartAndClose());
  ClickExitButton(CExitExtend::kQuitX);
  ASSERT_NO_FATAL_FAILURE(ExpectLobbyQuit());
  EXPECT_TRUE(EndedByLobby(login));
  EXPECT_TRUE(qvtest::ChildRuns(otherLogin));
  EXPECT_TRUE(qvtest::ChildRuns(otherMatchHall));
}

TEST_F(ExitWindow, SwitchAccountEndsTheLobbyAndStartsLoginAsTheAccountSwitch) {
  InstallRecordingLogin();
  ASSERT_NO_FATAL_FAILURE(StartAndClose());
  ClickExitButton(CExitExtend::kSwitchX);
  ASSERT_NO_FATAL_FAILURE(ExpectLobbyQuit());
  EXPECT_TRUE(TickUntil([&] { return ReadAll(record()) == "login.exe 369"; })) << ReadAll(record());
}

TEST_F(ExitWindow, WithAMatchHallRunningSwitchAsksAndTheConfirmationQuitsAll) {
  InstallRecordingLogin();
  const pid_t matchHall = StartIdle(program() / "Tourney.exe");
  const pid_t otherMatchHall = StartIdle(stranger() / "Tourney.exe");
  ASSERT_NO_FATAL_FAILURE(StartAndClose());
  // The switch is not made: the box asks whether to quit everything, and its confirm quits all.
  ClickExitButton(CExitExtend::kSwitchX);
  ClickConfirm();
  ASSERT_NO_FATAL_FAILURE(ExpectLobbyQuit());
  EXPECT_TRUE(EndedByLobby(matchHall));
  EXPECT_TRUE(qvtest::ChildRuns(otherMatchHall));
  EXPECT_FALSE(fs::exists(record())) << "no login program is started: " << ReadAll(record());
}

}  // namespace

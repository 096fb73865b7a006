// The check for programs of the suite running from the install folder: the question, Retry,
// Cancel, and programs of the same name elsewhere.
#include <gtest/gtest.h>

#include <signal.h>

#include <functional>

#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "remover/remover_names.h"
#include "remover/running_check.h"
#include "support/idle_child.h"
#include "throwaway_installation.h"

namespace {

using qvtest::ThrowawayInstallation;
namespace fs = std::filesystem;

// TearDown kills and reaps every child still listed, so a failed test leaves no idle program
// running. Tests that reap their lobby themselves clear the list.
class RunningCheck : public ::testing::Test {
 protected:
  RunningCheck() : installation(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
  void SetUp() override { installation.LayOut(); }
  void TearDown() override {
    qvwin::test::ClearMessageBoxHandler();
    for (pid_t child : children) {
      kill(child, SIGKILL);
      qvtest::ReapChild(child);
    }
  }
  // A lobby (an idle program under the lobby's name) running from `folder`.
  pid_t StartLobby(const fs::path& folder) {
    fs::create_directories(folder);
    const std::string program = (folder / "Parlor.exe").string();
    EXPECT_TRUE(qvtest::MakeIdleProgram(program));
    const pid_t child = qvtest::StartIdleChild(program);
    children.push_back(child);
    return child;
  }
  int Check() { return remover::CheckSuiteRunning(ThrowawayInstallation::WindowsPath(installation.install)); }
  // Answers every question with `answer`, counting them; runs `then` at the first.
  void Answer(int answer, std::function<void()> then = nullptr) {
    // Every question must carry the running-program text, Remover's title, and Retry and Cancel
    // with the second button, Cancel, as the default. `then` runs only at the first question.
    qvwin::test::SetMessageBoxHandler([this, answer, then](HWND, const char* text, const char* caption, UINT type) {
      ++questions;
      EXPECT_STREQ(text, "检测到QV 游戏正在运行!请先退出后再点击重试!");
      EXPECT_STREQ(caption, remover::kRemoverTitle);
      EXPECT_EQ(type, static_cast<UINT>(MB_RETRYCANCEL | MB_DEFBUTTON2));
      if (then && questions == 1) then();
      return answer;
    });
  }

  ThrowawayInstallation installation;
  std::vector<pid_t> children;
  int questions = 0;
};

TEST_F(RunningCheck, NothingRunningAsksNothing) {
  Answer(IDCANCEL);
  EXPECT_EQ(Check(), remover::kNothingRuns);
  EXPECT_EQ(questions, 0);
}

TEST_F(RunningCheck, CancelWhileTheLobbyRunsGivesUp) {
  StartLobby(installation.install);
  Answer(IDCANCEL);
  EXPECT_EQ(Check(), remover::kUserGaveUp);
  EXPECT_EQ(questions, 1);
}

TEST_F(RunningCheck, RetryAfterTheLobbyEndedGoesOn) {
  const pid_t lobby = StartLobby(installation.install);
  // The lobby is killed and reaped inside the first question. When Retry makes the check look
  // again, nothing runs, so the result is kNothingRuns after exactly one question.
  Answer(IDRETRY, [lobby] {
    kill(lobby, SIGKILL);
    qvtest::ReapChild(lobby);
  });
  EXPECT_EQ(Check(), remover::kNothingRuns);
  EXPECT_EQ(questions, 1);
  children.clear();
}

TEST_F(RunningCheck, TheSameProgramInAnotherFolderDoesNotCount) {
  // A lobby with the same name, running from a folder outside the install folder, must not cause a
  // question.
  StartLobby(installation.root / "elsewhere");
  Answer(IDCANCEL);
  EXPECT_EQ(Check(), remover::kNothingRuns);
  EXPECT_EQ(questions, 0);
}

TEST_F(RunningCheck, AQuestionThatCannotBeShownEndsTheProgramFound) {
  const pid_t lobby = StartLobby(installation.install);
  // An answer of 0 means the question could not be shown. The check then ends the program it found
  // itself: ReapChild reports SIGKILL, and the result is kNothingRuns.
  Answer(0);
  EXPECT_EQ(Check(), remover::kNothingRuns);
  EXPECT_EQ(qvtest::ReapChild(lobby), SIGKILL);
  children.clear();
}

}  // namespace

// Ending programs by file name: every process of the user with that name ends, other processes
// are left alone, and each one that cannot be ended is reported once.
#include "parlor/hall/close_task.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/test/msgbox_hook.h"
#include "support/idle_child.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

class CloseTask : public ::testing::Test {
 protected:
  void SetUp() override {
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      boxes_.push_back(std::string(caption) + "|" + text);
      return 1;
    });
  }
  void TearDown() override { qvwin::test::ClearMessageBoxHandler(); }
  // A program of this test's own name, so that parallel tests never meet.
  std::string Program(const std::string& stem) {
    const std::string name = stem + std::to_string(getpid()) + ".exe";
    const std::string path = folder_.Host(name);
    EXPECT_TRUE(qvtest::MakeIdleProgram(path));
    return path;
  }
  static std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

  qvtest::ScratchFolder folder_;
  std::vector<std::string> boxes_;
};

TEST_F(CloseTask, EndsEveryProcessOfTheNameWithoutRegardToCase) {
  const std::string path = Program("qvidle");
  const pid_t first = qvtest::StartIdleChild(path);
  const pid_t second = qvtest::StartIdleChild(path);
  const std::string other = Program("qvother");
  const pid_t bystander = qvtest::StartIdleChild(other);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_GT(bystander, 0);

  std::string upper = NameOf(path);
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  NEngine::CCloseTask task(upper.c_str());

  EXPECT_EQ(qvtest::ReapChild(first), SIGKILL);
  EXPECT_EQ(qvtest::ReapChild(second), SIGKILL);
  EXPECT_TRUE(qvtest::ChildRuns(bystander));
  EXPECT_TRUE(boxes_.empty());
  kill(bystander, SIGKILL);
  qvtest::ReapChild(bystander);
}

TEST_F(CloseTask, LeavesAnotherUsersProcessAndReportsItOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can start a process as another user";
  const std::string path = Program("qvforeign");
  const pid_t mine = qvtest::StartIdleChild(path);
  const pid_t foreign = qvtest::StartIdleChildAs(path, 65534);
  ASSERT_GT(mine, 0);
  ASSERT_GT(foreign, 0);

  NEngine::CCloseTask task(NameOf(path).c_str());

  EXPECT_EQ(qvtest::ReapChild(mine), SIGKILL);
  EXPECT_TRUE(qvtest::ChildRuns(foreign));
  EXPECT_EQ(boxes_, std::vector<std::string>{"警告|进程关闭失败"});
  kill(foreign, SIGKILL);
  qvtest::ReapChild(foreign);
}

TEST_F(CloseTask, NoProcessOfTheNameDoesNothing) {
  NEngine::CCloseTask task("qv-no-such-program.exe");
  NEngine::CCloseTask none(nullptr);
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace

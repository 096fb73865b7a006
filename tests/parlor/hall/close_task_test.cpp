// Ending programs by file name: every process of the user with that name whose program lies in the
// lobby's own folder (this test program's) ends; other processes, and programs of the same name
// in another folder or another user's that cannot be looked into, are left alone.
#include "parlor/hall/close_task.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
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
  void TearDown() override {
    qvwin::test::ClearMessageBoxHandler();
    for (const std::string& path : made_) std::filesystem::remove(path);
  }
  // A program of this test's own name in the program folder, so that parallel tests never meet.
  std::string Program(const std::string& stem) {
    const std::string path = (OwnFolder() / (stem + std::to_string(getpid()) + ".exe")).string();
    EXPECT_TRUE(qvtest::MakeIdleProgram(path));
    made_.push_back(path);
    return path;
  }
  // The same name in a folder of its own: another installation's program.
  std::string StrangerOf(const std::string& program) {
    const std::string path = folder_.Host(NameOf(program));
    EXPECT_TRUE(qvtest::MakeIdleProgram(path));
    return path;
  }
  static std::filesystem::path OwnFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }
  static std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

  qvtest::ScratchFolder folder_;
  std::vector<std::string> boxes_;
  std::vector<std::string> made_;
};

TEST_F(CloseTask, EndsEveryProcessOfTheNameWithoutRegardToCase) {
  const std::string path = Program("qvidle");
  const pid_t first = qvtest::StartIdleChild(path);
  const pid_t second = qvtest::StartIdleChild(path);
  const std::string other = Program("qvother");
  const pid_t bystander = qvtest::StartIdleChild(other);
  const pid_t stranger = qvtest::StartIdleChild(StrangerOf(path));
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_GT(bystander, 0);
  ASSERT_GT(stranger, 0);

  std::string upper = NameOf(path);
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  NEngine::CCloseTask task(upper.c_str());

  EXPECT_EQ(qvtest::ReapChild(first), SIGKILL);
  EXPECT_EQ(qvtest::ReapChild(second), SIGKILL);
  EXPECT_TRUE(qvtest::ChildRuns(bystander));
  // The same name run from another folder is not the lobby's program.
  EXPECT_TRUE(qvtest::ChildRuns(stranger));
  EXPECT_TRUE(boxes_.empty());
  for (pid_t child : {bystander, stranger}) {
    kill(child, SIGKILL);
    qvtest::ReapChild(child);
  }
}

// Another user's process cannot be looked into: it is not known as this installation's program,
// so it is neither ended nor reported.
TEST_F(CloseTask, LeavesAnotherUsersProcessAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can start a process as another user";
  const std::string path = Program("qvforeign");
  const pid_t mine = qvtest::StartIdleChild(path);
  const pid_t foreign = qvtest::StartIdleChildAs(path, 65534);
  ASSERT_GT(mine, 0);
  ASSERT_GT(foreign, 0);

  NEngine::CCloseTask task(NameOf(path).c_str());

  EXPECT_EQ(qvtest::ReapChild(mine), SIGKILL);
  EXPECT_TRUE(qvtest::ChildRuns(foreign));
  EXPECT_TRUE(boxes_.empty());
  kill(foreign, SIGKILL);
  qvtest::ReapChild(foreign);
}

TEST_F(CloseTask, NoProcessOfTheNameDoesNothing) {
  NEngine::CCloseTask task("qv-no-such-program.exe");
  NEngine::CCloseTask none(nullptr);
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace

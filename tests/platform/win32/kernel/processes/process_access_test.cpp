// Opening and ending processes: only the calling user's, and the handle keeps to its process.
#include "platform/win32/kernel/processes/process_access.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "support/idle_child.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

// Starts an idle program from a scratch folder as a child of this process, so OpenProcess sees a
// process of the same user.
TEST(ProcessAccess, TerminateEndsAnOwnChild) {
  qvtest::ScratchFolder folder;
  const std::string path = folder.Host("idle.exe");
  ASSERT_TRUE(qvtest::MakeIdleProgram(path));
  const pid_t child = qvtest::StartIdleChild(path);
  ASSERT_GT(child, 0);
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(child));
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(TerminateProcess(process, 0));
  // TerminateProcess ends the child by SIGKILL, which ReapChild reports as the signal that ended
  // it.
  EXPECT_EQ(qvtest::ReapChild(child), SIGKILL);
  // The process is gone: ending it again reports success and hits nothing else.
  EXPECT_TRUE(TerminateProcess(process, 0));
  EXPECT_TRUE(CloseHandle(process));
}

TEST(ProcessAccess, AnotherUsersProcessIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can start a process as another user";
  qvtest::ScratchFolder folder;
  const std::string path = folder.Host("idle.exe");
  ASSERT_TRUE(qvtest::MakeIdleProgram(path));
  // Started under a different user id; OpenProcess must refuse it and leave it running.
  const pid_t child = qvtest::StartIdleChildAs(path, 65534);
  ASSERT_GT(child, 0);
  EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(child)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(qvtest::ChildRuns(child));
  kill(child, SIGKILL);
  qvtest::ReapChild(child);
}

TEST(ProcessAccess, BadRequestsAreRefused) {
  // Process id 0 is refused as a parameter error, not as an access error.
  EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // This access mask is refused with ERROR_ACCESS_DENIED even for this process's own id.
  EXPECT_EQ(OpenProcess(0x1F0FFF, FALSE, GetCurrentProcessId()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(TerminateProcess(nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace

namespace {

TEST(ProcessAccess, NamesTheProgramFileOfARunningProcess) {
  qvtest::ScratchFolder folder;
  const std::string path = folder.Host("idle.exe");
  ASSERT_TRUE(qvtest::MakeIdleProgram(path));
  const pid_t child = qvtest::StartIdleChild(path);
  ASSERT_GT(child, 0);
  // Limited query access is enough to read the program's file name.
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(child));
  ASSERT_NE(process, nullptr);
  char name[MAX_PATH] = {};
  DWORD size = sizeof name;
  ASSERT_TRUE(QueryFullProcessImageNameA(process, 0, name, &size));
  // The name comes back in the Windows form of the scratch path, and size is set to its length
  // without the zero.
  EXPECT_EQ(std::string(name), folder.Windows("idle.exe"));
  EXPECT_EQ(size, std::string(name).size());
  DWORD tiny = 3;
  // A size of 3 cannot hold the path, so the call fails with ERROR_INSUFFICIENT_BUFFER.
  EXPECT_FALSE(QueryFullProcessImageNameA(process, 0, name, &tiny));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  kill(child, SIGKILL);
  qvtest::ReapChild(child);
  // Once the child is reaped the handle's process is gone, and the query fails.
  EXPECT_FALSE(QueryFullProcessImageNameA(process, 0, name, &size));
  CloseHandle(process);
}

}  // namespace

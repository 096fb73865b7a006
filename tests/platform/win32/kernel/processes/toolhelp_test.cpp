/*
 * Checks the process snapshot. FindProcess walks one TH32CS_SNAPPROCESS snapshot with
 * Process32First and Process32Next until the walk reports ERROR_NO_MORE_FILES, counting entries
 * and keeping the one for a given id. The tests compare that entry's file name, parent and thread
 * count with what /proc and the system calls report, for this process and for a forked child with
 * an awkward name. They also check that the record size, the handle and the snapshot flag are
 * enforced.
 */
#include "platform/win32/kernel/processes/toolhelp.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/sync.h"
#include "platform/win32/kernel/threads.h"

namespace {

struct Found {
  bool found = false;
  PROCESSENTRY32 entry{};
  int count = 0;
};

Found FindProcess(DWORD id) {
  Found result;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  EXPECT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof(entry);
  // dwSize must be set before the first call, because Process32First refuses a smaller record.
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    ++result.count;
    if (entry.th32ProcessID == id) {
      result.found = true;
      result.entry = entry;
    }
  }
  // The walk ends on FALSE with ERROR_NO_MORE_FILES, not on some other error.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(CloseHandle(snapshot));
  return result;
}

std::string OwnFileName() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  // A failed readlink gives -1, which becomes an empty name. rfind then returns npos, and npos + 1
  // wraps to 0, so the empty string is returned.
  std::string name(path, length > 0 ? static_cast<size_t>(length) : 0);
  return name.substr(name.rfind('/') + 1);
}

TEST(Toolhelp, SnapshotListsThisProcessWithItsNameParentAndThreads) {
  Found self = FindProcess(GetCurrentProcessId());
  ASSERT_TRUE(self.found);
  EXPECT_GT(self.count, 1);
  EXPECT_EQ(self.entry.dwSize, sizeof(PROCESSENTRY32));
  EXPECT_EQ(std::string(self.entry.szExeFile), OwnFileName());
  EXPECT_EQ(self.entry.th32ParentProcessID, static_cast<DWORD>(getppid()));
  EXPECT_GE(self.entry.cntThreads, 1u);
}

DWORD TasksOfThisProcess() {
  DWORD count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* item = readdir(tasks)) {
      // Skips "." and "..", leaving one entry per thread.
      if (item->d_name[0] != '.') ++count;
    }
    closedir(tasks);
  }
  return count;
}

TEST(Toolhelp, ThreadCountIsTheNumberOfThreadsOfTheProcess) {
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  auto body = [](LPVOID event) -> DWORD { return WaitForSingleObject(static_cast<HANDLE>(event), INFINITE); };
  HANDLE threads[2] = {CreateThread(nullptr, 0, body, release, 0, nullptr),
                       CreateThread(nullptr, 0, body, release, 0, nullptr)};
  // Threads of earlier tests may still be leaving: compare only while the count holds still.
  bool compared = false;
  for (int attempt = 0; attempt < 100 && !compared; ++attempt) {
    DWORD before = TasksOfThisProcess();
    DWORD listed = FindProcess(GetCurrentProcessId()).entry.cntThreads;
    if (TasksOfThisProcess() != before) continue;
    EXPECT_EQ(listed, before);
    // At least the main thread and the two just created, which are still alive because they wait
    // on release.
    EXPECT_GE(listed, 3u);
    compared = true;
  }
  EXPECT_TRUE(compared);
  SetEvent(release);
  // With bWaitAll TRUE, the call returns WAIT_OBJECT_0 only once both threads have ended after the
  // event is set.
  EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, INFINITE), WAIT_OBJECT_0);
  for (HANDLE thread : threads) CloseHandle(thread);
  CloseHandle(release);
}

TEST(Toolhelp, SmallRecordSizeAndBadHandlesAreRefused) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof(entry) - 4;
  EXPECT_FALSE(Process32First(snapshot, &entry));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(Process32First(snapshot, nullptr));
  CloseHandle(snapshot);
  entry.dwSize = sizeof(entry);
  // After CloseHandle the same value is no longer a handle, and a full-size record does not change
  // that.
  EXPECT_FALSE(Process32First(snapshot, &entry));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(Process32Next(nullptr, &entry));
}

TEST(Toolhelp, AProcessNameWithSpacesAndParenthesesKeepsItsParentAndThreads) {
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child takes a thread name holding a closing parenthesis, spaces and digits. The snapshot
  // must still report the right parent, one thread, and the program's file name rather than this
  // name.
  if (child == 0) {
    // Only calls that are safe after fork in a process with threads.
    prctl(PR_SET_NAME, "a) (b 2 3", 0, 0, 0);
    char byte = 0;
    // The byte tells the parent that the name is set before it takes the snapshot.
    if (write(gate[1], &byte, 1) != 1) _exit(1);
    for (;;) pause();  // until the test ends it
  }
  char byte = 0;
  ASSERT_EQ(read(gate[0], &byte, 1), 1);  // the child has its name
  Found found = FindProcess(static_cast<DWORD>(child));
  // The child is killed and reaped before the checks, so a failing ASSERT cannot leave it paused
  // forever.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(gate[0]);
  close(gate[1]);
  ASSERT_TRUE(found.found);
  EXPECT_EQ(found.entry.th32ParentProcessID, static_cast<DWORD>(getpid()));
  EXPECT_EQ(found.entry.cntThreads, 1u);
  EXPECT_EQ(std::string(found.entry.szExeFile), OwnFileName());
}

TEST(Toolhelp, FirstStartsTheWalkAgain) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 first, again;
  first.dwSize = again.dwSize = sizeof(PROCESSENTRY32);
  ASSERT_TRUE(Process32First(snapshot, &first));
  ASSERT_TRUE(Process32Next(snapshot, &again));
  ASSERT_TRUE(Process32First(snapshot, &again));
  EXPECT_EQ(first.th32ProcessID, again.th32ProcessID);
  CloseHandle(snapshot);
}

TEST(Toolhelp, SnapshotWithoutProcessFlagListsNothing) {
  // A thread-only snapshot is a valid handle but yields no process entries, so First fails at once
  // with ERROR_NO_MORE_FILES.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof(entry);
  EXPECT_FALSE(Process32First(snapshot, &entry));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  CloseHandle(snapshot);
}

}  // namespace

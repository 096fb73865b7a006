// Mutexes: names and their lifetime across processes, ownership by threads, abandonment.
#include "platform/win32/kernel/mutex.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/sync.h"
#include "tests/platform/win32/child_process.h"

namespace {

std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string("Local\\") + info->test_suite_name() + "." + info->name();
}

// What another thread gets from a wait on the mutex that does not block.
DWORD TryFromAnotherThread(HANDLE mutex) {
  DWORD result = WAIT_FAILED;
  std::thread other([&] {
    result = WaitForSingleObject(mutex, 0);
    // Gives back whatever the probe took, so the caller's view of ownership is unchanged
    // afterwards; a thread that ended holding it would abandon it.
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) ReleaseMutex(mutex);
  });
  other.join();
  return result;
}

TEST(Mutex, ASecondCreateOfANameGivesTheSameMutexAndSaysSo) {
  // Preset to ERROR_ALREADY_EXISTS, so the next check proves that a fresh create clears last
  // error.
  SetLastError(ERROR_ALREADY_EXISTS);
  HANDLE first = CreateMutexA(nullptr, TRUE, TestName().c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  // The ownership count stays at one, since the single ReleaseMutex(first) below is enough to let
  // another thread take it.
  HANDLE second = CreateMutexA(nullptr, TRUE, TestName().c_str());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(TryFromAnotherThread(second), static_cast<DWORD>(WAIT_TIMEOUT)) << "the first handle's owner holds it";
  EXPECT_TRUE(ReleaseMutex(first));
  EXPECT_FALSE(ReleaseMutex(second)) << "the second create did not take it";
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  EXPECT_EQ(TryFromAnotherThread(second), WAIT_OBJECT_0);
  CloseHandle(second);
  CloseHandle(first);
}

TEST(Mutex, ANameLivesUntilItsLastHandleCloses) {
  EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, TestName().c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  HANDLE created = CreateMutexA(nullptr, FALSE, TestName().c_str());
  ASSERT_NE(created, nullptr);
  HANDLE opened = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, TestName().c_str());
  ASSERT_NE(opened, nullptr);
  CloseHandle(created);
  HANDLE again = OpenMutexA(SYNCHRONIZE, FALSE, TestName().c_str());
  EXPECT_NE(again, nullptr) << "another handle still holds the name";
  CloseHandle(again);
  CloseHandle(opened);
  // Once every handle is closed the name is gone, and the next create makes a new mutex with
  // ERROR_SUCCESS.
  EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, TestName().c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  HANDLE fresh = CreateMutexA(nullptr, FALSE, TestName().c_str());
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  CloseHandle(fresh);
}

TEST(Mutex, TheOwnerTakesItAgainAndReleasesItAsOften) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_NE(mutex, nullptr);
  // Both waits succeed on the owning thread and raise the count to two; the owner's timed wait
  // returns at once.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(mutex, 50), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(TryFromAnotherThread(mutex), static_cast<DWORD>(WAIT_TIMEOUT)) << "still taken once";
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  EXPECT_EQ(TryFromAnotherThread(mutex), WAIT_OBJECT_0);
  CloseHandle(mutex);
}

TEST(Mutex, AThreadThatEndsHoldingItAbandonsIt) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  // The thread takes the mutex and ends without releasing it.
  std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0); }).join();
  // The next waiter gets the mutex with WAIT_ABANDONED, telling it that the previous owner ended
  // while holding it.
  EXPECT_EQ(WaitForSingleObject(mutex, 1000), static_cast<DWORD>(WAIT_ABANDONED));
  EXPECT_TRUE(ReleaseMutex(mutex)) << "an abandoned mutex is the waiter's";
  CloseHandle(mutex);
}

TEST(Mutex, BadArgumentsFailWithWindowsErrors) {
  EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "a\\b"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_BAD_PATHNAME);
  EXPECT_FALSE(ReleaseMutex(reinterpret_cast<HANDLE>(0x1234)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // An event handle is not a mutex, so ReleaseMutex fails with ERROR_INVALID_HANDLE, as it does
  // for an unknown handle.
  EXPECT_FALSE(ReleaseMutex(event));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(event);
}

// The second process: meets the first one's mutex, or takes one and is killed holding it.
TEST(MutexChild, PlaysTheOtherProcess) {
  // With QV_MUTEX_ROLE unset this is an ordinary run of the suite and the test skips; RunChild
  // sets the variable for the second process.
  const std::string role = qvtest::ChildRole("QV_MUTEX_ROLE");
  if (role.empty()) GTEST_SKIP() << "runs only as the second process of Mutex tests";
  const std::string name = qvtest::ChildRole("QV_MUTEX_NAME");
  if (role == "meet") {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name.c_str());
    EXPECT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the first process owns it";
    // Exits with kChildPassed only when every expectation held, so the parent's check of the exit
    // code carries the child's result.
    exit(HasFailure() ? 1 : qvtest::kChildPassed);
  }
  // The role "take" opens the parent's existing unowned mutex and waits for it; any other role
  // creates and owns the mutex under the name.
  HANDLE mutex = role == "take" ? OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()) : CreateMutexA(nullptr, TRUE, name.c_str());
  ASSERT_NE(mutex, nullptr);
  if (role == "take") {
    EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
  }
  if (HasFailure()) exit(1);
  raise(SIGKILL);  // ends holding the handle and the mutex, without any clean-up
}

// Runs the child test in a second process with its role and the mutex name in its environment, and
// returns the child's exit code. The tests below expect -1 when the child was killed.
int RunChild(const std::string& role, const std::string& name) {
  return qvtest::WaitChildTest(qvtest::StartChildTest("MutexChild.PlaysTheOtherProcess",
                                                      {"QV_MUTEX_ROLE=" + role, "QV_MUTEX_NAME=" + name}));
}

TEST(Mutex, AnotherProcessMeetsTheNameAndItsOwner) {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, TestName().c_str());
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(RunChild("meet", TestName()), qvtest::kChildPassed);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

TEST(Mutex, AKilledProcessTakesItsNameWithIt) {
  // The child created and owned the name, then died by SIGKILL; its handle went with it, so the
  // name no longer exists.
  EXPECT_EQ(RunChild("create", TestName()), -1) << "killed";
  EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, TestName().c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  HANDLE fresh = CreateMutexA(nullptr, TRUE, TestName().c_str());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "a new mutex, not the dead process's";
  EXPECT_TRUE(ReleaseMutex(fresh)) << "and this thread owns it";
  CloseHandle(fresh);
}

TEST(Mutex, AKilledOwnerAbandonsTheMutexToTheNextWaiter) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, TestName().c_str());
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(RunChild("take", TestName()), -1) << "killed";
  // The child took the mutex and was killed holding it, so the parent's wait gets it as abandoned
  // within five seconds.
  EXPECT_EQ(WaitForSingleObject(mutex, 5000), static_cast<DWORD>(WAIT_ABANDONED));
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

}  // namespace

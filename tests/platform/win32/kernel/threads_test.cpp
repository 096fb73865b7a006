/*
 * Tests thread creation, ending, suspension, termination and priority through their handles. It
 * also checks process and thread ids, pseudo-handles, system information, per-thread random state
 * and the process id after fork. Gate is the state shared between a test and its thread: the
 * thread records its id, waits on go, bumps steps and sets done, so a test can hold the thread at
 * a known point and check how far it got. WaitUntilThreadHeld waits until a suspended or
 * terminated thread has stopped, and only then is Gate read. Both of Gate's events are
 * manual-reset, so setting go before the thread reaches its wait still lets it through.
 */
#include "platform/win32/kernel/threads.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/sync.h"

namespace {

using qvwin::detail::WaitUntilThreadHeld;

struct Gate {
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Zero until the thread body runs, so a zero shows that the body has not started.
  std::atomic<DWORD> threadId{0};
  // Counts how far the body got past its wait on go.
  std::atomic<int> steps{0};
  ~Gate() {
    CloseHandle(go);
    CloseHandle(done);
  }
};

DWORD WINAPI WaitForGoThenReturn(LPVOID parameter) {
  auto* gate = static_cast<Gate*>(parameter);
  gate->threadId = GetCurrentThreadId();
  WaitForSingleObject(gate->go, INFINITE);
  ++gate->steps;
  SetEvent(gate->done);
  // 42 is the exit code the tests expect after a normal return.
  return 42;
}

TEST(Threads, HandleIsSignalledWhenTheThreadEndsAndKeepsTheExitCodeUntilClosed) {
  Gate gate;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, WaitForGoThenReturn, &gate, 0, &id);
  ASSERT_NE(thread, nullptr);
  // The id comes back through the last argument of CreateThread itself, not from inside the
  // thread.
  EXPECT_NE(id, 0u);

  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);  // the running probe
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  // While the thread is blocked on go, its exit code reads STILL_ACTIVE.
  EXPECT_EQ(code, STILL_ACTIVE);

  SetEvent(gate.go);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(gate.threadId.load(), id);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);

  EXPECT_TRUE(CloseHandle(thread));
  // Closing removes the handle, so it can no longer be waited on or queried.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
  EXPECT_FALSE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Threads, ExitThreadEndsTheThreadWithItsCodeAfterUnwinding) {
  // Static because the thread body is a lambda without captures, which is what lets it convert to
  // the function pointer CreateThread takes.
  static std::atomic<bool> unwound{false};
  struct SetOnUnwind {
    ~SetOnUnwind() { unwound = true; }
  };
  auto body = [](LPVOID) -> DWORD {
    SetOnUnwind guard;
    // Control does not come back to the lambda, so the destructor of guard runs only if the thread
    // unwinds its stack on the way out.
    ExitThread(7);
  };
  HANDLE thread = CreateThread(nullptr, 0, body, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(unwound);
  CloseHandle(thread);
}

unsigned __stdcall CrtBody(void* parameter) {
  auto* gate = static_cast<Gate*>(parameter);
  gate->threadId = GetCurrentThreadId();
  // Ends the thread with code 5, which the test reads back; the body has no return statement after
  // this call.
  _endthreadex(5);
}

TEST(Threads, BeginThreadExGivesAWaitableHandleAndTheThreadId) {
  Gate gate;
  unsigned id = 0;
  uintptr_t handle = _beginthreadex(nullptr, 0, CrtBody, &gate, 0, &id);
  ASSERT_NE(handle, 0u);
  HANDLE thread = reinterpret_cast<HANDLE>(handle);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(gate.threadId.load(), id);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 5u);
  CloseHandle(thread);
  // A null start routine gives 0 instead of a handle.
  EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
}

TEST(Threads, CreateSuspendedRunsNothingUntilResumed) {
  Gate gate;
  // go is set first, so the only thing keeping the body from running is the suspension.
  SetEvent(gate.go);
  HANDLE thread = CreateThread(nullptr, 0, WaitForGoThenReturn, &gate, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitUntilThreadHeld(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(gate.threadId.load(), 0u);
  // ResumeThread returns the count from before the call, 1 for a thread created suspended, and
  // lets the body run to its normal end with steps at 1.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(gate.steps.load(), 1);
  CloseHandle(thread);
}

TEST(Threads, SuspendAndResumeReturnThePreviousCount) {
  Gate gate;
  HANDLE thread = CreateThread(nullptr, 0, WaitForGoThenReturn, &gate, 0, nullptr);
  // Each call returns the count from before it: suspend goes 0 to 1 and 1 to 2, then resume goes 2
  // to 1 and 1 to 0.
  EXPECT_EQ(SuspendThread(thread), 0u);
  EXPECT_EQ(SuspendThread(thread), 1u);
  EXPECT_EQ(ResumeThread(thread), 2u);
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(ResumeThread(thread), 0u);  // not suspended: nothing changes
  SetEvent(gate.go);
  WaitForSingleObject(thread, INFINITE);
  // An ended thread cannot be suspended; -1 is the failure value, and a closed handle gives the
  // same.
  EXPECT_EQ(SuspendThread(thread), static_cast<DWORD>(-1));  // ended
  CloseHandle(thread);
  EXPECT_EQ(SuspendThread(thread), static_cast<DWORD>(-1));
  EXPECT_EQ(ResumeThread(thread), static_cast<DWORD>(-1));
}

TEST(Threads, AnotherThreadIsHeldAtItsNextWaitUntilResumed) {
  Gate gate;
  HANDLE thread = CreateThread(nullptr, 0, WaitForGoThenReturn, &gate, 0, nullptr);
  // The thread is blocked on go when it is suspended, so it is held only after that wait returns.
  ASSERT_EQ(SuspendThread(thread), 0u);
  SetEvent(gate.go);
  // The wait for `go` returns, then the thread stops before going on.
  ASSERT_EQ(WaitUntilThreadHeld(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(gate.steps.load(), 0);
  EXPECT_EQ(WaitForSingleObject(gate.done, 0), WAIT_TIMEOUT);
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(gate.done, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
}

DWORD WINAPI SuspendSelfThenFinish(LPVOID parameter) {
  auto* gate = static_cast<Gate*>(parameter);
  // GetCurrentThread gives the pseudo-handle, so the thread suspends itself and stays blocked here
  // until another thread resumes it.
  DWORD previous = SuspendThread(GetCurrentThread());
  // Storing the previous count plus one keeps 0 to mean not yet resumed; a previous count of 0
  // becomes 1.
  gate->steps = static_cast<int>(previous) + 1;
  SetEvent(gate->done);
  return 0;
}

TEST(Threads, SelfSuspendedThreadBlocksAtOnceAndAnotherThreadResumesIt) {
  Gate gate;
  HANDLE thread = CreateThread(nullptr, 0, SuspendSelfThenFinish, &gate, 0, nullptr);
  ASSERT_EQ(WaitUntilThreadHeld(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(gate.steps.load(), 0);
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(gate.done, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(gate.steps.load(), 1);  // SuspendThread returned the count before it: 0
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

TEST(Threads, TerminateThreadSignalsTheHandleAtOnceAndParksTheThreadAtItsNextWait) {
  Gate gate;
  HANDLE thread = CreateThread(nullptr, 0, WaitForGoThenReturn, &gate, 0, nullptr);
  // Terminated while still blocked on go.
  ASSERT_TRUE(TerminateThread(thread, 77));
  // The handle is signalled and the exit code is set at once, before the thread itself has
  // stopped.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 77u);

  SetEvent(gate.go);  // its wait returns, and the thread goes no further
  EXPECT_EQ(WaitUntilThreadHeld(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(gate.steps.load(), 0);
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 77u);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, TerminatingAnEndedThreadKeepsItsExitCode) {
  Gate gate;
  SetEvent(gate.go);
  HANDLE thread = CreateThread(nullptr, 0, WaitForGoThenReturn, &gate, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
  // Terminating a thread that has already ended still succeeds, but its return code 42 stays in
  // place of 3.
  EXPECT_TRUE(TerminateThread(thread, 3));
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 42u);
  CloseHandle(thread);
}

TEST(Threads, PriorityIsKeptAndBadValuesAreRefused) {
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
  Gate gate;
  HANDLE thread = CreateThread(nullptr, 0, WaitForGoThenReturn, &gate, 0, nullptr);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
  // 7 is not one of the accepted priority values, so the call fails with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(SetThreadPriority(thread, 7));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetEvent(gate.go);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  // Once the handle is closed, the query fails with THREAD_PRIORITY_ERROR_RETURN.
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ERROR_RETURN);
}

TEST(Threads, IdsAndPseudoHandles) {
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
  EXPECT_EQ(GetCurrentThreadId(), static_cast<DWORD>(gettid()));
  // The pseudo-handles are fixed values: -2 for the current thread and -1 for the current process.
  EXPECT_EQ(GetCurrentThread(), reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)));
  EXPECT_EQ(GetCurrentProcess(), reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)));
  DWORD code = 0;
  // The pseudo-handle for the running thread reports STILL_ACTIVE.
  EXPECT_TRUE(GetExitCodeThread(GetCurrentThread(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
}

TEST(Threads, EveryThreadStartsTheRandomSequenceAfresh) {
  qvwin::crt::srand(99);
  // The main thread's state is seeded and advanced, so a new thread that inherited that state
  // would not give the fresh first value.
  qvwin::crt::rand();
  static int first = -1;
  // Captureless for the same function-pointer reason, which is why the result goes to a static.
  auto body = [](LPVOID) -> DWORD {
    first = qvwin::crt::rand();
    return 0;
  };
  HANDLE thread = CreateThread(nullptr, 0, body, nullptr, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(first, 41);  // the first value of state 1
}

TEST(Threads, SystemInfoCountsTheProcessors) {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  // The count must match the processors currently online.
  EXPECT_EQ(info.dwNumberOfProcessors, static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN)));
  EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
  EXPECT_GT(info.dwPageSize, 0u);
}

TEST(Threads, SleepZeroYieldsAndReturns) {
  Sleep(0);
  Sleep(1);
  SUCCEED();
}

TEST(Threads, AForkedChildReportsItsOwnProcessId) {
  ASSERT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  // The child exits 0 only if the id it reads matches its own pid; an id kept from the parent
  // would make it exit 1.
  if (child == 0) _exit(GetCurrentProcessId() == static_cast<DWORD>(getpid()) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child saw its parent's id";
  // The parent's id must still be its own after the child has run.
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

}  // namespace

#include "platform/win32/kernel/threads.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/sync.h"
#include "platform/win32/user/message_loop.h"

namespace qvwin::detail {
namespace {

// Everything a thread handle names. Signal state, suspend count and the held flag are guarded
// by WaitLock().
class ThreadState : public WaitableObject {
 public:
  bool IsSignalledLocked() const override { return finished || terminated; }

  void NotifyChanged() {
    NotifyLocked();
    wake.notify_all();
  }

  DWORD tid = 0;
  bool started = false;     // tid is known
  bool finished = false;    // the thread's own code has ended
  bool terminated = false;  // TerminateThread marked it ended
  DWORD exitCode = STILL_ACTIVE;
  int suspendCount = 0;
  bool held = false;  // waiting at a cooperative point
  int priority = THREAD_PRIORITY_NORMAL;
  std::condition_variable wake;
};

// Survives the destruction of the thread-local holder, so that code running in other
// thread-local destructors never touches a destroyed holder.
thread_local bool t_selfGone = false;

struct SelfHolder {
  std::shared_ptr<ThreadState> state;
  ~SelfHolder() { t_selfGone = true; }
};
thread_local SelfHolder t_self;

// The calling thread's record, made on first use for threads this layer did not start (the main
// thread, threads of libraries). Null only while the thread is being torn down.
std::shared_ptr<ThreadState> CurrentState() {
  if (t_selfGone) return nullptr;
  if (!t_self.state) {
    auto state = std::make_shared<ThreadState>();
    state->tid = GetCurrentThreadId();
    state->started = true;
    t_self.state = std::move(state);
  }
  return t_self.state;
}

const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

std::shared_ptr<ThreadState> ResolveThread(HANDLE thread) {
  if (thread == kCurrentThread) {
    auto state = CurrentState();
    if (!state) SetLastError(ERROR_INVALID_HANDLE);
    return state;
  }
  return LookupHandleAs<ThreadState>(thread);
}

struct StartRecord {
  std::shared_ptr<ThreadState> state;
  LPTHREAD_START_ROUTINE start = nullptr;
  unsigned(__stdcall* crtStart)(void*) = nullptr;
  void* parameter = nullptr;
};

thread_local DWORD t_exitCode = 0;  // ExitThread's code, for the destructor below

// Records the end of a thread started here, whether its routine returned or it left through
// ExitThread (whose unwinding runs this destructor).
struct FinishOnExit {
  ThreadState* state;
  DWORD code = 0;
  bool returned = false;
  ~FinishOnExit() {
    // Whoever sees the handle signalled finds the thread's windows and queue gone, as on Windows.
    EndThreadQueue();
    std::lock_guard<std::mutex> guard(WaitLock());
    state->finished = true;
    if (!state->terminated) state->exitCode = returned ? code : t_exitCode;
    state->NotifyChanged();
  }
};

void* ThreadMain(void* argument) {
  std::unique_ptr<StartRecord> record(static_cast<StartRecord*>(argument));
  t_self.state = record->state;
  ThreadState& state = *record->state;
  {
    std::lock_guard<std::mutex> guard(WaitLock());
    state.tid = GetCurrentThreadId();
    state.started = true;
    state.wake.notify_all();
  }
  FinishOnExit finish{&state};
  // A thread created suspended waits here until its first ResumeThread.
  SuspendPoint();
  DWORD code = record->start != nullptr ? record->start(record->parameter)
                                        : static_cast<DWORD>(record->crtStart(record->parameter));
  finish.code = code;
  finish.returned = true;
  return nullptr;
}

[[noreturn]] void LeaveThread(DWORD exitCode) {
  t_exitCode = exitCode;
  pthread_exit(nullptr);
}

HANDLE StartThread(StartRecord* record, SIZE_T stackSize, DWORD creationFlags, DWORD* threadId,
                   int* errorNumber) {
  std::shared_ptr<ThreadState> state = std::make_shared<ThreadState>();
  if (creationFlags & CREATE_SUSPENDED) state->suspendCount = 1;
  record->state = state;

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Nobody joins: the handle, not the POSIX thread, carries the end of the thread.
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  // Windows' size is at least what the thread gets; the host default is usually larger.
  size_t defaultSize = 0;
  pthread_attr_getstacksize(&attributes, &defaultSize);
  if (stackSize > defaultSize) {
    long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) page = 4096;
    size_t rounded = (stackSize + page - 1) / page * page;
    pthread_attr_setstacksize(&attributes, rounded);
  }
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, ThreadMain, record);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    delete record;
    *errorNumber = error;
    return nullptr;
  }
  {
    // The id is known to the caller when CreateThread returns, as on Windows.
    std::unique_lock<std::mutex> lock(WaitLock());
    state->wake.wait(lock, [&] { return state->started; });
  }
  if (threadId != nullptr) *threadId = state->tid;
  return AddHandle(state);
}

// Windows priorities as nice values of the kernel thread.
bool NiceForPriority(int priority, int* nice) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE: *nice = 19; return true;
    case THREAD_PRIORITY_LOWEST: *nice = 10; return true;
    case THREAD_PRIORITY_BELOW_NORMAL: *nice = 5; return true;
    case THREAD_PRIORITY_NORMAL: *nice = 0; return true;
    case THREAD_PRIORITY_ABOVE_NORMAL: *nice = -5; return true;
    case THREAD_PRIORITY_HIGHEST: *nice = -10; return true;
    case THREAD_PRIORITY_TIME_CRITICAL: *nice = -20; return true;
    default: return false;
  }
}

}  // namespace

void SuspendPoint() {
  std::shared_ptr<ThreadState> self = CurrentState();
  if (!self) return;
  std::unique_lock<std::mutex> lock(WaitLock());
  if (self->suspendCount == 0 && !self->terminated) return;
  self->held = true;
  self->wake.notify_all();
  self->wake.wait(lock, [&] { return self->suspendCount == 0 || self->terminated; });
  if (self->terminated) {
    // Ended by TerminateThread: this thread must not run any further code of its own.
    for (;;) self->wake.wait(lock);
  }
  self->held = false;
}

DWORD WaitUntilThreadHeld(HANDLE thread, DWORD milliseconds) {
  std::shared_ptr<ThreadState> state = ResolveThread(thread);
  if (!state) return WAIT_FAILED;
  std::unique_lock<std::mutex> lock(WaitLock());
  return WaitOn(lock, state->wake, milliseconds, [&] { return state->held; }) ? WAIT_OBJECT_0
                                                                               : WAIT_TIMEOUT;
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* record = new StartRecord;
  record->start = start;
  record->parameter = parameter;
  int error = 0;
  HANDLE handle = StartThread(record, stackSize, creationFlags, threadId, &error);
  if (handle == nullptr) SetLastError(error == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
  return handle;
}

uintptr_t _beginthreadex(void*, unsigned stackSize, unsigned(__stdcall* start)(void*), void* argument,
                         unsigned initFlags, unsigned* threadId) {
  if (start == nullptr) {
    errno = EINVAL;
    return 0;
  }
  auto* record = new StartRecord;
  record->crtStart = start;
  record->parameter = argument;
  int error = 0;
  DWORD id = 0;
  HANDLE handle = StartThread(record, stackSize, initFlags, &id, &error);
  if (handle == nullptr) {
    errno = error == EAGAIN ? EAGAIN : EINVAL;
    return 0;
  }
  if (threadId != nullptr) *threadId = id;
  return reinterpret_cast<uintptr_t>(handle);
}

void ExitThread(DWORD exitCode) { LeaveThread(exitCode); }

void _endthreadex(unsigned exitCode) { LeaveThread(exitCode); }

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
  std::shared_ptr<ThreadState> state = ResolveThread(thread);
  if (!state) return FALSE;
  bool self = state == CurrentState();
  {
    std::lock_guard<std::mutex> guard(WaitLock());
    if (!state->finished && !state->terminated) {
      state->terminated = true;
      state->exitCode = exitCode;
      state->NotifyChanged();
    }
  }
  if (self) LeaveThread(exitCode);
  return TRUE;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<ThreadState> state = ResolveThread(thread);
  if (!state) return FALSE;
  std::lock_guard<std::mutex> guard(WaitLock());
  *exitCode = state->exitCode;
  return TRUE;
}

DWORD SuspendThread(HANDLE thread) {
  std::shared_ptr<ThreadState> state = ResolveThread(thread);
  if (!state) return static_cast<DWORD>(-1);
  DWORD previous;
  {
    std::lock_guard<std::mutex> guard(WaitLock());
    if (state->finished || state->terminated) {
      SetLastError(ERROR_ACCESS_DENIED);
      return static_cast<DWORD>(-1);
    }
    if (state->suspendCount >= MAXIMUM_SUSPEND_COUNT) {
      SetLastError(ERROR_NOT_ENOUGH_QUOTA);
      return static_cast<DWORD>(-1);
    }
    previous = static_cast<DWORD>(state->suspendCount++);
  }
  if (state == CurrentState()) SuspendPoint();
  return previous;
}

DWORD ResumeThread(HANDLE thread) {
  std::shared_ptr<ThreadState> state = ResolveThread(thread);
  if (!state) return static_cast<DWORD>(-1);
  std::lock_guard<std::mutex> guard(WaitLock());
  DWORD previous = static_cast<DWORD>(state->suspendCount);
  if (state->suspendCount > 0 && --state->suspendCount == 0) state->wake.notify_all();
  return previous;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  int nice = 0;
  if (!NiceForPriority(priority, &nice)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<ThreadState> state = ResolveThread(thread);
  if (!state) return FALSE;
  std::lock_guard<std::mutex> guard(WaitLock());
  state->priority = priority;
  // Only while the thread lives: an ended thread's id may already name another thread.
  // Raising the priority needs privileges the user may lack; that is not an error here.
  if (!state->finished) setpriority(PRIO_PROCESS, static_cast<id_t>(state->tid), nice);
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  std::shared_ptr<ThreadState> state = ResolveThread(thread);
  if (!state) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard<std::mutex> guard(WaitLock());
  return state->priority;
}

DWORD GetCurrentThreadId() {
  static thread_local DWORD id = static_cast<DWORD>(gettid());
  return id;
}

namespace {

// getpid is a system call, and every window handle's check asks for the process id, so each
// posted or dispatched message paid one. Kept once read; a forked child reads its own.
std::atomic<DWORD> g_processId{0};

void ForgetProcessId() { g_processId.store(0, std::memory_order_relaxed); }

}  // namespace

DWORD GetCurrentProcessId() {
  static const bool forgottenInForkedChildren = pthread_atfork(nullptr, nullptr, ForgetProcessId) == 0;
  (void)forgottenInForkedChildren;
  DWORD id = g_processId.load(std::memory_order_relaxed);
  if (id == 0) {
    id = static_cast<DWORD>(getpid());
    g_processId.store(id, std::memory_order_relaxed);
  }
  return id;
}

HANDLE GetCurrentThread() { return kCurrentThread; }

HANDLE GetCurrentProcess() { return kCurrentProcess; }

void Sleep(DWORD milliseconds) {
  SuspendPoint();
  if (milliseconds == 0) {
    sched_yield();
  } else if (milliseconds == INFINITE) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  SuspendPoint();
}

void GetSystemInfo(LPSYSTEM_INFO info) {
  if (info == nullptr) return;
  *info = SYSTEM_INFO{};
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  if (processors < 1) processors = 1;
  long page = sysconf(_SC_PAGESIZE);
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
  info->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096;
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(0x7FFFFFFEFFFFull);
  info->dwActiveProcessorMask = processors >= 64 ? ~DWORD_PTR{0} : (DWORD_PTR{1} << processors) - 1;
  info->dwNumberOfProcessors = static_cast<DWORD>(processors);
  info->dwProcessorType = PROCESSOR_AMD_X8664;
  info->dwAllocationGranularity = 65536;
  info->wProcessorLevel = 6;
}

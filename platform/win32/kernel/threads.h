// Threads: creation, handles, exit codes, suspension and priorities.
//
// Implemented: CreateThread and _beginthreadex (with CREATE_SUSPENDED and a stack size),
// ExitThread and _endthreadex, GetCurrentThreadId (the kernel thread id), GetCurrentProcessId,
// the GetCurrentThread/GetCurrentProcess pseudo-handles, GetExitCodeThread (STILL_ACTIVE while
// the thread runs), thread handles that can be waited on (signalled when the thread ends, valid
// until CloseHandle), SuspendThread/ResumeThread with Windows' per-thread suspend count,
// SetThreadPriority/GetThreadPriority, Sleep (Sleep(0) yields), GetSystemInfo.
//
// Suspension is cooperative, because a POSIX thread cannot be stopped from outside. A thread
// that suspends itself stops at once. Another thread is held at its next cooperative point:
// Sleep, every wait of sync.h and handles.h, and qvwin::detail::SuspendPoint(), which the
// message loop calls. It runs on until then.
//
// TerminateThread cannot end a POSIX thread safely either. It marks the thread ended with the
// given exit code, so waits on its handle return at once and GetExitCodeThread reports the code;
// the code of the thread keeps running until it next reaches a cooperative point, where it is
// parked for good (it never runs again, and its stack objects are not destroyed, as on Windows),
// or until it ends by itself. A thread that terminates itself ends at once.
//
// Priorities are best effort: the nice value of the kernel thread is set where the system
// allows it; GetThreadPriority reports the last value set.
// Not implemented: thread-local storage slots (TlsAlloc), affinity, thread descriptions,
// GetThreadTimes, APCs, process handles other than the pseudo-handle.
#pragma once

#include <cstdint>

#include "platform/win32/kernel/types.h"

#define STILL_ACTIVE 259u
#define CREATE_SUSPENDED 0x00000004u
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000u
#define MAXIMUM_SUSPEND_COUNT 127

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_AMD_X8664 8664

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

struct SYSTEM_INFO {
  union {
    DWORD dwOemId;
    struct {
      WORD wProcessorArchitecture;
      WORD wReserved;
    };
  };
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD_PTR dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};
typedef SYSTEM_INFO* LPSYSTEM_INFO;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
[[noreturn]] void ExitThread(DWORD exitCode);
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD SuspendThread(HANDLE thread);
DWORD ResumeThread(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
HANDLE GetCurrentThread();   // pseudo-handle (HANDLE)-2, valid only in the calling thread
HANDLE GetCurrentProcess();  // pseudo-handle (HANDLE)-1
void Sleep(DWORD milliseconds);
void GetSystemInfo(LPSYSTEM_INFO info);

// The run-time library's thread calls: a handle as an integer, 0 on failure (errno set).
uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(__stdcall* start)(void*),
                         void* argument, unsigned initFlags, unsigned* threadId);
[[noreturn]] void _endthreadex(unsigned exitCode);

namespace qvwin::detail {

// A cooperative point: holds the calling thread while its suspend count is above zero, and
// parks it for good when it has been terminated.
void SuspendPoint();

// For tests: waits up to `milliseconds` until the thread is held at a cooperative point
// (suspended or parked). WAIT_OBJECT_0 when it is, WAIT_TIMEOUT, or WAIT_FAILED for a bad handle.
DWORD WaitUntilThreadHeld(HANDLE thread, DWORD milliseconds);

}  // namespace qvwin::detail

// Ending other processes of the same user, and finding which program file they run.
//
// Implemented: OpenProcess with PROCESS_TERMINATE and/or PROCESS_QUERY_LIMITED_INFORMATION,
// TerminateProcess, QueryFullProcessImageNameA (the program's path in Windows form, while the
// process runs; a buffer too small fails with ERROR_INSUFFICIENT_BUFFER), CloseHandle.
// The handle pins the process it was opened for (a Linux pidfd), so a process id that is reused
// after the process ended is never hit. OpenProcess opens only processes of the calling user:
// the process's real and effective user ids must both be the caller's effective user id, even
// for root (on Windows another user's process refuses terminate rights to a normal user, and the
// suite only ever ends its own programs). Anything else fails with ERROR_ACCESS_DENIED; an id
// with no process fails with ERROR_INVALID_PARAMETER, as on Windows.
// TerminateProcess sends SIGKILL: the process ends at once, but its exit code is the signal's,
// not the one given (Linux keeps no exit code chosen by another process).
// Not implemented: every other access right (they are refused with ERROR_ACCESS_DENIED), handle
// inheritance, waiting on a process handle, GetExitCodeProcess.
#pragma once

#include "platform/win32/kernel/types.h"

#define PROCESS_TERMINATE 0x0001u
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000u

HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
BOOL QueryFullProcessImageNameA(HANDLE process, DWORD flags, LPSTR name, DWORD* size);

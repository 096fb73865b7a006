// Mutexes, named ones shared by the user's processes of one runtime folder (ipc_runtime.h).
//
// Implemented: CreateMutexA (unnamed or named; creating an existing name gives a handle to it,
// sets ERROR_ALREADY_EXISTS and ignores the initial owner), OpenMutexA, ReleaseMutex, and the
// wait of WaitForSingleObject. A mutex belongs to the thread that took it, which may take it
// again and must release it as often; one whose owner thread or process ended without releasing
// it is abandoned: the next wait takes it and returns WAIT_ABANDONED. A name lives while any
// process holds a handle to it: the last CloseHandle removes it, and so does the end of the
// last holding process, however it ends (killed included).
// Every wait is a cooperative point at which a suspended thread is held (threads.h).
// Not implemented: waits on mutexes with WaitForMultipleObjects (ERROR_INVALID_HANDLE), security
// attributes, access rights (any desired access opens the mutex), names shared with events or
// file mappings (each kind of object has names of its own).
#pragma once

#include "platform/win32/kernel/types.h"

#define SYNCHRONIZE 0x00100000u
#define MUTEX_MODIFY_STATE 0x0001u
#define MUTEX_ALL_ACCESS 0x001F0001u
#define ERROR_NOT_OWNER 288u

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
HANDLE OpenMutexA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

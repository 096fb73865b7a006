// Priority classes of the calling process.
//
// Implemented: SetPriorityClass and GetPriorityClass on the current process (the pseudo-handle
// or its own id's handle), as the nice value of the process where the system allows it (raising
// needs privileges a user rarely has: the call then fails with ERROR_ACCESS_DENIED and nothing
// changes); GetPriorityClass reports the last class set (NORMAL_PRIORITY_CLASS at first).
// Not implemented: other processes, the background modes.
#pragma once

#include "platform/win32/kernel/types.h"

#define IDLE_PRIORITY_CLASS 0x00000040u
#define BELOW_NORMAL_PRIORITY_CLASS 0x00004000u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define ABOVE_NORMAL_PRIORITY_CLASS 0x00008000u
#define HIGH_PRIORITY_CLASS 0x00000080u
#define REALTIME_PRIORITY_CLASS 0x00000100u

BOOL SetPriorityClass(HANDLE process, DWORD priorityClass);
DWORD GetPriorityClass(HANDLE process);

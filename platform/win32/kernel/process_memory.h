// The process's memory as a whole.
//
// Implemented: SetProcessWorkingSetSize with (-1, -1), which hands the heap's free pages back to
// the system (the closest Linux has to trimming a working set); other sizes are accepted and
// change nothing.
// Not implemented: reading the working-set limits.
#pragma once

#include "platform/win32/kernel/types.h"

BOOL SetProcessWorkingSetSize(HANDLE process, SIZE_T minimumSize, SIZE_T maximumSize);

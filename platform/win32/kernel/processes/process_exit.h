// Ending the calling process.
//
// Implemented: ExitProcess: standard streams are flushed and the process ends at once with the
// code's low 8 bits (-1 is 255), without running the program's static destructors or atexit
// handlers (as when Windows ends a process whose runtime has not begun its own exit).
// Not implemented: detach notifications of loaded libraries.
#pragma once

#include "platform/win32/kernel/types.h"

[[noreturn]] void ExitProcess(UINT exitCode);

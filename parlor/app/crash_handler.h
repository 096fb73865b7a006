// The lobby's crash handler: the process's unhandled-exception filter. It writes a crash dump
// named after the local time into the current folder and starts the post-crash program
// "results.exe" with the dump's name, even when the dump could not be written.
#pragma once

#include "engine/base/base_string.h"
#include "platform/dbghelp/dbghelp.h"
#include "platform/win32/kernel/types.h"

// Returns 1: the handler has run and the process ends.
LONG OnUnhandledException(EXCEPTION_POINTERS* pointers);

namespace crash_handler {

// "dt%04d-%02d-%02d-%02d-%02d-%02d.dmp" of year, month, day, hour, minute and second.
BaseString DumpFileName(const SYSTEMTIME& time);

}  // namespace crash_handler

// What the lobby and the match hall do when the process faults: write a crash dump named after
// the local time into the current folder and start the post-crash program "results.exe" with the
// dump's name, even when the dump could not be written. Each program names its dumps with a
// prefix of its own. Runs after a fault: nothing here allocates.
#pragma once

#include <cstddef>

#include "platform/dbghelp/dbghelp.h"
#include "platform/win32/kernel/types.h"

// "<prefix>%04d-%02d-%02d-%02d-%02d-%02d.dmp" of year, month, day, hour, minute and second.
void FormatCrashDumpName(const char* prefix, const SYSTEMTIME& time, char* name, size_t size);

// Writes the dump "<prefix>...dmp" for the fault and starts results.exe with its name. Returns 1:
// the handler has run and the process ends.
LONG WriteCrashDumpAndReport(const char* prefix, EXCEPTION_POINTERS* pointers);

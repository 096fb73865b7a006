/*
 * Names and writes the crash dump for an unhandled exception, using the prefix "bs".
 */
#include "tourney/app/crash_handler.h"

#include "engine/system/crash_dump.h"

namespace crash_handler {

BaseString DumpFileName(const SYSTEMTIME& time) {
  char name[64];
  // The 64-byte buffer holds the prefix and the formatted crash time.
  FormatCrashDumpName("bs", time, name, sizeof name);
  return BaseString(name);
}

}  // namespace crash_handler

// Whatever the dump writer returns is passed back to Windows as the filter's answer.
LONG OnUnhandledException(EXCEPTION_POINTERS* pointers) { return WriteCrashDumpAndReport("bs", pointers); }

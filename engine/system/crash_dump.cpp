/*
 * Writes a minidump of the faulting process and starts the report program, all with stack buffers
 * and console output. The dump name comes from the local time and the caller's prefix, and a
 * failed create or write is printed with its system error code.
 */
#include "engine/system/crash_dump.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/kernel/console.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/shell/shell.h"

namespace {

// Standard output, with a fixed buffer: the handler runs after a fault and allocates nothing.
void Print(const char* text) {
  DWORD written = 0;
  WriteConsoleA(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

}  // namespace

void FormatCrashDumpName(const char* prefix, const SYSTEMTIME& time, char* name, size_t size) {
  std::snprintf(name, size, "%s%04d-%02d-%02d-%02d-%02d-%02d.dmp", prefix, time.wYear, time.wMonth, time.wDay,
                time.wHour, time.wMinute, time.wSecond);
}

LONG WriteCrashDumpAndReport(const char* prefix, EXCEPTION_POINTERS* pointers) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char name[64];
  // The date part with ".dmp" takes 23 characters, so a prefix of up to 40 characters fits in 64
  // bytes; snprintf cuts a longer one.
  FormatCrashDumpName(prefix, now, name, sizeof name);
  char message[160];
  // CREATE_ALWAYS overwrites a dump made in the same second, and share mode 0 keeps others out
  // while it is written.
  HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::snprintf(message, sizeof message, "Create File %s Failed %d\n", name, static_cast<int>(GetLastError()));
    Print(message);
  } else {
    // FALSE says the exception pointers belong to this process's own memory.
    MINIDUMP_EXCEPTION_INFORMATION exception = {GetCurrentThreadId(), pointers, FALSE};
    if (MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, &exception, nullptr,
                          nullptr)) {
      Print("Create Dump File Success!\n");
    } else {
      std::snprintf(message, sizeof message, "MiniDumpWriteDump Failed: %d\n", static_cast<int>(GetLastError()));
      Print(message);
    }
    CloseHandle(file);
  }
  // Runs after both branches, so the report program starts with the name even when no dump exists.
  ShellExecuteA(nullptr, "Open", "results.exe", name, nullptr, 5);
  return 1;
}

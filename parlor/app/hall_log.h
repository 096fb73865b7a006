// The lobby's own text log: one process-wide instance, written from any thread.
//
// The file is "<date>-<name>" in the "log" folder of the program folder, the date being the
// local date as "MM-DD-YY"; it is closed after every line and opened again by its path for the
// next, so a second start on the same day appends to the same file. Each line is
// "[M/D/YYYY - HH-MM-SS:ms] message;" ended by CR LF (milliseconds padded to two digits only).
// A message longer than the 5,120-byte line buffer is cut to 5,119 bytes.
#pragma once

#include <cstdarg>

#include "engine/base/base_string.h"
#include "engine/system/file.h"
#include "platform/win32/kernel/sync.h"
#include "platform/win32/kernel/types.h"

class CHallLog {
 public:
  // The output flags; WriteLog returns the bits whose output failed.
  enum : unsigned char { LOG_FILE = 1, LOG_DEBUG = 2, LOG_CONSOLE = 4 };
  static constexpr size_t kLineBuffer = 5120;

  CHallLog();
  ~CHallLog();
  CHallLog(const CHallLog&) = delete;
  CHallLog& operator=(const CHallLog&) = delete;

  // Closes an open file, builds today's path for `name`, creates the log folder when missing and
  // opens the file (created when missing, kept otherwise); whether it opened.
  bool OpenLog(const char* name);
  // Formats one message (printf rules, "%ld" taking 32-bit values) and writes it to each output
  // whose bit is set; the bits whose output failed, 0 when all succeeded or flags is 0.
  unsigned char WriteLog(unsigned char flags, const char* format, ...);
  unsigned char WriteLogV(unsigned char flags, const char* format, va_list arguments);

  const char* GetPath() const { return m_szPath; }

 private:
  bool WriteFileLine(const char* line, size_t length);

  CRITICAL_SECTION m_Lock;
  bool m_bLockReady;
  NEngine::CFile m_File;
  char m_szLine[kLineBuffer];
  char m_szPath[MAX_PATH];
  HANDLE m_hConsole;
};

// The lobby's log, built before the entry runs and destroyed at process exit.
extern CHallLog g_HallLog;

namespace hall_log {

// "[%d/%d/%d - %s] %s;\r\n" of month, day, four-digit year, the time text
// "%02d-%02d-%02d:%02d" and the message.
BaseString ComposeLine(const SYSTEMTIME& time, const char* message);
// "MM-DD-YY": the C runtime's date text with each '/' made '-'.
BaseString DateText();
// The folder of the running program with a trailing backslash; empty when it cannot be read or
// does not fit MAX_PATH.
BaseString ProgramFolder();

}  // namespace hall_log

// The program's dated text log.
//
// The file lives in the "log" folder of the program folder and is named after the local date
// when the log was created, a hyphen and the caller's name ("2011-02-03-比赛大厅日志.txt"); it
// is appended to and never renewed at midnight. Each line is "[MM/DD/YYYY - HH-MM-SS:ms] text;"
// ended by CR LF. A line that cannot be written is lost silently.
#pragma once

#include <cstdarg>

#include "engine/base/base_string.h"
#include "engine/system/file.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {

class CGameLog {
 public:
  // Destinations of a line; the bits may be combined.
  enum EmLogType {
    LOG_FILE = 1,   // the log file
    LOG_DEBUG = 2,  // the debugger output of the system
  };

  CGameLog() = default;
  // Copies take the file handle over from their source (as CFile does) and copy the path.
  CGameLog(const CGameLog& other) = default;
  CGameLog& operator=(const CGameLog& other) = default;
  ~CGameLog();

  // Closes any open log, builds the path from today's date and name (creating the log folder)
  // and opens the file; whether it opened.
  bool CreateLogLocal(const char* name);
  // Formats one message (printf rules, "%ld" taking 32-bit values as on Windows, which is why
  // the compiler's printf checks are not asked for) and writes it as a line to each
  // destination; nothing for 0. A closed file is reopened from the stored path first.
  void WriteLogFmt(EmLogType destinations, const char* format, ...);

  const BaseString& GetLogPath() const { return m_strPath; }

 private:
  bool WriteLocal(const char* text);
  bool WriteLocalFmt(const char* format, ...);
  bool WriteDebugOutput(const char* text);
  // Console output is not kept by this log: these write nothing and return false.
  bool WriteCmd(const char* text);
  bool WriteCmdFmt(const char* format, ...);
  void ComposeDateTime(const char* text, BaseString& line);
  bool OpenLocal();
  void CloseLocal();

  CFile m_File;
  BaseString m_strPath;
};

namespace detail {

// "[%02d/%02d/%04d - %02d-%02d-%02d:%02d] %s;\r\n" of month, day, year, hour, minute, second,
// millisecond and text.
BaseString FormatLogLine(const SYSTEMTIME& time, const char* text);
// "%Y-%m-%d" of the date.
BaseString FormatLogDate(const SYSTEMTIME& time);
// Formats with printf rules ("%ld" taking 32-bit values) into a string.
BaseString FormatLogText(const char* format, va_list arguments);

}  // namespace detail

}  // namespace NEngine

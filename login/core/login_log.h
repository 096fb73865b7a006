// Login's process-wide text log: one file per day in the "log" folder of the program folder.
//
// Each message becomes one line "[MM/DD/YY - HH-MM-SS:ms] message;" ended by CR LF, written by
// its own open and close of the file, so a crash loses no line that was written. Messages are
// cut at 5119 characters. Besides the file, a line can go to the debugger output; the console
// target has no console to write to and always reports failure.
#pragma once

#include <cstdio>
#include <string>

#include "platform/win32/kernel/sync.h"
#include "platform/win32/kernel/types.h"

class CLoginLog {
 public:
  // Targets of CLoginLog::Write; the bits may be combined.
  enum {
    LOG_FILE = 1,
    LOG_DEBUG = 2,
    LOG_CONSOLE = 4,
  };
  static constexpr size_t kMessageBufferSize = 5120;
  // The line written after each step's message: 29 underscores.
  static constexpr char kSeparator[] = "_____________________________";

  // The one log of the process, made on the first call.
  static CLoginLog* Instance();

  // Closes an open file and names the log "<program folder>log\\MM-DD-YY-<name>" (creating the
  // folder), then opens it; whether it is open. A path that does not fit MAX_PATH is refused.
  bool SetFileName(const char* name);
  // Formats the message (printf rules, "%ld" 32-bit) and writes it as a line to each target;
  // returns the bits of the targets that failed, 0 when all succeeded or none was asked.
  int Write(int targets, const char* format, ...);

  CLoginLog(const CLoginLog&) = delete;
  CLoginLog& operator=(const CLoginLog&) = delete;

 private:
  CLoginLog();
  ~CLoginLog();

  bool OpenFile();
  void CloseFile();
  bool AppendToFile(const std::string& line);
  void Lock();
  void Unlock();

  CRITICAL_SECTION m_csLock;
  bool m_bHasLock = false;
  FILE* m_pFile = nullptr;
  char m_szFileName[MAX_PATH] = {};
  HANDLE m_hConsole = INVALID_HANDLE_VALUE;  // nothing in Login sets it
  char m_szMessage[kMessageBufferSize] = {};
};

namespace detail {

// "[%s - %s] %s;\r\n" of the short date "MM/DD/YY", the time "HH-MM-SS:ms" (each number at
// least two digits) and the message.
std::string FormatLoginLogLine(const SYSTEMTIME& time, const char* message);
// The short date of the log's file name: "MM-DD-YY".
std::string LoginLogFileDate(const SYSTEMTIME& time);

}  // namespace detail

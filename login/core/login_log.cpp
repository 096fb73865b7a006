/*
 * Keeps one process-wide log. Instance hands out a single static CLoginLog, and SetFileName names
 * "<program folder>\log\<MM-DD-YY>-<name>". Write formats the message under a critical section,
 * stamps it, and sends the line to the file, the debugger and the console as its target bits ask.
 * The file is opened and closed again for each line.
 */
#include "login/core/login_log.h"

#include <cstdarg>
#include <cstring>

#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/time.h"

namespace detail {

// The stamp reads month/day/two-digit year, then hour-minute-second, then milliseconds after a
// colon. Milliseconds of 100 or more print three digits. A null message leaves just the stamp and
// ";\r\n".
std::string FormatLoginLogLine(const SYSTEMTIME& time, const char* message) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "[%02d/%02d/%02d - %02d-%02d-%02d:%02d] ", time.wMonth, time.wDay,
                time.wYear % 100, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
  std::string line(stamp);
  line += message ? message : "";
  line += ";\r\n";
  return line;
}

std::string LoginLogFileDate(const SYSTEMTIME& time) {
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%02d", time.wMonth, time.wDay, time.wYear % 100);
  return date;
}

}  // namespace detail

CLoginLog* CLoginLog::Instance() {
  // Made on first use, destroyed at exit.
  static CLoginLog log;
  return &log;
}

// If the critical section cannot be set up, m_bHasLock stays false and Lock and Unlock do nothing.
CLoginLog::CLoginLog() { m_bHasLock = InitializeCriticalSectionAndSpinCount(&m_csLock, 0x80000400) != FALSE; }

CLoginLog::~CLoginLog() {
  CloseFile();
  if (m_bHasLock) DeleteCriticalSection(&m_csLock);
}

void CLoginLog::Lock() {
  if (m_bHasLock) EnterCriticalSection(&m_csLock);
}

void CLoginLog::Unlock() {
  if (m_bHasLock) LeaveCriticalSection(&m_csLock);
}

// The old file is closed and the name cleared first, so any failure leaves no name and later file
// writes fail. The date is taken once, when the name is set, not per line.
bool CLoginLog::SetFileName(const char* name) {
  Lock();
  CloseFile();
  m_szFileName[0] = '\0';
  char program[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
  bool named = false;
  if (name != nullptr && length > 0 && length < sizeof program) {
    char* slash = std::strrchr(program, '\\');
    // Without a backslash in the program path, the folder becomes the relative "log\".
    if (slash != nullptr) slash[1] = '\0';
    char folder[MAX_PATH];
    int folderLength = std::snprintf(folder, sizeof folder, "%slog\\", slash ? program : "");
    if (folderLength > 0 && static_cast<size_t>(folderLength) < sizeof folder) {
      CreateDirectoryA(folder, nullptr);  // already there, or the open below says so
      SYSTEMTIME now;
      GetLocalTime(&now);
      int fileLength = std::snprintf(m_szFileName, sizeof m_szFileName, "%s%s-%s", folder,
                                     detail::LoginLogFileDate(now).c_str(), name);
      // A name that does not fit is refused rather than cut to another file's name.
      named = fileLength > 0 && static_cast<size_t>(fileLength) < sizeof m_szFileName;
      if (!named) m_szFileName[0] = '\0';
    }
  }
  bool open = named && OpenFile();
  Unlock();
  return open;
}

// Returns the target bits that failed, or 0 when all requested targets were written. The console
// fails whenever m_hConsole is INVALID_HANDLE_VALUE.
int CLoginLog::Write(int targets, const char* format, ...) {
  Lock();
  va_list arguments;
  va_start(arguments, format);
  // Longer text is cut: the runtime leaves no terminator then, so the last byte is kept zero.
  _vsnprintf(m_szMessage, kMessageBufferSize - 1, format ? format : "", arguments);
  va_end(arguments);
  m_szMessage[kMessageBufferSize - 1] = '\0';

  SYSTEMTIME now;
  GetLocalTime(&now);
  std::string line = detail::FormatLoginLogLine(now, m_szMessage);
  int failed = 0;
  if ((targets & LOG_FILE) && !AppendToFile(line)) failed |= LOG_FILE;
  if (targets & LOG_DEBUG) OutputDebugStringA(line.c_str());
  if (targets & LOG_CONSOLE) {
    DWORD written = 0;
    if (m_hConsole == INVALID_HANDLE_VALUE ||
        !WriteFile(m_hConsole, line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) {
      failed |= LOG_CONSOLE;
    }
  }
  Unlock();
  return failed;
}

bool CLoginLog::OpenFile() {
  // An already open file is reused as is.
  if (m_pFile != nullptr) return true;
  if (m_szFileName[0] == '\0') return false;
  // Binary append: the CR LF of each line reaches the file as it stands.
  m_pFile = qv_fopen(m_szFileName, "a+b");
  return m_pFile != nullptr;
}

void CLoginLog::CloseFile() {
  if (m_pFile == nullptr) return;
  std::fclose(m_pFile);
  m_pFile = nullptr;
}

// A short write or a failed close both count as failure. m_pFile is cleared either way, so the
// next line opens the file afresh.
bool CLoginLog::AppendToFile(const std::string& line) {
  if (!OpenFile()) return false;
  bool written = std::fwrite(line.data(), 1, line.size(), m_pFile) == line.size();
  // Each line is written by its own open and close.
  if (std::fclose(m_pFile) != 0) written = false;
  m_pFile = nullptr;
  return written;
}

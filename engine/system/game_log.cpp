/*
 * Builds and writes timestamped log lines. A printf-style message is formatted into a growing
 * buffer, stamped with the local time, and sent to the log file, the debugger output, or both. The
 * file is opened with OPEN_ALWAYS and positioned at its end, so lines are appended to what earlier
 * runs wrote. The path is kept so that a closed file can be reopened when the next line is
 * written.
 */
#include "engine/system/game_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/time.h"

namespace NEngine {

namespace detail {

BaseString FormatLogLine(const SYSTEMTIME& time, const char* text) {
  char stamp[64];
  // Milliseconds use %02d, so 7 prints as "07" and 123 as "123".
  std::snprintf(stamp, sizeof(stamp), "%02d/%02d/%04d - %02d-%02d-%02d:%02d", time.wMonth, time.wDay, time.wYear,
                time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
  BaseString line("[");
  line += stamp;
  line += "] ";
  line += text ? text : "";
  line += ";\r\n";
  return line;
}

BaseString FormatLogDate(const SYSTEMTIME& time) {
  char date[32];
  std::snprintf(date, sizeof(date), "%04d-%02d-%02d", time.wYear, time.wMonth, time.wDay);
  return BaseString(date);
}

BaseString FormatLogText(const char* format, va_list arguments) {
  if (!format) return BaseString();
  // Grow until the text fits; a message beyond the last size is cut there.
  const size_t kLimit = 1u << 20;
  std::vector<char> buffer(1024);
  for (;;) {
    va_list copy;
    // Each try consumes its own copy of the arguments, because the original list cannot be reused
    // after a call.
    va_copy(copy, arguments);
    // The last byte is held back, so a cut message can still be terminated; _vsnprintf returns a
    // negative count when the text does not fit.
    int written = _vsnprintf(buffer.data(), buffer.size() - 1, format, copy);
    va_end(copy);
    if (written >= 0) return BaseString(buffer.data(), static_cast<size_t>(written));
    if (buffer.size() >= kLimit) {
      // Past the limit the partial text is terminated and kept.
      buffer.back() = '\0';
      return BaseString(buffer.data());
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace detail

namespace {

// The folder of the running program, ending with a backslash; empty when it cannot be read.
BaseString ProgramFolder() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return BaseString();
    // A length equal to the buffer size means the path was cut, so the buffer doubles, stopping at
    // 32768 characters.
    if (length < buffer.size()) break;
    if (buffer.size() >= 32768) return BaseString();
    buffer.resize(buffer.size() * 2);
  }
  BaseString path(buffer.data());
  size_t slash = path.rfind('\\');
  return slash == BaseString::npos ? BaseString() : path.substr(0, slash + 1);
}

}  // namespace

CGameLog::~CGameLog() { CloseLocal(); }

bool CGameLog::CreateLogLocal(const char* name) {
  CloseLocal();
  BaseString folder = ProgramFolder();
  if (folder.empty()) return false;
  folder += "log\\";
  // Its result is ignored.
  CreateDirectoryA(folder.c_str(), nullptr);  // already there, or the open below reports it
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The name is the date, a hyphen and the caller's name; a null name leaves the trailing hyphen.
  m_strPath = folder + detail::FormatLogDate(now) + "-" + (name ? name : "");
  return OpenLocal();
}

void CGameLog::WriteLogFmt(EmLogType destinations, const char* format, ...) {
  // Returns before any formatting when no destination is asked for.
  if (destinations == 0) return;
  va_list arguments;
  va_start(arguments, format);
  BaseString text = detail::FormatLogText(format, arguments);
  va_end(arguments);
  if (destinations & LOG_FILE) WriteLocal(text.c_str());
  if (destinations & LOG_DEBUG) WriteDebugOutput(text.c_str());
}

bool CGameLog::WriteLocal(const char* text) {
  // A log never created has an empty path, so OpenLocal fails and the line is dropped.
  if (!m_File.GetVisible() && !OpenLocal()) return false;
  BaseString line;
  ComposeDateTime(text, line);
  // WriteLocal returns true once the file is open, whatever Write reports.
  m_File.Write(line.c_str(), static_cast<DWORD>(line.length()));
  return true;
}

bool CGameLog::WriteLocalFmt(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  BaseString text = detail::FormatLogText(format, arguments);
  va_end(arguments);
  return WriteLocal(text.c_str());
}

bool CGameLog::WriteDebugOutput(const char* text) {
  BaseString line;
  ComposeDateTime(text, line);
  OutputDebugStringA(line.c_str());
  return true;
}

bool CGameLog::WriteCmd(const char*) { return false; }

bool CGameLog::WriteCmdFmt(const char*, ...) { return false; }

void CGameLog::ComposeDateTime(const char* text, BaseString& line) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  line = detail::FormatLogLine(now, text);
}

bool CGameLog::OpenLocal() {
  if (m_strPath.empty()) return false;
  // OPEN_ALWAYS opens an existing day's file or creates it; other processes may read it while it
  // is open but not write to it.
  if (!m_File.Open(m_strPath.c_str(), OPEN_ALWAYS, FILE_ALL_ACCESS, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL)) {
    return false;
  }
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  // The pointer goes to the end directly on the handle, because CFile::Seek only counts from the
  // start.
  SetFilePointerEx(m_File.m_hFile, zero, nullptr, FILE_END);
  return true;
}

void CGameLog::CloseLocal() {
  // Flushed before the handle closes.
  m_File.Flush();
  m_File.CloseFile();
}

}  // namespace NEngine

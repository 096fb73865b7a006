/*
 * Implements the process-wide log. WriteLog formats each message into the shared line buffer under
 * the lock, stamps it with the local time through ComposeLine and sends it to each output its
 * flags select. The file output reopens the path OpenLog stored, appends and closes, so file lines
 * go nowhere until OpenLog has succeeded. The lock is optional: when it cannot be created,
 * LockScope skips locking.
 */
#include "parlor/app/hall_log.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/kernel/console.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/time.h"

namespace {

// The spin count the lock is created with; its high bit asks for the lock's event up front.
constexpr DWORD kSpinCount = 0x80000400;

// Holds the log's lock for a scope.
class LockScope {
 public:
  // A null lock_ makes both constructor and destructor do nothing, which is how a failed lock is
  // tolerated.
  LockScope(CRITICAL_SECTION* lock, bool ready) : lock_(ready ? lock : nullptr) {
    if (lock_) EnterCriticalSection(lock_);
  }
  ~LockScope() {
    if (lock_) LeaveCriticalSection(lock_);
  }
  LockScope(const LockScope&) = delete;
  LockScope& operator=(const LockScope&) = delete;

 private:
  CRITICAL_SECTION* lock_;
};

}  // namespace

namespace hall_log {

BaseString ComposeLine(const SYSTEMTIME& time, const char* message) {
  char clock[48];
  // At 9:05:03.045 this gives "09-05-03:45"; 7 ms gives "07" and 123 ms gives "123".
  std::snprintf(clock, sizeof clock, "%02d-%02d-%02d:%02d", time.wHour, time.wMinute, time.wSecond,
                time.wMilliseconds);
  char head[96];
  std::snprintf(head, sizeof head, "[%d/%d/%d - %s] ", time.wMonth, time.wDay, time.wYear, clock);
  BaseString line(head);
  line += message ? message : "";
  line += ";\r\n";
  return line;
}

BaseString DateText() {
  char date[9];
  // The runtime writes eight characters and a zero into the nine bytes, and the loop below swaps
  // each '/' for '-'.
  _strdate(date);
  for (char& c : date) c = c == '/' ? '-' : c;
  return BaseString(date);
}

BaseString ProgramFolder() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // A length equal to the buffer size means the name was cut, so no folder is returned.
  if (length == 0 || length >= sizeof path) return BaseString();
  char* slash = std::strrchr(path, '\\');
  if (!slash) return BaseString();
  // The text is cut after the last backslash, leaving the folder with its trailing separator.
  slash[1] = '\0';
  return BaseString(path);
}

}  // namespace hall_log

CHallLog::CHallLog() : m_bLockReady(false), m_hConsole(INVALID_HANDLE_VALUE) {
  // Without its lock the log still works from one thread; it is never left half-made.
  m_bLockReady = InitializeCriticalSectionAndSpinCount(&m_Lock, kSpinCount) != FALSE;
  std::memset(m_szLine, 0, sizeof m_szLine);
  std::memset(m_szPath, 0, sizeof m_szPath);
}

CHallLog::~CHallLog() {
  {
    // The lock is left when this inner scope ends, before DeleteCriticalSection runs below.
    LockScope hold(&m_Lock, m_bLockReady);
    m_File.CloseFile();
  }
  if (m_bLockReady) DeleteCriticalSection(&m_Lock);
}

bool CHallLog::OpenLog(const char* name) {
  LockScope hold(&m_Lock, m_bLockReady);
  m_File.CloseFile();
  // The path is cleared first, so any failure below leaves WriteFileLine refusing to write.
  m_szPath[0] = '\0';
  BaseString folder = hall_log::ProgramFolder();
  if (folder.empty()) return false;
  folder += "log\\";
  CreateDirectoryA(folder.c_str(), nullptr);  // there already, or the open below says so
  int written = std::snprintf(m_szPath, sizeof m_szPath, "%s%s-%s", folder.c_str(), hall_log::DateText().c_str(),
                              name ? name : "");
  // A path that does not fit is refused rather than cut into another file's name.
  if (written < 0 || static_cast<size_t>(written) >= sizeof m_szPath) {
    m_szPath[0] = '\0';
    return false;
  }
  bool opened = m_File.Open(m_szPath, OPEN_ALWAYS, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL);
  m_File.CloseFile();  // lines open it again by the stored path
  return opened;
}

unsigned char CHallLog::WriteLog(unsigned char flags, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  unsigned char failed = WriteLogV(flags, format, arguments);
  va_end(arguments);
  return failed;
}

unsigned char CHallLog::WriteLogV(unsigned char flags, const char* format, va_list arguments) {
  // Zero flags return before the lock is taken and nothing is formatted.
  if (flags == 0) return 0;
  LockScope hold(&m_Lock, m_bLockReady);
  std::memset(m_szLine, 0, sizeof m_szLine);
  if (format) _vsnprintf(m_szLine, sizeof m_szLine - 1, format, arguments);  // cut, the last byte stays 0
  // Every requested bit starts as failed and is cleared only when its output succeeds.
  unsigned char failed = flags;
  SYSTEMTIME now;
  GetLocalTime(&now);
  const BaseString line = hall_log::ComposeLine(now, m_szLine);
  if ((flags & LOG_FILE) && WriteFileLine(line.c_str(), line.length())) failed &= ~LOG_FILE;
  if (flags & LOG_DEBUG) {
    OutputDebugStringA(line.c_str());
    failed &= ~LOG_DEBUG;
  }
  if (flags & LOG_CONSOLE) {
    DWORD written = 0;
    WriteConsoleA(m_hConsole, line.c_str(), static_cast<DWORD>(line.length()), &written, nullptr);
    // The console bit clears only when WriteConsoleA reports bytes written.
    if (written > 0) failed &= ~LOG_CONSOLE;
  }
  return failed;
}

bool CHallLog::WriteFileLine(const char* line, size_t length) {
  // Without a path from OpenLog, file output fails.
  if (!m_szPath[0]) return false;
  if (!m_File.Open(m_szPath, OPEN_ALWAYS, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL)) {
    return false;
  }
  // Seeking to the current length makes each line an append to what earlier runs wrote.
  bool written = m_File.Seek(static_cast<LONG>(m_File.GetLength())) && m_File.Write(line, static_cast<DWORD>(length));
  m_File.Flush();
  m_File.CloseFile();
  return written;
}

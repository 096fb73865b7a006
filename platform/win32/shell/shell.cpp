#include "platform/win32/shell/shell.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>

#include "platform/win32/shell/batch_file.h"

extern char** environ;

namespace {

constexpr size_t kPathSize = 4096;
constexpr size_t kLineSize = 8192;
constexpr size_t kMaxEnvironment = 1024;
constexpr char kShellLogVariable[] = "QV_SHELL_LOG";
constexpr char kCommandLineVariable[] = "QV_COMMAND_LINE=";

// Taken when the layer loads, so that a call from a crash handler reads only fixed memory.
char g_programFolder[kPathSize];  // host folder of the program, ending with '/'
char g_shellLog[kPathSize];       // the test switch's file, or empty

// A bounded text builder over a fixed buffer; Fits() is false once anything did not fit.
class FixedText {
 public:
  FixedText(char* buffer, size_t size) : buffer_(buffer), size_(size) { buffer_[0] = '\0'; }
  FixedText& Add(const char* text) {
    for (; text && *text; ++text) AddChar(*text);
    return *this;
  }
  FixedText& AddChar(char c) {
    if (length_ + 1 < size_) {
      buffer_[length_++] = c;
      buffer_[length_] = '\0';
    } else {
      overflow_ = true;
    }
    return *this;
  }
  FixedText& AddNumber(long value) {
    char digits[24];
    int n = 0;
    unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
      digits[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude);
    if (value < 0) AddChar('-');
    while (n) AddChar(digits[--n]);
    return *this;
  }
  bool Fits() const { return !overflow_; }
  size_t Length() const { return length_; }

 private:
  char* buffer_;
  size_t size_;
  size_t length_ = 0;
  bool overflow_ = false;
};

__attribute__((constructor)) void CaptureShellState() {
  ssize_t length = readlink("/proc/self/exe", g_programFolder, sizeof g_programFolder - 1);
  g_programFolder[length > 0 ? length : 0] = '\0';
  if (char* slash = std::strrchr(g_programFolder, '/')) slash[1] = '\0';
  const char* log = std::getenv(kShellLogVariable);
  if (log && std::strlen(log) < sizeof g_shellLog) std::strcpy(g_shellLog, log);
}

bool SameIgnoringAsciiCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
    if (x == '\0') return true;
  }
}

// The entry of `folder` named `name` without regard to ASCII case, read with getdents64 (no
// allocation); false when there is none.
bool FindIgnoringCase(const char* folder, const char* name, char* found, size_t size) {
  int fd = open(folder[0] ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  alignas(8) char entries[4096];
  bool matched = false;
  for (;;) {
    long read = syscall(SYS_getdents64, fd, entries, sizeof entries);
    if (read <= 0) break;
    for (long at = 0; at < read && !matched;) {
      auto* entry = reinterpret_cast<struct dirent64*>(entries + at);
      if (SameIgnoringAsciiCase(entry->d_name, name) && std::strlen(entry->d_name) < size) {
        std::strcpy(found, entry->d_name);
        matched = true;
      }
      at += entry->d_reclen;
    }
    if (matched) break;
  }
  close(fd);
  return matched;
}

// The host path of the program `file` (a Windows-style name or path) in `folder` ("" is the
// current folder): the exact name, else a case-insensitive match of the last part.
bool ResolveIn(const char* folder, const char* file, char* out) {
  char relative[kPathSize];
  FixedText name(relative, sizeof relative);
  for (const char* c = file; *c; ++c) name.AddChar(*c == '\\' ? '/' : *c);
  if (!name.Fits()) return false;
  FixedText path(out, kPathSize);
  path.Add(relative[0] == '/' ? "" : folder).Add(relative);
  if (!path.Fits()) return false;
  if (access(out, X_OK) == 0) return true;
  // Only the last part is looked up without regard to case.
  char* slash = std::strrchr(out, '/');
  char parent[kPathSize];
  const char* last = out;
  if (slash) {
    size_t length = static_cast<size_t>(slash - out) + 1;
    std::memcpy(parent, out, length);
    parent[length] = '\0';
    last = slash + 1;
  } else {
    parent[0] = '\0';
  }
  char entry[NAME_MAX + 1];
  if (!FindIgnoringCase(parent, last, entry, sizeof entry)) return false;
  FixedText again(out, kPathSize);
  again.Add(parent).Add(entry);
  return again.Fits() && access(out, X_OK) == 0;
}

bool RecordCall(const char* verb, const char* file, const char* parameters, const char* folder, INT show) {
  char line[kLineSize];
  FixedText text(line, sizeof line);
  text.Add("ShellExecuteA|").Add(verb).AddChar('|').Add(file).AddChar('|').Add(parameters).AddChar('|');
  text.Add(folder).AddChar('|').AddNumber(show).AddChar('\n');
  if (!text.Fits()) return false;
  int fd = open(g_shellLog, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool written = write(fd, line, text.Length()) == static_cast<ssize_t>(text.Length());
  close(fd);
  return written;
}

// Starts `program` with argv {program, argument} and, when commandLine is not null, the child's
// command line in QV_COMMAND_LINE. vfork: the child only calls execve and _exit.
bool Start(const char* program, const char* argument, const char* commandLine, pid_t* started = nullptr) {
  char variable[kLineSize];
  const char* environment[kMaxEnvironment + 2];
  size_t count = 0;
  for (char** entry = environ; entry && *entry && count < kMaxEnvironment; ++entry) {
    // The parent's own hand-over and the test switch are not passed on.
    if (std::strncmp(*entry, kCommandLineVariable, sizeof kCommandLineVariable - 1) == 0) continue;
    environment[count++] = *entry;
  }
  if (commandLine) {
    FixedText text(variable, sizeof variable);
    text.Add(kCommandLineVariable).Add(commandLine);
    if (!text.Fits()) return false;
    environment[count++] = variable;
  }
  environment[count] = nullptr;
  const char* arguments[] = {program, argument, nullptr};
  if (!argument || !*argument) arguments[1] = nullptr;
  pid_t child = vfork();
  if (child < 0) return false;
  if (child == 0) {
    execve(program, const_cast<char* const*>(arguments), const_cast<char* const*>(environment));
    _exit(127);
  }
  if (started) *started = child;
  return true;
}

// Tests' record of the programs started: off unless a test watches, so the crash path never
// takes its lock.
std::atomic<bool> g_watching{false};
std::mutex g_watchLock;
std::vector<qvwin::detail::ProgramStartRecord> g_started;

void NoteProgramStart(const char* program, const char* commandLine, pid_t child) {
  if (!g_watching.load()) return;
  std::lock_guard<std::mutex> guard(g_watchLock);
  g_started.push_back({program, commandLine, static_cast<int>(child)});
}

HINSTANCE Result(INT code) { return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code)); }

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, INT show) {
  if (verb && *verb && !SameIgnoringAsciiCase(verb, "open")) return Result(SE_ERR_NOASSOC);
  if (!file || !*file) return Result(SE_ERR_FNF);
  if (g_shellLog[0]) return Result(RecordCall(verb, file, parameters, folder, show) ? 42 : SE_ERR_ACCESSDENIED);
  if (std::strstr(file, "://")) {
    return Result(Start("/usr/bin/xdg-open", file, nullptr) ? 42 : SE_ERR_NOASSOC);
  }
  const size_t length = std::strlen(file);
  if (length > 4 && SameIgnoringAsciiCase(file + length - 4, ".bat")) {
    return Result(qvwin::detail::RunBatchFile(file) ? 42 : SE_ERR_NOASSOC);
  }
  char program[kPathSize], current[kPathSize];
  FixedText currentFolder(current, sizeof current);
  char here[kPathSize];
  if (getcwd(here, sizeof here)) currentFolder.Add(here).AddChar('/');
  if (!ResolveIn(g_programFolder, file, program) && !(currentFolder.Fits() && ResolveIn(current, file, program))) {
    return Result(SE_ERR_FNF);
  }
  // The child sees a Windows command line: its own path in Windows form, quoted, then the
  // parameters as given.
  char line[kLineSize];
  FixedText command(line, sizeof line);
  command.Add("\"Z:");
  for (const char* c = program; *c; ++c) command.AddChar(*c == '/' ? '\\' : *c);
  // As on Windows, a blank follows the quoted path even when no parameters do.
  command.Add("\" ");
  if (parameters) command.Add(parameters);
  if (!command.Fits()) return Result(SE_ERR_OOM);
  pid_t child = 0;
  if (!Start(program, parameters, line, &child)) return Result(SE_ERR_ACCESSDENIED);
  NoteProgramStart(program, line, child);
  return Result(42);
}

namespace qvwin::detail {

void WatchProgramStarts(bool on) {
  std::lock_guard<std::mutex> guard(g_watchLock);
  g_started.clear();
  g_watching = on;
}

std::vector<ProgramStartRecord> TakeProgramStarts() {
  std::lock_guard<std::mutex> guard(g_watchLock);
  std::vector<ProgramStartRecord> taken;
  taken.swap(g_started);
  return taken;
}

}  // namespace qvwin::detail

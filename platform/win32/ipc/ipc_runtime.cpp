// The runtime folder and process identities behind the cross-process parts of the layer.
#include "platform/win32/ipc/ipc_runtime.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"

namespace qvwin::detail {

namespace {

// Makes every missing folder of `path`; the last one gets mode 0700. Then checks that the last
// one is a real folder of ours, since others' files there could stand in for our windows.
bool MakePrivateFolder(const std::string& path) {
  // Only absolute paths are accepted. Each leading prefix is created in turn, so "/a/b/qv" makes
  // "/a" and then "/a/b". An existing one (EEXIST) is accepted as it stands, and only the last
  // folder is checked below.
  if (path.empty() || path[0] != '/') return false;
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  // lstat does not follow a symbolic link, so a link left at the path fails S_ISDIR instead of
  // leading somewhere else. The folder must also belong to the calling user.
  if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return false;
  // A folder of ours that others can read, write or enter is narrowed to 0700. If chmod fails, the
  // folder is refused.
  if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

// The environment is read once, through RuntimeDir's static, so later changes to these variables
// have no effect. An empty result means no usable folder exists.
std::string ChooseRuntimeDir() {
  std::string path;
  if (const char* own = std::getenv("QV_RUNTIME_DIR"); own && *own) {
    path = own;
  } else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
    path = std::string(xdg) + "/qv";
  } else {
    path = "/tmp/qv-" + std::to_string(getuid());
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return MakePrivateFolder(path) ? path : std::string();
}

// Bytes outside a conservative portable set are written as %XX, so any name is a valid
// shared-memory and file name and distinct names stay distinct.
std::string EscapeName(const std::string& name) {
  std::string escaped;
  for (unsigned char c : name) {
    // '%' itself is not in the set and becomes "%25", so an escaped name can never be mistaken for
    // another. For example, "a b" becomes "a%20b" and "a%20b" becomes "a%2520b".
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
        c == '.') {
      escaped += static_cast<char>(c);
    } else {
      char hex[4];
      // Four bytes hold '%', two hex digits and the terminating NUL.
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      escaped += hex;
    }
  }
  return escaped;
}

// The 64-bit FNV-1a hash of the bytes. It puts the runtime folder into shared-memory names, so two
// runtime folders of one user do not share objects.
uint64_t Digest(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

// Only the first matching prefix is dropped, once. For example, "Local\Global\x" leaves
// "Global\x", which still holds a backslash and fails with ERROR_BAD_PATHNAME, as an empty name
// does.
bool ResolveRuntimeName(LPCSTR name, const char* folder, const char* tag, RuntimeObjectName* resolved) {
  std::string text = name;
  for (const char* prefix : {"Local\\", "Global\\"}) {
    if (text.rfind(prefix, 0) == 0) {
      text.erase(0, std::strlen(prefix));
      break;
    }
  }
  if (text.empty() || text.find('\\') != std::string::npos) {
    SetLastError(ERROR_BAD_PATHNAME);
    return false;
  }
  // Empty when the runtime folder or its sub-folder cannot be made safely; that is reported as
  // ERROR_ACCESS_DENIED.
  const std::string locks = RuntimeSubdir(folder);
  if (locks.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const std::string escaped = EscapeName(text);
  char prefix[64];
  // "/qv-", at most ten uid digits, a '-', sixteen hex digits and a '-' come to at most 32 bytes,
  // so 64 bytes always suffice.
  std::snprintf(prefix, sizeof prefix, "/qv-%u-%016llx-", static_cast<unsigned>(getuid()),
                static_cast<unsigned long long>(Digest(RuntimeDir())));
  resolved->shmName = prefix + std::string(tag) + escaped;
  // Shared-memory names longer than 250 bytes fail with ERROR_FILENAME_EXCED_RANGE.
  if (resolved->shmName.size() > 250) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  resolved->lockPath = locks + "/" + escaped;
  return true;
}

// Opens the lock file, creating it with mode 0600, then blocks until the exclusive flock is
// granted. An interrupted wait is retried. Any other failure closes the descriptor and leaves fd_
// at -1, so callers must check held() before they rely on the lock.
RuntimeNameLock::RuntimeNameLock(const std::string& path) {
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(fd_);
      fd_ = -1;
      return;
    }
  }
}

RuntimeNameLock::~RuntimeNameLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

// Initialised once, thread-safely, on first call. The string is on the heap and never freed, so it
// stays valid while other statics are being destroyed.
const std::string& RuntimeDir() {
  static const std::string* dir = new std::string(ChooseRuntimeDir());  // never destroyed
  return *dir;
}

// Every call runs MakePrivateFolder again, so a sub-folder that has been removed is made anew and
// its owner and mode are checked again.
std::string RuntimeSubdir(const char* name) {
  const std::string& root = RuntimeDir();
  if (root.empty()) return std::string();
  std::string path = root + "/" + name;
  return MakePrivateFolder(path) ? path : std::string();
}

uint64_t ProcessStartTime(DWORD processId) {
  if (processId == 0) return 0;
  std::string stat;
  if (!ReadSmallFile("/proc/" + std::to_string(processId) + "/stat", 4096, &stat)) return 0;
  // The command name stands in parentheses and may hold anything, so fields count from its end.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  // p starts just past the command name, at field 3.
  const char* p = stat.c_str() + close + 1;
  // Field 3 is the state, field 22 the start time.
  for (int field = 3; field <= 22; ++field) {
    while (*p == ' ') ++p;
    if (!*p) return 0;
    // The zombie and dead states count as ended, so their ids give 0 and ProcessAlive is false.
    if (field == 3 && (*p == 'Z' || *p == 'X' || *p == 'x')) return 0;
    // The start time is parsed as decimal; a file with fewer fields falls through to 0.
    if (field == 22) return std::strtoull(p, nullptr, 10);
    while (*p && *p != ' ') ++p;
  }
  return 0;
}

// Read from /proc only once; a failed read caches 0.
uint64_t CurrentProcessStartTime() {
  static const uint64_t start = ProcessStartTime(GetCurrentProcessId());
  return start;
}

bool ProcessAlive(DWORD processId, uint64_t startTime) {
  // For this process, the cached start time is compared, with no /proc read. For any other
  // process, a start time of 0 never matches.
  if (processId == GetCurrentProcessId()) return startTime == CurrentProcessStartTime();
  return startTime != 0 && ProcessStartTime(processId) == startTime;
}

// unlinkat with flag 0 removes entries that are not folders. A sub-folder would stay behind and
// make rmdir fail; all errors are ignored.
void RemoveFlatFolder(const std::string& path) {
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
  }
  rmdir(path.c_str());
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
  const size_t slash = path.rfind('/');
  // For example, "/r/windows/x" becomes "/r/windows/.x.<thread id>.tmp". It lives in the same
  // folder, so rename stays within one file system and replaces the target in one step. The thread
  // id keeps two writers of one process off the same temporary file. A path with no '/' gets its
  // temporary in the working folder.
  const std::string temporary = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + "." +
                                std::to_string(GetCurrentThreadId()) + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t wrote = write(fd, bytes + done, size - done);
    if (wrote < 0 && errno == EINTR) continue;
    // A write that returns 0, or fails for a reason other than EINTR, ends the loop with done
    // short of size.
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  close(fd);
  // On a short write or a failed rename, the temporary file is removed and the target is left
  // untouched.
  if (done != size || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

// Reads in chunks of up to 4096 bytes until end of file, a read error or the limit. Once the file
// has opened, the result is true even if fewer bytes came in.
bool ReadSmallFile(const std::string& path, size_t limit, std::string* contents) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Grows with what is read rather than by the limit: most files here are far smaller.
  contents->clear();
  char chunk[4096];
  while (contents->size() < limit) {
    const ssize_t got = read(fd, chunk, std::min(sizeof chunk, limit - contents->size()));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    contents->append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return true;
}

}  // namespace qvwin::detail

/*
 * Carries out the Windows file calls on a POSIX host. Windows paths go through TranslatePath, and
 * results are reported through the Windows last-error value. CreateFileA wraps a descriptor in a
 * FileObject and registers it with AddHandle. ReadFile, WriteFile, the seek and size calls and
 * SetFileTime then work on that descriptor. Windows share modes are emulated with
 * open-file-description locks on bytes past any real data. FindFirstFileA reads and sorts the
 * whole matching folder listing once into a FindObject, and FindNextFileA hands that snapshot out
 * entry by entry.
 */
#include "platform/win32/kernel/files/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/files/file_time.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/handles.h"

namespace qvwin::detail {
namespace {

// Share-mode bookkeeping: each open holds shared locks on the bytes that say what it does and
// what it denies; another open probes the opposite bytes. The bytes lie far beyond any real
// data, so the locks never meet a program's own record locks.
constexpr off_t kShareBase = 0x7FFFFFFFFFFFFF00LL;
// Offsets from kShareBase of the four bytes. An open holds kReading or kWriting for what it does,
// and kDenyingRead or kDenyingWrite for what its share mode leaves out.
enum ShareByte : off_t { kReading = 0, kWriting = 1, kDenyingRead = 2, kDenyingWrite = 3 };

// Takes a shared lock, so any number of opens may hold the same byte at once. F_OFD locks belong
// to the open file description rather than to the process, so two handles in one process still see
// each other. A read lock needs a descriptor open for reading.
bool LockShareByte(int fd, off_t which) {
  struct flock lock = {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kShareBase + which;
  lock.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Asks whether a write lock could be placed. The kernel reports only locks held by other
// descriptions, never this description's own shared lock. A failed query counts as no conflict.
bool OthersHoldShareByte(int fd, off_t which) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kShareBase + which;
  lock.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

// Drops all four bytes at once, whichever of them this description held.
void UnlockShareBytes(int fd) {
  struct flock lock = {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kShareBase;
  lock.l_len = 4;
  fcntl(fd, F_OFD_SETLK, &lock);
}

// Owns the descriptor behind a file handle. The destructor runs when the last reference goes. It
// unlinks a delete-on-close path first, then closes the lock description if it is separate, then
// the descriptor, which also releases the share locks.
class FileObject : public KernelObject {
 public:
  ~FileObject() override {
    if (!deleteOnClose.empty()) unlink(deleteOnClose.c_str());
    if (lockFd >= 0 && lockFd != fd) close(lockFd);
    if (fd >= 0) close(fd);
  }

  int fd = -1;
  int lockFd = -1;  // the description that holds the share locks (fd itself when readable)
  bool canRead = false;
  bool canWrite = false;
  // False for pipes, devices and other non-regular files. ReadFile then returns after a single
  // read instead of filling the buffer.
  bool regular = true;
  // The host path to unlink when the object is destroyed, or empty for none.
  std::string deleteOnClose;
};

// A snapshot of the entries matched by FindFirstFileA. The folder is not read again, so later
// changes are not seen. next indexes the entry FindNextFileA returns next, and lock serializes
// that step.
class FindObject : public KernelObject {
 public:
  std::mutex lock;
  std::vector<WIN32_FIND_DATAA> entries;
  size_t next = 0;
};

// Takes the share locks of a new open; false (ERROR_SHARING_VIOLATION) when an open of another
// handle denies what this one does, or does what this one denies. Files whose file system has
// no such locks are opened without the check.
bool ClaimSharing(FileObject* file, const std::string& host, DWORD shareMode) {
  int fd = file->fd;
  // A handle without read access cannot take read locks, so a separate read-only description of
  // the same path carries them. If that open fails, the handle proceeds with no sharing check.
  if (!file->canRead) {
    fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return true;
  }
  bool denyRead = (shareMode & FILE_SHARE_READ) == 0;
  bool denyWrite = (shareMode & FILE_SHARE_WRITE) == 0;
  // Own bytes are locked before others are probed. Of two conflicting opens racing each other,
  // whichever probes second sees the first one's lock, so both cannot succeed.
  bool locked = (!file->canRead || LockShareByte(fd, kReading)) &&
                (!file->canWrite || LockShareByte(fd, kWriting)) &&
                (!denyRead || LockShareByte(fd, kDenyingRead)) &&
                (!denyWrite || LockShareByte(fd, kDenyingWrite));
  // A lock refused here means the file system offers no such locks. The open is allowed, and
  // lockFd stays -1.
  if (!locked) {
    UnlockShareBytes(fd);
    if (fd != file->fd) close(fd);
    return true;
  }
  // Example: an earlier reader opened with FILE_SHARE_READ only, so it holds kReading and
  // kDenyingWrite. A new writer locks kWriting, finds kDenyingWrite held by another description,
  // and is refused.
  bool conflict = (file->canRead && OthersHoldShareByte(fd, kDenyingRead)) ||
                  (file->canWrite && OthersHoldShareByte(fd, kDenyingWrite)) ||
                  (denyRead && OthersHoldShareByte(fd, kReading)) ||
                  (denyWrite && OthersHoldShareByte(fd, kWriting));
  if (conflict) {
    UnlockShareBytes(fd);
    if (fd != file->fd) close(fd);
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  // The locks live as long as this description does, and the destructor closes it.
  file->lockFd = fd;
  return true;
}

// Repeats an open interrupted by a signal. Every other failure returns -1 with errno as open left
// it.
int OpenRetryingInterrupts(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Example: tv_sec 0 gives 116444736000000000 ticks. Nanoseconds are truncated to whole ticks.
FILETIME FileTimeOf(const struct timespec& time) {
  // 100-nanosecond intervals since 1601-01-01.
  uint64_t ticks = (static_cast<uint64_t>(time.tv_sec) + 11644473600ULL) * 10000000ULL +
                   static_cast<uint64_t>(time.tv_nsec) / 100;
  FILETIME result;
  result.dwLowDateTime = static_cast<DWORD>(ticks);
  result.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return result;
}

DWORD AttributesOf(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;  // exactly: callers compare
  DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
  // Read-only only when nobody may write. Mode 0444 gives ARCHIVE plus READONLY, and 0644 gives
  // ARCHIVE alone.
  if ((info.st_mode & 0222) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

// Looks the path up and fails with the Windows error when it does not exist.
bool TranslateExisting(const char* windowsPath, TranslatedPath* path) {
  if (!TranslatePath(windowsPath, path)) return false;
  if (!path->exists) {
    SetLastError(path->parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return false;
  }
  return true;
}

// stat follows a symbolic link. When the target is missing, lstat still reports the link itself,
// so a dangling link keeps its entry.
bool StatFollowing(const std::string& host, struct stat* info) {
  return stat(host.c_str(), info) == 0 || lstat(host.c_str(), info) == 0;
}

// UTF-8 text as characters, ASCII letters folded, for matching names against a pattern.
std::vector<uint32_t> FoldedCharacters(const std::string& text) {
  // Each character becomes one value made of its UTF-8 bytes; for example, C3 89 becomes 0xC389.
  // The lead byte decides the length, and a sequence cut short at the end packs only the bytes
  // present. Only A-Z is folded, so other letters match in their exact case.
  std::vector<uint32_t> result;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t value = c;
    if (length == 1 && c >= 'A' && c <= 'Z') value = c + ('a' - 'A');
    for (size_t k = 1; k < length && i + k < text.size(); ++k) {
      value = (value << 8) | static_cast<unsigned char>(text[i + k]);
    }
    result.push_back(value);
    i += length;
  }
  return result;
}

// Matches the pattern against the name with backtracking to the most recent '*'. On a mismatch
// that star absorbs one more name character, and matching resumes just after it. Example: "a*c"
// against "abcc" first fails at 'b', then the star takes "b" and later "bc", and the final 'c'
// matches.
bool MatchesWildcards(const std::vector<uint32_t>& pattern, const std::vector<uint32_t>& name) {
  size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Windows lets a trailing ".*" match names that have no dot at all ("*.*" matches "data").
bool MatchesFindPattern(const std::string& pattern, const std::string& name) {
  std::vector<uint32_t> folded = FoldedCharacters(name);
  if (MatchesWildcards(FoldedCharacters(pattern), folded)) return true;
  // Example: "*.*" fails against "data" in the plain pass. The name has no dot, so the pattern is
  // retried as "*", which matches.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos) {
    return MatchesWildcards(FoldedCharacters(pattern.substr(0, pattern.size() - 2)), folded);
  }
  return false;
}

bool FillFindData(const std::string& folder, const std::string& name, WIN32_FIND_DATAA* data) {
  std::optional<std::string> gbk = Utf8ToGbk(name);
  // The name must have a GBK form that leaves room for the terminator in cFileName. The zeroed
  // record supplies that terminator after the memcpy.
  if (!gbk || gbk->size() >= MAX_PATH) return false;  // no Windows name for it
  struct stat info;
  std::string host = (folder == "/" ? std::string() : folder) + "/" + name;
  // An entry that vanished after the folder was read, or cannot be examined, is skipped.
  if (!StatFollowing(host, &info)) return false;
  *data = WIN32_FIND_DATAA();
  data->dwFileAttributes = AttributesOf(info);
  // A symbolic link reports what it points to, marked as a link (as a Windows junction or
  // symbolic link is), so a walk over folders can leave it alone.
  struct stat own;
  if (lstat(host.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
    data->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    data->dwReserved0 = IO_REPARSE_TAG_SYMLINK;
  }
  // The host keeps no creation time, so the modification time stands in for it.
  data->ftCreationTime = FileTimeOf(info.st_mtim);
  data->ftLastAccessTime = FileTimeOf(info.st_atim);
  data->ftLastWriteTime = FileTimeOf(info.st_mtim);
  // Directories report size 0, which the zeroed record already holds.
  if (!S_ISDIR(info.st_mode)) {
    uint64_t size = static_cast<uint64_t>(info.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
  }
  memcpy(data->cFileName, gbk->data(), gbk->size());
  return true;
}

// Copies text to a caller's buffer as the Get...A functions do: the length without the zero
// when it fits, else the size needed with the zero.
DWORD CopyOut(const std::string& text, DWORD bufferLength, LPSTR buffer) {
  // Example: for a 10-character text, a buffer of 10 returns 11 and copies nothing, while a buffer
  // of 11 receives 11 bytes and 10 is returned.
  if (buffer == nullptr || bufferLength < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
  memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

// Copies in 64 KiB blocks until read reports the end. Interrupted calls are retried and partial
// writes are completed. A write that makes no progress fails.
bool CopyContents(int from, int to) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t got = read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(to, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      done += put;
    }
  }
}

}  // namespace
}  // namespace qvwin::detail

using namespace qvwin::detail;

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
  // Full access is either GENERIC_ALL or every bit of FILE_ALL_ACCESS. Part of FILE_ALL_ACCESS
  // does not count.
  bool allAccess = (desiredAccess & GENERIC_ALL) != 0 ||
                   (desiredAccess & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
  bool wantRead = allAccess || (desiredAccess & (GENERIC_READ | FILE_READ_DATA)) != 0;
  bool wantWrite = allAccess || (desiredAccess & (GENERIC_WRITE | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0;
  // Append rights without ordinary write rights become O_APPEND, so each write lands at the
  // current end of the file.
  bool appendOnly = (desiredAccess & FILE_APPEND_DATA) != 0 && !allAccess &&
                    (desiredAccess & (GENERIC_WRITE | FILE_WRITE_DATA)) == 0;
  // The check relies on the creation dispositions forming one numeric range. Truncating an
  // existing file also needs write access.
  if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING ||
      (creationDisposition == TRUNCATE_EXISTING && !wantWrite)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  TranslatedPath path;
  if (!TranslatePath(fileName, &path)) return INVALID_HANDLE_VALUE;
  if (!path.parentExists) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }

  // Refuses early when the lookup already sees the file. The O_EXCL open below also catches a file
  // created after the lookup.
  if (creationDisposition == CREATE_NEW && path.exists) {
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
  }

  int flags = O_CLOEXEC | O_NOCTTY;
  if (wantWrite && (flagsAndAttributes & FILE_FLAG_WRITE_THROUGH) != 0) flags |= O_DSYNC;
  if (appendOnly) flags |= O_APPEND;
  // The mode matters only when the open creates the file, and the umask still applies.
  mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  // For a writable open, truncation waits until after the sharing check, so a refused open leaves
  // the contents intact.
  bool truncate = creationDisposition == CREATE_ALWAYS || creationDisposition == TRUNCATE_EXISTING;

  // Tries the access asked for; the all-access forms fall back to reading where writing is
  // not allowed, but a running program (ETXTBSY) stays refused, as Windows refuses it.
  auto openWith = [&](int extra, bool* readable, bool* writable) {
    // An access of 0 still opens read-only. For example, desiredAccess 0 yields a descriptor, but
    // canRead stays false, so ReadFile refuses it.
    int access = wantWrite ? (wantRead ? O_RDWR : O_WRONLY) : O_RDONLY;
    // A truncating open without write access still truncates, as Windows does.
    if (truncate && !wantWrite) extra |= O_TRUNC;
    int fd = OpenRetryingInterrupts(path.host.c_str(), flags | access | extra, mode);
    *readable = access != O_WRONLY;
    *writable = access != O_RDONLY;
    // The fallback covers only permission and read-only file system errors, so other errors such
    // as ETXTBSY still fail the open.
    if (fd < 0 && allAccess && (errno == EACCES || errno == EROFS)) {
      fd = OpenRetryingInterrupts(path.host.c_str(), flags | O_RDONLY | extra, mode);
      *readable = true;
      *writable = false;
    }
    return fd;
  };

  bool readable = false, writable = false, existed = false;
  int fd = -1;
  if (creationDisposition == CREATE_NEW || creationDisposition == CREATE_ALWAYS ||
      creationDisposition == OPEN_ALWAYS) {
    // Exclusive creation first tells whether the file was there.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
      // The loop retries only when the file's existence changes between tries. Another process may
      // create the file after the lookup (EEXIST, so it is opened as existing) or delete it again
      // before that open (ENOENT, so creation is tried again). There are 8 tries at most.
      fd = openWith(path.exists ? 0 : O_CREAT | O_EXCL, &readable, &writable);
      if (fd >= 0) {
        existed = path.exists;
        break;
      }
      // For CREATE_NEW, EEXIST is final and becomes ERROR_FILE_EXISTS through ErrorFromErrno.
      if (errno != EEXIST || creationDisposition == CREATE_NEW) break;
      fd = openWith(0, &readable, &writable);
      if (fd >= 0) {
        existed = true;
        break;
      }
      if (errno != ENOENT) break;
    }
  } else {
    // OPEN_EXISTING and TRUNCATE_EXISTING never create a file.
    if (!path.exists) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    fd = openWith(0, &readable, &writable);
    existed = true;
  }
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno, &path));
    return INVALID_HANDLE_VALUE;
  }

  auto file = std::make_shared<FileObject>();
  file->fd = fd;
  // A handle that asked for no read access cannot read even when its descriptor could.
  file->canRead = readable && wantRead;
  file->canWrite = writable;
  struct stat info;
  if (fstat(fd, &info) == 0) {
    file->regular = S_ISREG(info.st_mode);
    // Returning here destroys the FileObject, which closes the descriptor. The same holds for
    // every later failure.
    if (S_ISDIR(info.st_mode) && (flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) == 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
  }
  std::string opened = path.host;
  if (!ClaimSharing(file.get(), opened, shareMode)) return INVALID_HANDLE_VALUE;
  // A file this open has just created is already empty and needs no truncation.
  if (truncate && writable && existed && ftruncate(fd, 0) != 0) {
    SetLastError(ErrorFromErrno(errno, &path));
    return INVALID_HANDLE_VALUE;
  }
  if ((flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0) file->deleteOnClose = opened;

  HANDLE handle = AddHandle(std::move(file));
  bool reportsExisting = creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS;
  // Only CREATE_ALWAYS and OPEN_ALWAYS report an existing file, and success sets ERROR_SUCCESS
  // explicitly.
  SetLastError(reportsExisting && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

namespace {

// What ReadFile and WriteFile check before they move bytes: a file handle open for the transfer,
// a buffer when there is something to move, and the position an OVERLAPPED record gives.
std::shared_ptr<FileObject> BeginTransfer(HANDLE handle, bool writing, const void* buffer, DWORD bytes,
                                          LPOVERLAPPED overlapped) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return nullptr;
  if (!(writing ? file->canWrite : file->canRead)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  if (buffer == nullptr && bytes != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // An OVERLAPPED offset moves the handle's shared file position. The transfer then runs
  // synchronously from there and leaves the position just past the bytes moved.
  if (overlapped != nullptr) {
    off_t at = static_cast<off_t>((static_cast<uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset);
    if (lseek(file->fd, at, SEEK_SET) < 0) {
      SetLastError(ErrorFromErrno(errno));
      return nullptr;
    }
  }
  return file;
}

}  // namespace

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  if (bytesRead != nullptr) *bytesRead = 0;
  auto file = BeginTransfer(handle, false, buffer, bytesToRead, overlapped);
  if (!file) return FALSE;
  char* out = static_cast<char*>(buffer);
  DWORD done = 0;
  // A regular file is read until the request is met or the end is reached. A short count at the
  // end is still success.
  while (done < bytesToRead) {
    ssize_t got = read(file->fd, out + done, bytesToRead - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      if (bytesRead != nullptr) *bytesRead = done;
      // A directory opened with backup semantics cannot be read and reports
      // ERROR_INVALID_FUNCTION. On any failure, bytesRead still tells how much arrived.
      SetLastError(errno == EISDIR ? ERROR_INVALID_FUNCTION : ErrorFromErrno(errno));
      return FALSE;
    }
    done += static_cast<DWORD>(got);
    // At the end of the file a read succeeds with what there was; pipes and devices give what
    // they have.
    if (got == 0 || !file->regular) break;
  }
  if (bytesRead != nullptr) *bytesRead = done;
  if (overlapped != nullptr) overlapped->InternalHigh = done;
  return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  if (bytesWritten != nullptr) *bytesWritten = 0;
  auto file = BeginTransfer(handle, true, buffer, bytesToWrite, overlapped);
  if (!file) return FALSE;
  const char* in = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < bytesToWrite) {
    ssize_t put = write(file->fd, in + done, bytesToWrite - done);
    if (put < 0 && errno == EINTR) continue;
    // A write that moves no bytes is reported as a full disk.
    if (put <= 0) {
      if (bytesWritten != nullptr) *bytesWritten = done;
      SetLastError(put == 0 ? ERROR_DISK_FULL : ErrorFromErrno(errno));
      return FALSE;
    }
    done += static_cast<DWORD>(put);
  }
  if (bytesWritten != nullptr) *bytesWritten = done;
  if (overlapped != nullptr) overlapped->InternalHigh = done;
  return TRUE;
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distanceToMove, PLARGE_INTEGER newFilePointer, DWORD moveMethod) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  // Any other move method is refused.
  int whence = moveMethod == FILE_BEGIN ? SEEK_SET : moveMethod == FILE_CURRENT ? SEEK_CUR
             : moveMethod == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  off_t base = 0;
  // FILE_BEGIN counts from 0, FILE_CURRENT from the position lseek reports, and FILE_END from the
  // size fstat reports.
  if (whence == SEEK_CUR) base = lseek(file->fd, 0, SEEK_CUR);
  if (whence == SEEK_END) {
    struct stat info;
    base = fstat(file->fd, &info) == 0 ? info.st_size : -1;
  }
  if (base < 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  LONGLONG target;
  // Example: with a file of 100 bytes, FILE_END and -150 give -50. The move is refused with
  // ERROR_NEGATIVE_SEEK, and the position is unchanged.
  if (__builtin_add_overflow(static_cast<LONGLONG>(base), distanceToMove.QuadPart, &target) || target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return FALSE;
  }
  off_t now = lseek(file->fd, static_cast<off_t>(target), SEEK_SET);
  if (now < 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  if (newFilePointer != nullptr) newFilePointer->QuadPart = now;
  return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod) {
  // Without a high part the distance is a signed 32-bit value; with one, the two make a signed
  // 64-bit distance whose low half is unsigned.
  LARGE_INTEGER distance;
  if (distanceToMoveHigh == nullptr) {
    distance.QuadPart = distanceToMove;
  } else {
    // Example: a high part of -1 and a low part of 0xFFFFFFF6 give a distance of -10. Without a
    // high part, the LONG is sign-extended on its own.
    distance.QuadPart = static_cast<LONGLONG>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceToMoveHigh)) << 32) |
                                              static_cast<uint32_t>(distanceToMove));
  }
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  // The position before the move is kept so that a move refused below can be undone.
  off_t before = lseek(file->fd, 0, SEEK_CUR);
  LARGE_INTEGER now;
  if (!SetFilePointerEx(handle, distance, &now, moveMethod)) return INVALID_SET_FILE_POINTER;
  if (distanceToMoveHigh == nullptr && now.QuadPart > 0xFFFFFFFFLL) {
    // The position cannot be reported in 32 bits: the move is refused.
    if (before >= 0) lseek(file->fd, before, SEEK_SET);
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceToMoveHigh != nullptr) *distanceToMoveHigh = static_cast<LONG>(now.QuadPart >> 32);
  SetLastError(NO_ERROR);  // a low part of 0xFFFFFFFF is then told apart from a failure
  return static_cast<DWORD>(now.QuadPart);
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER fileSize) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  if (fileSize == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct stat info;
  if (fstat(file->fd, &info) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  // st_size as fstat reports it, which for pipes and devices need not be a byte count of any data.
  fileSize->QuadPart = info.st_size;
  return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD fileSizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) return INVALID_FILE_SIZE;
  // The value returned is the low half; the high half goes to fileSizeHigh when given. NO_ERROR
  // lets a low half of 0xFFFFFFFF be told apart from INVALID_FILE_SIZE.
  if (fileSizeHigh != nullptr) *fileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) >> 32);
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(size.QuadPart);
}

BOOL FlushFileBuffers(HANDLE handle) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  if (!file->canWrite) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Descriptors that cannot be synced (EINVAL) and read-only file systems (EROFS) count as already
  // flushed.
  if (fsync(file->fd) != 0 && errno != EINVAL && errno != EROFS) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL SetEndOfFile(HANDLE handle) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  if (!file->canWrite) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  off_t at = lseek(file->fd, 0, SEEK_CUR);
  // ftruncate cuts the file at the current position, or extends it with zeros when the position
  // lies past the end.
  if (at < 0 || ftruncate(file->fd, at) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

// Declared in file_time.h; here because it needs the descriptor behind the handle.
BOOL SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime) {
  (void)creationTime;  // Linux keeps no creation time
  auto object = LookupHandleAs<FileObject>(file);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto toTimespec = [](const FILETIME* time) {
    struct timespec spec = {};
    if (time == nullptr) {
      spec.tv_nsec = UTIME_OMIT;
      return spec;
    }
    int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(time->dwHighDateTime) << 32) | time->dwLowDateTime);
    // Example: 116444736000000000 ticks give tv_sec 0 and tv_nsec 0.
    spec.tv_sec = static_cast<time_t>(ticks / 10000000 - 11644473600LL);
    spec.tv_nsec = static_cast<long>(ticks % 10000000) * 100;
    return spec;
  };
  // futimens takes the access time first and the modification time second. A null argument becomes
  // UTIME_OMIT, which leaves that time as it was.
  struct timespec times[2] = {toTimespec(lastAccessTime), toTimespec(lastWriteTime)};
  if (futimens(object->fd, times) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileA(LPCSTR fileName) {
  TranslatedPath path;
  if (!TranslateExisting(fileName, &path)) return FALSE;
  struct stat info;
  // A read-only file stays, as on Windows, whoever asks: file modes alone would not bind the
  // superuser.
  const bool found = lstat(path.host.c_str(), &info) == 0;
  // Directories are refused with ERROR_ACCESS_DENIED. A directory needs RemoveDirectoryA.
  if (found && (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (unlink(path.host.c_str()) != 0) {
    SetLastError(ErrorFromErrno(errno, &path));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  // MOVEFILE_REPLACE_EXISTING is the only flag bit consulted.
  if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) return MoveFileA(existingFileName, newFileName);
  TranslatedPath from, to;
  if (!TranslateExisting(existingFileName, &from)) return FALSE;
  if (!TranslatePath(newFileName, &to)) return FALSE;
  if (!to.parentExists) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  struct stat target;
  // rename replaces an existing file atomically. Only a directory in the way is refused.
  if (to.exists && lstat(to.host.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (rename(from.host.c_str(), to.host.c_str()) != 0) {
    SetLastError(ErrorFromErrno(errno, &to));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) {
  TranslatedPath from, to;
  if (!TranslateExisting(existingFileName, &from)) return FALSE;
  if (!TranslatePath(newFileName, &to)) return FALSE;
  if (!to.parentExists) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string target = to.host;
  if (to.exists) {
    // Only the same entry under another letter case may be "replaced": a case change.
    struct stat a, b;
    // The move is allowed only when both paths name the same inode on the same device.
    if (lstat(from.host.c_str(), &a) != 0 || lstat(to.host.c_str(), &b) != 0 ||
        a.st_dev != b.st_dev || a.st_ino != b.st_ino) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    // Renames to the parent joined with the leaf as given, not to to.host, which names the entry
    // already found.
    target = (to.parent == "/" ? std::string() : to.parent) + "/" + to.leaf;
    if (rename(from.host.c_str(), target.c_str()) != 0) {
      SetLastError(ErrorFromErrno(errno, &to));
      return FALSE;
    }
    return TRUE;
  }
  // RENAME_NOREPLACE fails with EEXIST instead of overwriting a target that appears after the
  // lookup.
  if (renameat2(AT_FDCWD, from.host.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return TRUE;
  int error = errno;
  if (error == EINVAL || error == ENOSYS) {
    // A file system without no-replace renames: a hard link refuses an existing target.
    struct stat info;
    if (lstat(from.host.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
        link(from.host.c_str(), target.c_str()) == 0) {
      unlink(from.host.c_str());
      return TRUE;
    }
    error = errno;
  }
  // Across devices only a regular file can move: it is copied with failIfExists set, and then the
  // source is unlinked.
  if (error == EXDEV) {
    struct stat info;
    if (lstat(from.host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      SetLastError(ERROR_NOT_SAME_DEVICE);
      return FALSE;
    }
    if (!CopyFileA(existingFileName, newFileName, TRUE)) return FALSE;
    unlink(from.host.c_str());
    return TRUE;
  }
  SetLastError(error == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(error, &to));
  return FALSE;
}

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  TranslatedPath from, to;
  if (!TranslateExisting(existingFileName, &from)) return FALSE;
  if (!TranslatePath(newFileName, &to)) return FALSE;
  if (!to.parentExists) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  int source = OpenRetryingInterrupts(from.host.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (source < 0) {
    SetLastError(ErrorFromErrno(errno, &from));
    return FALSE;
  }
  struct stat info, existing;
  if (fstat(source, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(source);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // stat follows links here. A target that is the source itself would be truncated by O_TRUNC
  // before the copy, so it is refused.
  if (to.exists && stat(to.host.c_str(), &existing) == 0 && existing.st_dev == info.st_dev &&
      existing.st_ino == info.st_ino) {
    close(source);
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  // failIfExists makes creation exclusive. Otherwise an existing target is truncated and
  // overwritten. The new file takes the source's permission bits, minus the umask.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
  int target = OpenRetryingInterrupts(to.host.c_str(), flags, info.st_mode & 0777);
  if (target < 0) {
    SetLastError(ErrorFromErrno(errno, &to));
    close(source);
    return FALSE;
  }
  bool copied = CopyContents(source, target);
  // errno is saved before the closes can change it.
  int error = errno;
  close(source);
  // A close error on the target counts only when the copy itself succeeded, because it may report
  // data the kernel could not write.
  if (close(target) != 0 && copied) {
    copied = false;
    error = errno;
  }
  if (!copied) {
    SetLastError(ErrorFromErrno(error, &to));
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  TranslatedPath path;
  if (!TranslatePath(pathName, &path)) return FALSE;
  if (path.exists) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (mkdir(path.host.c_str(), 0777) != 0) {
    int error = errno;
    // mkdir reports a missing parent as ENOENT, which maps to ERROR_PATH_NOT_FOUND.
    SetLastError(error == EEXIST ? ERROR_ALREADY_EXISTS
               : error == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(error, &path));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
  TranslatedPath path;
  if (!TranslateExisting(pathName, &path)) return FALSE;
  if (rmdir(path.host.c_str()) != 0) {
    int error = errno;
    // POSIX lets rmdir report a non-empty folder as EEXIST, and that case maps to
    // ERROR_DIR_NOT_EMPTY.
    SetLastError(error == ENOTDIR ? ERROR_DIRECTORY
               : error == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(error, &path));
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
  TranslatedPath path;
  if (!TranslateExisting(fileName, &path)) return INVALID_FILE_ATTRIBUTES;
  struct stat info;
  if (!StatFollowing(path.host, &info)) {
    SetLastError(ErrorFromErrno(errno, &path));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = AttributesOf(info);
  // A symbolic link reports itself as Windows reports one: FILE_ATTRIBUTE_REPARSE_POINT (0x400)
  // beside the attributes of what it names, so that callers can refuse to write through it.
  struct stat own;
  if (lstat(path.host.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes;
}

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findFileData) {
  if (findFileData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  TranslatedPath path;
  // A wildcard leaf is let through translation, and path.parent names the host folder to read.
  if (!TranslatePath(fileName, &path, /*wildcardLeaf=*/true)) return INVALID_HANDLE_VALUE;
  if (!path.parentExists) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (path.leaf.empty()) {  // the root itself has no entry to report
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* dir = opendir(path.parent.c_str());
  if (dir == nullptr) {
    SetLastError(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::string> names;
  bool atRoot = path.parent == "/";
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    bool dots = name == "." || name == "..";
    // Outside the root, "." and ".." are listed like any other match.
    if (dots && atRoot) continue;  // the top of a drive lists neither
    if (MatchesFindPattern(path.leaf, name)) names.push_back(name);
  }
  closedir(dir);
  // "." and ".." come first, and the other names follow in byte order. For example, "B.txt" sorts
  // before "a.txt".
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    bool aDots = a == "." || a == "..", bDots = b == "." || b == "..";
    if (aDots != bDots) return aDots;
    return a < b;
  });
  // A plain name reports one entry, as when it is opened: the exact name, else the first
  // case variant in byte order.
  if (path.leaf.find_first_of("*?") == std::string::npos && names.size() > 1) {
    auto exact = std::find(names.begin(), names.end(), path.leaf);
    // Example: looking up "Data" when "DATA" and "data" exist, but not "Data", reports "DATA", the
    // first in byte order.
    names = {exact != names.end() ? path.leaf : names.front()};
  }

  auto find = std::make_shared<FindObject>();
  for (const std::string& name : names) {
    WIN32_FIND_DATAA data;
    // Names that FillFindData rejects are dropped, so a folder of only such names reports
    // ERROR_FILE_NOT_FOUND.
    if (FillFindData(path.parent, name, &data)) find->entries.push_back(data);
  }
  if (find->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *findFileData = find->entries[0];
  // The first entry goes out at once, so FindNextFileA starts from the second.
  find->next = 1;
  HANDLE handle = AddHandle(std::move(find));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findFileData) {
  auto find = LookupHandleAs<FindObject>(findFile);
  if (!find) return FALSE;
  if (findFileData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The lock ensures that concurrent callers on one handle each receive a different entry.
  std::lock_guard<std::mutex> guard(find->lock);
  if (find->next >= find->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *findFileData = find->entries[find->next++];
  return TRUE;
}

BOOL FindClose(HANDLE findFile) {
  // A handle of another kind is refused without being closed.
  if (!LookupHandleAs<FindObject>(findFile)) return FALSE;
  return CloseHandle(findFile);
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  std::string windows;
  if (!WindowsPathOf(".", &windows)) return 0;
  return CopyOut(windows, bufferLength, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
  TranslatedPath path;
  if (!TranslateExisting(pathName, &path)) return FALSE;
  // chdir changes the directory for the whole process, and every later relative path resolves
  // against it.
  if (chdir(path.host.c_str()) != 0) {
    SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY : ErrorFromErrno(errno, &path));
    return FALSE;
  }
  return TRUE;
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  std::string windows;
  if (!FullWindowsPath(fileName, &windows)) return 0;
  DWORD result = CopyOut(windows, bufferLength, buffer);
  // filePart is set only when the path was copied, because it points into the caller's buffer.
  if (filePart != nullptr && result == windows.size()) {
    // The last separator, skipping GBK pairs whose trail byte is 0x5C.
    size_t last = std::string::npos;
    for (size_t i = 0; i < windows.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(windows[i]);
      // A GBK lead byte takes its trail byte along. For example, a pair whose second byte is 0x5C
      // is not a separator.
      if (IsLeadByte(c)) {
        ++i;
      } else if (c == '\\') {
        last = i;
      }
    }
    *filePart = (last == std::string::npos || last + 1 == windows.size()) ? nullptr : buffer + last + 1;
  }
  return result;
}

namespace qvwin::detail {

// Gives the host descriptor only for a writable file handle. Any other handle, or a bad one, gives
// -1.
int HostFileDescriptor(HANDLE handle) {
  auto file = LookupHandleAs<FileObject>(handle);
  return file && file->canWrite ? file->fd : -1;
}

}  // namespace qvwin::detail

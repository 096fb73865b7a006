// What the cross-process parts of the layer (the window directory, the inboxes of posts, named
// file mappings) share: the user's runtime folder and a way to tell whether a process that
// left something there is still the one running. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/kernel/types.h"

namespace qvwin::detail {

// The folder where the user's processes meet: $QV_RUNTIME_DIR, else $XDG_RUNTIME_DIR/qv, else
// /tmp/qv-<uid>. Made (mode 0700) on first use and fixed for the life of the process, so a test
// that sets QV_RUNTIME_DIR before its first window keeps its processes apart from every other
// run. Empty when no such folder can be had safely (it exists but is not ours or not a folder).
const std::string& RuntimeDir();

// A sub-folder of the runtime folder (made 0700 when missing); empty when it cannot be had.
std::string RuntimeSubdir(const char* name);

// A process is named by its id and its start time (clock ticks after boot): ids are reused, the
// pair is not. 0 for a process that does not exist or has ended (a zombie counts as ended).
uint64_t ProcessStartTime(DWORD processId);
uint64_t CurrentProcessStartTime();
bool ProcessAlive(DWORD processId, uint64_t startTime);

// Removes a folder and what it holds (one level: the layer makes no deeper trees there).
void RemoveFlatFolder(const std::string& path);

// Writes `size` bytes to `path` through a temporary file renamed into place, so a reader sees
// the old file or the new one, never half of one. False when the folder is gone.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);

// Reads at most `limit` bytes of a file; false when it cannot be opened.
bool ReadSmallFile(const std::string& path, size_t limit, std::string* contents);

// Where a named kernel object of the runtime folder lives: its shared-memory name and the lock
// file in a sub-folder of the runtime folder that orders changes to it.
struct RuntimeObjectName {
  std::string shmName;   // "/qv-<uid>-<runtime folder digest>-<tag><escaped name>"
  std::string lockPath;  // "<runtime folder>/<folder>/<escaped name>"
};

// Resolves an object name ("Local\" and "Global\" prefixes dropped); names are case-sensitive
// and any byte may appear. False with the last error set when the name cannot be used. The tag
// keeps objects of different kinds apart; it must hold a '%' not followed by two hex digits, so
// that no escaped name can look like it.
bool ResolveRuntimeName(LPCSTR name, const char* folder, const char* tag, RuntimeObjectName* resolved);

// Holds an exclusive flock of a lock file for one operation; a process that dies holding it
// lets it go.
class RuntimeNameLock {
 public:
  explicit RuntimeNameLock(const std::string& path);
  ~RuntimeNameLock();
  RuntimeNameLock(const RuntimeNameLock&) = delete;
  RuntimeNameLock& operator=(const RuntimeNameLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace qvwin::detail

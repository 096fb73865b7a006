// The directory of the user's windows, for lookups from other processes.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/win32/ipc/ipc_runtime.h"
#include "platform/win32/ipc/ipc_windows.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/window_state.h"
#include "platform/win32/user/window_table.h"

namespace qvwin::detail {

namespace {

// Written into each entry head and checked by ParseEntry; a file with another magic or version is
// ignored.
constexpr uint32_t kEntryMagic = 0x44575651;  // "QVWD"
constexpr uint32_t kEntryVersion = 2;
// Bits of EntryHead::flags, set by DescribeLocalWindow and tested by ForeignWindowHas and
// FindForeignWindow.
constexpr uint32_t kFlagChild = 1;
constexpr uint32_t kFlagMessageOnly = 2;
constexpr uint32_t kFlagVisible = 4;
constexpr uint32_t kFlagMinimized = 8;

// One window's file. Both ends are this layer on the same machine, so the layout is native.
struct EntryHead {
  uint32_t magic;
  uint32_t version;
  // Handles travel widened to 64 bits and are turned back into HWND by ParseEntry.
  uint64_t window;
  uint64_t parent;
  uint64_t sequence;  // creation order within the process: later windows are higher in z-order
  // ReadEntry requires this to equal both the folder's process and the process encoded in the
  // window handle.
  uint32_t processId;
  uint32_t threadId;
  uint32_t flags;
  uint16_t classLength;  // UTF-16 units following the head, then the title's
  uint16_t titleLength;
  int32_t left, top, right, bottom;  // the window's rectangle: a child's in its parent's client area
};
// Write emits the head as raw bytes and ParseEntry copies it back the same way, so both depend on
// this exact size.
static_assert(sizeof(EntryHead) == 64, "the entry head has no padding");

// A parsed or locally described window; DescribeLocalWindow leaves sequence at 0, as Write takes
// it from DirectoryState.
struct Entry {
  HWND window = nullptr;
  HWND parent = nullptr;
  uint64_t sequence = 0;
  DWORD processId = 0;
  DWORD threadId = 0;
  uint32_t flags = 0;
  RECT rect{};
  std::u16string className;
  std::u16string title;
};

// Setup is tried once: kNotSetUp moves to kReady or kUnavailable, and RemoveOwnFolderAtExit moves
// any phase to kExiting, after which nothing is set up again.
enum class Phase { kNotSetUp, kReady, kUnavailable, kExiting };

struct DirectoryState {
  std::mutex mutex;
  Phase phase = Phase::kNotSetUp;
  std::string folder;  // windows/<pid>-<start>
  // Handle value to creation number; a key here means the window was published and not yet
  // unpublished.
  std::unordered_map<uintptr_t, uint64_t> sequences;
  // Pre-incremented, so the first window gets 1.
  uint64_t nextSequence = 0;
};

// Built on first use and never destroyed: windows come and go during static initialisation and
// destruction of every module.
DirectoryState& State() {
  static DirectoryState* state = new DirectoryState;
  return *state;
}

std::string WindowsFolder() {
  const std::string& root = RuntimeDir();
  // Empty when there is no runtime folder, which callers treat as no directory at all.
  return root.empty() ? std::string() : root + "/windows";
}

std::string EntryName(HWND window) {
  char name[24];
  // Sixteen zero-padded lowercase hex digits: handle 0x1a2b gives "0000000000001a2b".
  std::snprintf(name, sizeof name, "%016" PRIxPTR, reinterpret_cast<uintptr_t>(window));
  return name;
}

bool ParseEntry(const std::string& bytes, Entry* entry) {
  EntryHead head;
  if (bytes.size() < sizeof head) return false;
  std::memcpy(&head, bytes.data(), sizeof head);
  if (head.magic != kEntryMagic || head.version != kEntryVersion) return false;
  const size_t units = static_cast<size_t>(head.classLength) + head.titleLength;
  // The size must be exactly the head plus both strings: classLength 3 and titleLength 5 need 64 +
  // 16 = 80 bytes.
  if (bytes.size() != sizeof head + units * sizeof(char16_t)) return false;
  std::u16string text(units, u'\0');
  if (units) std::memcpy(&text[0], bytes.data() + sizeof head, units * sizeof(char16_t));
  entry->window = reinterpret_cast<HWND>(static_cast<uintptr_t>(head.window));
  entry->parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(head.parent));
  entry->sequence = head.sequence;
  entry->processId = head.processId;
  entry->threadId = head.threadId;
  entry->flags = head.flags;
  entry->rect = {head.left, head.top, head.right, head.bottom};
  // The class comes first in the text and the title is the rest.
  entry->className = text.substr(0, head.classLength);
  entry->title = text.substr(head.classLength);
  return true;
}

// The largest valid entry, both lengths at 0xFFFF: 64 + 131070 * 2 = 262204 bytes.
constexpr size_t kEntryLimit = sizeof(EntryHead) + 2u * 0xFFFFu * sizeof(char16_t);

bool ReadEntry(const std::string& path, DWORD processId, Entry* entry) {
  std::string bytes;
  if (!ReadSmallFile(path, kEntryLimit, &bytes) || !ParseEntry(bytes, entry)) return false;
  // A file naming another process, or a handle encoding another process, is refused.
  return entry->processId == processId && WindowProcessId(entry->window) == processId;
}

// Every entry of one process's folder.
std::vector<Entry> ReadProcessEntries(const std::string& folder, DWORD processId) {
  // A missing folder gives an empty list; unreadable or invalid files are skipped, and the order
  // is readdir's, so callers sort.
  std::vector<Entry> entries;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return entries;
  while (dirent* item = readdir(dir)) {
    if (item->d_name[0] == '.') continue;
    Entry entry;
    if (ReadEntry(folder + "/" + item->d_name, processId, &entry)) entries.push_back(std::move(entry));
  }
  closedir(dir);
  return entries;
}

// "<pid>-<start>" back into its parts.
bool ParseProcessKey(const char* name, DWORD* processId, uint64_t* startTime) {
  char* end = nullptr;
  const unsigned long long pid = std::strtoull(name, &end, 10);
  // "1234-5678" gives 1234 and 5678; a zero pid, one beyond 32 bits, a missing "-" or trailing
  // text as in "12-5x" is rejected.
  if (end == name || *end != '-' || pid == 0 || pid > 0xFFFFFFFFull) return false;
  const char* startText = end + 1;
  const unsigned long long start = std::strtoull(startText, &end, 10);
  if (end == startText || *end != '\0') return false;
  *processId = static_cast<DWORD>(pid);
  *startTime = start;
  return true;
}

// Runs `visit` for every living process's folder but this process's, and removes what dead
// processes left behind (their folders and inboxes).
template <typename Visit>
void ForEachOtherProcess(Visit visit) {
  const std::string folder = WindowsFolder();
  if (folder.empty()) return;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  // Names are collected and the folder closed before anything is removed, so removal does not
  // disturb the listing.
  std::vector<std::pair<std::string, DWORD>> living;
  std::vector<std::string> dead;
  while (dirent* item = readdir(dir)) {
    DWORD pid = 0;
    uint64_t start = 0;
    if (item->d_name[0] == '.' || !ParseProcessKey(item->d_name, &pid, &start)) continue;
    // A pid whose start time no longer matches counts as dead too, so a reused pid does not keep
    // an old folder alive.
    if (!ProcessAlive(pid, start)) {
      dead.emplace_back(item->d_name);
    } else if (pid != GetCurrentProcessId()) {
      living.emplace_back(item->d_name, pid);
    }
  }
  closedir(dir);
  for (const std::string& name : dead) {
    RemoveFlatFolder(folder + "/" + name);
    // A dead process's inbox folder under msg goes with its window folder.
    RemoveFlatFolder(RuntimeDir() + "/msg/" + name);
  }
  // Processes are visited in pid order, so callers see the same order between calls.
  std::sort(living.begin(), living.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [name, pid] : living) visit(folder + "/" + name, pid);
}

// Registered with atexit by SetUpLocked; kExiting then keeps Write from setting up again and
// UnpublishWindow from unlinking.
void RemoveOwnFolderAtExit() {
  auto& state = State();
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.phase == Phase::kReady) RemoveFlatFolder(state.folder);
    state.phase = Phase::kExiting;
  }
  CloseAllInboxes();
}

// Under the mutex.
bool SetUpLocked(DirectoryState& state) {
  if (state.phase == Phase::kReady) return true;
  if (state.phase != Phase::kNotSetUp) return false;
  // Marked unavailable before any step, so each early return below leaves setup failed for good.
  state.phase = Phase::kUnavailable;
  const std::string windows = RuntimeSubdir("windows");
  const std::string key = ProcessKey(GetCurrentProcessId());
  if (windows.empty() || key.empty()) return false;
  ForEachOtherProcess([](const std::string&, DWORD) {});  // clears what crashed processes left
  state.folder = windows + "/" + key;
  // A folder that already exists is reused.
  if (mkdir(state.folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  state.phase = Phase::kReady;
  // Reached once per process, as the phase stays kReady afterwards.
  std::atexit(&RemoveOwnFolderAtExit);
  return true;
}

// Reads what others may see of a window of this process.
bool DescribeLocalWindow(HWND window, Entry* entry) {
  auto& windows = GetWindowState();
  std::lock_guard<std::mutex> lock(windows.mutex);
  WindowRecord* record = FindWindowLocked(windows, window);
  // Windows being destroyed are not described, so their entries are not written again.
  if (!record || record->destroying) return false;
  entry->window = window;
  entry->parent = record->parent;
  entry->processId = GetCurrentProcessId();
  entry->threadId = record->threadId;
  entry->flags = (record->parent ? kFlagChild : 0) | (record->messageOnly ? kFlagMessageOnly : 0) |
                 ((record->style & WS_VISIBLE) ? kFlagVisible : 0) | ((record->style & WS_MINIMIZE) ? kFlagMinimized : 0);
  entry->rect = record->rect;
  // Cut to 0xFFFF units so the lengths fit the head's 16-bit fields.
  entry->className = record->windowClass->name.substr(0, 0xFFFF);
  entry->title = record->title.substr(0, 0xFFFF);
  return true;
}

void Write(HWND window, bool creating) {
  Entry entry;
  // The window table's lock is taken and released here before the directory's lock, so the two are
  // not held together.
  if (!DescribeLocalWindow(window, &entry)) return;
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!SetUpLocked(state)) return;
  const uintptr_t key = reinterpret_cast<uintptr_t>(window);
  auto found = state.sequences.find(key);
  if (found == state.sequences.end()) {
    // A window never published, or already unpublished, is not written, so a late RepublishWindow
    // cannot bring a removed file back.
    if (!creating) return;
    // The number is given once at creation and kept across rewrites, so z-order stays creation
    // order.
    found = state.sequences.emplace(key, ++state.nextSequence).first;
  }
  EntryHead head{kEntryMagic, kEntryVersion, key, reinterpret_cast<uintptr_t>(entry.parent), found->second,
                 entry.processId, entry.threadId, entry.flags, static_cast<uint16_t>(entry.className.size()),
                 static_cast<uint16_t>(entry.title.size()), static_cast<int32_t>(entry.rect.left),
                 static_cast<int32_t>(entry.rect.top), static_cast<int32_t>(entry.rect.right),
                 static_cast<int32_t>(entry.rect.bottom)};
  std::string bytes(reinterpret_cast<const char*>(&head), sizeof head);
  bytes.append(reinterpret_cast<const char*>(entry.className.data()), entry.className.size() * sizeof(char16_t));
  bytes.append(reinterpret_cast<const char*>(entry.title.data()), entry.title.size() * sizeof(char16_t));
  WriteFileAtomically(state.folder + "/" + EntryName(window), bytes.data(), bytes.size());
}

// A null class or title matches any; an empty one matches only an empty name, both compared after
// case folding.
bool Matches(const Entry& entry, LPCSTR className, const std::u16string& foldedClass, LPCSTR windowName,
             const std::u16string& foldedTitle) {
  if (className && FoldCase(entry.className) != foldedClass) return false;
  if (windowName && FoldCase(entry.title) != foldedTitle) return false;
  return true;
}

// Later windows first, as the z-order of a process's own lists has them.
void SortByZOrder(std::vector<Entry>* entries) {
  // Higher sequences first, readdir order kept for ties: sequences 1, 3, 2 come out 3, 2, 1.
  std::stable_sort(entries->begin(), entries->end(),
                   [](const Entry& a, const Entry& b) { return a.sequence > b.sequence; });
}

}  // namespace

// Pid 1234 started at 5678 gives "1234-5678"; a start time of 0 gives an empty key, which callers
// treat as failure.
std::string ProcessKey(DWORD processId) {
  const uint64_t start =
      processId == GetCurrentProcessId() ? CurrentProcessStartTime() : ProcessStartTime(processId);
  if (start == 0) return std::string();
  return std::to_string(processId) + "-" + std::to_string(start);
}

bool IsForeignHandle(HWND window) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(window);
  // HWND_MESSAGE and the other negative constants carry no process id.
  if ((value >> kWindowProcessShift) > 0xFFFFFFFFull) return false;
  // A pid of 0, or this process's own, means the handle is not foreign.
  const DWORD pid = WindowProcessId(window);
  return pid != 0 && pid != GetCurrentProcessId();
}

// Writes the entry with a new sequence, then makes sure the calling thread has an inbox; the
// handle comes back unchanged.
HWND PublishWindow(HWND window) {
  Write(window, true);
  WatchThreadInbox();
  return window;
}

// Rewrites only a window already published.
void RepublishWindow(HWND window) { Write(window, false); }

void UnpublishWindow(HWND window) {
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Dropping the sequence first makes later RepublishWindow calls write nothing; the file is
  // unlinked only while the folder is ready.
  if (state.sequences.erase(reinterpret_cast<uintptr_t>(window)) == 0) return;
  if (state.phase == Phase::kReady) unlink((state.folder + "/" + EntryName(window)).c_str());
}

// Reads only that window's file in its owner's folder, whose handle must equal the one asked for;
// both outputs are optional.
bool LookupForeignWindow(HWND window, DWORD* threadId, DWORD* processId) {
  if (!IsForeignHandle(window)) return false;
  const std::string folder = WindowsFolder();
  const DWORD pid = WindowProcessId(window);
  const std::string key = ProcessKey(pid);
  if (folder.empty() || key.empty()) return false;
  Entry entry;
  if (!ReadEntry(folder + "/" + key + "/" + EntryName(window), pid, &entry) || entry.window != window) return false;
  if (threadId) *threadId = entry.threadId;
  if (processId) *processId = pid;
  return true;
}

namespace {

// Whether a live window of another process was published with the flag.
bool ForeignWindowHas(HWND window, uint32_t flag) {
  if (!IsForeignHandle(window)) return false;
  const std::string folder = WindowsFolder();
  const DWORD pid = WindowProcessId(window);
  const std::string key = ProcessKey(pid);
  Entry entry;
  return !folder.empty() && !key.empty() && ReadEntry(folder + "/" + key + "/" + EntryName(window), pid, &entry) &&
         entry.window == window && (entry.flags & flag) != 0;
}

}  // namespace

bool IsForeignWindowVisible(HWND window) { return ForeignWindowHas(window, kFlagVisible); }

bool IsForeignWindowMinimized(HWND window) { return ForeignWindowHas(window, kFlagMinimized); }

bool ForeignWindowRect(HWND window, RECT* screen) {
  if (!IsForeignHandle(window)) return false;
  const std::string folder = WindowsFolder();
  const DWORD pid = WindowProcessId(window);
  const std::string key = ProcessKey(pid);
  if (folder.empty() || key.empty()) return false;
  Entry entry;
  if (!ReadEntry(folder + "/" + key + "/" + EntryName(window), pid, &entry) || entry.window != window) return false;
  // A child at {5, 5, 25, 15} under a top-level parent at {100, 200, 400, 500} comes out {105,
  // 205, 125, 215}.
  RECT rect = entry.rect;
  // A child's rectangle is in its parent's client area, and a parent's client area is its
  // rectangle; a window's parents are all of its own process. The walk is bounded, as a record
  // changed under the reader could make a loop.
  HWND up = entry.parent;
  for (int depth = 0; up && depth < 64; ++depth) {
    Entry parent;
    // A missing or mismatched parent file fails the whole call.
    if (!ReadEntry(folder + "/" + key + "/" + EntryName(up), pid, &parent) || parent.window != up) return false;
    rect.left += parent.rect.left;
    rect.right += parent.rect.left;
    rect.top += parent.rect.top;
    rect.bottom += parent.rect.top;
    up = parent.parent;
  }
  // A parent still pending after 64 levels fails the call rather than giving a partial rectangle.
  if (up) return false;
  *screen = rect;
  return true;
}

HWND FindForeignWindow(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  std::vector<Entry> candidates;
  // With a parent, candidates are its children in its own process; without one, the top-level,
  // non-message-only windows of each other living process, grouped in pid order, each group in
  // z-order.
  if (parent) {
    if (!LookupForeignWindow(parent, nullptr, nullptr)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    const DWORD pid = WindowProcessId(parent);
    for (Entry& entry : ReadProcessEntries(WindowsFolder() + "/" + ProcessKey(pid), pid)) {
      if ((entry.flags & kFlagChild) && entry.parent == parent) candidates.push_back(std::move(entry));
    }
    SortByZOrder(&candidates);
  } else {
    ForEachOtherProcess([&](const std::string& folder, DWORD pid) {
      std::vector<Entry> mine;
      for (Entry& entry : ReadProcessEntries(folder, pid)) {
        if (!(entry.flags & (kFlagChild | kFlagMessageOnly))) mine.push_back(std::move(entry));
      }
      SortByZOrder(&mine);
      for (Entry& entry : mine) candidates.push_back(std::move(entry));
    });
  }
  auto it = candidates.begin();
  // The search starts just after childAfter, which must be among the candidates.
  if (childAfter) {
    it = std::find_if(candidates.begin(), candidates.end(), [&](const Entry& e) { return e.window == childAfter; });
    if (it == candidates.end()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    ++it;
  }
  // An atom names a class only inside the process that registered it.
  if (className && IsAtomName(className)) return nullptr;
  // Both names are converted and case-folded once, before the loop.
  const std::u16string foldedClass = className ? FoldCase(AnsiToUtf16(className)) : std::u16string();
  const std::u16string foldedTitle = windowName ? FoldCase(AnsiToUtf16(windowName)) : std::u16string();
  for (; it != candidates.end(); ++it) {
    if (Matches(*it, className, foldedClass, windowName, foldedTitle)) return it->window;
  }
  return nullptr;
}

}  // namespace qvwin::detail

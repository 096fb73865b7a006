// Key grabs of a headless desktop, kept in the user's runtime folder.
#include "platform/win32/user/input/headless_keys.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/win32/ipc/ipc_runtime.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/messages.h"

namespace qvwin::detail {

namespace {

// One holder record: the window handle as a number, the id posted back in WM_HOTKEY, and the
// process id and start time used to tell whether the holder still lives.
struct Holder {
  unsigned long long window = 0;
  int id = 0;
  unsigned long processId = 0;
  unsigned long long startTime = 0;
};

// One file per combination, named by decimal key and modifiers: vk 112 with modifiers 3 becomes
// "<folder>/112-3".
std::string KeyPath(const std::string& folder, int vk, UINT modifiers) {
  return folder + "/" + std::to_string(vk) + "-" + std::to_string(modifiers);
}

// False when the file is missing or larger than the amount read, or lacks any of the four fields;
// callers then treat the combination as unheld.
bool ReadHolder(const std::string& path, Holder* holder) {
  std::string text;
  if (!ReadSmallFile(path, 128, &text)) return false;
  return std::sscanf(text.c_str(), "%llu %d %lu %llu", &holder->window, &holder->id, &holder->processId,
                     &holder->startTime) == 4;
}

bool Alive(const Holder& holder) {
  // The recorded process id is checked together with its recorded start time.
  return ProcessAlive(static_cast<DWORD>(holder.processId), holder.startTime);
}

}  // namespace

// The folder lock makes the check and the write one step for all the user's processes. A record of
// a dead process, or of this same window, is replaced; only a live holder with another window
// refuses.
bool ClaimHeadlessKey(HWND window, int id, int vk, UINT modifiers) {
  const std::string folder = RuntimeSubdir("hotkeys");
  if (folder.empty()) return false;
  RuntimeNameLock lock(folder + "/.lock");
  const std::string path = KeyPath(folder, vk, modifiers);
  Holder holder;
  if (ReadHolder(path, &holder) && Alive(holder) &&
      holder.window != reinterpret_cast<uintptr_t>(window)) {
    return false;
  }
  char record[128];
  const int length = std::snprintf(record, sizeof record, "%llu %d %lu %llu\n",
                                   static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)), id,
                                   static_cast<unsigned long>(GetCurrentProcessId()),
                                   static_cast<unsigned long long>(CurrentProcessStartTime()));
  return length > 0 && WriteFileAtomically(path, record, static_cast<size_t>(length));
}

// The file goes only when both window and process match, so another process's record whose handle
// has the same value stays.
void ReleaseHeadlessKey(HWND window, int vk, UINT modifiers) {
  const std::string folder = RuntimeSubdir("hotkeys");
  if (folder.empty()) return;
  RuntimeNameLock lock(folder + "/.lock");
  const std::string path = KeyPath(folder, vk, modifiers);
  Holder holder;
  if (ReadHolder(path, &holder) && holder.window == reinterpret_cast<uintptr_t>(window) &&
      holder.processId == GetCurrentProcessId()) {
    unlink(path.c_str());
  }
}

// Reads without the lock; lParam carries the modifiers in the low word and the key in the high
// word.
bool PressHeadlessKey(int vk, UINT modifiers) {
  const std::string folder = RuntimeSubdir("hotkeys");
  if (folder.empty()) return false;
  Holder holder;
  if (!ReadHolder(KeyPath(folder, vk, modifiers), &holder) || !Alive(holder)) return false;
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(holder.window));
  return PostMessageW(window, WM_HOTKEY, static_cast<WPARAM>(holder.id), MAKELPARAM(modifiers, vk)) != FALSE;
}

}  // namespace qvwin::detail

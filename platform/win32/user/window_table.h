// The process's window table, as the message system and later the display and the
// cross-process directory see it. Internal to the platform layer.
//
// Handle layout: bits 24 and up hold the owning process id, bits 14-23 the slot's generation,
// bits 0-13 the slot index (slot 0 is never used, so no handle is 0 or a small constant such as
// HWND_BROADCAST). Another process's handle is recognised by its process id, which is what a
// directory of all the user's windows and the inboxes of posts key on.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/kernel/types.h"
#include "platform/win32/user/window.h"

namespace qvwin::detail {

constexpr unsigned kWindowIndexBits = 14;
constexpr unsigned kWindowGenerationBits = 10;
constexpr unsigned kWindowProcessShift = kWindowIndexBits + kWindowGenerationBits;

inline DWORD WindowProcessId(HWND window) {
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(window) >> kWindowProcessShift);
}

// What the message system needs to route to a window of this process.
struct WindowRoute {
  DWORD threadId = 0;
  WNDPROC procedure = nullptr;
};

// False (last error untouched) when `window` is not a live window of this process.
bool LookupWindowRoute(HWND window, WindowRoute* route);

// True when `window` is `ancestor` or one of its descendants (both live).
bool IsWindowOrDescendant(HWND ancestor, HWND window);

// Calls the window's current procedure; 0 when the window is gone.
LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Removes the windows of a thread that is ending, without messages (there is no loop left to
// run their procedures).
void ForgetThreadWindows(DWORD threadId);

// The backend window behind a visible top-level window; null for hidden and message-only
// windows, and for every window until the display side attaches one.
void* GetBackendWindow(HWND window);
bool SetBackendWindow(HWND window, void* backendWindow);

// A row of the directory the cross-process lookup will publish.
struct WindowDirectoryEntry {
  HWND window = nullptr;
  DWORD processId = 0;
  DWORD threadId = 0;
  HWND parent = nullptr;
  std::u16string className;
  std::u16string title;
  bool messageOnly = false;
};
std::vector<WindowDirectoryEntry> SnapshotWindows();

}  // namespace qvwin::detail

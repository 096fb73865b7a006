// The window tree, enabled state and the mouse capture.
#include "platform/win32/user/window_tree.h"

#include <algorithm>
#include <mutex>

#include "platform/gdi/region.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_state.h"

namespace {

using qvwin::detail::FindWindowLocked;
using qvwin::detail::GetWindowState;
using qvwin::detail::WindowRecord;

// The window holding the mouse capture, guarded by its own mutex rather than WindowState::mutex.
struct Capture {
  std::mutex mutex;
  HWND window = nullptr;
};

// Allocated once and never freed, so capture calls made during static destruction still find it.
Capture& CaptureState() {
  static Capture* state = new Capture;
  return *state;
}

// Children in creation order (the table keeps the top of the z-order first, newest on top).
std::vector<HWND> ChildrenOf(HWND parent) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, parent);
  if (!record) return {};
  // Reversing the table's top-first list gives creation order: children created A, B, C sit in the
  // table as C, B, A, and this returns A, B, C. The copy lets callers send messages without
  // WindowState::mutex held.
  std::vector<HWND> children(record->children.rbegin(), record->children.rend());
  return children;
}

HWND ParentOf(HWND window) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  return record ? record->parent : nullptr;
}

}  // namespace

// GW_CHILD gives the oldest child. The sibling commands work on the parent's children in creation
// order, so a window without a parent gets null for each of them.
HWND GetWindow(HWND window, UINT command) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (command == GW_CHILD) {
    std::vector<HWND> children = ChildrenOf(window);
    return children.empty() ? nullptr : children.front();
  }
  if (command == GW_OWNER) {
    auto& state = GetWindowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowRecord* record = FindWindowLocked(state, window);
    return record ? record->owner : nullptr;
  }
  HWND parent = ParentOf(window);
  if (!parent) return nullptr;
  std::vector<HWND> siblings = ChildrenOf(parent);
  // When the window is missing from its parent's list, it is end(): NEXT and PREV then give null,
  // while FIRST and LAST still answer from the list.
  auto it = std::find(siblings.begin(), siblings.end(), window);
  switch (command) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == siblings.begin() || it == siblings.end()) ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetDlgItem(HWND dialog, int id) {
  // Only direct children are searched, oldest first, so with duplicate ids the oldest child wins.
  for (HWND child : ChildrenOf(dialog)) {
    if (GetDlgCtrlID(child) == id) return child;
  }
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

int GetDlgCtrlID(HWND window) { return static_cast<int>(GetWindowLongA(window, GWL_ID)); }

BOOL EnableWindow(HWND window, BOOL enable) {
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  if (!IsWindow(window)) return FALSE;
  const bool wasDisabled = (style & WS_DISABLED) != 0;
  // Already in the requested state: no style change and no WM_ENABLE. The return still reports the
  // previous state, TRUE meaning the window was disabled.
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  SetWindowLongA(window, GWL_STYLE, enable ? (style & ~static_cast<LONG>(WS_DISABLED)) : (style | static_cast<LONG>(WS_DISABLED)));
  // Focus and capture are dropped before WM_ENABLE is sent, so the procedure sees a window that
  // holds neither.
  if (!enable && GetFocus() == window) SetFocus(nullptr);
  if (!enable && GetCapture() == window) ReleaseCapture();
  SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  return IsWindow(window) && !(GetWindowLongA(window, GWL_STYLE) & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetCapture(HWND window) {
  HWND previous = nullptr;
  {
    Capture& state = CaptureState();
    std::lock_guard<std::mutex> lock(state.mutex);
    previous = state.window;
    // An invalid window clears the capture, yet the previous holder's WM_CAPTURECHANGED still
    // names the handle passed.
    state.window = IsWindow(window) ? window : nullptr;
  }
  // The message is sent after the capture mutex is released, because the procedure may call
  // GetCapture or SetCapture itself. Setting the same window again sends nothing.
  if (previous && previous != window && IsWindow(previous)) {
    SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
  return previous;
}

HWND GetCapture() {
  Capture& state = CaptureState();
  std::lock_guard<std::mutex> lock(state.mutex);
  // A captured window that has since been destroyed is forgotten here, so a stale handle is never
  // returned.
  if (state.window && !IsWindow(state.window)) state.window = nullptr;
  return state.window;
}

BOOL ReleaseCapture() {
  HWND previous = nullptr;
  {
    Capture& state = CaptureState();
    std::lock_guard<std::mutex> lock(state.mutex);
    previous = state.window;
    state.window = nullptr;
  }
  // TRUE is returned even when nothing was captured.
  if (previous && IsWindow(previous)) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT fromOrigin{}, toOrigin{};
  if (from) qvwin::detail::ClientOrigin(from, &fromOrigin, nullptr);
  if (to) qvwin::detail::ClientOrigin(to, &toOrigin, nullptr);
  // A null window leaves its origin at (0,0).
  const LONG dx = fromOrigin.x - toOrigin.x, dy = fromOrigin.y - toOrigin.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The offset is packed with dx in the low word and dy in the high word: dx 10 and dy -5 give
  // 0xFFFB000A.
  return static_cast<int>(static_cast<WORD>(dx) | (static_cast<DWORD>(static_cast<WORD>(dy)) << 16));
}

// The point is in the parent's client coordinates. Each level converts it into the hit child's
// coordinates and descends until no child contains it.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
  if (!IsWindow(parent)) return nullptr;
  HWND at = parent;
  POINT local = point;
  for (;;) {
    HWND hit = nullptr;
    std::vector<HWND> children = ChildrenOf(at);
    // The newest child lies on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      const LONG style = GetWindowLongA(*it, GWL_STYLE);
      // Hidden and disabled children are skipped, so a point over one of them falls to an older
      // sibling or to the current window.
      if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) continue;
      RECT rect{};
      POINT origin{}, atOrigin{};
      SIZE size{};
      qvwin::detail::ClientOrigin(*it, &origin, &size);
      qvwin::detail::ClientOrigin(at, &atOrigin, nullptr);
      // The child's rectangle relative to the current window's client origin: child origin
      // (110,60), current origin (100,50) and size 20x10 give {10,10,30,20}.
      rect = {origin.x - atOrigin.x, origin.y - atOrigin.y, origin.x - atOrigin.x + size.cx, origin.y - atOrigin.y + size.cy};
      if (PtInRect(&rect, local)) {
        hit = *it;
        local = {local.x - rect.left, local.y - rect.top};
        break;
      }
    }
    if (!hit) return at;
    at = hit;
  }
}

// Showing windows, their geometry and the focus; and the window manager's changes fed back.
#include "platform/win32/user/display/window_display.h"

#include <algorithm>

#include "platform/backend/display.h"
#include "platform/win32/ipc/ipc_windows.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/shell/tray_state.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_state.h"
#include "platform/win32/user/window_table.h"

namespace {

using qvwin::detail::FindWindowLocked;
using qvwin::detail::GetWindowState;
using qvwin::detail::WindowRecord;

// A snapshot taken before a style change; `found` stays false for an unknown handle, and the other
// fields are then zero.
struct Shown {
  bool found = false;
  DWORD style = 0;
  bool topLevel = false;
  DWORD threadId = 0;
};

// Sets and clears style bits; returns what the window had before.
Shown ChangeStyle(HWND window, DWORD set, DWORD clear) {
  Shown before;
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  if (!record) return before;
  before.found = true;
  before.style = record->style;
  before.topLevel = !record->parent && !record->messageOnly;
  before.threadId = record->threadId;
  record->style = (record->style & ~clear) | set;
  return before;
}

bool ValidWindow(HWND window) {
  if (qvwin::detail::LookupWindowRoute(window, nullptr)) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

// Follows parent links under the lock; if a parent is missing from the table, the walk stops at
// the highest record found; an unknown handle gives null.
HWND TopLevelOf(HWND window) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  while (record && record->parent) {
    WindowRecord* up = FindWindowLocked(state, record->parent);
    if (!up) break;
    record = up;
  }
  return record ? record->handle : nullptr;
}

// Moves and sizes the window's rectangle (in its parent's client coordinates for a child).
bool Place(HWND window, int x, int y, int width, int height, bool move, bool size) {
  RECT placed{};
  bool topLevel = false;
  bool resized = false;
  DWORD threadId = 0;
  {
    auto& state = GetWindowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowRecord* record = FindWindowLocked(state, window);
    if (!record) return false;
    RECT& r = record->rect;
    const LONG w = size ? std::max(width, 0) : r.right - r.left;
    const LONG h = size ? std::max(height, 0) : r.bottom - r.top;
    resized = w != r.right - r.left || h != r.bottom - r.top;
    threadId = record->threadId;
    if (move) {
      r.left = x;
      r.top = y;
    }
    r.right = r.left + w;
    r.bottom = r.top + h;
    placed = r;
    // Unlike ChangeStyle, this test counts message-only windows without a parent as top-level.
    topLevel = !record->parent;
  }
  // Other processes see where the window is (GetWindowRect of a foreign window).
  if (resized || move) qvwin::detail::RepublishWindow(window);
  // BackendOf is null off the display thread or without a backend window, so the window manager is
  // only told where a top-level window of the display thread went.
  if (void* backendWindow = topLevel ? qvwin::detail::BackendOf(window) : nullptr) {
    qvwin::backend::PlaceDisplayWindow(backendWindow, placed.left, placed.top, placed.right - placed.left,
                                       placed.bottom - placed.top);
  }
  // Windows tells a window of its new size; controls lay out their parts on it.
  if (resized && threadId == GetCurrentThreadId()) {
    SendMessageW(window, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(placed.right - placed.left),
                                                static_cast<WORD>(placed.bottom - placed.top)));
  }
  return true;
}

}  // namespace

namespace qvwin::detail {

// --- What the window manager did, fed back (display thread). ---

void SyncShown(HWND window, bool shown) {
  // The style is updated first and compared with the old one, so a change the window's state
  // already shows, such as the echo of this process's own ShowWindow, is not reported again.
  const Shown before = ChangeStyle(window, shown ? WS_VISIBLE : 0, shown ? 0 : WS_VISIBLE);
  if (!before.found || ((before.style & WS_VISIBLE) != 0) == shown) return;
  RepublishWindow(window);
  SendMessageW(window, WM_SHOWWINDOW, shown ? TRUE : FALSE, 0);
  // Showing repaints the whole client area with erase; hiding the focus window leaves no window
  // with the focus.
  if (shown) AddUpdate(window, nullptr, true);
  if (!shown && FocusWindow() == window) MoveFocus(nullptr);
}

void SyncMinimized(HWND window, bool minimized) {
  // Same pattern as SyncShown, but with no WM_SHOWWINDOW and no republish; restoring repaints, and
  // minimising drops the focus if this window holds it.
  const Shown before = ChangeStyle(window, minimized ? WS_MINIMIZE : 0, minimized ? 0 : WS_MINIMIZE);
  if (!before.found || ((before.style & WS_MINIMIZE) != 0) == minimized) return;
  if (minimized) {
    if (FocusWindow() == window) MoveFocus(nullptr);
  } else {
    AddUpdate(window, nullptr, true);
  }
}

void SyncMoved(HWND window, int x, int y) {
  {
    auto& state = GetWindowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowRecord* record = FindWindowLocked(state, window);
    if (!record) return;
    // The size is kept and only the origin moves; nothing is repainted.
    const LONG w = record->rect.right - record->rect.left;
    const LONG h = record->rect.bottom - record->rect.top;
    record->rect = {x, y, x + w, y + h};
  }
  RepublishWindow(window);
}

void SyncResized(HWND window, int width, int height) {
  {
    auto& state = GetWindowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowRecord* record = FindWindowLocked(state, window);
    if (!record) return;
    // An unchanged size returns early, with no republish or repaint; the left/top corner is kept
    // and no WM_SIZE is sent from here.
    if (record->rect.right - record->rect.left == width && record->rect.bottom - record->rect.top == height) return;
    record->rect.right = record->rect.left + width;
    record->rect.bottom = record->rect.top + height;
  }
  RepublishWindow(window);
  AddUpdate(window, nullptr, true);
}

// A top-level window whose program brings it back through a tray icon no tray shows or a hot
// key the desktop does not grab, and through no key the desktop hands it: once hidden nothing
// could show it again.
bool WouldBeStranded(HWND window) {
  // Child windows are never stranded, and a desktop hot key can always bring the window back.
  if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) return false;
  if (WindowHasDesktopHotKey(window)) return false;
  return WindowHasUnshownTrayIcon(window) || WindowHasFocusOnlyHotKey(window);
}

}  // namespace qvwin::detail

BOOL ShowWindow(HWND window, int command) {
  using namespace qvwin::detail;
  bool visible = true;
  // SW_SHOWMAXIMIZED is handled like SW_SHOWNORMAL below; no maximised state is kept.
  int minimize = -1;  // -1: keep, 0: restore, 1: minimise
  bool activate = false;
  switch (command) {
    case SW_HIDE:
      // Such a window stays as it is, rather than be lost to its user.
      if (WouldBeStranded(window)) return IsWindowVisible(window);
      visible = false;
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      minimize = 0;
      activate = true;
      break;
    case SW_SHOWMINIMIZED:
      minimize = 1;
      activate = true;
      break;
    case SW_SHOWNOACTIVATE:
      minimize = 0;
      break;
    case SW_SHOW:
      activate = true;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      minimize = 1;
      break;
    case SW_SHOWNA:
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  // Visibility is always set or cleared; the minimise bit changes only when `minimize` is not -1.
  DWORD set = visible ? WS_VISIBLE : 0;
  DWORD clear = visible ? 0 : WS_VISIBLE;
  if (minimize == 1) set |= WS_MINIMIZE;
  if (minimize == 0) clear |= WS_MINIMIZE;
  const Shown before = ChangeStyle(window, set, clear);
  if (!before.found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const bool wasVisible = (before.style & WS_VISIBLE) != 0;
  const bool wasMinimized = (before.style & WS_MINIMIZE) != 0;
  const bool minimized = minimize == -1 ? wasMinimized : minimize == 1;
  void* backendWindow = BackendOf(window);
  // A backend window is made lazily, only when a top-level window is shown from its own thread; if
  // CreateBackendWindow fails, only the style bits and the messages below change.
  if (!backendWindow && visible && before.topLevel && before.threadId == GetCurrentThreadId()) {
    CreateBackendWindow(window);
    backendWindow = BackendOf(window);
  }
  if (backendWindow) {
    if (!visible) {
      if (wasVisible) qvwin::backend::HideDisplayWindow(backendWindow);
    } else {
      // A window shown minimised is not activated by the window manager.
      if (!wasVisible) qvwin::backend::ShowDisplayWindow(backendWindow, activate && !minimized);
      // This also minimises a window that was hidden while flagged minimised and is now shown
      // again.
      if (minimized && (!wasMinimized || !wasVisible)) {
        qvwin::backend::MinimizeDisplayWindow(backendWindow);
      } else if (!minimized && wasMinimized) {
        qvwin::backend::RestoreDisplayWindow(backendWindow);
      } else if (activate && wasVisible) {
        qvwin::backend::RaiseDisplayWindow(backendWindow);
      }
    }
  }
  // Other processes see whether the window is shown and whether it is minimised.
  if (visible != wasVisible || minimized != wasMinimized) qvwin::detail::RepublishWindow(window);
  if (visible != wasVisible) SendMessageW(window, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  // Repaints whenever the window becomes visible and not minimised, whether it was hidden or
  // restored.
  if (visible && !minimized && (!wasVisible || wasMinimized)) AddUpdate(window, nullptr, true);
  if (visible && activate && !minimized) {
    // Activation keeps the focus on a child that has it already, as a dialog's control keeps it.
    HWND focus = FocusWindow();
    // For example, a dialog whose edit control has the focus keeps it; the focus moves to the
    // window only when nothing has it, it has it already, or the focus lies outside the window.
    if (!focus || focus == window || !qvwin::detail::IsWindowOrDescendant(window, focus)) MoveFocus(window);
  } else if ((!visible || minimized) && FocusWindow() && TopLevelOf(FocusWindow()) == window) {
    MoveFocus(nullptr);
  }
  // Returns the previous visibility, not whether the call succeeded.
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
  // Foreign windows are answered from what their process published.
  if (qvwin::detail::IsForeignHandle(window)) return qvwin::detail::IsForeignWindowVisible(window) ? TRUE : FALSE;
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  if (!record) return FALSE;
  // Every ancestor up to the top-level window must carry WS_VISIBLE.
  for (; record; record = FindWindowLocked(state, record->parent)) {
    if (!(record->style & WS_VISIBLE)) return FALSE;
    if (!record->parent) break;
  }
  return TRUE;
}

BOOL IsIconic(HWND window) {
  if (qvwin::detail::IsForeignHandle(window)) return qvwin::detail::IsForeignWindowMinimized(window) ? TRUE : FALSE;
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  // Only the window's own minimise bit counts, not its ancestors'.
  return record && (record->style & WS_MINIMIZE) ? TRUE : FALSE;
}

HWND GetFocus() {
  HWND focus = qvwin::detail::FocusWindow();
  qvwin::detail::WindowRoute route;
  // Each thread sees only a focus window of its own, as each Windows queue does.
  if (!focus || !qvwin::detail::LookupWindowRoute(focus, &route) || route.threadId != GetCurrentThreadId()) {
    return nullptr;
  }
  return focus;
}

HWND SetFocus(HWND window) {
  // A null window clears the focus; the returned previous focus is process-wide and is not
  // filtered by thread as in GetFocus.
  if (window && !ValidWindow(window)) return nullptr;
  HWND previous = qvwin::detail::FocusWindow();
  qvwin::detail::MoveFocus(window);
  return previous;
}

HWND GetActiveWindow() {
  // Per thread through GetFocus, whereas GetForegroundWindow below uses the process-wide focus.
  HWND focus = GetFocus();
  return focus ? TopLevelOf(focus) : nullptr;
}

HWND GetForegroundWindow() {
  HWND focus = qvwin::detail::FocusWindow();
  return focus ? TopLevelOf(focus) : nullptr;
}

BOOL SetForegroundWindow(HWND window) {
  if (!ValidWindow(window)) return FALSE;
  HWND top = TopLevelOf(window);
  // The backend raises only a visible top-level window; a valid handle always returns TRUE, even
  // when nothing changes.
  if (void* backendWindow = qvwin::detail::BackendOf(top)) {
    if (IsWindowVisible(top)) qvwin::backend::RaiseDisplayWindow(backendWindow);
  }
  // A hidden or minimised window is activated without the keyboard focus.
  if (IsWindowVisible(top) && !IsIconic(top)) qvwin::detail::MoveFocus(window);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  if (!Place(window, x, y, width, height, true, true)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Without `repaint`, a resize reaches the window only through WM_SIZE and the window manager.
  if (repaint) qvwin::detail::AddUpdate(window, nullptr, true);
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
  // The insert-after handle is ignored, so z-order never changes; the window is placed before it
  // is shown or hidden, and SWP_HIDEWINDOW wins over SWP_SHOWWINDOW.
  if (!Place(window, x, y, width, height, !(flags & SWP_NOMOVE), !(flags & SWP_NOSIZE))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (flags & SWP_HIDEWINDOW) {
    ShowWindow(window, SW_HIDE);
  } else if (flags & SWP_SHOWWINDOW) {
    ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  }
  // `~flags` masked by both flags is non-zero when a move or a size was done; with both SWP_NOMOVE
  // and SWP_NOSIZE, or with SWP_NOREDRAW, nothing is invalidated.
  if (!(flags & SWP_NOREDRAW) && (~flags & (SWP_NOMOVE | SWP_NOSIZE))) {
    qvwin::detail::AddUpdate(window, nullptr, true);
  }
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  SIZE size{};
  // A null rect reports ERROR_INVALID_PARAMETER and a bad handle reports
  // ERROR_INVALID_WINDOW_HANDLE.
  if (!rect || !qvwin::detail::ClientOrigin(window, nullptr, &size)) {
    SetLastError(rect ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *rect = {0, 0, size.cx, size.cy};
  return TRUE;
}

// Built from the client origin and size, so the window rectangle matches the client area on
// screen, with no frame added.
BOOL GetWindowRect(HWND window, LPRECT rect) {
  POINT origin{};
  SIZE size{};
  if (!rect || !qvwin::detail::ClientOrigin(window, &origin, &size)) {
    SetLastError(rect ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *rect = {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
  return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  POINT origin{};
  // Unlike the rectangle queries, failure here sets no error code.
  if (!point || !qvwin::detail::ClientOrigin(window, &origin, nullptr)) return FALSE;
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  POINT origin{};
  if (!point || !qvwin::detail::ClientOrigin(window, &origin, nullptr)) return FALSE;
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

// The icon a window shows on the desktop (its title bar, task entry and switcher): the icon the
// window was given with WM_SETICON, the large one first, else its class's icon.
#include "platform/backend/display.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_state.h"

namespace qvwin::detail {

namespace {

// Under the window table's mutex.
HICON DesktopIconLocked(const WindowRecord& record) {
  // Prefers the big icon, then the small one, then the class's icon; a record with no class gives
  // null.
  if (record.bigIcon) return record.bigIcon;
  if (record.smallIcon) return record.smallIcon;
  return record.windowClass ? record.windowClass->icon : nullptr;
}

}  // namespace

// Takes the window table's mutex itself, so a caller must not already hold it; an unknown handle
// gives null.
HICON DesktopIconOf(HWND window) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  const WindowRecord* record = FindWindowLocked(state, window);
  return record ? DesktopIconLocked(*record) : nullptr;
}

// Sets nothing when headless (no display window), when no icon applies, or when the icon has no
// decoded picture, as with a system icon loaded by id. It runs without the table lock, because
// DesktopIconOf takes it.
void ApplyDesktopIcon(HWND window) {
  void* backendWindow = BackendOf(window);
  const HICON icon = DesktopIconOf(window);
  backend::Image picture;
  if (backendWindow && icon && IconPicture(icon, &picture)) backend::SetDisplayWindowIcon(backendWindow, picture);
}

// Any kind other than ICON_BIG or ICON_SMALL, or an unknown window, returns 0 and changes nothing.
// Otherwise the slot is replaced and the old icon is returned.
LRESULT DefaultSetIcon(HWND window, WPARAM kind, HICON icon) {
  HICON previous = nullptr;
  {
    auto& state = GetWindowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowRecord* record = FindWindowLocked(state, window);
    if (!record || (kind != ICON_BIG && kind != ICON_SMALL)) return 0;
    HICON& slot = kind == ICON_BIG ? record->bigIcon : record->smallIcon;
    previous = slot;
    slot = icon;
  }
  // The lock is released first: ApplyDesktopIcon locks the same std::mutex again, and a second
  // lock on the same thread would deadlock.
  ApplyDesktopIcon(window);
  return reinterpret_cast<LRESULT>(previous);
}

LRESULT DefaultGetIcon(HWND window, WPARAM kind) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  const WindowRecord* record = FindWindowLocked(state, window);
  if (!record) return 0;
  switch (kind) {
    case ICON_BIG:
      return reinterpret_cast<LRESULT>(record->bigIcon);
    case ICON_SMALL:
      return reinterpret_cast<LRESULT>(record->smallIcon);
    case ICON_SMALL2:
      // ICON_SMALL2 falls back to the big icon when no small one was given.
      return reinterpret_cast<LRESULT>(record->smallIcon ? record->smallIcon : record->bigIcon);
    default:
      return 0;
  }
}

}  // namespace qvwin::detail

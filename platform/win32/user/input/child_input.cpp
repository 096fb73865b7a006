// Routing a top-level window's input to its children.
#include "platform/win32/user/input/child_input.h"

#include <cstring>
#include <mutex>

#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_table.h"
#include "platform/win32/user/window_tree.h"

namespace qvwin::detail {

namespace {

using Kind = backend::DisplayEvent::Kind;

struct Hover {
  std::mutex mutex;
  HWND window = nullptr;  // the child the pointer was last over
};

Hover& HoverState() {
  static Hover* state = new Hover;
  return *state;
}

LPARAM Pack(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

WPARAM Keys() {
  WPARAM keys = 0;
  if (AsyncKeyDown(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (AsyncKeyDown(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (AsyncKeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (AsyncKeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

// The pointer moved from the last child it was over to `now` (null: none).
void MoveHover(HWND now) {
  HWND before = nullptr;
  {
    Hover& hover = HoverState();
    std::lock_guard<std::mutex> lock(hover.mutex);
    before = hover.window;
    hover.window = now;
  }
  if (before && before != now && IsWindow(before)) NotePointerInClient(before, false);
}

bool HasClass(HWND window, const char* wanted) {
  char name[16] = {};
  if (GetClassNameA(window, name, sizeof name) <= 0) return false;
  return std::strcmp(name, wanted) == 0;
}

bool IsDialogWindow(HWND window) { return HasClass(window, "#32770") || HasClass(window, "ComboLBox"); }

// An embedded page takes its clicks in any host window, as the browser control does.
bool IsPageView(HWND window) { return HasClass(window, "QvPageView"); }

}  // namespace

bool RoutePointerToChild(HWND window, const backend::DisplayEvent& event, POINT screen) {
  if (event.kind != Kind::kPointerMove && event.kind != Kind::kButton) return false;
  // Only dialogs and drop-down lists hand the mouse on, and any window to an embedded page:
  // other windows (the engine's, with hidden helper children for the input method) keep taking
  // it all themselves, as they always did.
  const bool dialog = IsDialogWindow(window);
  // The capture takes the mouse wherever it is, even over another window of the program.
  HWND target = GetCapture();
  const bool captured = target != nullptr;
  if (!captured) {
    POINT origin{};
    SIZE size{};
    if (!ClientOrigin(window, &origin, &size)) return false;
    const POINT local{screen.x - origin.x, screen.y - origin.y};
    if (local.x < 0 || local.y < 0 || local.x >= size.cx || local.y >= size.cy) {
      MoveHover(nullptr);
      return false;
    }
    target = ChildWindowFromPoint(window, local);
    if (!dialog && !(target && IsPageView(target))) {
      MoveHover(nullptr);
      return false;
    }
  } else if (!dialog && !IsPageView(target)) {
    return false;
  }
  if (!captured && (!target || target == window)) {
    MoveHover(nullptr);
    return false;
  }
  POINT origin{};
  ClientOrigin(target, &origin, nullptr);
  const int x = screen.x - origin.x, y = screen.y - origin.y;
  UINT message = WM_MOUSEMOVE;
  if (event.kind == Kind::kButton) {
    const UINT base = event.button == 1 ? WM_LBUTTONDOWN : event.button == 2 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    // A child's class decides about double clicks as a top-level window's does.
    const bool doubleClick = event.down && TakeDoubleClick(target, event.button, screen);
    message = base + (doubleClick ? 2 : event.down ? 0 : 1);
  }
  if (!captured) {
    const LRESULT hit = SendMessageW(target, WM_NCHITTEST, 0, Pack(screen.x, screen.y));
    if (!IsWindow(target)) return true;
    SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                 MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(hit)), static_cast<WORD>(message)));
    if (hit == HTTRANSPARENT) return false;
  }
  MoveHover(target);
  NotePointerInClient(target, x >= 0 && y >= 0);
  PostInput(target, message, Keys(), Pack(x, y));
  return true;
}

void PointerLeftWindow(HWND window) {
  HWND hovered = nullptr;
  {
    Hover& hover = HoverState();
    std::lock_guard<std::mutex> lock(hover.mutex);
    hovered = hover.window;
  }
  if (hovered && IsWindowOrDescendant(window, hovered)) MoveHover(nullptr);
}

HWND KeyboardTarget(HWND window) {
  HWND focus = FocusWindow();
  if (focus && focus != window && IsWindowOrDescendant(window, focus)) return focus;
  return window;
}

}  // namespace qvwin::detail

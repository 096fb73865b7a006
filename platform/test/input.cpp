/*
 * Turns test input calls into the display backend's injection functions once the backend object
 * behind the window is found. A window without one makes every window-based call return false
 * before anything is injected. Mouse messages map to backend button numbers, and only the messages
 * listed in the switch are accepted. Desktop key presses skip the window lookup and go straight to
 * the headless desktop.
 */
#include "platform/test/input.h"

#include "platform/backend/display.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/messages.h"

namespace qvwin::test {

namespace {

// Null when the window has no display backend behind it, which every caller checks first.
void* Target(HWND window) { return qvwin::detail::BackendOf(window); }

}  // namespace

bool InjectKey(HWND window, int virtualKey, bool down) {
  void* target = Target(window);
  return target && backend::InjectKeyEvent(target, virtualKey, down);
}

bool PressDesktopKey(int virtualKey, UINT modifiers) {
  return qvwin::detail::PressHeadlessDesktopKey(virtualKey, modifiers);
}

bool InjectText(HWND window, const std::string& utf8) {
  void* target = Target(window);
  return target && backend::InjectTextEvent(target, utf8);
}

bool InjectMouse(HWND window, UINT message, int x, int y) {
  void* target = Target(window);
  if (!target) return false;
  // Buttons are numbered 1 left, 2 right, 3 middle. Any other message, double clicks included, is
  // rejected.
  switch (message) {
    case WM_MOUSEMOVE: return backend::InjectPointerMove(target, x, y);
    case WM_LBUTTONDOWN: return backend::InjectButtonEvent(target, 1, true, x, y);
    case WM_LBUTTONUP: return backend::InjectButtonEvent(target, 1, false, x, y);
    case WM_RBUTTONDOWN: return backend::InjectButtonEvent(target, 2, true, x, y);
    case WM_RBUTTONUP: return backend::InjectButtonEvent(target, 2, false, x, y);
    case WM_MBUTTONDOWN: return backend::InjectButtonEvent(target, 3, true, x, y);
    case WM_MBUTTONUP: return backend::InjectButtonEvent(target, 3, false, x, y);
    default: return false;
  }
}

bool InjectWheel(HWND window, int x, int y, int notches) {
  void* target = Target(window);
  // A wheel of zero notches is refused without reaching the backend.
  return target && notches != 0 && backend::InjectWheelEvent(target, x, y, notches);
}

bool InjectPointerLeave(HWND window) {
  void* target = Target(window);
  return target && backend::InjectPointerLeave(target);
}

bool InjectComposition(HWND window, const std::string& utf8Composition, int cursor) {
  void* target = Target(window);
  return target && backend::InjectEditingEvent(target, utf8Composition, cursor);
}

}  // namespace qvwin::test

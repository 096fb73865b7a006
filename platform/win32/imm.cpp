// The program's one input context, over the toolkit's text input.
#include "platform/win32/imm.h"

#include <mutex>

#include "platform/backend/display.h"
#include "platform/win32/display_state.h"
#include "platform/win32/handles.h"
#include "platform/win32/messages.h"
#include "platform/win32/window_table.h"

namespace {

// The one context handle: ImmGetContext returns it for every window, and the other functions
// refuse any other value.
const HIMC kContext = reinterpret_cast<HIMC>(static_cast<uintptr_t>(0x00E10001));

struct InputMethod {
  std::mutex mutex;
  bool open = false;
  HWND window = nullptr;  // the window the context was last taken for
};

InputMethod& State() {
  static InputMethod* state = new InputMethod;
  return *state;
}

}  // namespace

namespace qvwin::detail {

// Only the display thread passes the open flag to the toolkit; the flag is copied under the lock
// and the backend is called without it.
void ApplyInputMethodState() {
  if (!OnDisplayThread()) return;
  bool open = false;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    open = State().open;
  }
  backend::SetTextInput(open);
}

}  // namespace qvwin::detail

HIMC ImmGetContext(HWND window) {
  if (!qvwin::detail::LookupWindowRoute(window, nullptr)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(State().mutex);
  // Remembered so that ImmSetOpenStatus notifies the last window the context was taken for.
  State().window = window;
  return kContext;
}

BOOL ImmReleaseContext(HWND, HIMC context) { return context == kContext ? TRUE : FALSE; }

BOOL ImmSetOpenStatus(HIMC context, BOOL open) {
  if (context != kContext) return FALSE;
  HWND window = nullptr;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Setting the current state again changes nothing and sends no notification.
    if (State().open == (open != FALSE)) return TRUE;
    State().open = open != FALSE;
    window = State().window;
  }
  qvwin::detail::ApplyInputMethodState();
  // The lock is released by now, so a WM_IME_NOTIFY handler can call ImmGetOpenStatus; the window
  // is checked again as it may be gone.
  if (window && qvwin::detail::LookupWindowRoute(window, nullptr)) {
    SendMessageW(window, WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0);
  }
  return TRUE;
}

BOOL ImmGetOpenStatus(HIMC context) {
  if (context != kContext) return FALSE;
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().open ? TRUE : FALSE;
}

BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form) {
  if (context != kContext || !form) return FALSE;
  // Off the display thread the call succeeds without moving anything.
  if (!qvwin::detail::OnDisplayThread()) return TRUE;
  // The area goes as origin and size: rcArea {10, 20, 110, 40} gives 10, 20, 100, 20.
  if (form->dwStyle & CFS_RECT) {
    qvwin::backend::SetTextInputRect(form->rcArea.left, form->rcArea.top, form->rcArea.right - form->rcArea.left,
                                     form->rcArea.bottom - form->rcArea.top);
  } else {
    // Every other style, CFS_DEFAULT included, places a 1 by 1 box at ptCurrentPos.
    qvwin::backend::SetTextInputRect(form->ptCurrentPos.x, form->ptCurrentPos.y, 1, 1);
  }
  return TRUE;
}

LONG ImmGetCompositionStringW(HIMC context, DWORD, LPVOID, DWORD) {
  return context == kContext ? 0 : -1;
}

// The update region, BeginPaint and EndPaint.
#include "platform/win32/user/display/paint.h"

#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_table.h"

namespace {

// A handle passes when LookupWindowRoute finds it; otherwise this sets
// ERROR_INVALID_WINDOW_HANDLE, so each entry point below only has to return FALSE or null.
bool Valid(HWND window) {
  if (qvwin::detail::LookupWindowRoute(window, nullptr)) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

}  // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!Valid(window)) return FALSE;
  qvwin::detail::AddUpdate(window, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  if (!Valid(window)) return FALSE;
  qvwin::detail::RemoveUpdate(window, rect);
  return TRUE;
}

// The erase argument is ignored; the result only says whether PeekUpdate found an update region,
// which it copies into `rect`.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
  if (!Valid(window)) return FALSE;
  return qvwin::detail::PeekUpdate(window, rect) ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
  if (!Valid(window)) return FALSE;
  // WM_PAINT is sent synchronously only when an update region is pending; with none, nothing is
  // sent and the call still succeeds.
  if (qvwin::detail::PeekUpdate(window, nullptr)) SendMessageW(window, WM_PAINT, 0, 0);
  return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  if (!paint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The structure is zeroed before the handle check, so a failed call leaves a null hdc and fErase
  // FALSE.
  std::memset(paint, 0, sizeof *paint);
  if (!Valid(window)) return nullptr;
  RECT rect{};
  bool erase = false;
  // `outer` is false for a BeginPaint nested inside the paint in progress, and the WM_ERASEBKGND
  // below is sent only when it is true, so an erase handler that calls BeginPaint does not trigger
  // a second erase.
  const bool outer = qvwin::detail::BeginUpdate(window, &rect, &erase);
  paint->hdc = qvwin::gdi::BeginPaintDC(window, rect);
  paint->rcPaint = rect;
  // The erase comes after the window was validated, inside BeginPaint, as on Windows; fErase
  // tells whether the background still needs erasing (the procedure answered 0).
  if (outer && erase) paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint || !Valid(window)) return FALSE;
  // The paint state ends even when the PAINTSTRUCT carries no DC; only the DC release depends on
  // hdc.
  qvwin::detail::EndUpdate(window);
  if (paint->hdc) qvwin::gdi::EndPaintDC(window, paint->hdc);
  return TRUE;
}

// The screen, the work area and the pointer position: answered before the toolkit starts.
#include "platform/win32/user/display/screen.h"

#include <cstdio>
#include <cstdlib>

#include "platform/backend/backend.h"
#include "platform/backend/display.h"
#include "platform/win32/ipc/ipc_pointer.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/display/display_state.h"

namespace {

// Headless defaults; the panel height is taken off the bottom of the work area, so 800 - 40 gives
// a work area bottom of 760.
constexpr int kHeadlessWidth = 1280;
constexpr int kHeadlessHeight = 800;
constexpr int kPanelHeight = 40;
constexpr UINT kDoubleClickMs = 500;

struct Screen {
  RECT whole;
  RECT work;
};

// Exactly two fields must match: "1024x768" parses, "1024x768px" makes sscanf fill `tail` and
// return 3, so it is rejected, and zero or negative sizes are rejected too.
bool ParseSize(const char* text, LONG* width, LONG* height) {
  int w = 0, h = 0;
  char tail = 0;
  if (!text || std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0) return false;
  *width = w;
  *height = h;
  return true;
}

// Four fields with nothing after them, and a non-empty rectangle: "0,0,1280,760" parses, while
// "10,0,10,50" fails because left is not less than right.
bool ParseRect(const char* text, RECT* rect) {
  int l = 0, t = 0, r = 0, b = 0;
  char tail = 0;
  if (!text || std::sscanf(text, "%d,%d,%d,%d%c", &l, &t, &r, &b, &tail) != 4 || l >= r || t >= b) return false;
  *rect = {l, t, r, b};
  return true;
}

// Read on every call: the switches are the environment's, and a test may set them first thing.
Screen CurrentScreen() {
  Screen screen{{0, 0, kHeadlessWidth, kHeadlessHeight}, {0, 0, kHeadlessWidth, kHeadlessHeight - kPanelHeight}};
  LONG w = 0, h = 0;
  const bool fixedSize = ParseSize(std::getenv("QV_SCREEN"), &w, &h);
  RECT work{};
  const bool fixedWork = ParseRect(std::getenv("QV_WORK_AREA"), &work);
  if (fixedSize) {
    screen.whole = {0, 0, w, h};
    // With QV_SCREEN=1920x1080 the work area is (0, 0)-(1920, 1040); a screen 40 pixels high or
    // less keeps its whole height as the work area.
    screen.work = {0, 0, w, h > kPanelHeight ? h - kPanelHeight : h};
  } else if (!qvwin::backend::IsHeadless()) {
    qvwin::backend::ScreenRect whole, usable;
    if (qvwin::backend::DisplayBounds(&whole, &usable)) {
      screen.whole = {whole.x, whole.y, whole.x + whole.w, whole.y + whole.h};
      screen.work = {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    }
  }
  // QV_WORK_AREA replaces the work area whatever its source, but never changes the whole screen.
  if (fixedWork) screen.work = work;
  return screen;
}

}  // namespace

// Only two actions are answered; any other action, or a null `value`, ends with
// ERROR_INVALID_PARAMETER and FALSE.
BOOL SystemParametersInfoA(UINT action, UINT, PVOID value, UINT) {
  switch (action) {
    case SPI_GETWORKAREA:
      if (!value) break;
      *static_cast<RECT*>(value) = CurrentScreen().work;
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
      if (!value) break;
      *static_cast<UINT*>(value) = 3;
      return TRUE;
    default:
      break;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: {
      const RECT r = CurrentScreen().whole;
      return r.right - r.left;
    }
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: {
      const RECT r = CurrentScreen().whole;
      return r.bottom - r.top;
    }
    case SM_CXFULLSCREEN: {
      const RECT r = CurrentScreen().work;
      return r.right - r.left;
    }
    case SM_CYFULLSCREEN: {
      const RECT r = CurrentScreen().work;
      return r.bottom - r.top;
    }
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      // The double-click rectangle is 4 pixels in both directions.
      return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CMOUSEBUTTONS:
      return 3;
    case SM_MOUSEWHEELPRESENT:
      return 1;
    // Every other index, SM_CYCAPTION included, gives 0.
    default:
      return 0;
  }
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int x = 0, y = 0;
  // The window manager's pointer position wins when the backend can report one.
  if (qvwin::backend::GlobalPointer(&x, &y)) {
    *point = {x, y};
    return TRUE;
  }
  // Headless: the newer of what this process's input saw and what any process moved it to.
  uint64_t seen = 0, published = 0;
  *point = qvwin::detail::LastPointer(&seen);
  POINT moved{};
  // Another process's SetCursorPos replaces the local position only when its stamp is newer than
  // this process's last pointer input; if nothing was published, the local position stays.
  if (qvwin::detail::PublishedPointer(&moved, &published) && published > seen) *point = moved;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // The position is always recorded locally; it is published to other processes only when the
  // backend cannot warp the real pointer, and the call reports success either way.
  qvwin::detail::NotePointer({x, y});
  if (!qvwin::backend::WarpGlobalPointer(x, y)) qvwin::detail::PublishPointer({x, y});
  return TRUE;
}

UINT GetDoubleClickTime() { return kDoubleClickMs; }

// The "msctls_progress32" class: a bar that fills from the left as its position moves through
// its range.
#include <algorithm>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/controls/controls.h"
#include "platform/gdi/wingdi.h"

namespace qvwin::controls {

namespace {

// Defaults to range 0..100 at position 0.
struct Progress {
  int low = 0;
  int high = 100;
  int position = 0;
};

// Allocated once and never deleted.
StateTable<Progress>& Bars() {
  static auto* table = new StateTable<Progress>;
  return *table;
}

// When low exceeds high the result is low; for example, low 10 and high 0 give 10 for any
// position.
int Clamped(const Progress& bar, int position) { return std::max(bar.low, std::min(bar.high, position)); }

void Paint(HWND window, const Progress& bar) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
  const int span = bar.high - bar.low;
  const int inner = client.right - client.left - 2;
  if (span > 0 && inner > 0) {
    RECT done = {client.left + 1, client.top + 1, client.left + 1, client.bottom - 1};
    // The fill width is inner*(position-low)/span, multiplied in 64 bits so wide 32-bit ranges
    // can't overflow. Example: inner 200, range 0..100, position 25 gives 50 pixels. A span of 0
    // or less draws no fill.
    done.right += static_cast<int>(static_cast<long long>(inner) * (bar.position - bar.low) / span);
    FillRect(dc, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  EndPaint(window, &paint);
}

// The old position, as the messages that move the bar answer.
LRESULT MoveTo(HWND window, Progress* bar, int position) {
  const int old = bar->position;
  bar->position = Clamped(*bar, position);
  if (bar->position != old) InvalidateRect(window, nullptr, FALSE);
  return old;
}

LRESULT SetRange(HWND window, Progress* bar, int low, int high) {
  // The returned value packs the old low into the low word and the old high into the high word,
  // each cut to 16 bits.
  const LRESULT old = MAKELONG(static_cast<WORD>(bar->low), static_cast<WORD>(bar->high));
  bar->low = low;
  bar->high = high;
  bar->position = Clamped(*bar, bar->position);
  InvalidateRect(window, nullptr, FALSE);
  return old;
}

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // State is made on WM_NCCREATE, so earlier messages find none and go to the default procedure;
  // it is dropped on WM_NCDESTROY.
  if (message == WM_NCCREATE) Bars().Make(window);
  Progress* bar = Bars().Find(window);
  if (!bar) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      Bars().Drop(window);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_PAINT:
      Paint(window, *bar);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case PBM_SETRANGE:
      // The 16-bit bounds are sign-extended through short.
      return SetRange(window, bar, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    case PBM_SETRANGE32:
      return SetRange(window, bar, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
      if (lParam) {
        auto* range = reinterpret_cast<PBRANGE*>(lParam);
        range->iLow = bar->low;
        range->iHigh = bar->high;
      }
      // Fills the PBRANGE when one is given; a nonzero wParam asks for the low bound, zero for the
      // high.
      return wParam ? bar->low : bar->high;
    case PBM_SETPOS:
      return MoveTo(window, bar, static_cast<int>(wParam));
    case PBM_DELTAPOS:
      // The delta is added to the current position and the sum is clamped to the range.
      return MoveTo(window, bar, bar->position + static_cast<int>(wParam));
    case PBM_GETPOS:
      return bar->position;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC ProgressProcedure() { return ProgressProc; }

}  // namespace qvwin::controls

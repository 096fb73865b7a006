// The "Static" class: text labels.
#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"

namespace qvwin::controls {

namespace {

// Holds only the font from WM_SETFONT; text and alignment are read from the window itself.
struct Static {
  HFONT font = nullptr;
};

StateTable<Static>& Statics() {
  static auto* table = new StateTable<Static>;
  return *table;
}

void Paint(HWND window, const Static& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  if (state.font) SelectObject(dc, state.font);
  RECT client{};
  GetClientRect(window, &client);
  // The brush comes through ControlBrush with WM_CTLCOLORSTATIC and covers the whole client, since
  // WM_ERASEBKGND does nothing.
  HBRUSH brush = ControlBrush(window, WM_CTLCOLORSTATIC, dc);
  FillRect(dc, &client, brush);
  SetBkMode(dc, TRANSPARENT);
  // The two low style bits choose the alignment: SS_CENTER or SS_RIGHT, and anything else is
  // left-aligned; text always wraps at words.
  const DWORD align = StyleOf(window) & 0x3u;
  const UINT format = DT_WORDBREAK | (align == SS_CENTER ? DT_CENTER : align == SS_RIGHT ? DT_RIGHT : DT_LEFT);
  DrawText16(dc, TextOf(window), client, format);
  EndPaint(window, &paint);
}

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // State lives from WM_NCCREATE to WM_NCDESTROY; messages outside that span go to the default
  // procedure.
  if (message == WM_NCCREATE) Statics().Make(window);
  Static* state = Statics().Find(window);
  if (!state) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      Statics().Drop(window);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      // Clicks pass through to the parent unless the label asks for them.
      return (StyleOf(window) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      // Repaints only when the low word of lParam asks for it.
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_SETTEXT: {
      // The default procedure stores the text first, so the repaint reads the new text through
      // TextOf.
      const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC StaticProcedure() { return StaticProc; }

}  // namespace qvwin::controls

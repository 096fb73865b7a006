// The "Button" class: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons.
#include "platform/controls/control_common.h"
#include "platform/controls/control_classes.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/window_tree.h"

namespace qvwin::controls {

namespace {

// Per-window state for one button, made at WM_NCCREATE and dropped at WM_NCDESTROY. check holds
// the BST_ value for check-box and radio types, and redraw follows WM_SETREDRAW.
struct Button {
  HFONT font = nullptr;
  UINT check = BST_UNCHECKED;
  bool pressed = false;   // drawn pushed in
  bool tracking = false;  // the mouse is held on it
  bool focused = false;
  bool redraw = true;
};

StateTable<Button>& Buttons() {
  static auto* table = new StateTable<Button>;
  return *table;
}

// Returns the BS_ type held in the style's low bits. BM_SETSTYLE can change it at any time, so it
// is read fresh on each use.
UINT TypeOf(HWND window) { return StyleOf(window) & BS_TYPEMASK; }

bool IsCheckType(UINT type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

void Repaint(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// Auto check boxes toggle: checked becomes unchecked, and any other value becomes checked. Auto
// radio buttons become checked, and other types keep their check. The repaint is queued before the
// parent gets BN_CLICKED, so the parent reads the new check state.
void Click(HWND window, Button& state) {
  const UINT type = TypeOf(window);
  if (type == BS_AUTOCHECKBOX) state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  if (type == BS_AUTORADIOBUTTON) state.check = BST_CHECKED;
  Repaint(window);
  NotifyParent(window, BN_CLICKED);
}

// Draws a 13-pixel box at the left edge, centred vertically: a client height of 20 gives a top of
// (20 - 13) / 2 = 3. A check fills the box inset by 3, leaving 7 pixels; a radio fills it inset by
// 4, leaving 5.
void PaintCheck(HDC dc, const RECT& client, const Button& state, bool radio) {
  const int box = 13;
  RECT mark{client.left, client.top + (client.bottom - client.top - box) / 2, 0, 0};
  mark.right = mark.left + box;
  mark.bottom = mark.top + box;
  Fill(dc, mark, RGB(255, 255, 255));
  Frame(dc, mark, RGB(51, 51, 51));
  if (state.check == BST_CHECKED) {
    RECT inner = mark;
    InflateRect(&inner, radio ? -4 : -3, radio ? -4 : -3);
    Fill(dc, inner, RGB(51, 51, 51));
  }
}

void Paint(HWND window, Button& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  // BeginPaint and EndPaint stay paired even when drawing is switched off.
  if (!state.redraw) {
    EndPaint(window, &paint);
    return;
  }
  RECT client{};
  GetClientRect(window, &client);
  const UINT type = TypeOf(window);
  const bool enabled = Enabled(window);
  // The parent draws owner-drawn buttons into this DC through WM_DRAWITEM, given the pressed,
  // focus and disabled states; nothing else is drawn here.
  if (type == BS_OWNERDRAW) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (state.pressed ? ODS_SELECTED : 0u) | (state.focused ? ODS_FOCUS : 0u) | (enabled ? 0u : ODS_DISABLED);
    item.hwndItem = window;
    item.hDC = dc;
    item.rcItem = client;
    SendMessageW(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    EndPaint(window, &paint);
    return;
  }
  if (state.font) SelectObject(dc, state.font);
  const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
  // The parent's WM_CTLCOLOR answer supplies the background brush and may set colours on dc. Push
  // buttons ask with WM_CTLCOLORBTN and the rest with WM_CTLCOLORSTATIC. The grey text for
  // disabled buttons is set afterwards, so it wins.
  HBRUSH brush = ControlBrush(window, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, dc);
  SetBkMode(dc, TRANSPARENT);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const std::u16string text = TextOf(window);
  if (type == BS_GROUPBOX) {
    // The frame runs through the middle of the label's line; the label sits on the background.
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    RECT frame = client;
    // With a 16-pixel font, the frame's top sits 8 pixels down.
    frame.top += metrics.tmHeight / 2;
    Frame(dc, frame, RGB(220, 220, 220));
    // The label's box starts 8 pixels in and is the text width plus 4 wide; it is filled to hide
    // the frame behind it, and the text starts 2 pixels into it.
    RECT label{client.left + 8, client.top, client.left + 8 + TextWidth(dc, text) + 4, client.top + metrics.tmHeight};
    FillRect(dc, &label, brush);
    label.left += 2;
    DrawText16(dc, text, label, DT_LEFT | DT_SINGLELINE);
  } else if (IsCheckType(type)) {
    FillRect(dc, &client, brush);
    PaintCheck(dc, client, state, type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
    RECT label = client;
    // An offset of 17 pixels leaves room for the 13-pixel box plus a 4-pixel gap.
    label.left += 17;
    DrawText16(dc, text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (state.focused) {
      RECT focus = label;
      // The focus rectangle wraps the text, 2 pixels wider than it, not the whole label area.
      focus.right = focus.left + TextWidth(dc, text) + 2;
      DrawFocusRect(dc, &focus);
    }
  } else {
    Fill(dc, client, state.pressed ? RGB(204, 228, 247) : RGB(225, 225, 225));
    // Default and focused buttons get a doubled blue frame, and a pressed button's text moves 1
    // pixel right and 1 pixel down.
    const bool strong = type == BS_DEFPUSHBUTTON || state.focused;
    Frame(dc, client, strong ? RGB(0, 120, 215) : RGB(173, 173, 173));
    if (strong) {
      RECT inner = client;
      InflateRect(&inner, -1, -1);
      Frame(dc, inner, RGB(0, 120, 215));
    }
    RECT label = client;
    if (state.pressed) OffsetRect(&label, 1, 1);
    DrawText16(dc, text, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // State exists from WM_NCCREATE on. Earlier messages, and any for a window without state, go to
  // the default procedure.
  if (message == WM_NCCREATE) Buttons().Make(window);
  Button* state = Buttons().Find(window);
  if (!state) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      Buttons().Drop(window);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_GETDLGCODE: {
      const UINT type = TypeOf(window);
      // Default push buttons, other push and owner-drawn buttons, and group boxes each report
      // their own dialog code; all other types are plain buttons.
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      return DLGC_BUTTON;
    }
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    // Reports the background as erased; Paint does all the drawing.
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Repaint(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_SETTEXT: {
      // The default procedure stores the text before the repaint is queued.
      const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      Repaint(window);
      return result;
    }
    case WM_SETREDRAW:
      state->redraw = wParam != 0;
      return 0;
    case WM_ENABLE:
      Repaint(window);
      return 0;
    case WM_SETFOCUS:
      state->focused = true;
      Repaint(window);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      // Losing focus during a mouse press cancels the press without a click.
      if (state->tracking) {
        state->tracking = false;
        state->pressed = false;
        ReleaseCapture();
      }
      Repaint(window);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Group boxes take no clicks.
      if (TypeOf(window) == BS_GROUPBOX) return 0;
      state->tracking = true;
      state->pressed = true;
      // Capture keeps mouse moves and the button release arriving after the pointer leaves the
      // button. A double click is treated as another press.
      SetCapture(window);
      if (GetFocus() != window) SetFocus(window);
      Repaint(window);
      return 0;
    case WM_MOUSEMOVE:
      if (state->tracking) {
        RECT client{};
        GetClientRect(window, &client);
        // Coordinates are read as signed 16-bit values, so captured positions left of or above the
        // button come out negative and fall outside the client rectangle.
        const POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        const bool inside = PtInRect(&client, at) != FALSE;
        // pressed follows whether the pointer is over the button, and the button repaints only
        // when that changes.
        if (inside != state->pressed) {
          state->pressed = inside;
          Repaint(window);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (state->tracking) {
        // tracking is cleared first, so a WM_CAPTURECHANGED arriving during ReleaseCapture has
        // nothing left to cancel. The click fires only when the button is released while the
        // pointer is over it.
        state->tracking = false;
        const bool clicked = state->pressed;
        state->pressed = false;
        ReleaseCapture();
        Repaint(window);
        if (clicked) Click(window, *state);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // lParam names the window taking capture; losing capture to another window cancels the press
      // without a click.
      if (state->tracking && reinterpret_cast<HWND>(lParam) != window) {
        state->tracking = false;
        state->pressed = false;
        Repaint(window);
      }
      return 0;
    case WM_KEYDOWN:
      // Key repeat is ignored while the button is already pressed. Releasing space clicks, and
      // Click queues the repaint.
      if (wParam == VK_SPACE && !state->pressed) {
        state->pressed = true;
        Repaint(window);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && state->pressed) {
        state->pressed = false;
        Click(window, *state);
      }
      return 0;
    // Characters, space included, are swallowed.
    case WM_CHAR:
      return 0;
    case BM_GETCHECK:
      return state->check;
    case BM_SETCHECK:
      // Repaints only when the value changes.
      if (state->check != static_cast<UINT>(wParam)) {
        state->check = static_cast<UINT>(wParam);
        Repaint(window);
      }
      return 0;
    case BM_GETSTATE:
      // Adds BST_PUSHED and BST_FOCUS to the check value.
      return state->check | (state->pressed ? BST_PUSHED : 0u) | (state->focused ? BST_FOCUS : 0u);
    case BM_SETSTATE:
      state->pressed = wParam != 0;
      Repaint(window);
      return 0;
    case BM_SETSTYLE:
      // Replaces the low 16 bits of the style, which hold the type and other button bits, and
      // keeps the high window-style bits. A non-zero lParam repaints.
      SetWindowLongA(window, GWL_STYLE, static_cast<LONG>((StyleOf(window) & ~0xFFFFu) | (wParam & 0xFFFFu)));
      if (lParam) Repaint(window);
      return 0;
    case BM_CLICK:
      // Clicks without pressing or capturing, with the same toggling and notification as a mouse
      // click.
      Click(window, *state);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

// Hands out ButtonProc, which is otherwise private to this file.
WNDPROC ButtonProcedure() { return ButtonProc; }

}  // namespace qvwin::controls

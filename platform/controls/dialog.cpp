// The dialog manager.
#include "platform/controls/dialog.h"

#include <algorithm>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/user/display/screen.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/window_tree.h"

namespace qvwin::controls {
// Builds dialogs from templates in memory, routes their messages, and runs their keys and modal
// loop. Each dialog window gets a Dialog record in a table keyed by its handle, made on
// WM_NCCREATE and dropped on WM_NCDESTROY. DialogProc offers every message to the procedure stored
// at DWLP_DLGPROC first, and falls back to DefaultDialog. CreateDialogFromTemplate makes the
// window hidden, adds the controls and sends WM_INITDIALOG before anything is shown.
// RunModalDialog pumps messages through IsDialogMessageW until EndDialog marks the record ended,
// then destroys the window.
bool ComboListKey(HWND focus, WPARAM key);
}  // namespace qvwin::controls

namespace {

using qvwin::controls::StateTable;
using qvwin::controls::StyleOf;

// EndDialog sets ended and result, and RunModalDialog reads them; result stays -1 when the dialog
// never ends. defaultId 0 means DM_SETDEFID never set one, and font is deleted with the dialog.
struct Dialog {
  HFONT font = nullptr;
  bool ended = false;
  INT_PTR result = -1;
  int defaultId = 0;
};

// Allocated on first use and never deleted, so the table is not destroyed at program exit while
// windows may still look it up.
StateTable<Dialog>& Dialogs() {
  static auto* table = new StateTable<Dialog>;
  return *table;
}

// The dialog procedure's answer, which some messages return directly and the rest leave in
// DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message) {
  // The colour range holds all seven WM_CTLCOLOR messages, each answered with a brush handle.
  return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_INITDIALOG ||
         message == WM_QUERYDRAGICON || message == WM_COMPAREITEM;
}

// Tab stops are the visible, enabled WS_TABSTOP children in child order, and the focus wraps at
// either end. With three stops and the focus on the first, backwards gives (0 + 3 - 1) % 3 = 2,
// the last. When the focus is on no stop, forwards picks the first and backwards the last.
void MoveFocus(HWND dialog, bool backwards) {
  std::vector<HWND> stops;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const DWORD style = StyleOf(child);
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) stops.push_back(child);
  }
  if (stops.empty()) return;
  HWND focus = GetFocus();
  while (focus && focus != dialog && GetParent(focus) != dialog) focus = GetParent(focus);
  auto it = std::find(stops.begin(), stops.end(), focus);
  size_t next = 0;
  if (it != stops.end()) {
    const size_t at = static_cast<size_t>(it - stops.begin());
    next = backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
  } else if (backwards) {
    next = stops.size() - 1;
  }
  SetFocus(stops[next]);
  // A control answering DLGC_HASSETSEL, such as an edit, gets all its text selected.
  if (SendMessageW(stops[next], WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(stops[next], EM_SETSEL, 0, -1);
}

HWND FirstTabStop(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const DWORD style = StyleOf(child);
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return child;
  }
  return nullptr;
}

// Sends BN_CLICKED to the dialog itself, so its procedure decides what the click does. A disabled
// control ignores it, while an id with no control still sends it with a null handle, so IDCANCEL
// works without a Cancel button.
void Click(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (control && !IsWindowEnabled(control)) return;
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// The id Enter clicks: the DM_GETDEFID answer when its high word is DC_HASDEFID, else the first
// child reporting DLGC_DEFPUSHBUTTON, else IDOK.
int DefaultId(HWND dialog) {
  const LRESULT answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(answer) == DC_HASDEFID) return LOWORD(answer);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(child);
  }
  return IDOK;
}

LRESULT DefaultDialog(HWND dialog, Dialog& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(dialog, &client);
      // Returns 1 so the background counts as erased.
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_CTLCOLOREDIT:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CLOSE:
      // Closing works like pressing Cancel, so the procedure ends the dialog from its IDCANCEL
      // command; nothing is destroyed here.
      Click(dialog, IDCANCEL);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case DM_GETDEFID:
      // A return of 0 tells DefaultId that no default id was set.
      return state.defaultId ? MAKELRESULT(static_cast<WORD>(state.defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
      state.defaultId = static_cast<int>(wParam);
      return TRUE;
    case WM_NEXTDLGCTL:
      // A nonzero lParam means wParam is the window to focus; otherwise a nonzero wParam moves
      // backwards.
      if (lParam) SetFocus(reinterpret_cast<HWND>(wParam));
      else MoveFocus(dialog, wParam != 0);
      return 0;
    default:
      return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

LRESULT CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) Dialogs().Make(dialog);
  Dialog* state = Dialogs().Find(dialog);
  // Messages that arrive before WM_NCCREATE find no record and get only the default window
  // handling.
  if (!state) return DefWindowProcW(dialog, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    if (state->font) DeleteObject(state->font);
    Dialogs().Drop(dialog);
    return DefWindowProcW(dialog, message, wParam, lParam);
  }
  auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
  if (procedure) {
    // Cleared first, so a message handled without setting DWLP_MSGRESULT answers 0.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR handled = procedure(dialog, message, wParam, lParam);
    // Looked up again because the procedure may destroy the dialog during the call, which drops
    // its record; then the answer is 0.
    state = Dialogs().Find(dialog);
    if (!state) return 0;
    if (ReturnsDirectly(message)) {
      // WM_INITDIALOG's answer is final even when FALSE, since it only says whether to set the
      // focus.
      if (handled || message == WM_INITDIALOG) return handled;
    } else if (handled) {
      return GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
    }
  }
  return DefaultDialog(dialog, *state, message, wParam, lParam);
}

}  // namespace

namespace qvwin::controls {
WNDPROC DialogProcedure() { return DialogProc; }
}  // namespace qvwin::controls

namespace qvwin {

// Each part is rounded down on its own at 1.5 pixels per unit: x 7 and cx 7 give left 10 and right
// 20, one less than 14 units at once.
RECT DialogUnitsToPixels(SHORT x, SHORT y, SHORT cx, SHORT cy) {
  auto px = [](int v) { return v * 3 / 2; };
  return {px(x), px(y), px(x) + px(cx), px(y) + px(cy)};
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC procedure,
                              LPARAM param) {
  const RECT box = DialogUnitsToPixels(t.x, t.y, t.cx, t.cy);
  int x = box.left, y = box.top;
  const int width = box.right - box.left, height = box.bottom - box.top;
  const bool child = (t.style & WS_CHILD) != 0;
  // A 300-pixel-wide dialog in a work area from 0 to 1024 gets x = (1024 - 300) / 2 = 362; a child
  // keeps its template place.
  if (!child && ((t.style & DS_CENTER) || (t.x == 0 && t.y == 0))) {
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    x = work.left + (work.right - work.left - width) / 2;
    y = work.top + (work.bottom - work.top - height) / 2;
  }
  const std::u16string className = t.className.empty() ? std::u16string(u"#32770") : t.className;
  HWND dialog = CreateWindowExW(t.exStyle, className.c_str(), t.title.c_str(), t.style & ~WS_VISIBLE, x, y, width,
                                height, parent, nullptr, instance, nullptr);
  if (!dialog) return nullptr;
  // Stored after creation, so messages sent during CreateWindowExW get only the default handling.
  SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
  HFONT font = nullptr;
  // A negative height makes CreateFontA match the character height rather than the cell height.
  if (t.style & DS_SETFONT) {
    // Points at 96 dots per inch: 9 points is a 12-pixel character height.
    font = CreateFontA(-(t.pointSize * 4 / 3), 0, 0, 0, t.weight ? t.weight : FW_NORMAL, t.italic, 0, 0, t.charset, 0, 0,
                       0, 0, qvwin::detail::Utf16ToAnsi(t.face).c_str());
    if (Dialog* state = Dialogs().Find(dialog)) state->font = font;
  }
  for (const DialogItemTemplate& item : t.items) {
    const std::u16string itemClass = item.classOrdinal ? PredefinedClassName(item.classOrdinal) : item.className;
    const RECT at = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
    // Every item is forced to be a child, and its id is cut to 16 bits.
    HWND control = CreateWindowExW(item.exStyle, itemClass.c_str(), item.title.c_str(), item.style | WS_CHILD, at.left,
                                   at.top, at.right - at.left, at.bottom - at.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id & 0xFFFF)), instance, nullptr);
    // One control that cannot be made destroys the whole dialog, so callers get a complete dialog
    // or null.
    if (!control) {
      DestroyWindow(dialog);
      return nullptr;
    }
    if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  HWND first = FirstTabStop(dialog);
  // A nonzero answer asks for the focus on the first tab stop passed in wParam.
  const LRESULT focus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // The procedure may destroy the dialog while handling WM_INITDIALOG.
  if (!IsWindow(dialog)) return nullptr;
  if (focus && first) SetFocus(first);
  if (t.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

INT_PTR RunModalDialog(HWND dialog, HWND owner) {
  if (!IsWindow(dialog)) return -1;
  // Only an owner that was enabled is disabled and later enabled again.
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  Dialog* state = Dialogs().Find(dialog);
  // Not shown when EndDialog already ran, for example during WM_INITDIALOG.
  if (state && !state->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  MSG msg{};
  for (;;) {
    state = Dialogs().Find(dialog);
    // Checked before each wait; EndDialog posts WM_NULL so a waiting GetMessageW returns and this
    // check sees the end.
    if (!state || state->ended) break;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT is posted again with its exit code so the enclosing message loop also ends.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0) break;
    // IsDialogMessageW dispatches messages for the dialog and its controls itself, returning FALSE
    // only for other windows.
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  state = Dialogs().Find(dialog);
  const INT_PTR result = state && state->ended ? state->result : -1;
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

}  // namespace qvwin

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC procedure, LPARAM param) {
  DialogTemplate dialogTemplate;
  if (!qvwin::LoadDialogTemplate(instance, name, &dialogTemplate)) return nullptr;
  return qvwin::CreateDialogFromTemplate(instance, dialogTemplate, parent, procedure, param);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC procedure, LPARAM param) {
  DialogTemplate dialogTemplate;
  if (!qvwin::LoadDialogTemplate(instance, name, &dialogTemplate)) return -1;
  // Cleared so RunModalDialog shows the dialog, and a dialog ended during WM_INITDIALOG never
  // appears.
  dialogTemplate.style &= ~WS_VISIBLE;
  HWND dialog = qvwin::CreateDialogFromTemplate(instance, dialogTemplate, parent, procedure, param);
  if (!dialog) return -1;
  return qvwin::RunModalDialog(dialog, parent);
}

// Only marks the dialog ended and hides it; RunModalDialog destroys it, while a modeless dialog
// stays hidden.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  Dialog* state = Dialogs().Find(dialog);
  if (!state) return FALSE;
  state->ended = true;
  state->result = result;
  ShowWindow(dialog, SW_HIDE);
  // Wakes the modal loop if it waits.
  PostMessageW(dialog, WM_NULL, 0, 0);
  return TRUE;
}

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
  if (!msg || !dialog || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    const WPARAM key = msg->wParam;
    if (qvwin::controls::ComboListKey(GetFocus(), key)) return TRUE;
    // The MSG goes along so the control can decide per key, as a multi-line edit does for Enter.
    const LRESULT code = SendMessageW(msg->hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg));
    if (key == VK_TAB && !(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) {
      MoveFocus(dialog, GetKeyState(VK_SHIFT) < 0);
      return TRUE;
    }
    if (key == VK_RETURN && !(code & DLGC_WANTALLKEYS)) {
      HWND focus = GetFocus();
      const LRESULT focusCode = focus ? SendMessageW(focus, WM_GETDLGCODE, 0, 0) : 0;
      // Enter clicks the focused push button, default or not, and otherwise the default id.
      Click(dialog, (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) ? GetDlgCtrlID(focus) : DefaultId(dialog));
      return TRUE;
    }
    if (key == VK_ESCAPE && !(code & DLGC_WANTALLKEYS)) {
      Click(dialog, IDCANCEL);
      return TRUE;
    }
  }
  // Every message for the dialog is dispatched here, so TRUE tells the caller not to dispatch it
  // again.
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) { return IsDialogMessageW(dialog, msg); }

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return DialogProc(dialog, message, wParam, lParam);
}

LONG GetDialogBaseUnits() { return MAKELONG(6, 12); }

BOOL MapDialogRect(HWND, LPRECT rect) {
  if (!rect) return FALSE;
  // The size is converted as width and height: (4, 8, 104, 28) becomes (6, 12, 156, 42).
  const RECT mapped = qvwin::DialogUnitsToPixels(static_cast<SHORT>(rect->left), static_cast<SHORT>(rect->top),
                                                 static_cast<SHORT>(rect->right - rect->left),
                                                 static_cast<SHORT>(rect->bottom - rect->top));
  *rect = mapped;
  return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    // With no such control, a buffer that has room is made empty.
    if (text && size > 0) text[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(control, text, size));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  SendMessageW(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0)) : 0;
}

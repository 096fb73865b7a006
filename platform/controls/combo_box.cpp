// The "ComboBox" class and its drop-down list ("ComboLBox").
#include <algorithm>
#include <vector>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/win32/user/display/screen.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/window_tree.h"

namespace qvwin::controls {

namespace {

// Control id of the edit child; its EN_CHANGE is matched by the edit's handle, not by this id.
constexpr int kEditId = 1001;
// Caps both the list's height and the rows PaintList draws, so the two always agree.
constexpr int kMaxShownRows = 30;

// One list entry: rows with strings fill text, and rows without strings keep the added lParam in
// data instead.
struct Row {
  std::u16string text;
  ULONG_PTR data = 0;
};

// Per-window state of one combo box, held in Combos() from WM_NCCREATE to WM_NCDESTROY and shared
// by ComboProc, ListProc and ComboListKey.
struct Combo {
  HFONT font = nullptr;
  HWND edit = nullptr;
  HWND list = nullptr;
  std::vector<Row> rows;
  // CB_ERR when nothing is selected; inserts and deletes shift it so it keeps naming the same row.
  int selected = CB_ERR;
  int hot = CB_ERR;  // the row under the pointer or the arrow keys while dropped
  // Font height plus 2, or the parent's WM_MEASUREITEM answer, or a CB_SETITEMHEIGHT value; the
  // list is this many pixels per row.
  int itemHeight = 0;
  // 0 means the list opens as wide as the combo box's window rect.
  int droppedWidth = 0;
  bool dropped = false;
  // Set once Measure has run; WM_SETFONT clears it so the next Measure uses the new font.
  bool measured = false;
  bool settingText = false;  // the combo box itself changes the edit's text: no CBN_EDITCHANGE
};

StateTable<Combo>& Combos() {
  static auto* table = new StateTable<Combo>;
  return *table;
}

// The list window's combo box.
StateTable<HWND>& ListOwners() {
  // Filled when the combo box creates its list in WM_CREATE and emptied in WM_DESTROY, so ListProc
  // finds no state for a list whose combo box is going away.
  static auto* table = new StateTable<HWND>;
  return *table;
}

// Rows carry strings with CBS_HASSTRINGS or when neither owner-draw style is set; for example
// CBS_OWNERDRAWFIXED alone gives false, and added strings become item data.
bool HasStrings(HWND combo) {
  const DWORD style = StyleOf(combo);
  return (style & CBS_HASSTRINGS) || !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));
}
bool OwnerDrawn(HWND combo) { return (StyleOf(combo) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
// The low two style bits pick the kind: 0x2 (CBS_DROPDOWN) has an edit child, 0x3
// (CBS_DROPDOWNLIST) does not.
bool HasEdit(HWND combo) { return (StyleOf(combo) & 0x3u) == CBS_DROPDOWN; }

// Width in pixels of the arrow area, shared by painting and PlaceEdit so the edit never covers the
// arrow.
int ArrowWidth() { return 17; }

// Runs once per font: with tmHeight 16 the row height is 18; owner-drawn boxes then offer 18 to
// the parent in WM_MEASUREITEM, and an answer of 0 keeps 18.
void Measure(HWND combo, Combo& c) {
  if (c.measured) return;
  c.measured = true;
  // A memory DC is enough to read metrics; with no font set, the DC's default font is measured.
  HDC dc = CreateCompatibleDC(nullptr);
  if (c.font) SelectObject(dc, c.font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  DeleteDC(dc);
  c.itemHeight = metrics.tmHeight + 2;
  if (OwnerDrawn(combo)) {
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_COMBOBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(combo));
    measure.itemHeight = static_cast<UINT>(c.itemHeight);
    SendMessageW(GetParent(combo), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    if (measure.itemHeight > 0) c.itemHeight = static_cast<int>(measure.itemHeight);
  }
}

// Owner-drawn boxes hand the whole row to the parent, with ODS_COMBOBOXEDIT when drawing the face;
// otherwise the background is filled even for an index out of range, so no selection paints a
// blank face.
void DrawRow(HWND combo, Combo& c, HDC dc, int index, RECT rect, bool selected, bool inEdit) {
  if (OwnerDrawn(combo)) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(combo));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (selected ? ODS_SELECTED : 0u) | (inEdit ? ODS_COMBOBOXEDIT : 0u);
    item.hwndItem = combo;
    item.hDC = dc;
    item.rcItem = rect;
    item.itemData = index >= 0 && index < static_cast<int>(c.rows.size()) ? c.rows[static_cast<size_t>(index)].data : 0;
    SendMessageW(GetParent(combo), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    return;
  }
  Fill(dc, rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (index < 0 || index >= static_cast<int>(c.rows.size())) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  rect.left += 2;
  DrawText16(dc, c.rows[static_cast<size_t>(index)].text, rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Clears dropped before releasing capture, so the WM_CAPTURECHANGED that ReleaseCapture sends to
// the list finds the list already closed and does not close it again.
void CloseList(HWND combo, Combo& c) {
  if (!c.dropped) return;
  c.dropped = false;
  if (GetCapture() == c.list) ReleaseCapture();
  if (c.list) ShowWindow(c.list, SW_HIDE);
  NotifyParent(combo, CBN_CLOSEUP);
}

// CBN_DROPDOWN goes out before the size is worked out, so rows the parent adds then count toward
// the list's height.
void OpenList(HWND combo, Combo& c) {
  if (c.dropped) return;
  Measure(combo, c);
  NotifyParent(combo, CBN_DROPDOWN);
  // The parent may have changed the rows while told.
  Combo* again = Combos().Find(combo);
  // c may no longer exist if the parent destroyed the combo box, so only the fresh lookup is
  // checked; a list the parent opened meanwhile is left as it is.
  if (!again || again->dropped) return;
  RECT screen{};
  GetWindowRect(combo, &screen);
  // Between 1 and 30 rows tall: 0 rows still give one row of height, and 45 rows give 30.
  const int rows = std::min<int>(std::max<int>(static_cast<int>(c.rows.size()), 1), kMaxShownRows);
  const int width = c.droppedWidth > 0 ? c.droppedWidth : screen.right - screen.left;
  // Placed in screen coordinates just under the combo box's window rect.
  MoveWindow(c.list, screen.left, screen.bottom, width, rows * c.itemHeight, FALSE);
  c.dropped = true;
  // The highlighted row starts at the current selection.
  c.hot = c.selected;
  ShowWindow(c.list, SW_SHOWNA);
  InvalidateRect(c.list, nullptr, FALSE);
  // Capture brings presses outside the list to ListProc, which closes the list for them.
  SetCapture(c.list);
}

// Picks a row from the list: the selection, the edit's text when the rows have strings, then
// CBN_SELCHANGE. The parent may rebuild or destroy the combo box while told.
// Puts text in the edit field without it counting as the user's change.
void SetEditText(Combo& c, const std::u16string& text) {
  // settingText is set only for the duration of the call, so the edit's EN_CHANGE arriving inside
  // it raises no CBN_EDITCHANGE.
  if (!c.edit) return;
  c.settingText = true;
  SetWindowTextW(c.edit, text.c_str());
  c.settingText = false;
}

// The edit's text is fully selected after the change; CBN_SELCHANGE goes last, so nothing in c is
// read once the parent has had its turn.
void Pick(HWND combo, Combo& c, int index) {
  c.selected = index;
  if (c.edit && HasStrings(combo) && index >= 0 && index < static_cast<int>(c.rows.size())) {
    SetEditText(c, c.rows[static_cast<size_t>(index)].text);
    SendMessageW(c.edit, EM_SETSEL, 0, -1);
  }
  InvalidateRect(combo, nullptr, FALSE);
  NotifyParent(combo, CBN_SELCHANGE);
}

// Paints the face: the parent's brush (WM_CTLCOLOREDIT when there is an edit, WM_CTLCOLORSTATIC
// otherwise), a grey frame, the arrow box, and for drop-down lists the selected row.
void PaintCombo(HWND combo, Combo& c) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(combo, &paint);
  if (!dc) return;
  if (c.font) SelectObject(dc, c.font);
  RECT client{};
  GetClientRect(combo, &client);
  HBRUSH brush = ControlBrush(combo, HasEdit(combo) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, dc);
  FillRect(dc, &client, brush);
  Frame(dc, client, RGB(122, 122, 122));
  RECT arrow{client.right - ArrowWidth(), 1, client.right - 1, client.bottom - 1};
  Fill(dc, arrow, RGB(225, 225, 225));
  // A small downward triangle.
  const int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2 - 1;
  // Four rows of 7, 5, 3 and 1 pixels, each centred on cx, make the triangle.
  for (int i = 0; i < 4; ++i) Fill(dc, {cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, RGB(51, 51, 51));
  if (!HasEdit(combo)) {
    RECT face{client.left + 1, client.top + 1, arrow.left, client.bottom - 1};
    // The selected row is drawn highlighted only while the combo box itself has the focus.
    DrawRow(combo, c, dc, c.selected, face, GetFocus() == combo, true);
  }
  EndPaint(combo, &paint);
}

// Rows are stacked from the top at itemHeight each; the hot row, not the selection, is
// highlighted.
void PaintList(HWND list, HWND combo, Combo& c) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(list, &paint);
  if (!dc) return;
  if (c.font) SelectObject(dc, c.font);
  RECT client{};
  GetClientRect(list, &client);
  Fill(dc, client, GetSysColor(COLOR_WINDOW));
  for (int i = 0; i < static_cast<int>(c.rows.size()) && i < kMaxShownRows; ++i) {
    RECT row{0, i * c.itemHeight, client.right, (i + 1) * c.itemHeight};
    DrawRow(combo, c, dc, i, row, i == c.hot, false);
  }
  EndPaint(list, &paint);
}

// For a client area of 120 by 24 the edit sits at (3, 1) and is 99 by 22; both sizes stop at 0 for
// tiny boxes.
void PlaceEdit(HWND combo, Combo& c) {
  if (!c.edit) return;
  RECT client{};
  GetClientRect(combo, &client);
  MoveWindow(c.edit, 3, 1, std::max<int>(client.right - ArrowWidth() - 4, 0), std::max<int>(client.bottom - 2, 0), TRUE);
}

LRESULT CALLBACK ComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  // State is made before the lookup so every message from WM_NCCREATE on finds it; earlier
  // messages go to DefWindowProcW.
  if (message == WM_NCCREATE) Combos().Make(combo);
  Combo* state = Combos().Find(combo);
  if (!state) return DefWindowProcW(combo, message, wParam, lParam);
  Combo& c = *state;
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      if (HasEdit(combo)) {
        // Created at zero size; PlaceEdit sizes it right away and again on each WM_SIZE.
        c.edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0, combo,
                                 reinterpret_cast<HMENU>(static_cast<uintptr_t>(kEditId)), create->hInstance, nullptr);
        PlaceEdit(combo, c);
      }
      // A popup's owner must be a top-level window, so the walk climbs past child windows.
      HWND owner = GetParent(combo);
      while (owner && (StyleOf(owner) & WS_CHILD)) owner = GetParent(owner);
      // Created hidden at 1 by 1; OpenList sizes and shows it each time it opens.
      c.list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"ComboLBox", u"", WS_POPUP | WS_BORDER, 0, 0, 1, 1, owner,
                               nullptr, create->hInstance, nullptr);
      // Returning -1 makes the combo box's creation fail when the list can't be made.
      if (!c.list) return -1;
      *ListOwners().Make(c.list) = combo;
      return 0;
    }
    case WM_DESTROY:
      // The list is closed and its owner entry dropped before it is destroyed, so its last
      // messages reach only DefWindowProcW.
      CloseList(combo, c);
      if (c.list) {
        ListOwners().Drop(c.list);
        DestroyWindow(c.list);
        c.list = nullptr;
      }
      return 0;
    case WM_NCDESTROY:
      // The state goes last, after every other message of the window has been handled.
      Combos().Drop(combo);
      return DefWindowProcW(combo, message, wParam, lParam);
    case WM_GETDLGCODE:
      // Asks the dialog manager to leave arrow keys and characters to the control.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
      PaintCombo(combo, c);
      return 0;
    case WM_ERASEBKGND:
      // Nothing to erase: WM_PAINT fills the whole client area.
      return 1;
    case WM_SIZE:
      PlaceEdit(combo, c);
      return 0;
    case WM_SETFONT:
      c.font = reinterpret_cast<HFONT>(wParam);
      // Remeasures at once with the new font, which replaces any height set by CB_SETITEMHEIGHT.
      c.measured = false;
      Measure(combo, c);
      if (c.edit) SendMessageW(c.edit, WM_SETFONT, wParam, lParam);
      // LOWORD of lParam is the redraw flag of WM_SETFONT.
      if (LOWORD(lParam)) InvalidateRect(combo, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(c.font);
    case WM_SETTEXT:
      if (c.edit) {
        // The flag keeps the edit's EN_CHANGE from reporting this program-set text as
        // CBN_EDITCHANGE.
        c.settingText = true;
        const LRESULT result = SendMessageW(c.edit, WM_SETTEXT, wParam, lParam);
        c.settingText = false;
        return result;
      }
      return DefWindowProcW(combo, message, wParam, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      // With an edit, the combo box's text is the edit's text.
      if (c.edit) return SendMessageW(c.edit, message, wParam, lParam);
      return DefWindowProcW(combo, message, wParam, lParam);
    case WM_SETFOCUS:
      // Without an edit, only a repaint is needed so the face's highlight follows the focus.
      if (c.edit) SetFocus(c.edit);
      else InvalidateRect(combo, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(combo, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      // A click takes the focus unless the combo box or its edit already has it, then opens or
      // closes the list.
      if (GetFocus() != combo && !(c.edit && GetFocus() == c.edit)) SetFocus(combo);
      if (c.dropped) CloseList(combo, c);
      else OpenList(combo, c);
      return 0;
    case WM_KEYDOWN:
      // F4 toggles the list; all other keys are dropped here.
      if (wParam == VK_F4) {
        if (c.dropped) CloseList(combo, c);
        else OpenList(combo, c);
      }
      return 0;
    case WM_COMMAND:
      if (c.edit && reinterpret_cast<HWND>(lParam) == c.edit && HIWORD(wParam) == EN_CHANGE) {
        // The combo box's text is its edit's, for GetWindowText on the combo box.
        qvwin::detail::StoreWindowTitle(combo, TextOf(c.edit));
        // Text set through WM_SETTEXT, CB_SETCURSEL or a pick is mirrored like the user's, but
        // only the user's edits are reported.
        if (!c.settingText) NotifyParent(combo, CBN_EDITCHANGE);
      }
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      // The children's colours are the dialog's to give.
      return SendMessageW(GetParent(combo), message, wParam, lParam);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
      return SendMessageW(GetParent(combo), message, wParam, lParam);
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      Row row;
      if (HasStrings(combo)) {
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        // A null string adds an empty row.
        row.text = text ? text : u"";
      } else {
        row.data = static_cast<ULONG_PTR>(lParam);
      }
      int at = static_cast<int>(c.rows.size());
      // A negative index appends, and one past the end is clamped: with 3 rows, wParam 7 inserts
      // at 3.
      if (message == CB_INSERTSTRING && static_cast<int>(wParam) >= 0) at = std::min<int>(static_cast<int>(wParam), at);
      // Only CB_ADDSTRING sorts; CB_INSERTSTRING keeps the place it was given even with CBS_SORT.
      if (message == CB_ADDSTRING && (StyleOf(combo) & CBS_SORT)) at = SortedPlace(combo, ODT_COMBOBOX, HasStrings(combo), c.rows, row);
      c.rows.insert(c.rows.begin() + at, row);
      // With row 2 selected, inserting at 1 moves the selection to 3.
      if (c.selected >= at) ++c.selected;
      if (c.dropped) InvalidateRect(c.list, nullptr, FALSE);
      // Returns the index the row went to.
      return at;
    }
    case CB_DELETESTRING: {
      const int at = static_cast<int>(wParam);
      if (at < 0 || at >= static_cast<int>(c.rows.size())) return CB_ERR;
      c.rows.erase(c.rows.begin() + at);
      if (c.selected == at) c.selected = CB_ERR;
      else if (c.selected > at) --c.selected;
      if (c.dropped) InvalidateRect(c.list, nullptr, FALSE);
      // Returns the number of rows left; deleting the selected row clears the selection.
      return static_cast<LRESULT>(c.rows.size());
    }
    case CB_RESETCONTENT:
      // The list stays open if it was dropped; it just repaints empty.
      c.rows.clear();
      c.selected = CB_ERR;
      c.hot = CB_ERR;
      if (c.dropped) InvalidateRect(c.list, nullptr, FALSE);
      InvalidateRect(combo, nullptr, FALSE);
      return 0;
    case CB_GETCOUNT:
      return static_cast<LRESULT>(c.rows.size());
    case CB_GETCURSEL:
      return c.selected;
    case CB_SETCURSEL: {
      const int at = static_cast<int>(wParam);
      // Any index out of range, CB_ERR included, clears the selection; no CBN_SELCHANGE is sent.
      c.selected = at >= 0 && at < static_cast<int>(c.rows.size()) ? at : CB_ERR;
      if (c.edit && HasStrings(combo)) {
        // The edit shows the selected row's text, or is emptied when nothing is selected.
        SetEditText(c, c.selected == CB_ERR ? std::u16string() : c.rows[static_cast<size_t>(c.selected)].text);
      }
      InvalidateRect(combo, nullptr, FALSE);
      return c.selected;
    }
    case CB_GETITEMDATA: {
      const int at = static_cast<int>(wParam);
      if (at < 0 || at >= static_cast<int>(c.rows.size())) return CB_ERR;
      return static_cast<LRESULT>(c.rows[static_cast<size_t>(at)].data);
    }
    case CB_SETITEMDATA: {
      const int at = static_cast<int>(wParam);
      if (at < 0 || at >= static_cast<int>(c.rows.size())) return CB_ERR;
      c.rows[static_cast<size_t>(at)].data = static_cast<ULONG_PTR>(lParam);
      return 0;
    }
    case CB_GETLBTEXTLEN:
    case CB_GETLBTEXT: {
      const int at = static_cast<int>(wParam);
      if (at < 0 || at >= static_cast<int>(c.rows.size())) return CB_ERR;
      const std::u16string& text = c.rows[static_cast<size_t>(at)].text;
      // The caller's buffer needs CB_GETLBTEXTLEN plus one characters, for the terminating null
      // written after the text.
      if (message == CB_GETLBTEXT && lParam) {
        auto* out = reinterpret_cast<char16_t*>(lParam);
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = u'\0';
      }
      // The length excludes the null; rows without strings have empty text and give 0.
      return static_cast<LRESULT>(text.size());
    }
    case CB_SHOWDROPDOWN:
      if (wParam) OpenList(combo, c);
      else CloseList(combo, c);
      // Returns TRUE for opening and closing alike.
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return c.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDWIDTH: {
      if (c.droppedWidth > 0) return c.droppedWidth;
      RECT client{};
      GetClientRect(combo, &client);
      // With no width set, reports the client width.
      return client.right;
    }
    case CB_SETDROPPEDWIDTH:
      c.droppedWidth = static_cast<int>(wParam);
      return c.droppedWidth;
    case CB_GETITEMHEIGHT:
      Measure(combo, c);
      return c.itemHeight;
    case CB_SETITEMHEIGHT:
      // Accepts 1 to 255; Measure runs first so its measured flag is set and a later call can't
      // replace the new height.
      if (static_cast<int>(lParam) <= 0 || lParam > 255) return CB_ERR;
      Measure(combo, c);
      c.itemHeight = static_cast<int>(lParam);
      return 0;
    case CB_SETEDITSEL:
      if (!c.edit) return CB_ERR;
      // Both words are sign-extended: lParam 0xFFFF0000 selects from 0 to -1, which EM_SETSEL
      // takes as the end of the text.
      SendMessageW(c.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                   static_cast<LPARAM>(static_cast<SHORT>(HIWORD(lParam))));
      return TRUE;
    case CB_LIMITTEXT:
      if (!c.edit) return CB_ERR;
      // Only drop-down boxes with an edit have a limit; others give CB_ERR.
      SendMessageW(c.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    default:
      return DefWindowProcW(combo, message, wParam, lParam);
  }
}

LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  // Reaches the state through list, then owner combo box; if either is gone the list behaves as a
  // plain window.
  HWND* owner = ListOwners().Find(list);
  HWND combo = owner ? *owner : nullptr;
  Combo* state = combo ? Combos().Find(combo) : nullptr;
  if (!state) return DefWindowProcW(list, message, wParam, lParam);
  Combo& c = *state;
  // Maps a client point to a row: with rows 18 high, y = 40 is row 2; points outside the client
  // area or below the last row give CB_ERR.
  auto rowAt = [&](LPARAM at) {
    const int x = static_cast<SHORT>(LOWORD(at)), y = static_cast<SHORT>(HIWORD(at));
    RECT client{};
    GetClientRect(list, &client);
    if (x < 0 || y < 0 || x >= client.right || y >= client.bottom || c.itemHeight <= 0) return CB_ERR;
    const int row = y / c.itemHeight;
    return row < static_cast<int>(c.rows.size()) ? row : CB_ERR;
  };
  switch (message) {
    case WM_PAINT:
      PaintList(list, combo, c);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      return 3;  // MA_NOACTIVATE: the dialog keeps the focus
    case WM_MOUSEMOVE: {
      // Outside the rows the hot row stays where it was.
      const int row = rowAt(lParam);
      if (row != CB_ERR && row != c.hot) {
        c.hot = row;
        InvalidateRect(list, nullptr, FALSE);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      // A press outside the list closes it without picking.
      if (rowAt(lParam) == CB_ERR) {
        RECT client{};
        GetClientRect(list, &client);
        // While the list holds capture, presses anywhere arrive in its client coordinates, so a
        // point outside the client rect is a press outside the list.
        const POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        // A press inside the list but below the last row leaves it open.
        if (!PtInRect(&client, at)) CloseList(combo, c);
      }
      return 0;
    case WM_LBUTTONUP: {
      const int row = rowAt(lParam);
      if (row == CB_ERR) return 0;
      // Closing first hides the list and releases capture before the parent hears CBN_CLOSEUP and
      // then CBN_SELCHANGE.
      CloseList(combo, c);
      Pick(combo, c, row);
      return 0;
    }
    case WM_KEYDOWN:
      // Keys are taken by ComboListKey through the focused window instead.
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window closes the list.
      if (c.dropped && reinterpret_cast<HWND>(lParam) != list) CloseList(combo, c);
      return 0;
    default:
      return DefWindowProcW(list, message, wParam, lParam);
  }
}

}  // namespace

// The arrow keys and Enter of a dropped list come to the combo box or its edit, which has the
// focus; the dialog manager hands them here first.
bool ComboListKey(HWND focus, WPARAM key) {
  // The focus is either the combo box itself or, for drop-down boxes, its edit, whose parent is
  // the combo box.
  HWND combo = focus;
  Combo* c = Combos().Find(combo);
  if (!c) {
    combo = GetParent(focus);
    c = combo ? Combos().Find(combo) : nullptr;
  }
  // Returns false when no list is open, so the dialog handles the key in its usual way.
  if (!c || !c->dropped) return false;
  const int count = static_cast<int>(c->rows.size());
  switch (key) {
    case VK_DOWN:
    case VK_UP: {
      if (count == 0) return true;
      // With no hot row, either key starts at row 0; with 5 rows and row 4 hot, Down stays at 4.
      int next = c->hot == CB_ERR ? 0 : c->hot + (key == VK_DOWN ? 1 : -1);
      next = std::clamp(next, 0, count - 1);
      c->hot = next;
      InvalidateRect(c->list, nullptr, FALSE);
      // Each step picks the row, so the selection and edit text follow the arrows, with a
      // CBN_SELCHANGE per step.
      Pick(combo, *c, next);
      return true;
    }
    case VK_RETURN:
    case VK_ESCAPE:
      // Enter and Escape both only close, keeping whatever row the arrows already picked.
      CloseList(combo, *c);
      return true;
    default:
      return false;
  }
}

// Hands out the window procedures for registering the "ComboBox" and "ComboLBox" classes.
WNDPROC ComboBoxProcedure() { return ComboProc; }
WNDPROC ComboListProcedure() { return ListProc; }

}  // namespace qvwin::controls

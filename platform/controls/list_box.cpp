// The "ListBox" class: a framed list of rows, one selected, scrolled by the wheel and the keys.
#include <algorithm>
#include <vector>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/window_tree.h"

namespace qvwin::controls {

namespace {

// Plain rows and LBS_HASSTRINGS rows keep their text; other owner-drawn rows keep the value passed
// to add or insert in `data`, and their text stays empty.
struct Row {
  std::u16string text;
  ULONG_PTR data = 0;
};

// One per window, made at WM_NCCREATE and dropped at WM_NCDESTROY. `selected` is LB_ERR when no
// row is selected, and `itemHeight` holds only once Measure has run.
struct List {
  HFONT font = nullptr;
  std::vector<Row> rows;
  int selected = LB_ERR;
  int top = 0;  // the first row shown
  int itemHeight = 0;
  bool measured = false;
  bool focused = false;
};

StateTable<List>& Lists() {
  static auto* table = new StateTable<List>;
  return *table;
}

bool OwnerDrawn(HWND list) { return (StyleOf(list) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool HasStrings(HWND list) { return !OwnerDrawn(list) || (StyleOf(list) & LBS_HASSTRINGS); }
// Rows sit inside a one-pixel frame with WS_BORDER.
int Inset(HWND list) { return (StyleOf(list) & WS_BORDER) ? 1 : 0; }

// Runs once until WM_SETFONT clears `measured`. The height comes from the font's tmHeight on a
// memory DC. An owner-drawn parent may change it through WM_MEASUREITEM, and a zero answer keeps
// the font height.
void Measure(HWND list, List& l) {
  if (l.measured) return;
  l.measured = true;
  HDC dc = CreateCompatibleDC(nullptr);
  if (l.font) SelectObject(dc, l.font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  DeleteDC(dc);
  l.itemHeight = metrics.tmHeight;
  if (OwnerDrawn(list)) {
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(list));
    measure.itemHeight = static_cast<UINT>(l.itemHeight);
    SendMessageW(GetParent(list), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    if (measure.itemHeight > 0) l.itemHeight = static_cast<int>(measure.itemHeight);
  }
}

int Count(const List& l) { return static_cast<int>(l.rows.size()); }

// How many whole rows the box shows, at least one.
int PageRows(HWND list, List& l) {
  Measure(list, l);
  RECT client{};
  GetClientRect(list, &client);
  // For example, a client 100 high with a border (inset 1) and rows 16 high gives (100 - 2) / 16 =
  // 6. The max with 1 avoids dividing by a zero height.
  return std::max<int>((client.bottom - 2 * Inset(list)) / std::max(l.itemHeight, 1), 1);
}

// Keeps the last page full. With 10 rows and 6 shown, top stays in 0..4; with fewer rows than a
// page, top is 0.
void ClampTop(HWND list, List& l) { l.top = std::clamp(l.top, 0, std::max(Count(l) - PageRows(list, l), 0)); }

RECT RowRect(HWND list, List& l, int index) {
  Measure(list, l);
  RECT client{};
  GetClientRect(list, &client);
  const int inset = Inset(list);
  // Rows above `top` get a negative y.
  const int top = inset + (index - l.top) * l.itemHeight;
  return {inset, top, client.right - inset, top + l.itemHeight};
}

// The row at client y, or LB_ERR below the last row.
int RowAt(HWND list, List& l, int y) {
  Measure(list, l);
  // Division truncates toward zero, so a y just above the inset would give row `top`; the y >=
  // Inset check turns that into LB_ERR. With inset 1, height 16 and top 2, y = 40 gives 2 + 39 /
  // 16 = 4.
  const int row = l.top + (y - Inset(list)) / std::max(l.itemHeight, 1);
  return y >= Inset(list) && row < Count(l) ? row : LB_ERR;
}

void Repaint(HWND list) { InvalidateRect(list, nullptr, FALSE); }

void ShowRow(HWND list, List& l, int index) {
  if (index < 0) return;
  if (index < l.top) l.top = index;
  // Scrolls as little as possible: a row below the page becomes the last row shown. With a page of
  // 6, index 10 gives top 5.
  if (index >= l.top + PageRows(list, l)) l.top = index - PageRows(list, l) + 1;
  ClampTop(list, l);
}

// Selects a row as the user does: shown, and told to the parent with LBS_NOTIFY.
void Pick(HWND list, List& l, int index) {
  // Clamping makes Down on the last row and Page Down near the end land on the last row. Picking
  // the row that is already selected sends nothing.
  index = std::clamp(index, 0, Count(l) - 1);
  if (Count(l) == 0 || index == l.selected) return;
  l.selected = index;
  ShowRow(list, l, index);
  Repaint(list);
  if (StyleOf(list) & LBS_NOTIFY) NotifyParent(list, LBN_SELCHANGE);
}

void DrawRow(HWND list, List& l, HDC dc, int index, RECT rect) {
  const bool selected = index == l.selected;
  if (OwnerDrawn(list)) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(list));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    // Only the selected row is marked, and it gets ODS_FOCUS only while the box has focus.
    item.itemState = (selected ? ODS_SELECTED : 0u) | (selected && l.focused ? ODS_FOCUS : 0u);
    item.hwndItem = list;
    item.hDC = dc;
    item.rcItem = rect;
    item.itemData = l.rows[static_cast<size_t>(index)].data;
    SendMessageW(GetParent(list), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    return;
  }
  // Plain rows get a highlight fill when selected, and their text is drawn 2 pixels in from the
  // left.
  if (selected) Fill(dc, rect, GetSysColor(COLOR_HIGHLIGHT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT text = rect;
  text.left += 2;
  DrawText16(dc, l.rows[static_cast<size_t>(index)].text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Paint(HWND list, List& l) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(list, &paint);
  if (!dc) return;
  if (l.font) SelectObject(dc, l.font);
  RECT client{};
  GetClientRect(list, &client);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  // The default colours are set first, so the parent's WM_CTLCOLORLISTBOX answer sees them and may
  // change them.
  HBRUSH brush = ControlBrush(list, WM_CTLCOLORLISTBOX, dc);
  FillRect(dc, &client, brush);
  // The parent's text colour is saved and set again before each row, because DrawRow sets its own
  // colour for the selected row.
  const COLORREF textColour = GetTextColor(dc);
  const int inset = Inset(list);
  for (int i = l.top; i < Count(l); ++i) {
    const RECT rect = RowRect(list, l, i);
    // Stops at the first row that starts below the inside of the frame; the last row drawn may be
    // cut off.
    if (rect.top >= client.bottom - inset) break;
    SetTextColor(dc, textColour);
    DrawRow(list, l, dc, i, rect);
  }
  // The frame goes last, so a row cut by the bottom stays inside it.
  if (inset) Frame(dc, client, RGB(122, 122, 122));
  EndPaint(list, &paint);
}

// With a buffer it copies the text and a terminator. It returns the length without the terminator,
// and a null buffer gets only the length.
LRESULT CopyText(const List& l, WPARAM index, LPARAM buffer) {
  if (static_cast<int>(index) < 0 || static_cast<int>(index) >= Count(l)) return LB_ERR;
  const std::u16string& text = l.rows[index].text;
  if (auto* out = reinterpret_cast<char16_t*>(buffer)) {
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = u'\0';
  }
  return static_cast<LRESULT>(text.size());
}

// The first row from `after` + 1 on (wrapping round) whose text starts with, or is, `text`.
int Find(const List& l, int after, const char16_t* text, bool exact) {
  if (!text || l.rows.empty()) return LB_ERR;
  const std::u16string wanted = text;
  // Folds only A to Z, so other letters must match case exactly.
  auto lower = [](std::u16string s) {
    for (auto& c : s) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return s;
  };
  const std::u16string key = lower(wanted);
  const int count = Count(l);
  // An `after` of -1 or out of range starts at row 0. With 5 rows and after = 3, rows 4, 0, 1, 2
  // and 3 are tried in that order.
  const int from = after < 0 || after >= count ? 0 : after + 1;
  for (int n = 0; n < count; ++n) {
    const int i = (from + n) % count;
    const std::u16string row = lower(l.rows[static_cast<size_t>(i)].text);
    // An empty key is a prefix of every row. A row shorter than the key compares whole and never
    // matches.
    if (exact ? row == key : row.compare(0, key.size(), key) == 0) return i;
  }
  return LB_ERR;
}

LRESULT CALLBACK ListBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages before WM_NCCREATE have no state and go to DefWindowProcW.
  if (message == WM_NCCREATE) Lists().Make(list);
  List* state = Lists().Find(list);
  if (!state) return DefWindowProcW(list, message, wParam, lParam);
  List& l = *state;
  switch (message) {
    case WM_NCDESTROY:
      // `l` refers to the dropped state and must not be touched after this point.
      Lists().Drop(list);
      return DefWindowProcW(list, message, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
      Paint(list, l);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client, so erasing is skipped to avoid flicker.
      return 1;
    case WM_SETFONT:
      l.font = reinterpret_cast<HFONT>(wParam);
      // Owner-drawn lists keep the height they were first measured at, including one set by
      // LB_SETITEMHEIGHT.
      if (!OwnerDrawn(list)) l.measured = false;
      if (LOWORD(lParam)) Repaint(list);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(l.font);
    case WM_SIZE:
      ClampTop(list, l);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      l.focused = message == WM_SETFOCUS;
      Repaint(list);
      if (StyleOf(list) & LBS_NOTIFY) NotifyParent(list, l.focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != list) SetFocus(list);
      // The cast through SHORT keeps y signed for points above the client.
      const int row = RowAt(list, l, static_cast<SHORT>(HIWORD(lParam)));
      if (row == LB_ERR) return 0;
      Pick(list, l, row);
      if (message == WM_LBUTTONDBLCLK && (StyleOf(list) & LBS_NOTIFY)) NotifyParent(list, LBN_DBLCLK);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // Each 120 of wheel delta scrolls 3 rows, and a positive delta scrolls up. A delta of 240
      // lowers top by 6; the integer division makes a delta of 40 move one row.
      l.top -= 3 * static_cast<SHORT>(HIWORD(wParam)) / 120;
      ClampTop(list, l);
      Repaint(list);
      return 0;
    case WM_KEYDOWN: {
      const int page = PageRows(list, l);
      // With no selection, at = -1, so Down picks row 0 and Up also picks row 0.
      const int at = l.selected == LB_ERR ? -1 : l.selected;
      switch (wParam) {
        case VK_UP: Pick(list, l, std::max(at - 1, 0)); break;
        case VK_DOWN: Pick(list, l, at + 1); break;
        // Page Up and Page Down move page - 1 rows, so the old row stays in view. With a page of
        // 6, row 10 goes to 5.
        case VK_PRIOR: Pick(list, l, std::max(at - page + 1, 0)); break;
        case VK_NEXT: Pick(list, l, std::max(at, 0) + page - 1); break;
        case VK_HOME: Pick(list, l, 0); break;
        case VK_END: Pick(list, l, Count(l) - 1); break;
        default: break;
      }
      return 0;
    }
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      Row row;
      if (HasStrings(list)) {
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        row.text = text ? text : u"";
      } else {
        row.data = static_cast<ULONG_PTR>(lParam);
      }
      int at = Count(l);
      // An index of -1 appends, an index equal to the count appends, and a larger index fails.
      if (message == LB_INSERTSTRING && static_cast<int>(wParam) >= 0) {
        if (static_cast<int>(wParam) > at) return LB_ERR;
        at = static_cast<int>(wParam);
      }
      // Only LB_ADDSTRING sorts; LB_INSERTSTRING keeps the position it was given.
      if (message == LB_ADDSTRING && (StyleOf(list) & LBS_SORT)) at = SortedPlace(list, ODT_LISTBOX, HasStrings(list), l.rows, row);
      l.rows.insert(l.rows.begin() + at, row);
      // The selection follows its row when rows are inserted above it.
      if (l.selected >= at) ++l.selected;
      Repaint(list);
      return at;
    }
    case LB_DELETESTRING: {
      const int at = static_cast<int>(wParam);
      if (at < 0 || at >= Count(l)) return LB_ERR;
      l.rows.erase(l.rows.begin() + at);
      // Deleting the selected row clears the selection. The message returns the number of rows
      // left.
      if (l.selected == at) l.selected = LB_ERR;
      else if (l.selected > at) --l.selected;
      ClampTop(list, l);
      Repaint(list);
      return Count(l);
    }
    case LB_RESETCONTENT:
      l.rows.clear();
      l.selected = LB_ERR;
      l.top = 0;
      Repaint(list);
      return 0;
    case LB_GETCOUNT:
      return Count(l);
    case LB_GETCURSEL:
      return l.selected;
    case LB_SETCURSEL: {
      // Set by the program: no notification. -1 removes the selection.
      const int at = static_cast<int>(wParam);
      l.selected = at >= 0 && at < Count(l) ? at : LB_ERR;
      ShowRow(list, l, l.selected);
      Repaint(list);
      // An index past the end clears the selection and returns LB_ERR; -1 clears it too.
      return at >= 0 && l.selected == LB_ERR ? LB_ERR : l.selected;
    }
    case LB_GETSEL: {
      const int at = static_cast<int>(wParam);
      if (at < 0 || at >= Count(l)) return LB_ERR;
      return at == l.selected ? 1 : 0;
    }
    case LB_GETTEXT:
      return HasStrings(list) ? CopyText(l, wParam, lParam) : LB_ERR;
    case LB_GETTEXTLEN:
      if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= Count(l)) return LB_ERR;
      // Rows without strings report the size of their data value.
      return HasStrings(list) ? static_cast<LRESULT>(l.rows[wParam].text.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_GETITEMDATA:
      if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= Count(l)) return LB_ERR;
      return static_cast<LRESULT>(l.rows[wParam].data);
    case LB_SETITEMDATA:
      if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= Count(l)) return LB_ERR;
      l.rows[wParam].data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(l, static_cast<int>(wParam), reinterpret_cast<const char16_t*>(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      // Uses a prefix search, and like LB_SETCURSEL it sends no notification.
      const int at = Find(l, static_cast<int>(wParam), reinterpret_cast<const char16_t*>(lParam), false);
      if (at == LB_ERR) return LB_ERR;
      l.selected = at;
      ShowRow(list, l, at);
      Repaint(list);
      return at;
    }
    case LB_GETTOPINDEX:
      return l.top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted on an empty list.
      if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= std::max(Count(l), 1)) return LB_ERR;
      l.top = static_cast<int>(wParam);
      ClampTop(list, l);
      Repaint(list);
      return 0;
    case LB_GETITEMHEIGHT:
      Measure(list, l);
      return l.itemHeight;
    case LB_SETITEMHEIGHT:
      // Only heights 1 to 255 are accepted. Measure runs first so that a later Measure cannot
      // overwrite the height set here.
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
      Measure(list, l);
      l.itemHeight = LOWORD(lParam);
      ClampTop(list, l);
      Repaint(list);
      return 0;
    case LB_GETITEMRECT: {
      if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= Count(l) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = RowRect(list, l, static_cast<int>(wParam));
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      // The nearest row in the low word; the high word is 1 when the point is below the rows.
      const int row = RowAt(list, l, static_cast<SHORT>(HIWORD(lParam)));
      // For a point below the rows, the low word is the last row (0 when the list is empty).
      if (row == LB_ERR) return MAKELRESULT(static_cast<WORD>(std::max(Count(l) - 1, 0)), 1);
      return MAKELRESULT(static_cast<WORD>(row), 0);
    }
    default:
      return DefWindowProcW(list, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC ListBoxProcedure() { return ListBoxProc; }

}  // namespace qvwin::controls

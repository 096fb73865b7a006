// Shared pieces of the standard controls.
#include "platform/controls/control_common.h"

#include "platform/gdi/text_extent.h"
#include "platform/win32/user/window_tree.h"

namespace qvwin::controls {

// The low word of wParam is the id cut to 16 bits and the high word the code; a control with no
// parent notifies no one.
void NotifyParent(HWND control, int code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  const int id = GetDlgCtrlID(control);
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
               reinterpret_cast<LPARAM>(control));
}

HBRUSH ControlBrush(HWND control, UINT message, HDC dc) {
  HWND parent = GetParent(control);
  HBRUSH brush = nullptr;
  if (parent) {
    brush = reinterpret_cast<HBRUSH>(
        SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  }
  // A parent that returns no brush gets the window colour for edit requests and the button face
  // colour for all others.
  return brush ? brush : GetSysColorBrush(message == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE);
}

// The new row is not in the list yet, so it is passed with itemID2 = -1; SortedPlace takes a
// positive answer to mean the existing row sorts after it.
int CompareOwnerItems(HWND control, UINT ctlType, UINT index, ULONG_PTR existing, ULONG_PTR added) {
  COMPAREITEMSTRUCT compare{};
  compare.CtlType = ctlType;
  compare.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
  compare.hwndItem = control;
  compare.itemID1 = index;
  compare.itemData1 = existing;
  compare.itemID2 = static_cast<UINT>(-1);
  compare.itemData2 = added;
  return static_cast<int>(SendMessageW(GetParent(control), WM_COMPAREITEM, compare.CtlID, reinterpret_cast<LPARAM>(&compare)));
}

std::u16string TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One extra character leaves room for the null that GetWindowTextW writes; the string is then
  // cut to the count copied, or emptied on failure.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

bool Enabled(HWND window) {
  // Stops at the first window without WS_CHILD, so owners of a top-level window are not checked.
  for (HWND at = window; at; at = (StyleOf(at) & WS_CHILD) ? GetParent(at) : nullptr) {
    if (!IsWindowEnabled(at)) return false;
  }
  return true;
}

int TextWidth(HDC dc, const std::u16string& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void DrawText16(HDC dc, const std::u16string& text, RECT rect, UINT format) {
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  // The brush lives only for this one fill and is deleted right after.
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Frame(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace qvwin::controls

void InitCommonControls() {}
// Any non-null pointer succeeds whatever dwICC asks for; null fails.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) { return init ? TRUE : FALSE; }

// MFC's list box and the edit's lines: the text conversions between the ANSI code page and the
// controls.
#include <algorithm>

#include "platform/mfc/afx_controls.h"
#include "platform/mfc/afx_text.h"

// A negative index from LineIndex means the line does not exist, so the text comes back empty and
// EM_GETLINE is never sent.
void CEdit::GetLine(int line, CString& text) const {
  const int index = LineIndex(line);
  const int length = index < 0 ? 0 : LineLength(index);
  // The buffer's first word tells the control how much it holds.
  std::u16string wide(static_cast<size_t>(std::max(length, 1)), u'\0');
  // The buffer has at least one element even for an empty line, so writing the first word is in
  // bounds when the length is 0.
  wide[0] = static_cast<char16_t>(length);
  const int copied = index < 0 ? 0 : static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(wide.data())));
  // EM_GETLINE writes no terminating zero, so the string is cut to the count it returns; a failed
  // copy returns 0 and leaves it empty.
  wide.resize(static_cast<size_t>(std::max(copied, 0)));
  text = qvwin::mfc::AnsiOf(wide);
}

// Items hold text when the list box has LBS_HASSTRINGS or is not owner-drawn at all. An
// owner-drawn list without that style keeps the caller's values, so the methods below pass those
// values through unconverted.
bool CListBox::HasStrings() const {
  const DWORD style = GetStyle();
  return (style & LBS_HASSTRINGS) || !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
}

int CListBox::AddString(LPCSTR text) { return InsertString(-1, text); }

int CListBox::InsertString(int index, LPCSTR text) {
  const UINT message = index < 0 ? LB_ADDSTRING : LB_INSERTSTRING;
  // Without strings, the pointer itself becomes the item's value.
  if (!HasStrings()) return static_cast<int>(SendMessage(message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  const std::u16string wide = qvwin::mfc::WideOf(text);
  return static_cast<int>(SendMessage(message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.c_str())));
}

void CListBox::GetText(int index, CString& text) const {
  if (!HasStrings()) {
    const auto* data = reinterpret_cast<const char*>(GetItemData(index));
    // A null item value, or LB_ERR from a bad index, gives an empty string.
    text = data && reinterpret_cast<intptr_t>(data) != LB_ERR ? data : "";
    return;
  }
  const int length = GetTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  // One element more than the length holds the zero that LB_GETTEXT writes; the resize then drops
  // it.
  std::u16string wide(static_cast<size_t>(length) + 1, u'\0');
  SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.data()));
  wide.resize(static_cast<size_t>(length));
  text = qvwin::mfc::AnsiOf(wide);
}

int CListBox::FindStringExact(int after, LPCSTR text) const {
  const std::u16string wide = qvwin::mfc::WideOf(text);
  // The text is converted in every case, without asking HasStrings.
  return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(wide.c_str())));
}

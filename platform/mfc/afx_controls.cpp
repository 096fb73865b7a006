// MFC's control classes: the text conversions between the ANSI code page and the controls.
#include "platform/mfc/afx_controls.h"

#include "platform/mfc/afx_text.h"

// Scrolls the caret into view after selecting unless noScroll is set, so a selection past the
// visible text is brought on screen.
void CEdit::SetSel(int start, int end, BOOL noScroll) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
  if (!noScroll) SendMessage(EM_SCROLLCARET);
}

void CEdit::GetSel(int& start, int& end) const {
  // Both start at zero, so a control that writes neither value reports an empty selection at 0.
  DWORD from = 0, to = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  start = static_cast<int>(from);
  end = static_cast<int>(to);
}

// The ANSI text reaches the control as UTF-16. The converted string lives until SendMessage
// returns, and the undo flag is ignored.
void CEdit::ReplaceSel(LPCSTR text, BOOL) {
  const std::u16string wide = qvwin::mfc::WideOf(text);
  SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

// A combo box keeps its own strings unless it is owner-drawn without CBS_HASSTRINGS. Only in that
// case is the passed pointer stored as the row's data instead of its text being copied.
bool CComboBox::HasStrings() const {
  const DWORD style = GetStyle();
  return (style & CBS_HASSTRINGS) || !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));
}

int CComboBox::AddString(LPCSTR text) {
  if (!HasStrings()) return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
  const std::u16string wide = qvwin::mfc::WideOf(text);
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str())));
}

int CComboBox::InsertString(int index, LPCSTR text) {
  if (!HasStrings()) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  const std::u16string wide = qvwin::mfc::WideOf(text);
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.c_str())));
}

// Without strings, the row's item data is read back as the text pointer, and a null or CB_ERR
// value (a bad index) yields an empty string. With strings, the length in UTF-16 units sizes a
// buffer one longer for the terminator, which resize drops before the ANSI conversion.
void CComboBox::GetLBText(int index, CString& text) const {
  if (!HasStrings()) {
    const auto* data = reinterpret_cast<const char*>(GetItemData(index));
    text = data && reinterpret_cast<intptr_t>(data) != CB_ERR ? data : "";
    return;
  }
  const int length = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
  if (length < 0) {
    text.Empty();
    return;
  }
  std::u16string wide(static_cast<size_t>(length) + 1, u'\0');
  SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.data()));
  wide.resize(static_cast<size_t>(length));
  text = qvwin::mfc::AnsiOf(wide);
}

// CSkinComboBox.
#include "login/skin/skin_combo_box.h"

#include "platform/mfc/afx_text.h"
#include "platform/win32/user/display/screen.h"

namespace {

// The edit field a drop-down combo box makes for itself.
constexpr int kEditFieldId = 1001;

}  // namespace

BOOL CSkinComboBox::SetDropButtonImage(UINT resourceId, HMODULE module, BYTE kind, int cells) {
  if (!module) return FALSE;
  const BOOL set = m_btnDrop.SetButtonImage(resourceId, module, kind, cells);
  PlaceDropButton();
  return set;
}

BOOL CSkinComboBox::SetRowMarkImage(UINT resourceId, HMODULE module, BYTE kind) {
  if (!module) return FALSE;
  m_ImageRowMark.SetLoadInfo(resourceId, module, kind);
  return TRUE;
}

BOOL CSkinComboBox::SetEditInputSink(IEditInputSink* sink) {
  if (sink) m_pSink = sink;
  return TRUE;
}

bool CSkinComboBox::Attach() {
  // Attach runs from both PreSubclassWindow and OnCreate, so the m_hWnd checks keep a second call
  // from making a second button or subclassing the edit field twice. The button starts at zero
  // size, and PlaceDropButton gives it its size and position later.
  if (!m_btnDrop.m_hWnd && !m_btnDrop.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kDropButtonId)) {
    AfxMessageBox("创建下拉按钮失败！");
    return false;
  }
  if (!m_edit.m_hWnd) {
    // Only a combo box that has this edit child gets m_edit attached. Without one, m_edit keeps no
    // window and the edit-colour branch of OnCtlColor never matches.
    if (HWND field = ::GetDlgItem(m_hWnd, kEditFieldId)) m_edit.SubclassWindow(field);
  }
  return true;
}

// This covers controls that come from a dialog template; OnCreate covers controls made with
// Create.
void CSkinComboBox::PreSubclassWindow() { Attach(); }

int CSkinComboBox::OnCreate(LPCREATESTRUCTA create) {
  if (CComboBox::OnCreate(create) == -1) return -1;
  return Attach() ? 0 : -1;
}

void CSkinComboBox::OnDestroy() {
  // The children are destroyed before the base handler runs.
  if (m_edit.m_hWnd) m_edit.DestroyWindow();
  if (m_btnDrop.m_hWnd) m_btnDrop.DestroyWindow();
  CComboBox::OnDestroy();
}

void CSkinComboBox::PlaceDropButton() {
  // This does nothing until both windows exist, so it is safe to call it from SetDropButtonImage
  // before creation.
  if (!m_hWnd || !m_btnDrop.m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  int width = 0, height = 0;
  m_btnDrop.GetButtonSize(width, height);
  // The button sits flush with the top-right corner. For example, with a client width of 200 and
  // an 18 by 20 button, it goes at x 182, y 0, size 18 by 20.
  m_btnDrop.SetWindowPos(nullptr, client.Width() - width, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinComboBox::OnSize(UINT type, int cx, int cy) {
  CComboBox::OnSize(type, cx, cy);
  PlaceDropButton();
}

BOOL CSkinComboBox::OnCmdMsg(UINT id, int code) {
  // Only a click on the drop button is handled; returning FALSE lets every other command go on.
  if (id != kDropButtonId || code != BN_CLICKED) return FALSE;
  // With an empty list nothing drops down, but the combo box still takes focus.
  if (GetCount() > 0) ShowDropDown(TRUE);
  SetFocus();
  return TRUE;
}

HBRUSH CSkinComboBox::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_EDIT && window && window->m_hWnd == m_edit.m_hWnd) {
    // The field sits at (3, 1), as wide as the client area less the drop button.
    CRect client, field;
    GetClientRect(&client);
    m_edit.GetWindowRect(&field);
    int width = 0, height = 0;
    m_btnDrop.GetButtonSize(width, height);
    // For example, with a client width of 200 and a button width of 18, the field is 182 wide at
    // (3, 1).
    const int fieldWidth = client.Width() - width;
    ScreenToClient(&field);
    // The field is moved only when it differs from the wanted place, so repeated colour requests
    // do nothing once it is there.
    if (field.left != 3 || field.top != 1 || field.Width() != fieldWidth) {
      m_edit.SetWindowPos(nullptr, 3, 1, fieldWidth, field.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // The brush is rebuilt on every request from what lies under the asking window; for the edit
  // field that is the field's own area.
  MakeBackgroundBrush(window ? window : this, &m_brushBack);
  dc->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(m_brushBack.m_hObject);
}

HBRUSH CSkinComboBox::CtlColor(CDC* dc, UINT) {
  MakeBackgroundBrush(this, &m_brushBack);
  dc->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(m_brushBack.m_hObject);
}

void CSkinComboBox::OnPaint() {
  CPaintDC dc(this);
  // Only the skinned parents' pictures are painted here; the combo box draws no face of its own.
  DrawSkinParentsBackground(&dc, this);
}

void CSkinComboBox::DrawItem(LPDRAWITEMSTRUCT item) {
  // This skips the empty-list call (itemID -1) and the selection-field part, so only the dropped
  // rows are drawn.
  if (!item || item->itemID == static_cast<UINT>(-1) || (item->itemState & ODS_COMBOBOXEDIT)) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  if (CFont* font = GetFont()) dc->SelectObject(font);
  dc->SetBkMode(TRANSPARENT);
  CRect row(item->rcItem);
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&row, selected ? RGB(107, 192, 254) : RGB(255, 255, 255));
  dc->SetTextColor(selected ? RGB(255, 255, 255) : RGB(50, 80, 100));
  if (selected) {
    CImageHandle handle(&m_ImageRowMark);
    if (handle.IsResourceValid()) {
      // The row-mark picture holds three cells side by side, and only the first is drawn. For
      // example, a picture 48 wide gives a 16-pixel cell placed 2 pixels in from the row's right
      // edge.
      const int cellWidth = m_ImageRowMark.GetWidth() / 3;
      m_ImageRowMark.AlphaBlend(*dc, row.right - cellWidth - 2, row.top + 3, cellWidth, m_ImageRowMark.GetHeight(), 0,
                                0, cellWidth, m_ImageRowMark.GetHeight());
    }
  }
  // The item data is the owner's string pointer; a null pointer leaves the row without text.
  const auto* text = reinterpret_cast<LPCSTR>(item->itemData);
  CRect label = row;
  label.left += 2;
  if (text) dc->DrawText(text, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

int CSkinComboBox::CompareItem(LPCOMPAREITEMSTRUCT item) {
  // The texts in Unicode order: the same for every locale, as the rows' order must not move.
  const std::u16string a = qvwin::mfc::WideOf(reinterpret_cast<LPCSTR>(item->itemData1));
  const std::u16string b = qvwin::mfc::WideOf(reinterpret_cast<LPCSTR>(item->itemData2));
  const int order = a.compare(b);
  // The code-unit comparison result is squashed to -1, 0 or 1.
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

BOOL CSkinComboBox::OnReflectedCommand(UINT code) {
  if (code != CBN_SELCHANGE) return FALSE;
  const int row = GetCurSel();
  if (row < 0) return FALSE;
  const auto* text = reinterpret_cast<LPCSTR>(GetItemData(row));
  const int rows = GetCount();
  const int rowHeight = GetItemHeight(0);
  const int droppedWidth = GetDroppedWidth();
  // The delete area is the last kDeleteAreaWidth pixels of the dropped width, from the client top.
  // For example, with a dropped width of 240, 5 rows and a row height of 18, the area is x 220 to
  // 240 and y 0 to 108.
  const CRect deleteArea(droppedWidth - kDeleteAreaWidth, 0, droppedWidth, (rows + 1) * rowHeight);
  POINT cursor{};
  const bool known = GetCursorPos(&cursor) != FALSE;
  // The cursor is compared in the combo box's client coordinates; if GetCursorPos fails, the click
  // counts as outside.
  ScreenToClient(&cursor);
  if (!known || !deleteArea.PtInRect(cursor)) {
    // Outside the area the row's text fills the field, and FALSE lets the parent get
    // CBN_SELCHANGE.
    SetWindowText(text ? text : "");
    return FALSE;
  }
  // In the delete area: the owner removes the account, and the dialog hears nothing.
  if (text && *text && m_pSink) m_pSink->OnAccountDelete(text, row);
  return TRUE;
}

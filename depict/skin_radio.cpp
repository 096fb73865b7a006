/*
 * Draws a radio button from one picture split into two equal halves. It keeps a list of peers
 * whose checked state it clears when this one is chosen, either by a click or by SetCheck(1).
 */
#include "depict/skin_radio.h"

#include "login/skin/skin_button.h"

BOOL CSkinRadio::SetRadioImage(UINT resourceId, HMODULE module, BYTE kind) {
  if (resourceId == 0) return FALSE;
  m_ImageRadio.SetLoadInfo(resourceId, module, kind);
  CImageHandle handle(&m_ImageRadio);
  if (m_hWnd && handle.IsResourceValid()) {
    // Half the picture's width because each state is one cell; a picture 40 pixels wide sizes the
    // button 20 wide.
    SetWindowPos(nullptr, 0, 0, m_ImageRadio.GetWidth() / 2, m_ImageRadio.GetHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
  }
  return TRUE;
}

BOOL CSkinRadio::AddGroupMember(CSkinRadio* radio) {
  if (!radio) return FALSE;
  m_arrGroup.push_back(radio);
  return TRUE;
}

void CSkinRadio::ClearGroup() {
  // Only the listed peers are cleared; the caller sets this button's own flag.
  for (CSkinRadio* other : m_arrGroup) {
    other->m_bChecked = false;
    if (other->m_hWnd) other->Invalidate(FALSE);
  }
}

void CSkinRadio::SetCheck(int check) {
  m_bChecked = check == 1;
  if (m_bChecked) ClearGroup();
  if (m_hWnd) Invalidate(FALSE);
}

// Made owner-drawn both for subclassed controls and for ones created here, so DrawItem paints
// either kind.
void CSkinRadio::PreSubclassWindow() { MakeOwnerDrawn(this); }

int CSkinRadio::OnCreate(LPCREATESTRUCTA create) {
  if (CButton::OnCreate(create) == -1) return -1;
  MakeOwnerDrawn(this);
  return 0;
}

void CSkinRadio::OnLButtonDown(UINT flags, CPoint point) {
  m_bChecked = true;
  ClearGroup();
  Invalidate(FALSE);
  // The button's own handling: the press and, on release, the click notification.
  CButton::OnLButtonDown(flags, point);
}

// Returning TRUE skips the default erase; the repaint goes through DrawItem instead.
BOOL CSkinRadio::OnEraseBkgnd(CDC*) {
  Invalidate(FALSE);
  UpdateWindow();
  return TRUE;
}

void CSkinRadio::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  DrawSkinParentsBackground(dc, this);
  CImageHandle handle(&m_ImageRadio);
  if (!handle.IsResourceValid()) return;
  const int cellWidth = m_ImageRadio.GetWidth() / 2;
  const RECT& client = item->rcItem;
  // The source cell starts at cellWidth when checked and at 0 otherwise, and it is stretched to
  // the client area.
  m_ImageRadio.AlphaBlend(item->hDC, 0, 0, client.right - client.left, client.bottom - client.top,
                          m_bChecked ? cellWidth : 0, 0, cellWidth, m_ImageRadio.GetHeight(), 255, AC_SRC_OVER);
}

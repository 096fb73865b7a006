// CSkinButton and CSkinButtonEx.
#include "login/skin/skin_button.h"

#include "platform/win32/user/input/input.h"

namespace {

// Draws cell `cell` of a strip of `cells` over the client area.
void DrawCell(CSkinImage& image, HDC dc, const RECT& client, int cell, int cells) {
  // The strip is cut into `cells` equal columns and the chosen one is stretched over the client: a
  // 300-wide strip of 4 cells gives 75-wide cells, and cell 2 starts at x 150. A picture that does
  // not load, or cells below 1, draws nothing, which also keeps the division from being by zero.
  CImageHandle handle(&image);
  if (!handle.IsResourceValid() || cells < 1) return;
  const int cellWidth = image.GetWidth() / cells;
  image.AlphaBlend(dc, 0, 0, client.right - client.left, client.bottom - client.top, cell * cellWidth, 0, cellWidth,
                   image.GetHeight(), 255, AC_SRC_OVER);
}

}  // namespace

// The low four style bits are the button type; replacing them with BS_OWNERDRAW makes Windows call
// DrawItem. Done both when a dialog control is subclassed and when the button is created.
void MakeOwnerDrawn(CWnd* button) {
  const DWORD style = button->GetStyle();
  SetWindowLongA(button->m_hWnd, GWL_STYLE, static_cast<LONG>((style & ~0xFu) | BS_OWNERDRAW));
}

// Each call asks for one WM_MOUSELEAVE, so the hover handlers call it again every time hovering
// starts.
void TrackLeave(CWnd* window) {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = window->m_hWnd;
  TrackMouseEvent(&track);
}

BOOL CSkinButton::SetButtonImage(UINT resourceId, HMODULE module, BYTE kind, int cells) {
  // A picture without cells cannot be cut into states.
  if (resourceId == 0 || cells < 1) return FALSE;
  // The cell count is stored before GetButtonSize, which divides the width by it.
  m_ImageBtn.SetLoadInfo(resourceId, module, kind);
  m_nCellCount = cells;
  int width = 0, height = 0;
  GetButtonSize(width, height);
  // Before the window exists only the picture and count are kept; the size is not applied.
  if (m_hWnd) {
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
  }
  return TRUE;
}

void CSkinButton::GetButtonSize(int& width, int& height) {
  CImageHandle handle(&m_ImageBtn);
  // A 400-wide strip of 4 cells gives a 100-wide button; a picture that does not load gives 0 by
  // 0.
  width = handle.IsResourceValid() ? m_ImageBtn.GetWidth() / m_nCellCount : 0;
  height = handle.IsResourceValid() ? m_ImageBtn.GetHeight() : 0;
}

void CSkinButton::PreSubclassWindow() { MakeOwnerDrawn(this); }

int CSkinButton::OnCreate(LPCREATESTRUCTA create) {
  if (CButton::OnCreate(create) == -1) return -1;
  MakeOwnerDrawn(this);
  return 0;
}

void CSkinButton::OnMouseMove(UINT flags, CPoint point) {
  // Repaint and leave tracking happen once per entry; OnMouseLeave clears the flag for the next.
  if (!m_bHover) {
    m_bHover = true;
    Invalidate(FALSE);
    TrackLeave(this);
  }
  CButton::OnMouseMove(flags, point);
}

void CSkinButton::OnMouseLeave() {
  m_bHover = false;
  Invalidate(FALSE);
  CButton::OnMouseLeave();
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT item) {
  const int n = m_nCellCount;
  int cell = 0;
  // With 4 cells: disabled 3, pressed 2, hovered 1, else 0. A single-cell picture shows cell 0 in
  // every state.
  if (n > 1) {
    if (item->itemState & ODS_DISABLED) cell = n - 1;
    else if (item->itemState & ODS_SELECTED) cell = n - 2;
    else if (m_bHover) cell = 1;
  }
  CDC* dc = CDC::FromHandle(item->hDC);
  // The parent's background goes first so transparent parts of the cell show the dialog's picture.
  DrawSkinParentsBackground(dc, this);
  DrawCell(m_ImageBtn, item->hDC, item->rcItem, cell, n);
}

BOOL CSkinButtonEx::SetButtonImage(UINT resourceId, HMODULE module, BYTE kind) {
  if (resourceId == 0) return FALSE;
  m_ImageBtn.SetLoadInfo(resourceId, module, kind);
  CImageHandle handle(&m_ImageBtn);
  // Always four cells, so the button is a quarter of the picture wide; a picture that does not
  // load leaves the size as it was.
  if (m_hWnd && handle.IsResourceValid()) {
    SetWindowPos(nullptr, 0, 0, m_ImageBtn.GetWidth() / 4, m_ImageBtn.GetHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
  }
  return TRUE;
}

void CSkinButtonEx::PreSubclassWindow() { MakeOwnerDrawn(this); }

int CSkinButtonEx::OnCreate(LPCREATESTRUCTA create) {
  if (CButton::OnCreate(create) == -1) return -1;
  MakeOwnerDrawn(this);
  return 0;
}

void CSkinButtonEx::OnMouseMove(UINT flags, CPoint point) {
  // Hover follows the hot rectangle, not the whole window; leaving the rectangle inside the window
  // clears it without WM_MOUSELEAVE.
  const bool inside = m_rcHot.PtInRect(point) != FALSE;
  if (inside && !m_bHover) {
    m_bHover = true;
    Invalidate(FALSE);
    TrackLeave(this);
  } else if (!inside && m_bHover) {
    m_bHover = false;
    Invalidate(FALSE);
  }
  CButton::OnMouseMove(flags, point);
}

void CSkinButtonEx::OnLButtonDown(UINT flags, CPoint point) {
  // A press outside the hot rectangle is swallowed, so the button is neither pressed nor clicked.
  if (!m_rcHot.PtInRect(point)) return;
  CButton::OnLButtonDown(flags, point);
}

void CSkinButtonEx::OnMouseLeave() {
  m_bHover = false;
  Invalidate(FALSE);
  CButton::OnMouseLeave();
}

BOOL CSkinButtonEx::OnEraseBkgnd(CDC*) {
  // Painted at once instead of erased; the paint's own erase must not start another.
  if (m_bRepainting) return TRUE;
  m_bRepainting = true;
  Invalidate(FALSE);
  UpdateWindow();
  m_bRepainting = false;
  return TRUE;
}

void CSkinButtonEx::DrawItem(LPDRAWITEMSTRUCT item) {
  int cell = 0;
  // Fixed cells, and unlike CSkinButton no parent background is drawn under them.
  if (item->itemState & ODS_DISABLED) cell = 3;
  else if (item->itemState & ODS_SELECTED) cell = 2;
  else if (m_bHover) cell = 1;
  DrawCell(m_ImageBtn, item->hDC, item->rcItem, cell, 4);
}

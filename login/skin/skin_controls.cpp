// CSkinStatic, CSkinProgress, CSkinCheck and CSkinEdit.
#include "login/skin/skin_controls.h"

#include <algorithm>

void MakeBackgroundBrush(CWnd* window, CBrush* brush) {
  // The previous brush is freed first. If the bitmap cannot be made, the brush stays empty and
  // callers return a null handle.
  brush->DeleteObject();
  CRect client;
  window->GetClientRect(&client);
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  CBitmap picture;
  // A minimum of 1 by 1 keeps a zero-sized window from failing bitmap creation.
  if (!picture.CreateBitmap(std::max(client.Width(), 1), std::max(client.Height(), 1), 1, 32, nullptr)) return;
  CBitmap* old = memory.SelectObject(&picture);
  // The button-face colour shows wherever no skin picture covers the window.
  memory.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  DrawSkinParentsBackground(&memory, window);
  // The bitmap has to be deselected before it can become a pattern brush.
  memory.SelectObject(old);
  brush->CreatePatternBrush(&picture);
}

void CSkinStatic::SetText(LPCSTR text) {
  // Redraw stays off while the text is set so the default drawing never shows, and
  // Invalidate(FALSE) then gives a single paint.
  SetRedraw(FALSE);
  SetWindowText(text);
  SetRedraw(TRUE);
  Invalidate(FALSE);
}

void CSkinStatic::SetStaticImage(UINT resourceId, HMODULE module, BYTE kind) {
  m_Image.SetLoadInfo(resourceId, module, kind);
  Invalidate(FALSE);
}

void CSkinStatic::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  DrawSkinParentsBackground(&dc, this);
  // Once a picture source is set, the text is never drawn, even if the picture fails to load; only
  // the background shows then.
  if (m_Image.IsSetLoadInfo()) {
    CImageHandle handle(&m_Image);
    if (handle.IsResourceValid()) {
      m_Image.AlphaBlend(dc, 0, 0, client.Width(), client.Height(), 0, 0, m_Image.GetWidth(), m_Image.GetHeight());
    }
    return;
  }
  CString text;
  GetWindowText(text);
  CFont* font = GetFont();
  if (font) dc.SelectObject(font);
  dc.SetTextColor(m_crText);
  dc.SetBkMode(TRANSPARENT);
  dc.DrawText(text, &client, DT_WORDBREAK);
}

void CSkinProgress::SetPos(int done, int total) {
  // The old drawn width is taken before the position changes, so the two can be compared.
  const int before = DrawnFill();
  // For example, SetPos(150, 100) stores a position of 100.
  m_nPos = std::min(done, total);
  m_nTotal = total;
  // A download reports its progress hundreds of times a second; the bar is drawn again only when
  // its edge moves by a pixel (on a desktop each drawing sends the whole layered window again).
  if (m_hWnd && DrawnFill() != before) Invalidate(FALSE);
}

int CSkinProgress::DrawnFill() const {
  if (m_nPos <= 0 || m_nTotal <= 0) return -1;
  // With no window there is no width to scale by, so the result is 0.
  if (!m_hWnd) return 0;
  CRect client;
  GetClientRect(&client);
  // The 64-bit product avoids overflow. For example, a width of 300, a position of 50 and a total
  // of 200 give 75.
  return static_cast<int>(static_cast<long long>(client.Width()) * m_nPos / m_nTotal);
}

BOOL CSkinProgress::SetBackImage(UINT resourceId, HMODULE module, BYTE kind) {
  if (!module) return FALSE;
  m_ImageBack.SetLoadInfo(resourceId, module, kind);
  return TRUE;
}

BOOL CSkinProgress::SetBarImages(UINT headId, UINT tileId, UINT tailId, HMODULE module, BYTE kind) {
  if (!module) return FALSE;
  m_ImageHead.SetLoadInfo(headId, module, kind);
  m_ImageTile.SetLoadInfo(tileId, module, kind);
  m_ImageTail.SetLoadInfo(tailId, module, kind);
  return TRUE;
}

CSkinProgress::BarLayout CSkinProgress::Layout(int fill, int width, int headWidth, int tileWidth, int tailWidth) {
  BarLayout layout;
  if (fill <= 0) return layout;
  layout.head = true;
  // A fill within the head, or a missing tile picture (width 0), draws the head alone, with no
  // tiles or tail.
  if (fill <= headWidth || tileWidth <= 0) return layout;
  if (fill <= width - tailWidth) {
    // Whole tiles while they fit, and one more for what is left over.
    const int room = fill - headWidth;
    // For example, with head 10, tile 8, tail 10 and width 100, a fill of 30 gives room 20, so 2
    // whole tiles and 1 extra, at x 10, 18 and 26.
    int count = room / tileWidth + (room % tileWidth ? 1 : 0);
    for (int i = 0; i < count; ++i) layout.tiles.push_back(headWidth + i * tileWidth);
    return layout;
  }
  // Past the tail's start the tiles run up to it and the tail closes the bar. For example, a fill
  // of 95 gives tiles at 10 through 82 in steps of 8 and the tail at 90.
  for (int x = headWidth; x < width - tailWidth; x += tileWidth) layout.tiles.push_back(x);
  layout.tail = width - tailWidth;
  return layout;
}

void CSkinProgress::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // A total of 0 or less has nothing to show but the background.
  if (m_nPos <= 0 || m_nTotal <= 0) {
    DrawSkinParentsBackground(&dc, this);
    return;
  }
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap picture;
  // The bar is composed in an offscreen bitmap (at least 1 by 1) and copied to the screen once, in
  // the BitBlt below.
  picture.CreateCompatibleBitmap(&dc, std::max(client.Width(), 1), std::max(client.Height(), 1));
  CBitmap* old = memory.SelectObject(&picture);
  DrawSkinParentsBackground(&memory, this);
  CImageHandle back(&m_ImageBack), head(&m_ImageHead), tile(&m_ImageTile), tail(&m_ImageTail);
  // The background picture is drawn at its own size from the top-left corner.
  if (back.IsResourceValid()) m_ImageBack.AlphaBlend(memory, 0, 0);
  const int fill = static_cast<int>(static_cast<long long>(client.Width()) * m_nPos / m_nTotal);
  // A picture that cannot be loaded counts as width 0 in the layout.
  const int headWidth = head.IsResourceValid() ? m_ImageHead.GetWidth() : 0;
  const int tileWidth = tile.IsResourceValid() ? m_ImageTile.GetWidth() : 0;
  const int tailWidth = tail.IsResourceValid() ? m_ImageTail.GetWidth() : 0;
  const BarLayout layout = Layout(fill, client.Width(), headWidth, tileWidth, tailWidth);
  if (layout.head && head.IsResourceValid()) m_ImageHead.AlphaBlend(memory, 0, 0);
  for (int x : layout.tiles) m_ImageTile.AlphaBlend(memory, x, 0);
  if (layout.tail >= 0) m_ImageTail.AlphaBlend(memory, layout.tail, 0);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

void CSkinProgress::OnLButtonDown(UINT flags, CPoint point) {
  // The message is posted with zero parameters, so the parent handles it after this click returns.
  if (CWnd* parent = GetParent()) parent->PostMessage(kProgressPressMessage);
  CWnd::OnLButtonDown(flags, point);
}

void CSkinCheck::SetCheckImage(UINT resourceId, HMODULE module, BYTE kind) {
  // Without a module the call is ignored and the current picture stays.
  if (!module) return;
  m_Image.SetLoadInfo(resourceId, module, kind);
  if (m_hWnd) Invalidate(FALSE);
}

LRESULT CSkinCheck::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The button's own drawing of the press would flicker: redraw stays off while it handles
  // the mouse, and the picture is painted once afterwards.
  if (message >= WM_LBUTTONDOWN && message <= WM_MOUSELAST) {
    SetRedraw(FALSE);
    const LRESULT result = CButton::WindowProc(message, wParam, lParam);
    // If handling the mouse message destroyed the window, nothing more is done to it.
    if (!m_hWnd) return result;
    SetRedraw(TRUE);
    Invalidate(FALSE);
    return result;
  }
  return CButton::WindowProc(message, wParam, lParam);
}

void CSkinCheck::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  int cellWidth = 0;
  CImageHandle handle(&m_Image);
  if (handle.IsResourceValid()) {
    // The clear cell is always drawn, and the ticked cell is drawn over it when checked. For
    // example, a picture 32 wide gives 16-pixel cells.
    cellWidth = m_Image.GetWidth() / 2;
    m_Image.AlphaBlend(dc, 0, 0, cellWidth, m_Image.GetHeight(), 0, 0, cellWidth, m_Image.GetHeight());
    if (GetCheck() == BST_CHECKED) {
      m_Image.AlphaBlend(dc, 0, 0, cellWidth, m_Image.GetHeight(), cellWidth, 0, cellWidth, m_Image.GetHeight());
    }
  }
  CString text;
  GetWindowText(text);
  if (CFont* font = GetFont()) dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  // The text starts 4 pixels right of the cell, or 4 pixels from the left edge when there is no
  // picture.
  CRect label(cellWidth + 4, 0, client.right, client.bottom);
  dc.DrawText(text, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CSkinEdit::SetText(LPCSTR text) {
  SetWindowText(text);
  const int length = GetWindowTextLength();
  SetSel(length, length);
}

void CSkinEdit::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  m_bFocus = true;
  // All the text is selected on focus only when the box was constructed with selectAllOnFocus.
  if (m_bSelectAll) SetSel(0, -1);
}

void CSkinEdit::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  m_bFocus = false;
}

BOOL CSkinEdit::OnReflectedCommand(UINT code) {
  // The whole box is repainted on a change, so the background under the old text is drawn again.
  if (code == EN_CHANGE) Invalidate(FALSE);
  // The dialog hears of the change as well.
  return FALSE;
}

HBRUSH CSkinEdit::CtlColor(CDC* dc, UINT) {
  // The brush is rebuilt on every colour request from the skin under this box.
  MakeBackgroundBrush(this, &m_brushBack);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_crText);
  return static_cast<HBRUSH>(m_brushBack.m_hObject);
}

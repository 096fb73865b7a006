/*
 * Fills in and draws the notice popup, reusing one window for each notice. SetNotifyText stores
 * the caption, message and icon flags, then repaints. OnInitDialog loads the pictures from the
 * module and makes the top 21 pixels the drag region. It also centres the popup in the work area
 * and keys out pure red. OnPaint draws the background, the flagged icons and both texts into a
 * buffered DC. The OK button only hides the popup.
 */
#include "depict/notify_dlg.h"

#include <cstdio>

#include "login/skin/buffered_paint.h"
#include "platform/gdi/layered.h"
#include "platform/win32/user/display/screen.h"

namespace {

constexpr COLORREF kKeyColour = RGB(255, 0, 0);
constexpr COLORREF kTextColour = RGB(59, 59, 59);
constexpr int kDragStrip = 21;

}  // namespace

// Formatting with "%s" cuts the texts to 31 and 255 bytes, and a null text becomes empty.
// Invalidating only when a window exists lets the texts be set before the popup is created.
void CNotifyDlg::SetNotifyText(LPCSTR caption, LPCSTR message, UINT flags) {
  std::snprintf(m_szCaption, sizeof m_szCaption, "%s", caption ? caption : "");
  std::snprintf(m_szMessage, sizeof m_szMessage, "%s", message ? message : "");
  m_uFlags = flags;
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CNotifyDlg::OnInitDialog() {
  if (!CSkinDialog::OnInitDialog()) return FALSE;
  m_Font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
  m_btnOk.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, kOkButton);
  m_ImageBack.SetLoadInfo(2010, m_hModule, kSkinPngResource);
  m_ImageWarn.SetLoadInfo(4012, m_hModule, kSkinPngResource);
  m_ImageInfo.SetLoadInfo(4013, m_hModule, kSkinPngResource);
  m_btnOk.SetButtonImage(2009, m_hModule, kSkinPngResource, 4);
  CImageHandle back(&m_ImageBack);
  // Without a background picture, the popup is 270 by 120 pixels.
  const int width = back.IsResourceValid() ? back->GetWidth() : 270;
  const int height = back.IsResourceValid() ? back->GetHeight() : 120;
  CRgn drag;
  drag.CreateRectRgn(0, 0, width, kDragStrip);
  SetSkinRegion(&drag);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The popup is centred in the work area. Example: for a work area 1920 wide starting at 0 and a
  // width of 270, x = (1920 - 270) / 2 = 825.
  SetWindowPos(nullptr, work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2,
               width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  ModifyStyleEx(0, WS_EX_LAYERED);
  // Pixels of exactly RGB(255, 0, 0) become fully transparent.
  SetLayeredWindowAttributes(m_hWnd, kKeyColour, 0, LWA_COLORKEY);
  return TRUE;
}

void CNotifyDlg::OnSize(UINT type, int cx, int cy) {
  CSkinDialog::OnSize(type, cx, cy);
  // The OK button sits at the fixed point (100, 89), just below the fixed message rectangle that
  // OnPaint uses.
  if (m_btnOk.m_hWnd) m_btnOk.SetWindowPos(nullptr, 100, 89, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNotifyDlg::OnPaint() {
  CBufferedPaint paint(this);
  CDC& buffer = paint.Dc();
  {
    CImageHandle back(&m_ImageBack);
    if (back.IsResourceValid()) back->DrawImage(&buffer, 0, 0, RGB(0, 0, 0));
  }
  // When both bits are set, both icons are drawn, at slightly different places.
  if (m_uFlags & kIconWarn) {
    CImageHandle icon(&m_ImageWarn);
    if (icon.IsResourceValid()) icon->DrawImage(&buffer, 26, 48, CLR_INVALID);
  }
  if (m_uFlags & kIconInfo) {
    CImageHandle icon(&m_ImageInfo);
    if (icon.IsResourceValid()) icon->DrawImage(&buffer, 28, 39, CLR_INVALID);
  }
  CFont* oldFont = buffer.SelectObject(&m_Font);
  buffer.SetBkMode(TRANSPARENT);
  buffer.SetTextColor(kTextColour);
  CRect caption(10, 9, 127, 21);
  buffer.DrawText(m_szCaption, -1, &caption, DT_SINGLELINE | DT_NOPREFIX);
  CRect message(65, 35, 240, 88);
  buffer.DrawText(m_szMessage, -1, &message, DT_WORDBREAK | DT_NOPREFIX);
  buffer.SelectObject(oldFont);
}

// Only a click on OK is handled here. Every other command goes to the skin dialog.
BOOL CNotifyDlg::OnCmdMsg(UINT id, int code) {
  if (id == kOkButton && code == BN_CLICKED) {
    ShowWindow(SW_HIDE);
    return TRUE;
  }
  return CSkinDialog::OnCmdMsg(id, code);
}

/*
 * Implements the notice popup and the two helpers it shares with the login window. SetHintText
 * copies the texts into fixed buffers and asks for a repaint. OnInitDialog loads the skin, sizes
 * the dialog to its background, centres it on the work area and turns red transparent. OnPaint
 * draws the background, at most one icon, the caption and the message into a buffered DC. The OK
 * button (id 100) only hides the popup, so the same dialog can be shown again.
 */
#include "login/app/hint_notify.h"

#include <cstdio>

#include "login/skin/buffered_paint.h"
#include "platform/gdi/layered.h"
#include "platform/win32/user/display/screen.h"
#include "platform/win32/user/input/cursor.h"

namespace {

constexpr COLORREF kKeyColour = RGB(255, 0, 0);
constexpr COLORREF kTextColour = RGB(10, 10, 10);
// Height in pixels of the top strip, spanning the dialog's full width, that is handed to
// SetSkinRegion.
constexpr int kDragStrip = 21;

}  // namespace

void MakeColourKeyed(CWnd* window, COLORREF key) {
  // The style first: a window that is not layered refuses the key.
  window->ModifyStyleEx(0, WS_EX_LAYERED);
  SetLayeredWindowAttributes(window->GetSafeHwnd(), key, 0, LWA_COLORKEY);
}

void SetLoginCursor() {
  if (HCURSOR cursor = LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(160))) SetCursor(cursor);
}

void CHintNotify::SetHintText(LPCSTR message, LPCSTR caption, UINT flags) {
  // snprintf with "%s" cuts the text to the buffer and always terminates it, so captions beyond 63
  // bytes and messages beyond 259 are cut. A null pointer becomes an empty text.
  std::snprintf(m_szCaption, sizeof m_szCaption, "%s", caption ? caption : "");
  std::snprintf(m_szMessage, sizeof m_szMessage, "%s", message ? message : "");
  m_uFlags = flags;
  Invalidate(FALSE);
}

BOOL CHintNotify::OnInitDialog() {
  if (!CSkinDialog::OnInitDialog()) return FALSE;
  const HMODULE program = AfxGetInstanceHandle();
  m_Font.CreateFont(12, 0, 0, 0, FW_DONTCARE, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
  m_btnOk.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, 100);
  m_ImageBack.SetLoadInfo(136, program, kSkinPngResource);
  m_ImageWarn.SetLoadInfo(138, program, kSkinPngResource);
  m_ImageInfo.SetLoadInfo(139, program, kSkinPngResource);
  m_btnOk.SetButtonImage(137, program, kSkinPngResource, 4);
  LoadSkinImage(136, kSkinPngResource, program);
  SizeToSkin();
  CImageHandle back(&m_ImageBack);
  // If the background failed to load, the layout falls back to 300 by 150.
  const int width = back.IsResourceValid() ? back->GetWidth() : 300;
  const int height = back.IsResourceValid() ? back->GetHeight() : 150;
  CRgn drag;
  drag.CreateRectRgn(0, 0, width, kDragStrip);
  SetSkinRegion(&drag);
  int buttonWidth = 0, buttonHeight = 0;
  m_btnOk.GetButtonSize(buttonWidth, buttonHeight);
  // The button is centred, then moved 18 pixels right and placed 10 pixels above the bottom edge.
  // For example, a width of 300 and a button 80 wide give x = 110 + 18 = 128.
  m_btnOk.SetWindowPos(nullptr, (width - buttonWidth) / 2 + 18, height - 10 - buttonHeight, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Centres the popup on the work area. For example, a work area of 1920 by 1040 and a 300 by 150
  // popup give (810, 445).
  SetWindowPos(nullptr, work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2,
               width, height, SWP_NOZORDER);
  MakeColourKeyed(this, kKeyColour);
  return TRUE;
}

void CHintNotify::OnSize(UINT type, int cx, int cy) {
  CSkinDialog::OnSize(type, cx, cy);
  Invalidate(FALSE);
}

BOOL CHintNotify::OnSetCursor(CWnd*, UINT, UINT) {
  SetLoginCursor();
  return TRUE;
}

void CHintNotify::OnPaint() {
  CBufferedPaint paint(this);
  CDC& buffer = paint.Dc();
  const CRect& client = paint.Client();
  {
    CImageHandle back(&m_ImageBack);
    if (back.IsResourceValid()) back->DrawImage(&buffer, 0, 0, CLR_INVALID);
  }
  if (m_uFlags & kIconWarn) {
    CImageHandle icon(&m_ImageWarn);
    if (icon.IsResourceValid()) icon->DrawImage(&buffer, 26, 48, kKeyColour);
  } else if (m_uFlags & kIconInfo) {
    CImageHandle icon(&m_ImageInfo);
    if (icon.IsResourceValid()) icon->DrawImage(&buffer, 28, 39, kKeyColour);
  }
  CFont* oldFont = buffer.SelectObject(&m_Font);
  buffer.SetBkMode(TRANSPARENT);
  buffer.SetTextColor(kTextColour);
  CRect caption(5, 2, client.Width() - 30, 26);
  buffer.DrawText(m_szCaption, -1, &caption, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  // The message wraps at word breaks to the right of the icon positions, between x 74 and the
  // width minus 10.
  CRect message(74, 36, client.Width() - 10, client.Height() + 30);
  buffer.DrawText(m_szMessage, -1, &message, DT_WORDBREAK);
  // Puts the old font back into the buffer's DC before the buffered paint ends.
  buffer.SelectObject(oldFont);
}

BOOL CHintNotify::OnCmdMsg(UINT id, int code) {
  if (id == 100 && code == BN_CLICKED) {
    ShowWindow(SW_HIDE);
    // The message is posted, not sent, so the main window handles WM_CLOSE after this handler has
    // returned.
    if ((m_uFlags & kCloseOnOk) && AfxGetMainWnd()) AfxGetMainWnd()->PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CSkinDialog::OnCmdMsg(id, code);
}

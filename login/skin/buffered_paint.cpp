/*
 * Draws into a memory bitmap the client's size and copies it to the window in the destructor,
 * before the member CPaintDC ends the paint.
 */
#include "login/skin/buffered_paint.h"

CBufferedPaint::CBufferedPaint(CWnd* window) : m_Paint(window) {
  window->GetClientRect(&m_rcClient);
  m_Buffer.CreateCompatibleDC(&m_Paint);
  m_Bitmap.CreateCompatibleBitmap(&m_Paint, m_rcClient.Width(), m_rcClient.Height());
  m_pOldBitmap = m_Buffer.SelectObject(&m_Bitmap);
}

CBufferedPaint::~CBufferedPaint() {
  m_Paint.BitBlt(0, 0, m_rcClient.Width(), m_rcClient.Height(), &m_Buffer, 0, 0, SRCCOPY);
  m_Buffer.SelectObject(m_pOldBitmap);
}

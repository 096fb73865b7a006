// Paints a skinned window through a memory picture of its client area: the drawing goes to Dc(),
// and the whole picture reaches the window at once when the object goes, so nothing flickers.
// Made in the window's WM_PAINT handler, in place of its CPaintDC.
#pragma once

#include "platform/mfc/afxwin.h"

class CBufferedPaint {
 public:
  explicit CBufferedPaint(CWnd* window);
  ~CBufferedPaint();
  CBufferedPaint(const CBufferedPaint&) = delete;
  CBufferedPaint& operator=(const CBufferedPaint&) = delete;

  CDC& Dc() { return m_Buffer; }
  const CRect& Client() const { return m_rcClient; }

 private:
  CPaintDC m_Paint;
  CRect m_rcClient;
  CDC m_Buffer;
  CBitmap m_Bitmap;
  CBitmap* m_pOldBitmap = nullptr;
};

// MFC's GDI classes: CGdiObject and its bitmaps, brushes, pens, fonts and regions; CDC with
// CPaintDC, CClientDC and CWindowDC. FromHandle gives temporary objects that live until the
// window message being handled is done (or the thread's next outermost message).
#pragma once

#include "platform/gdi/wingdi.h"
#include "platform/mfc/afx_types.h"
#include "platform/win32/user/display/paint.h"

class CWnd;

// Owns its attached handle: the destructor deletes it, so copying is deleted to keep two objects
// from deleting one handle, and Detach hands ownership back.
class CGdiObject {
 public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  virtual ~CGdiObject() { DeleteObject(); }
  HGDIOBJ m_hObject = nullptr;
  operator HGDIOBJ() const { return m_hObject; }
  // The object's handle, null while none is attached. Asked of an object only: a caller that
  // may hold no object tests its pointer first (a call through null is undefined).
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  // Attach refuses a null handle and returns FALSE, which is how each Create method reports a
  // failed GDI call.
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  static CGdiObject* FromHandle(HGDIOBJ object);
};

class CBitmap : public CGdiObject {
 public:
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  // Returns the number of bytes GetObjectA copied, or 0 on failure.
  int GetBitmap(BITMAP* out) { return GetObjectA(m_hObject, sizeof(BITMAP), out); }
  static CBitmap* FromHandle(HBITMAP bitmap);
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  BOOL CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
  // A null bitmap returns FALSE without creating anything.
  BOOL CreatePatternBrush(CBitmap* bitmap) { return bitmap && Attach(::CreatePatternBrush(*bitmap)); }
  static CBrush* FromHandle(HBRUSH brush);
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  // The constructor has no result to check; a failed CreatePen leaves m_hObject null.
  CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  BOOL CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
};

class CFont : public CGdiObject {
 public:
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCSTR face) {
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, face));
  }
  BOOL CreateFontIndirect(const LOGFONTA* log) { return Attach(::CreateFontIndirectA(log)); }
  // Returns the number of bytes GetObjectA copied, or 0 on failure.
  int GetLogFont(LOGFONTA* out) { return GetObjectA(m_hObject, sizeof(LOGFONTA), out); }
  static CFont* FromHandle(HFONT font);
};

class CRgn : public CGdiObject {
 public:
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
  BOOL CreateRectRgn(int left, int top, int right, int bottom) { return Attach(::CreateRectRgn(left, top, right, bottom)); }
  BOOL CreateRectRgnIndirect(const RECT* rect) { return Attach(::CreateRectRgnIndirect(rect)); }
  // CombineRgn writes into an existing region, so this region must already be created; RGN_COPY
  // reads only the first source.
  int CopyRgn(CRgn* source) { return ::CombineRgn(*this, *source, nullptr, RGN_COPY); }
  // b may be null only with RGN_COPY, which reads a alone.
  int CombineRgn(CRgn* a, CRgn* b, int mode) { return ::CombineRgn(*this, *a, b ? static_cast<HRGN>(*b) : nullptr, mode); }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
  BOOL PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
  int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(*this, rect); }
};

// Owns its DC as well: the destructor deletes it, so wrappers of DCs they do not own (paint,
// client and temporary ones) detach before they are destroyed.
class CDC {
 public:
  CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC();
  HDC m_hDC = nullptr;
  operator HDC() const { return m_hDC; }
  // The device context, null while none is attached; as GetSafeHandle, asked of an object only.
  HDC GetSafeHdc() const { return m_hDC; }
  static CDC* FromHandle(HDC dc);
  BOOL Attach(HDC dc);
  HDC Detach();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  // Each overload returns the previously selected object as a temporary wrapper, valid until the
  // thread's temporaries are released.
  CBitmap* SelectObject(CBitmap* bitmap);
  CFont* SelectObject(CFont* font);
  CBrush* SelectObject(CBrush* brush);
  CPen* SelectObject(CPen* pen);
  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  // The displaced object comes back as a plain CGdiObject temporary.
  CGdiObject* SelectStockObject(int index);

  COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
  COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  // Returns the previous brush origin.
  CPoint SetBrushOrg(int x, int y) {
    POINT previous{};
    ::SetBrushOrgEx(m_hDC, x, y, &previous);
    return previous;
  }

  // source may be null only for raster operations that read no source, such as PATCOPY.
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sx, sy, rop);
  }
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sx, sy, sw, sh, rop);
  }
  BOOL AlphaBlend(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, BLENDFUNCTION blend) {
    return ::AlphaBlend(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sx, sy, sw, sh, blend);
  }
  // A count of -1 lets DrawTextA measure a null-terminated text itself.
  int DrawText(LPCSTR text, int count, LPRECT rect, UINT format) { return ::DrawTextA(m_hDC, text, count, rect, format); }
  int DrawText(const CString& text, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text, text.GetLength(), rect, format);
  }
  BOOL TextOut(int x, int y, LPCSTR text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
  BOOL TextOut(int x, int y, const CString& text) { return ::TextOutA(m_hDC, x, y, text, text.GetLength()); }
  CSize GetTextExtent(LPCSTR text, int count) const;
  // GetLength counts bytes, which is the count GetTextExtentPoint32A expects for ANSI text.
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  BOOL GetTextMetrics(LPTEXTMETRICA metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }
  void FillSolidRect(LPCRECT rect, COLORREF colour);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
  // brush must not be null, since it is dereferenced for its handle.
  void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, *brush); }
  void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, *brush); }
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  // Returns the previous current position.
  CPoint MoveTo(int x, int y) {
    POINT previous{};
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
  }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
  // Returns CLR_INVALID for a point outside the clipping region.
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
};

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;
  // Public so paint code can read the area to repaint.
  PAINTSTRUCT m_ps{};

 private:
  // Kept because EndPaint needs the window again.
  HWND window_;
};

// A minimised dialog's paint: its icon centred in the client area.
void PaintMinimisedIcon(CWnd* window, HICON icon);

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 private:
  // Kept because ReleaseDC needs the window again.
  HWND window_;
};
typedef CClientDC CWindowDC;

namespace qvwin::mfc {
// Frees the temporary objects FromHandle made (the outermost message on the thread is done).
void ReleaseTemporaryGdiObjects();
}  // namespace qvwin::mfc

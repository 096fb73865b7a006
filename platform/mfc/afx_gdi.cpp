// MFC's GDI classes.
#include "platform/mfc/afx_gdi.h"

#include <map>
#include <memory>

#include "platform/gdi/text_extent.h"
#include "platform/mfc/afx_wnd.h"
#include "platform/win32/user/display/screen.h"

namespace {

// Temporary wrappers by handle, per thread, as MFC's temporary handle maps.
template <typename T, typename Handle>
T* Temporary(Handle handle) {
  // There is one map per wrapper type and handle type, so the same handle asked of CFont and of
  // CGdiObject gives two distinct wrappers. Within one type, repeated calls return the same
  // pointer until release.
  thread_local std::map<Handle, std::unique_ptr<T>>* objects = new std::map<Handle, std::unique_ptr<T>>;
  // A null handle means release: each wrapper is detached first so its destructor does not delete
  // a handle it never owned, then all of them are freed.
  if (!handle) {
    for (auto& [key, object] : *objects) object->Detach();
    objects->clear();
    return nullptr;
  }
  auto& slot = (*objects)[handle];
  if (!slot) {
    slot = std::make_unique<T>();
    slot->Attach(handle);
  }
  return slot.get();
}

}  // namespace

namespace qvwin::mfc {

// After this, every pointer returned earlier by a FromHandle or SelectObject call on this thread
// is dangling.
void ReleaseTemporaryGdiObjects() {
  Temporary<CDC, HDC>(nullptr);
  Temporary<CGdiObject, HGDIOBJ>(nullptr);
  Temporary<CBitmap, HGDIOBJ>(nullptr);
  Temporary<CBrush, HGDIOBJ>(nullptr);
  Temporary<CFont, HGDIOBJ>(nullptr);
}

}  // namespace qvwin::mfc

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // The handle is detached before deletion, so the object no longer holds it even when
  // ::DeleteObject fails, and the destructor does not try again.
  return ::DeleteObject(Detach());
}

// The null test matters: a null handle passed on to Temporary would release every temporary object
// of that type.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) { return object ? Temporary<CGdiObject, HGDIOBJ>(object) : nullptr; }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return bitmap ? Temporary<CBitmap, HGDIOBJ>(bitmap) : nullptr; }
CBrush* CBrush::FromHandle(HBRUSH brush) { return brush ? Temporary<CBrush, HGDIOBJ>(brush) : nullptr; }
CFont* CFont::FromHandle(HFONT font) { return font ? Temporary<CFont, HGDIOBJ>(font) : nullptr; }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

CDC::~CDC() {
  if (m_hDC) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC dc) { return dc ? Temporary<CDC, HDC>(dc) : nullptr; }

BOOL CDC::Attach(HDC dc) {
  if (!dc) return FALSE;
  m_hDC = dc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = nullptr;
  return dc;
}

// A null dc gives a memory DC compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  // The previous selection comes back as a temporary wrapper, freed along with the other
  // temporaries.
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}
CPen* CDC::SelectObject(CPen* pen) {
  ::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr);
  return nullptr;
}
CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, GetStockObject(index)));
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const {
  SIZE size{};
  ::GetTextExtentPoint32A(m_hDC, text, count, &size);
  return size;
}

// A brush is made and deleted on each call.
void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(m_hDC, rect, brush);
  ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
  // Width and height become right and bottom: (10, 20, 5, 5) fills from (10,20) to (15,25), and
  // FillRect leaves out the right and bottom edges.
  const RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, colour);
}

CPaintDC::CPaintDC(CWnd* window) : window_(window ? window->m_hWnd : nullptr) {
  // BeginPaint fills m_ps, which EndPaint needs again later.
  Attach(::BeginPaint(window_, &m_ps));
}

CPaintDC::~CPaintDC() {
  // The DC is detached first so CDC's destructor, which runs after this one, does not DeleteDC the
  // paint DC.
  Detach();
  ::EndPaint(window_, &m_ps);
}

CClientDC::CClientDC(CWnd* window) : window_(window ? window->m_hWnd : nullptr) { Attach(::GetDC(window_)); }

// The DC is detached as it is released, so CDC's destructor finds none to delete.
CClientDC::~CClientDC() { ::ReleaseDC(window_, Detach()); }

void PaintMinimisedIcon(CWnd* window, HICON icon) {
  CPaintDC dc(window);
  CRect client;
  window->GetClientRect(&client);
  // The icon is centred with half a pixel rounded up: a 41-pixel client and a 32-pixel icon give
  // (41 - 32 + 1) / 2 = 5.
  const int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
  dc.DrawIcon(x, y, icon);
}

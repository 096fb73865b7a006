/*
 * Implements the browser host's pieces. The site's QueryInterface routes each interface to the
 * matching base or to the member UI handler, and GetWindowContext hands back the parent window and
 * the site rectangle. CWBHost runs the fixed order: create, mark contained, show in place, size,
 * and only then navigate. CWBHost owns both the site and the OLE object, and Create calls Destroy
 * first, so one host holds at most one browser.
 */
#include "login/core/wb_host.h"

#include "platform/win32/kernel/codepage.h"

HRESULT CWebDocHostUIHandler::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDocHostUIHandler)) {
    *object = static_cast<IDocHostUIHandler*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT CWebDocHostUIHandler::GetHostInfo(DOCHOSTUIINFO* info) {
  if (info == nullptr) return E_POINTER;
  // The flag is added to whatever the browser already put in dwFlags; the other fields stay as
  // given.
  info->dwFlags |= DOCHOSTUIFLAG_NO3DBORDER;
  return S_OK;
}

HRESULT CWBClientSite::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite)) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (IsEqualIID(iid, IID_IOleInPlaceSite)) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else if (IsEqualIID(iid, IID_IDocHostUIHandler)) {
    *object = static_cast<IDocHostUIHandler*>(&m_UIHandler);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  return S_OK;
}

HRESULT CWBClientSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT CWBClientSite::GetWindow(HWND* window) {
  if (window == nullptr) return E_POINTER;
  *window = m_hParent;
  return S_OK;
}

HRESULT CWBClientSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                        LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) {
  // The site itself serves as the in-place frame and no document window is offered. Position and
  // clip are both the rectangle given at construction, which nothing here updates later.
  if (frame) *frame = static_cast<IOleInPlaceFrame*>(this);
  if (document) *document = nullptr;
  if (position) *position = m_rcSite;
  if (clip) *clip = m_rcSite;
  if (frameInfo) {
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = m_hParent;
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
  }
  return S_OK;
}

int CWBHost::Create(HWND parent, const RECT& rect) {
  Destroy();
  // The site must exist before OleCreate, which receives it. On the -2 path it stays in m_pSite
  // until the next Create or Destroy.
  m_pSite = new CWBClientSite(parent, rect);
  CWBStorage storage;
  void* object = nullptr;
  if (OleCreate(CLSID_WebBrowser, IID_IOleObject, OLERENDER_DRAW, nullptr, static_cast<IOleClientSite*>(m_pSite),
                &storage, &object) != S_OK ||
      object == nullptr) {
    return -2;
  }
  m_pObject = static_cast<IOleObject*>(object);

  IWebBrowser2* browser = nullptr;
  // Each step runs only if the one before succeeded, and browser becomes non-null only at the last
  // step, so the failure path has no browser to release.
  bool shown = OleSetContainedObject(m_pObject, TRUE) == S_OK &&
               m_pObject->DoVerb(OLEIVERB_SHOW, nullptr, static_cast<IOleClientSite*>(m_pSite), -1, parent, &rect) ==
                   S_OK &&
               m_pObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)) == S_OK && browser;
  if (shown) {
    browser->put_Left(rect.left);
    browser->put_Top(rect.top);
    browser->put_Width(rect.right - rect.left);
    browser->put_Height(rect.bottom - rect.top);
    browser->Release();
    return 0;
  }
  Destroy();
  return -3;
}

int CWBHost::Navigate(const char* address) {
  // The object is tested before it is asked for anything.
  IWebBrowser2* browser = nullptr;
  if (m_pObject == nullptr ||
      m_pObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)) != S_OK || browser == nullptr) {
    return -5;
  }
  // With -1 the count includes the terminating null; for example, "abc" gives 4 units and a
  // 3-character BSTR.
  int units = address ? MultiByteToWideChar(CP_ACP, 0, address, -1, nullptr, 0) : 0;
  BSTR text = units > 0 ? SysAllocStringLen(nullptr, static_cast<UINT>(units - 1)) : nullptr;
  // The second conversion must fill exactly the counted units, or the string is dropped.
  if (text == nullptr || MultiByteToWideChar(CP_ACP, 0, address, -1, text, units) != units) {
    SysFreeString(text);
    browser->Release();
    return -6;
  }
  VARIANT url;
  VariantInit(&url);
  url.vt = VT_BSTR;
  url.bstrVal = text;
  VARIANT empty;
  VariantInit(&empty);
  // The result of Navigate2 is not checked, so 0 means only that the request was made.
  browser->Navigate2(&url, &empty, &empty, &empty, &empty);
  VariantClear(&url);
  browser->Release();
  return 0;
}

void CWBHost::Destroy() {
  if (m_pObject) {
    // The object is closed and released before the site it was given is deleted.
    m_pObject->Close(OLECLOSE_NOSAVE);
    m_pObject->Release();
    m_pObject = nullptr;
  }
  delete m_pSite;
  m_pSite = nullptr;
}

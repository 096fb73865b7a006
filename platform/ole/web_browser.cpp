// The WebBrowser control's stand-in: an embedded object that activates in place as a page view
// in its container's window, and OleCreate, which makes it.
#include <string>

#include "platform/ole/ole.h"
#include "platform/ole/page_view.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/window.h"

namespace {

// One COM object serves both interfaces, and IUnknown is answered with the IOleObject pointer so
// identity comparisons agree. It starts with one reference, owned by its creator.
class WebBrowser final : public IOleObject, public IWebBrowser2 {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject)) {
      *object = static_cast<IOleObject*>(this);
    } else if (IsEqualIID(iid, IID_IWebBrowser2)) {
      *object = static_cast<IWebBrowser2*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  // The last release first tears down the page view and the in-place site, then frees the object.
  ULONG Release() override {
    ULONG left = --references_;
    if (left == 0) {
      Deactivate();
      delete this;
    }
    return left;
  }

  HRESULT SetClientSite(IOleClientSite* site) override {
    // Stored without AddRef; the host keeps the site alive.
    site_ = site;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** site) override {
    if (site == nullptr) return E_POINTER;
    *site = site_;
    if (site_) site_->AddRef();
    return S_OK;
  }
  HRESULT SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  HRESULT Close(DWORD) override {
    Deactivate();
    return S_OK;
  }
  HRESULT SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  HRESULT DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT position) override;
  HRESULT EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
  HRESULT Update() override { return S_OK; }
  HRESULT IsUpToDate() override { return S_OK; }
  HRESULT GetUserClassID(CLSID* clsid) override {
    if (clsid == nullptr) return E_POINTER;
    *clsid = CLSID_WebBrowser;
    return S_OK;
  }
  HRESULT GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  HRESULT GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  HRESULT Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT Unadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  HRESULT GetMiscStatus(DWORD, DWORD*) override { return E_NOTIMPL; }
  HRESULT SetColorScheme(void*) override { return E_NOTIMPL; }

  // Each setter keeps the other edges; rect_ holds left, top, right and bottom.
  HRESULT put_Left(LONG left) override { return Place(left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top); }
  HRESULT put_Top(LONG top) override { return Place(rect_.left, top, rect_.right - rect_.left, rect_.bottom - rect_.top); }
  HRESULT put_Width(LONG width) override { return Place(rect_.left, rect_.top, width, rect_.bottom - rect_.top); }
  HRESULT put_Height(LONG height) override { return Place(rect_.left, rect_.top, rect_.right - rect_.left, height); }
  HRESULT Navigate2(VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override;
  HRESULT get_LocationURL(BSTR* location) override;

 private:
  ~WebBrowser() = default;
  HRESULT Place(LONG left, LONG top, LONG width, LONG height);
  void Deactivate();

  ULONG references_ = 1;
  IOleClientSite* site_ = nullptr;
  IOleInPlaceSite* inPlaceSite_ = nullptr;
  HWND view_ = nullptr;
  RECT rect_ = {};
};

// Only the show, primary and in-place-activate verbs activate. A second call while active returns
// S_OK, and the in-place site reference from QueryInterface is held until Deactivate.
HRESULT WebBrowser::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT position) {
  if (verb != OLEIVERB_SHOW && verb != OLEIVERB_PRIMARY && verb != OLEIVERB_INPLACEACTIVATE) return E_NOTIMPL;
  if (site) site_ = site;
  if (site_ == nullptr) return E_FAIL;
  if (view_) return S_OK;  // active already
  void* found = nullptr;
  if (site_->QueryInterface(IID_IOleInPlaceSite, &found) != S_OK || found == nullptr) return OLE_E_NOT_INPLACEACTIVE;
  inPlaceSite_ = static_cast<IOleInPlaceSite*>(found);
  if (inPlaceSite_->CanInPlaceActivate() != S_OK) {
    Deactivate();
    return E_FAIL;
  }
  inPlaceSite_->OnInPlaceActivate();
  HWND siteWindow = nullptr;
  inPlaceSite_->GetWindow(&siteWindow);
  IOleInPlaceFrame* frame = nullptr;
  IOleInPlaceUIWindow* document = nullptr;
  RECT place = position ? *position : RECT{};
  RECT clip = place;
  OLEINPLACEFRAMEINFO frameInfo = {};
  frameInfo.cb = sizeof frameInfo;
  // When the site supplies a window context, its rectangle wins; otherwise the rectangle passed in
  // is used.
  if (inPlaceSite_->GetWindowContext(&frame, &document, &place, &clip, &frameInfo) != S_OK && position) place = *position;
  inPlaceSite_->OnUIActivate();

  // The host's wishes for the page: only the border flag changes the stand-in.
  IDocHostUIHandler* handler = nullptr;
  DWORD hostFlags = 0;
  if (site_->QueryInterface(IID_IDocHostUIHandler, &found) == S_OK && found) {
    handler = static_cast<IDocHostUIHandler*>(found);
    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof info;
    if (handler->GetHostInfo(&info) == S_OK) hostFlags = info.dwFlags;
  }
  rect_ = place;
  // Created in the window passed in, or else in the site's window. The sunken border is drawn
  // unless the host sets DOCHOSTUIFLAG_NO3DBORDER.
  view_ = qvwin::ole::CreatePageView(parent ? parent : siteWindow, rect_, handler,
                                     (hostFlags & DOCHOSTUIFLAG_NO3DBORDER) == 0);
  if (view_ == nullptr) {
    Deactivate();
    return E_FAIL;
  }
  site_->ShowObject();
  return S_OK;
}

HRESULT WebBrowser::Place(LONG left, LONG top, LONG width, LONG height) {
  // Converts width and height to edges: left 10 with width 200 gives right 210. Before activation
  // only rect_ changes, and DoVerb then replaces it with the site's rectangle.
  rect_ = RECT{left, top, left + width, top + height};
  if (view_) MoveWindow(view_, left, top, width, height, TRUE);
  return S_OK;
}

// Each step checks and clears its member, so a repeated call does nothing. DestroyWindow leads to
// WM_NCDESTROY, which frees the PageView.
void WebBrowser::Deactivate() {
  if (view_) {
    DestroyWindow(view_);
    view_ = nullptr;
  }
  if (inPlaceSite_) {
    inPlaceSite_->OnInPlaceDeactivate();
    inPlaceSite_->Release();
    inPlaceSite_ = nullptr;
  }
}

HRESULT WebBrowser::Navigate2(VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) {
  if (url == nullptr || url->vt != VT_BSTR || url->bstrVal == nullptr) return E_INVALIDARG;
  if (view_ == nullptr) return E_FAIL;
  // Back to the ANSI code page, in which local paths name their files.
  int length = static_cast<int>(SysStringLen(url->bstrVal));
  std::string address;
  if (length > 0) {
    // First pass measures the bytes, second fills them. An empty BSTR leaves the address empty,
    // which fails to load and shows the error page.
    int bytes = WideCharToMultiByte(CP_ACP, 0, url->bstrVal, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return E_INVALIDARG;
    address.resize(static_cast<size_t>(bytes));
    WideCharToMultiByte(CP_ACP, 0, url->bstrVal, length, address.data(), bytes, nullptr, nullptr);
  }
  qvwin::ole::NavigatePageView(view_, address);  // a page that cannot load shows the error page
  // Returns S_OK even when the page failed to load.
  return S_OK;
}

HRESULT WebBrowser::get_LocationURL(BSTR* location) {
  if (location == nullptr) return E_POINTER;
  // With no view, PageViewLocation returns an empty string, so an empty BSTR is returned.
  std::string address = qvwin::ole::PageViewLocation(view_);
  int units = address.empty() ? 0 : MultiByteToWideChar(CP_ACP, 0, address.data(), static_cast<int>(address.size()), nullptr, 0);
  *location = SysAllocStringLen(nullptr, static_cast<UINT>(units > 0 ? units : 0));
  if (units > 0) MultiByteToWideChar(CP_ACP, 0, address.data(), static_cast<int>(address.size()), *location, units);
  return *location ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT OleCreate(REFCLSID clsid, REFIID iid, DWORD, FORMATETC*, LPOLECLIENTSITE site, LPSTORAGE storage,
                  LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Only CLSID_WebBrowser is made.
  if (!IsEqualGUID(clsid, CLSID_WebBrowser)) return REGDB_E_CLASSNOTREG;
  auto* browser = new WebBrowser;
  if (storage) storage->SetClass(clsid);
  browser->SetClientSite(site);
  HRESULT result = browser->QueryInterface(iid, object);
  // QueryInterface added a reference when it succeeded. Dropping the creator's one here leaves
  // that reference as the only one, and a failed QueryInterface destroys the object.
  browser->Release();  // the caller's reference, if any, keeps it
  return result;
}

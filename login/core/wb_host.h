// The host of the embedded web browser in Login's and Depict's windows: a minimal OLE container
// without a document or frame of the class library. The site answers the browser as client
// site, in-place frame, in-place site and document UI handler; it counts no references (the
// host owns it), and its UI handler keeps the browser's context menu and 3-D border away.
#pragma once

#include "platform/ole/doc_host_defaults.h"
#include "platform/ole/ole.h"
#include "platform/win32/kernel/types.h"

class CWebDocHostUIHandler : public qvwin::ole::DocHostUIHandlerDefaults {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 0; }
  HRESULT ShowContextMenu(DWORD, POINT*, IUnknown*, IUnknown*) override { return S_OK; }
  HRESULT GetHostInfo(DOCHOSTUIINFO* info) override;
};

class CWBClientSite : public IOleClientSite, public IOleInPlaceFrame, public IOleInPlaceSite {
 public:
  CWBClientSite(HWND parent, const RECT& rect) : m_hParent(parent), m_rcSite(rect) {}
  virtual ~CWBClientSite() = default;

  // Every part answers for the site as a whole.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 0; }

  // IOleClientSite
  HRESULT SaveObject() override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT GetContainer(IOleContainer** container) override;
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return E_NOTIMPL; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow, for the frame and the in-place site alike
  HRESULT GetWindow(HWND* window) override;
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceUIWindow and IOleInPlaceFrame
  HRESULT GetBorder(LPRECT) override { return E_NOTIMPL; }
  HRESULT RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
  HRESULT SetBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
  HRESULT SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  HRESULT InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  HRESULT SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT RemoveMenus(HMENU) override { return E_NOTIMPL; }
  HRESULT SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  HRESULT TranslateAccelerator(LPMSG, WORD) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  HRESULT CanInPlaceActivate() override { return S_OK; }
  HRESULT OnInPlaceActivate() override { return S_OK; }
  HRESULT OnUIActivate() override { return S_OK; }
  HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position, LPRECT clip,
                           LPOLEINPLACEFRAMEINFO frameInfo) override;
  HRESULT Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT OnInPlaceDeactivate() override { return S_OK; }
  HRESULT DiscardUndoState() override { return E_NOTIMPL; }
  HRESULT DeactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT OnPosRectChange(LPCRECT) override { return S_OK; }

 private:
  HWND m_hParent;
  RECT m_rcSite;
  CWebDocHostUIHandler m_UIHandler;
};

// The storage the browser is created with: it stores nothing.
class CWBStorage : public IStorage {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 0; }
  HRESULT CreateStream(const OLECHAR*, DWORD, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
  HRESULT OpenStream(const OLECHAR*, void*, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
  HRESULT CreateStorage(const OLECHAR*, DWORD, DWORD, DWORD, IStorage**) override { return E_NOTIMPL; }
  HRESULT OpenStorage(const OLECHAR*, IStorage*, DWORD, SNB, DWORD, IStorage**) override { return E_NOTIMPL; }
  HRESULT CopyTo(DWORD, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
  HRESULT MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) override { return E_NOTIMPL; }
  HRESULT Commit(DWORD) override { return E_NOTIMPL; }
  HRESULT Revert() override { return E_NOTIMPL; }
  HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) override { return E_NOTIMPL; }
  HRESULT DestroyElement(const OLECHAR*) override { return E_NOTIMPL; }
  HRESULT RenameElement(const OLECHAR*, const OLECHAR*) override { return E_NOTIMPL; }
  HRESULT SetElementTimes(const OLECHAR*, const FILETIME*, const FILETIME*, const FILETIME*) override {
    return E_NOTIMPL;
  }
  HRESULT SetClass(REFCLSID) override { return S_OK; }
  HRESULT SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
};

class CWBHost {
 public:
  CWBHost() = default;
  ~CWBHost() { Destroy(); }
  CWBHost(const CWBHost&) = delete;
  CWBHost& operator=(const CWBHost&) = delete;

  // The browser in `parent` at `rect` (the parent's client coordinates): 0, -2 when it cannot be
  // created, -3 when it cannot be shown in place.
  int Create(HWND parent, const RECT& rect);
  // Opens an address (ANSI code page): 0, -5 without a browser, -6 when the address cannot be
  // converted.
  int Navigate(const char* address);
  void Destroy();

 private:
  CWBClientSite* m_pSite = nullptr;
  IOleObject* m_pObject = nullptr;
};

// OLE embedding and the WebBrowser control, as a host of the control needs them.
//
// Implemented: BSTR (SysAllocString, SysAllocStringLen, SysStringLen, SysFreeString; UTF-16 with
// the length before the text), VARIANT with VT_EMPTY and VT_BSTR (VariantInit, VariantClear),
// OleInitialize/OleUninitialize and CoInitialize/CoUninitialize (nothing to set up: S_OK),
// IsEqualGUID, OleSetContainedObject (accepted), and OleCreate for one class, the WebBrowser
// control (CLSID_WebBrowser), a stand-in that shows pages with litehtml: see web_browser.h.
// The interfaces a host implements are declared with all their members: IOleClientSite,
// IOleWindow, IOleInPlaceUIWindow, IOleInPlaceFrame, IOleInPlaceSite, IDocHostUIHandler, IStorage.
// The control's own interfaces carry the members a host calls: IOleObject (all members, the
// stand-in answers SetClientSite, GetClientSite, DoVerb, Close and QueryInterface) and
// IWebBrowser2 (the position and size, Navigate2, and LocationURL).
// Not implemented: every other class (OleCreate answers REGDB_E_CLASSNOTREG), IDispatch and
// automation, monikers, storages that store, events of the control (connection points), VARIANT
// types other than VT_EMPTY and VT_BSTR, apartments and marshalling.
#pragma once

#include "platform/d3d9/unknown.h"
#include "platform/win32/kernel/types.h"

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
// BSTR is a plain OLECHAR pointer, so the compiler does not tell it apart from any wide string.
// Only pointers from SysAllocString or SysAllocStringLen belong in SysStringLen or SysFreeString.
typedef OLECHAR* BSTR;
// A short in which VARIANT_TRUE is -1 (all bits set) and VARIANT_FALSE is 0.
typedef short VARIANT_BOOL;
typedef unsigned short VARTYPE;
typedef const CLSID& REFCLSID;
typedef SIZE SIZEL;
typedef SIZEL* LPSIZEL;
typedef HANDLE HOLEMENU;
typedef HANDLE HACCEL;
// BORDERWIDTHS reuses RECT's four fields to hold the widths of border space on each side, not a
// rectangle.
typedef RECT BORDERWIDTHS;
typedef RECT* LPBORDERWIDTHS;
typedef const RECT* LPCBORDERWIDTHS;
typedef const RECT* LPCRECT;
typedef OLECHAR** SNB;

// Results a host can receive: OleCreate gives the first for an unknown class.
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#define OLE_E_NOT_INPLACEACTIVE ((HRESULT)0x80040010L)

// These are the only tags defined here for VARIANT::vt. VT_BSTR means bstrVal is the valid member.
#define VT_EMPTY 0
#define VT_BSTR 8
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

// Verbs for IOleObject::DoVerb. Besides OLEIVERB_PRIMARY's 0, the predefined verbs are negative.
#define OLEIVERB_PRIMARY 0
#define OLEIVERB_SHOW (-1)
#define OLEIVERB_INPLACEACTIVATE (-5)
// Values for OleCreate's renderOption.
#define OLERENDER_NONE 0
#define OLERENDER_DRAW 1
// Values for IOleObject::Close's saveOption.
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1

// Separate bits that a host ORs into DOCHOSTUIINFO::dwFlags from GetHostInfo: DIALOG with
// NO3DBORDER gives 0x5.
#define DOCHOSTUIFLAG_DIALOG 0x00000001u
#define DOCHOSTUIFLAG_DISABLE_HELP_MENU 0x00000002u
#define DOCHOSTUIFLAG_NO3DBORDER 0x00000004u
#define DOCHOSTUIFLAG_SCROLL_NO 0x00000008u

// vt selects the valid union member. vt and the three reserved words take 8 bytes, so the union
// begins at offset 8.
struct VARIANT {
  VARTYPE vt;
  WORD wReserved1, wReserved2, wReserved3;
  union {
    BSTR bstrVal;
    LONG lVal;
    // The 8-byte member makes the union 8 bytes wide whatever the pointer size.
    unsigned long long llVal;
  };
};
typedef VARIANT VARIANTARG;

// A host fills this in from IOleInPlaceSite::GetWindowContext, through the frameInfo pointer.
struct OLEINPLACEFRAMEINFO {
  UINT cb;
  BOOL fMDIApp;
  HWND hwndFrame;
  HACCEL haccel;
  UINT cAccelEntries;
};
typedef OLEINPLACEFRAMEINFO* LPOLEINPLACEFRAMEINFO;

// Six widths for the menu groups that IOleInPlaceFrame::InsertMenus reports.
struct OLEMENUGROUPWIDTHS {
  LONG width[6];
};
typedef OLEMENUGROUPWIDTHS* LPOLEMENUGROUPWIDTHS;

// Filled in by a host's IDocHostUIHandler::GetHostInfo. dwFlags holds DOCHOSTUIFLAG_* bits, and
// the two string members are OLECHAR text.
struct DOCHOSTUIINFO {
  ULONG cbSize;
  DWORD dwFlags;
  DWORD dwDoubleClick;
  OLECHAR* pchHostCss;
  OLECHAR* pchHostNS;
};

// Interfaces a host only passes along or receives as null.
struct IMoniker;
struct IOleContainer;
struct IDataObject;
struct IEnumOLEVERB;
struct IAdviseSink;
struct IEnumSTATDATA;
// Both this header and atlimage.h declare IStream at global scope, so they name one type. Here it
// is used only through pointers in IStorage.
struct IStream;
struct IEnumSTATSTG;
struct IDropTarget;
struct IOleCommandTarget;
struct IOleInPlaceActiveObject;
struct STATSTG;
struct FORMATETC;
// The elaborated struct in each typedef also declares the interface, so the pointer types exist
// before the definitions below.
typedef struct IOleClientSite* LPOLECLIENTSITE;
typedef struct IStorage* LPSTORAGE;

// The host's side of an embedding, passed to OleCreate and IOleObject::SetClientSite. Every member
// is pure, so a host class must implement all of them as well as IUnknown's.
struct IOleClientSite : IUnknown {
  virtual HRESULT SaveObject() = 0;
  virtual HRESULT GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** moniker) = 0;
  virtual HRESULT GetContainer(IOleContainer** container) = 0;
  virtual HRESULT ShowObject() = 0;
  virtual HRESULT OnShowWindow(BOOL show) = 0;
  virtual HRESULT RequestNewObjectLayout() = 0;
};

// The base of the window interfaces below: GetWindow yields the HWND the embedded object is placed
// in.
struct IOleWindow : IUnknown {
  virtual HRESULT GetWindow(HWND* window) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enterMode) = 0;
};

// Each interface in the chain IOleWindow, IOleInPlaceUIWindow, IOleInPlaceFrame adds members after
// its base's. A frame object therefore answers GetWindow and the border calls too, and its virtual
// slots follow declaration order, base first.
struct IOleInPlaceUIWindow : IOleWindow {
  virtual HRESULT GetBorder(LPRECT border) = 0;
  virtual HRESULT RequestBorderSpace(LPCBORDERWIDTHS widths) = 0;
  virtual HRESULT SetBorderSpace(LPCBORDERWIDTHS widths) = 0;
  virtual HRESULT SetActiveObject(IOleInPlaceActiveObject* activeObject, LPCOLESTR objectName) = 0;
};

struct IOleInPlaceFrame : IOleInPlaceUIWindow {
  virtual HRESULT InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) = 0;
  virtual HRESULT SetMenu(HMENU shared, HOLEMENU oleMenu, HWND activeObject) = 0;
  virtual HRESULT RemoveMenus(HMENU shared) = 0;
  virtual HRESULT SetStatusText(LPCOLESTR statusText) = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;
  virtual HRESULT TranslateAccelerator(LPMSG message, WORD id) = 0;
};

// The host's in-place site. GetWindowContext hands back the frame and document window objects, the
// position and clip rectangles, and the frame information.
struct IOleInPlaceSite : IOleWindow {
  virtual HRESULT CanInPlaceActivate() = 0;
  virtual HRESULT OnInPlaceActivate() = 0;
  virtual HRESULT OnUIActivate() = 0;
  virtual HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                   LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) = 0;
  virtual HRESULT Scroll(SIZE extent) = 0;
  virtual HRESULT OnUIDeactivate(BOOL undoable) = 0;
  virtual HRESULT OnInPlaceDeactivate() = 0;
  virtual HRESULT DiscardUndoState() = 0;
  virtual HRESULT DeactivateAndUndo() = 0;
  virtual HRESULT OnPosRectChange(LPCRECT position) = 0;
};

// Every member is pure; DocHostUIHandlerDefaults answers each with E_NOTIMPL for hosts that handle
// only a few.
struct IDocHostUIHandler : IUnknown {
  virtual HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* commandTarget, IUnknown* dispatch) = 0;
  virtual HRESULT GetHostInfo(DOCHOSTUIINFO* info) = 0;
  virtual HRESULT ShowUI(DWORD id, IOleInPlaceActiveObject* activeObject, IOleCommandTarget* commandTarget,
                         IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document) = 0;
  virtual HRESULT HideUI() = 0;
  virtual HRESULT UpdateUI() = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;
  virtual HRESULT OnDocWindowActivate(BOOL activate) = 0;
  virtual HRESULT OnFrameWindowActivate(BOOL activate) = 0;
  virtual HRESULT ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow) = 0;
  virtual HRESULT TranslateAccelerator(LPMSG message, const GUID* group, DWORD commandId) = 0;
  virtual HRESULT GetOptionKeyPath(LPOLESTR* key, DWORD reserved) = 0;
  virtual HRESULT GetDropTarget(IDropTarget* dropTarget, IDropTarget** replacement) = 0;
  virtual HRESULT GetExternal(IUnknown** dispatch) = 0;
  virtual HRESULT TranslateUrl(DWORD translate, OLECHAR* url, OLECHAR** translated) = 0;
  virtual HRESULT FilterDataObject(IDataObject* object, IDataObject** filtered) = 0;
};

// Declared with every member so that a host can implement a storage object.
struct IStorage : IUnknown {
  virtual HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2, IStream** stream) = 0;
  virtual HRESULT OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2, IStream** stream) = 0;
  virtual HRESULT CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                IStorage** storage) = 0;
  virtual HRESULT OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                              IStorage** storage) = 0;
  virtual HRESULT CopyTo(DWORD excludeCount, const IID* exclude, SNB excludeNames, IStorage* destination) = 0;
  virtual HRESULT MoveElementTo(const OLECHAR* name, IStorage* destination, const OLECHAR* newName, DWORD flags) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** elements) = 0;
  virtual HRESULT DestroyElement(const OLECHAR* name) = 0;
  virtual HRESULT RenameElement(const OLECHAR* oldName, const OLECHAR* newName) = 0;
  virtual HRESULT SetElementTimes(const OLECHAR* name, const FILETIME* creation, const FILETIME* access,
                                  const FILETIME* modification) = 0;
  virtual HRESULT SetClass(REFCLSID clsid) = 0;
  virtual HRESULT SetStateBits(DWORD stateBits, DWORD mask) = 0;
  virtual HRESULT Stat(STATSTG* statistics, DWORD flags) = 0;
};

// All members are declared, so a host calls them through the same virtual slots the control's
// object defines.
struct IOleObject : IUnknown {
  virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
  virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
  virtual HRESULT SetHostNames(LPCOLESTR containerApp, LPCOLESTR containerObject) = 0;
  virtual HRESULT Close(DWORD saveOption) = 0;
  virtual HRESULT SetMoniker(DWORD whichMoniker, IMoniker* moniker) = 0;
  virtual HRESULT GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** moniker) = 0;
  virtual HRESULT InitFromData(IDataObject* object, BOOL creation, DWORD reserved) = 0;
  virtual HRESULT GetClipboardData(DWORD reserved, IDataObject** object) = 0;
  virtual HRESULT DoVerb(LONG verb, LPMSG message, IOleClientSite* site, LONG index, HWND parent, LPCRECT position) = 0;
  virtual HRESULT EnumVerbs(IEnumOLEVERB** verbs) = 0;
  virtual HRESULT Update() = 0;
  virtual HRESULT IsUpToDate() = 0;
  virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
  virtual HRESULT GetUserType(DWORD form, LPOLESTR* userType) = 0;
  virtual HRESULT SetExtent(DWORD drawAspect, SIZEL* size) = 0;
  virtual HRESULT GetExtent(DWORD drawAspect, SIZEL* size) = 0;
  virtual HRESULT Advise(IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT Unadvise(DWORD connection) = 0;
  virtual HRESULT EnumAdvise(IEnumSTATDATA** advise) = 0;
  virtual HRESULT GetMiscStatus(DWORD aspect, DWORD* status) = 0;
  virtual HRESULT SetColorScheme(void* palette) = 0;
};

// Carries only the members a host calls: position, size, Navigate2 and get_LocationURL.
struct IWebBrowser2 : IUnknown {
  virtual HRESULT put_Left(LONG left) = 0;
  virtual HRESULT put_Top(LONG top) = 0;
  virtual HRESULT put_Width(LONG width) = 0;
  virtual HRESULT put_Height(LONG height) = 0;
  virtual HRESULT Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrameName, VARIANT* postData,
                            VARIANT* headers) = 0;
  // The address of the page shown; the caller frees it with SysFreeString.
  virtual HRESULT get_LocationURL(BSTR* location) = 0;
};

extern const IID IID_IUnknown;
extern const IID IID_IOleObject;
extern const IID IID_IOleClientSite;
extern const IID IID_IOleWindow;
extern const IID IID_IOleInPlaceUIWindow;
extern const IID IID_IOleInPlaceFrame;
extern const IID IID_IOleInPlaceSite;
extern const IID IID_IDocHostUIHandler;
extern const IID IID_IStorage;
extern const IID IID_IWebBrowser2;
extern const CLSID CLSID_WebBrowser;

// Compares the GUID field by field, with the eight Data4 bytes compared by memcmp.
// __builtin_memcmp is a GCC and Clang builtin.
inline bool IsEqualGUID(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         __builtin_memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}
// Interface ids are GUIDs, so this is the same comparison.
inline bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }

// Allocators and accessors for BSTR text; a BSTR from either allocator is freed with
// SysFreeString.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
UINT SysStringLen(BSTR text);
void SysFreeString(BSTR text);
// VariantInit prepares a VARIANT for use, and VariantClear releases what it holds.
void VariantInit(VARIANTARG* variant);
HRESULT VariantClear(VARIANTARG* variant);

HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
// Makes an embedded object of the class; only CLSID_WebBrowser exists.
HRESULT OleCreate(REFCLSID clsid, REFIID iid, DWORD renderOption, FORMATETC* format, LPOLECLIENTSITE site,
                  LPSTORAGE storage, LPVOID* object);
HRESULT OleSetContainedObject(IUnknown* object, BOOL contained);

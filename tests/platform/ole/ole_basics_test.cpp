// BSTR, VARIANT and OleCreate of the OLE subset, and the WebBrowser object's in-place activation
// as seen from a recording site.
#include "platform/ole/ole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ole/doc_host_defaults.h"
#include "platform/ole/page_fixture.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/window.h"

namespace {

TEST(Bstr, KeepsItsLengthAndTerminator) {
  // Two Chinese characters, a space and four letters make 7 UTF-16 units, with a terminator at
  // index 7.
  BSTR text = SysAllocString(u"页面 page");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 7u);
  EXPECT_EQ(text[7], 0);
  EXPECT_EQ(std::u16string(text), u"页面 page");
  SysFreeString(text);
  // A null source with length 3 allocates three units, and the first one reads as zero.
  BSTR blank = SysAllocStringLen(nullptr, 3);
  EXPECT_EQ(SysStringLen(blank), 3u);
  EXPECT_EQ(blank[0], 0);
  SysFreeString(blank);
  // A null source yields no string, and the length of a null BSTR is 0.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);

  VARIANT variant;
  VariantInit(&variant);
  EXPECT_EQ(variant.vt, VT_EMPTY);
  variant.vt = VT_BSTR;
  variant.bstrVal = SysAllocString(u"x");
  EXPECT_EQ(VariantClear(&variant), S_OK);  // frees the text
  EXPECT_EQ(variant.vt, VT_EMPTY);
}

TEST(OleCreate, KnowsOnlyTheWebBrowser) {
  const CLSID other = {0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // The out pointer starts non-null so the next check can show that a failed create clears it.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(OleCreate(other, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, nullptr, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(OleCreate(CLSID_WebBrowser, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, nullptr, &object), S_OK);
  auto* browser = static_cast<IOleObject*>(object);
  void* web = nullptr;
  // A successful QueryInterface adds a reference, which is released further down.
  EXPECT_EQ(browser->QueryInterface(IID_IWebBrowser2, &web), S_OK);
  // A failed QueryInterface also clears the out pointer, which was overwritten with the browser
  // earlier.
  EXPECT_EQ(browser->QueryInterface(IID_IStorage, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // Without a site it cannot show itself, and without showing it cannot navigate.
  EXPECT_NE(browser->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, -1, nullptr, nullptr), S_OK);
  static_cast<IWebBrowser2*>(web)->Release();
  // Once the IWebBrowser2 reference is released, this Release drops the last reference and returns
  // 0.
  EXPECT_EQ(browser->Release(), 0u);
}

// A site that records what the browser asks of it.
class RecordingSite : public IOleClientSite, public IOleInPlaceSite, public qvwin::ole::DocHostUIHandlerDefaults {
 public:
  // The site does not own the window; it only hands it back from GetWindow.
  explicit RecordingSite(HWND window) : window_(window) {}
  // Names of the recorded callbacks, in call order; tests clear it between phases.
  std::vector<std::string> calls;
  // Flags that GetHostInfo ORs into the host info; 0 adds none.
  DWORD hostFlags = 0;

  // IUnknown is answered with the IOleClientSite base, giving the site one identity; any other
  // interface clears the out pointer and fails.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IOleInPlaceSite)) *object = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(iid, IID_IDocHostUIHandler)) *object = static_cast<IDocHostUIHandler*>(this);
    else if (IsEqualIID(iid, IID_IOleClientSite) || IsEqualIID(iid, IID_IUnknown)) *object = static_cast<IOleClientSite*>(this);
    else return *object = nullptr, E_NOINTERFACE;
    return S_OK;
  }
  // Reference counts are fixed because the site lives on the test's stack and is never freed
  // through Release.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 0; }
  HRESULT SaveObject() override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT GetContainer(IOleContainer**) override { return E_NOINTERFACE; }
  HRESULT ShowObject() override { return Record("ShowObject"); }
  HRESULT OnShowWindow(BOOL) override { return E_NOTIMPL; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }
  HRESULT GetWindow(HWND* window) override {
    *window = window_;
    return S_OK;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT CanInPlaceActivate() override { return Record("CanInPlaceActivate"); }
  HRESULT OnInPlaceActivate() override { return Record("OnInPlaceActivate"); }
  HRESULT OnUIActivate() override { return Record("OnUIActivate"); }
  // The 100-by-80 rectangle at (5, 6) returned here sets the view's client size that the test
  // checks later.
  HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position, LPRECT clip,
                           LPOLEINPLACEFRAMEINFO) override {
    *frame = nullptr;
    *document = nullptr;
    *position = *clip = RECT{5, 6, 105, 86};
    return Record("GetWindowContext");
  }
  HRESULT Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT OnInPlaceDeactivate() override { return Record("OnInPlaceDeactivate"); }
  HRESULT DiscardUndoState() override { return E_NOTIMPL; }
  HRESULT DeactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT OnPosRectChange(LPCRECT) override { return S_OK; }
  HRESULT ShowContextMenu(DWORD, POINT*, IUnknown*, IUnknown*) override { return Record("ShowContextMenu"); }
  // hostFlags is ORed in, so any flags the browser has already set are kept.
  HRESULT GetHostInfo(DOCHOSTUIINFO* info) override {
    info->dwFlags |= hostFlags;
    return Record("GetHostInfo");
  }

 private:
  // Recording always succeeds, so each recorded callback lets activation continue.
  HRESULT Record(const char* call) {
    calls.push_back(call);
    return S_OK;
  }
  HWND window_;
};

TEST(WebBrowserObject, ActivatesInPlaceAtTheSitesRectangleAndAsksTheHostAboutMenus) {
  HWND parent = qvtest::MakeParentWindow(200, 120);
  RecordingSite site(parent);
  void* object = nullptr;
  ASSERT_EQ(OleCreate(CLSID_WebBrowser, IID_IOleObject, OLERENDER_DRAW, nullptr, &site, nullptr, &object), S_OK);
  auto* browser = static_cast<IOleObject*>(object);
  // The expected order runs from the in-place checks to UI activation and host info, and finally
  // ShowObject.
  ASSERT_EQ(browser->DoVerb(OLEIVERB_SHOW, nullptr, &site, -1, parent, nullptr), S_OK);
  EXPECT_EQ(site.calls, (std::vector<std::string>{"CanInPlaceActivate", "OnInPlaceActivate", "GetWindowContext",
                                                  "OnUIActivate", "GetHostInfo", "ShowObject"}));
  HWND view = FindWindowExA(parent, nullptr, "QvPageView", nullptr);
  ASSERT_NE(view, nullptr);
  RECT client{};
  GetClientRect(view, &client);
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 80);
  qvwin::backend::Image picture;
  ASSERT_TRUE(qvwin::ole::PageViewPicture(view, &picture));
  // The alpha byte is forced to opaque so only the colour is compared; the grey pixel is the
  // control's own border, since hostFlags added nothing.
  EXPECT_EQ(picture.pixels[0] | 0xFF000000u, 0xFF808080u) << "the control's own border without the host's flag";

  site.calls.clear();
  // A right-button release over the view reaches the site as a ShowContextMenu call.
  SendMessageA(view, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(site.calls, std::vector<std::string>{"ShowContextMenu"});

  site.calls.clear();
  // Closing deactivates in place and removes the view window, which the FindWindowExA check below
  // confirms.
  EXPECT_EQ(browser->Close(OLECLOSE_NOSAVE), S_OK);
  EXPECT_EQ(site.calls, std::vector<std::string>{"OnInPlaceDeactivate"});
  EXPECT_EQ(FindWindowExA(parent, nullptr, "QvPageView", nullptr), nullptr);
  browser->Release();
  DestroyWindow(parent);
}

}  // namespace

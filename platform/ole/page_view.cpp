/*
 * Runs each page view as a child window whose PageView state is stored in GWLP_USERDATA.
 * CreatePageView registers the class once, creates the window and attaches a PageView. Navigate
 * loads bytes through the page loader, builds a litehtml document on the shared context and lays
 * it out at the window's width. WM_PAINT re-renders into the PageCanvas only when the view is
 * dirty or resized, then copies the picture to the window. Links clicked in litehtml are stored
 * and followed through a posted message, and WM_NCDESTROY frees the PageView.
 */
#include "platform/ole/page_view.h"

#include <cstring>
#include <memory>

#include "platform/gdi/objects.h"
#include "platform/gdi/wingdi.h"
#include "platform/ole/page_canvas.h"
#include "platform/ole/page_container.h"
#include "platform/ole/page_loader.h"
#include "platform/ole/page_master_css.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/display/paint.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"

namespace qvwin::ole {
namespace {

// ViewOf also checks this name before it trusts GWLP_USERDATA.
constexpr char kClassName[] = "QvPageView";
// Posted to follow a link once litehtml's click handling has returned.
constexpr UINT kFollowLinkMessage = WM_APP + 0x2B1;
// ARGB opaque white, the canvas colour when the page sets none.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr char kErrorPage[] = "<html><body><p>无法显示该网页。</p></body></html>";

litehtml::context& Context() {
  // Built once on first use (a function-local static initialiser) and never freed, since every
  // document keeps a pointer to it.
  static litehtml::context* context = [] {
    auto* made = new litehtml::context;  // kept for the process: documents refer to it
    made->load_master_stylesheet(detail::PageMasterCss());
    return made;
  }();
  return *context;
}

struct PageView {
  HWND window = nullptr;
  // Not owned: no reference is taken, and it is only used to ask for a context menu.
  IDocHostUIHandler* handler = nullptr;
  bool sunkenBorder = false;
  std::string location;
  // The address set by the anchor handler, waiting for kFollowLinkMessage.
  std::string pendingLink;
  std::function<void(const std::string&)> linkObserver;
  detail::PageContainer container;
  detail::PageCanvas canvas;
  litehtml::document::ptr document;
  // True when the canvas no longer matches the document or its state; Paint clears it.
  bool dirty = true;

  int Width() const {
    RECT client{};
    GetClientRect(window, &client);
    return client.right - client.left;
  }
  int Height() const {
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom - client.top;
  }

  // Called from Show and from WM_SIZE. The document is re-rendered at the current width, and only
  // the next WM_PAINT redraws.
  void Layout() {
    container.SetViewSize(Width(), Height());
    if (document) document->render(Width());
    dirty = true;
  }

  void Show(const std::string& utf8) {
    // Replaces any earlier document.
    document = litehtml::document::createFromString(utf8.c_str(), &container, &Context());
    Layout();
    InvalidateRect(window, nullptr, FALSE);
  }

  bool Navigate(const std::string& address) {
    // Stored before loading, so a failed load still reports the requested address.
    location = address;
    container.SetAddress(address);
    std::string bytes;
    bool loaded = !detail::HasForeignScheme(address) && detail::LoadResource(address, &bytes);  // scripts never run
    // The error page goes through TextAsUtf8 like a loaded page.
    Show(detail::TextAsUtf8(loaded ? bytes : std::string(kErrorPage)));
    return loaded;
  }

  // The colour of the whole view: the root's background, or else the body's, as browsers paint
  // the canvas; white when neither has one.
  uint32_t CanvasColour() const {
    if (!document || !document->root()) return kWhite;
    const litehtml::background* background = document->root()->get_background(true);
    if (background == nullptr || background->m_color.alpha == 0) {
      litehtml::element::ptr body = document->root()->select_one("body");
      background = body ? body->get_background(true) : nullptr;
    }
    if (background == nullptr || background->m_color.alpha == 0) return kWhite;
    const litehtml::web_color& c = background->m_color;
    // Packs the colour as opaque ARGB: red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
    return 0xFF000000u | static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 | c.blue;
  }

  void Paint() {
    // Skips rendering when nothing changed and the size still matches; PageViewPicture relies on
    // this as well.
    if (!dirty && canvas.width() == Width() && canvas.height() == Height()) return;
    canvas.Reset(Width(), Height(), CanvasColour());
    // The container draws into whichever canvas is set here, so it must be set before draw.
    container.SetCanvas(&canvas);
    if (document) {
      litehtml::position clip(0, 0, Width(), Height());
      // Draws at the origin, clipped to the view; anything below the view's height is cut.
      document->draw(0, 0, 0, &clip);
    }
    if (sunkenBorder) DrawSunkenBorder();
    dirty = false;
  }

  void DrawSunkenBorder() {
    int w = canvas.width(), h = canvas.height();
    // The top and left edges are dark grey outside and darker inside; the bottom and right edges
    // are white and light grey, giving a 2-pixel sunken look.
    canvas.FillRect(0, 0, w, 1, 0xFF808080u);
    canvas.FillRect(0, 0, 1, h, 0xFF808080u);
    canvas.FillRect(1, 1, w - 2, 1, 0xFF404040u);
    canvas.FillRect(1, 1, 1, h - 2, 0xFF404040u);
    canvas.FillRect(0, h - 1, w, 1, 0xFFFFFFFFu);
    canvas.FillRect(w - 1, 0, 1, h, 0xFFFFFFFFu);
    canvas.FillRect(1, h - 2, w - 2, 1, 0xFFD4D0C8u);
    canvas.FillRect(w - 2, 1, 1, h - 2, 0xFFD4D0C8u);
  }

  void Mouse(UINT message, int x, int y) {
    if (!document) return;
    litehtml::position::vector redraw;
    bool changed = false;
    // The window coordinates are passed as both client and document coordinates, because the view
    // never scrolls.
    if (message == WM_MOUSEMOVE) changed = document->on_mouse_over(x, y, x, y, redraw);
    else if (message == WM_LBUTTONDOWN) changed = document->on_lbutton_down(x, y, x, y, redraw);
    else if (message == WM_LBUTTONUP) changed = document->on_lbutton_up(x, y, x, y, redraw);
    else if (message == WM_MOUSELEAVE) changed = document->on_mouse_leave(redraw);
    // Hover or pressed states changed, so the whole view is marked for redraw.
    if (changed || !redraw.empty()) {
      dirty = true;
      InvalidateRect(window, nullptr, FALSE);
    }
  }
};

// Copies the page's picture into the window's place in its host, where the user sees it.
void DrawPicture(HDC dc, const backend::Image& picture) {
  if (picture.width <= 0 || picture.height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  // A negative height makes the DIB top-down.
  info.bmiHeader.biHeight = -picture.height;  // rows top first, as the picture keeps them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    // Copies the whole pixel buffer as 32-bit values into the section.
    std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * sizeof(uint32_t));
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, 0, 0, picture.width, picture.height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  // The bitmap is deleted only after the old object is selected back; the memory DC is deleted on
  // every path.
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
}

PageView* ViewOf(HWND window) {
  if (!IsWindow(window)) return nullptr;
  char name[32];
  // A 32-byte buffer holds "QvPageView"; a longer class name is cut off and fails the comparison.
  if (GetClassNameA(window, name, sizeof name) == 0 || std::string(name) != kClassName) return nullptr;
  return reinterpret_cast<PageView*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK PageViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages sent during CreateWindowEx (before CreatePageView stores the view) and after
  // WM_NCDESTROY clears it.
  PageView* view = reinterpret_cast<PageView*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (view == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      view->Paint();
      // Uses the cached picture even when Paint skipped rendering.
      if (dc) DrawPicture(dc, view->canvas.image());
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the page paints every pixel
    case WM_SIZE:
      view->Layout();
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSELEAVE:
      view->Mouse(message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_RBUTTONUP: {
      // The host decides about the context menu; the stand-in has none of its own.
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (view->handler) view->handler->ShowContextMenu(0, &point, nullptr, nullptr);
      return 0;
    }
    // Following a link replaces the document whose click handler raised it, so it waits for this
    // posted message. The swap empties pendingLink before Navigate runs.
    case kFollowLinkMessage: {
      std::string address;
      address.swap(view->pendingLink);
      if (!address.empty()) view->Navigate(address);
      return 0;
    }
    case WM_NCDESTROY:
      // Cleared before delete, so any later message falls through to DefWindowProcA.
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      delete view;
      return DefWindowProcA(window, message, wParam, lParam);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

bool RegisterPageViewClass() {
  // Registered once per process; a failed registration is cached and never retried.
  static const bool registered = [] {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &PageViewProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    windowClass.style = CS_GLOBALCLASS;
    return RegisterClassA(&windowClass) != 0;
  }();
  return registered;
}

}  // namespace

HWND CreatePageView(HWND parent, const RECT& rect, IDocHostUIHandler* handler, bool sunkenBorder) {
  if (!RegisterPageViewClass()) return nullptr;
  HWND window = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) return nullptr;
  auto* view = new PageView;
  view->window = window;
  view->handler = handler;
  view->sunkenBorder = sunkenBorder;
  // The lambda holds a raw pointer, valid because the container lives inside the same PageView.
  view->container.SetAnchorHandler([view](const std::string& address) {
    if (detail::HasForeignScheme(address)) return;  // "javascript:" and friends do nothing
    if (view->linkObserver) view->linkObserver(address);
    // Only the latest link is kept; several clicks before the message arrives follow the last one.
    view->pendingLink = address;
    PostMessageA(view->window, kFollowLinkMessage, 0, 0);
  });
  // The container gets a size before any WM_SIZE can reach the view, because the view is attached
  // only after creation.
  view->container.SetViewSize(rect.right - rect.left, rect.bottom - rect.top);
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
  return window;
}

bool NavigatePageView(HWND window, const std::string& address) {
  PageView* view = ViewOf(window);
  return view != nullptr && view->Navigate(address);
}

std::string PageViewLocation(HWND window) {
  PageView* view = ViewOf(window);
  return view ? view->location : std::string();
}

bool PageViewPicture(HWND window, backend::Image* out) {
  PageView* view = ViewOf(window);
  if (view == nullptr || out == nullptr) return false;
  // Renders first, so the picture matches the view's current size and state.
  view->Paint();
  *out = view->canvas.image();
  return true;
}

void SetPageViewLinkObserver(HWND window, std::function<void(const std::string&)> observer) {
  if (PageView* view = ViewOf(window)) view->linkObserver = std::move(observer);
}

}  // namespace qvwin::ole

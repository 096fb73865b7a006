// CWnd: attaching, the window procedure and the default handlers.
#include "platform/mfc/afx_wnd.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/win32/user/creation_hook.h"
#include "platform/win32/user/display/screen.h"
#include "platform/win32/user/timers.h"
#include "platform/win32/user/window_tree.h"

namespace {

// Maps each attached window handle to its object, for all threads, under one mutex.
struct PermanentMap {
  std::mutex mutex;
  std::map<HWND, CWnd*> windows;
};

PermanentMap& Permanent() {
  // Made once and never freed, so lookups still work in destructors that run at program exit.
  static auto* map = new PermanentMap;
  return *map;
}

// The message each thread is handling, for Default().
struct CurrentMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
// The message this thread is dispatching, for Default(). It is saved and restored around each
// nested AfxWndProc call.
thread_local CurrentMessage current;
// The nesting depth of AfxWndProc on this thread; temporaries are freed only when it falls back to
// zero.
thread_local int depth = 0;
// The object that AfxHookCreation attaches to the next window this thread creates.
thread_local CWnd* pendingCreation = nullptr;

std::map<HWND, std::unique_ptr<CWnd>>& Temporaries() {
  // Temporary objects made by FromHandle for this thread, owned here; the map itself is never
  // freed.
  thread_local auto* map = new std::map<HWND, std::unique_ptr<CWnd>>;
  return *map;
}

// Each 16-bit half is sign-extended, so a point left of or above the window stays negative: a low
// word of 0xFFFF gives x = -1.
CPoint PointOf(LPARAM lParam) { return CPoint(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))); }

}  // namespace

// The pending object and the hook are cleared first, so only this one window is taken. The
// window's old procedure is saved in m_pfnSuper for DefWindowProc before AfxWndProc replaces it.
void AfxHookCreation(HWND window) {
  CWnd* object = pendingCreation;
  pendingCreation = nullptr;
  qvwin::SetCreationHook(nullptr);
  if (!object) return;
  object->Attach(window);
  object->m_pfnSuper = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc));
}

namespace qvwin::mfc {
// Both settings are cleared again by AfxHookCreation, or by CreateEx when the hook did not fire.
void AttachNextCreated(CWnd* window) {
  pendingCreation = window;
  qvwin::SetCreationHook(AfxHookCreation);
}
}  // namespace qvwin::mfc

LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* object = CWnd::FromHandlePermanent(window);
  // A window with no attached object, such as one already detached, gets the default procedure.
  if (!object) return DefWindowProcA(window, message, wParam, lParam);
  // Saved so that a message sent from inside a handler does not leave Default() seeing the inner
  // message after it returns.
  const CurrentMessage saved = current;
  current = {message, wParam, lParam};
  ++depth;
  const LRESULT result = object->WindowProc(message, wParam, lParam);
  --depth;
  current = saved;
  // The handle is dead after WM_NCDESTROY. The object is detached, and then PostNcDestroy may
  // delete it, so the object is not touched after that call.
  if (message == WM_NCDESTROY) {
    // The object is detached only if the map still names it, since a handler may have detached it
    // or attached another object.
    if (CWnd::FromHandlePermanent(window) == object) {
      object->Detach();
      object->m_pfnSuper = nullptr;
    }
    object->PostNcDestroy();
  }
  // Only the outermost call frees temporaries; inner calls may still hold pointers to them.
  if (depth == 0) {
    // Temporary objects only borrow their windows.
    for (auto& [handle, temporary] : Temporaries()) temporary->m_hWnd = nullptr;
    Temporaries().clear();
    qvwin::mfc::ReleaseTemporaryGdiObjects();
  }
  return result;
}

// Virtual calls made while this destructor runs reach CWnd's own handlers, not a derived class's.
// DestroyWindow's WM_NCDESTROY normally detaches the object; the Detach below covers a handle that
// is no longer a window.
CWnd::~CWnd() {
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    ::DestroyWindow(m_hWnd);
  }
  if (m_hWnd) Detach();
}

// The lock covers the lookup only; nothing guards the returned object afterwards.
CWnd* CWnd::FromHandlePermanent(HWND window) {
  if (!window) return nullptr;
  PermanentMap& map = Permanent();
  std::lock_guard<std::mutex> lock(map.mutex);
  auto it = map.windows.find(window);
  return it == map.windows.end() ? nullptr : it->second;
}

// With no permanent object, one temporary per handle is made on the first request and reused. It
// lives until the outermost AfxWndProc on this thread returns, so callers must not keep it.
CWnd* CWnd::FromHandle(HWND window) {
  if (!window) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(window)) return permanent;
  auto& slot = Temporaries()[window];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = window;
  }
  return slot.get();
}

BOOL CWnd::Attach(HWND window) {
  // Fails for a null handle or an object that already has one. A handle already in the map is
  // reassigned to this object.
  if (!window || m_hWnd) return FALSE;
  m_hWnd = window;
  PermanentMap& map = Permanent();
  std::lock_guard<std::mutex> lock(map.mutex);
  map.windows[window] = this;
  return TRUE;
}

// The map entry is removed only if it names this object, so detaching a temporary leaves a
// permanent entry alone. Returns the old handle, or null.
HWND CWnd::Detach() {
  HWND window = m_hWnd;
  if (window) {
    PermanentMap& map = Permanent();
    std::lock_guard<std::mutex> lock(map.mutex);
    auto it = map.windows.find(window);
    if (it != map.windows.end() && it->second == this) map.windows.erase(it);
  }
  m_hWnd = nullptr;
  return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
  if (!Attach(window)) return FALSE;
  // PreSubclassWindow runs after attaching but before the swap; the previous procedure returned by
  // SetWindowLongPtrA is kept for DefWindowProc.
  PreSubclassWindow();
  m_pfnSuper = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
  // FALSE when the parent is null or has no child with that id.
  return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // The old procedure is put back only if one was saved.
  if (m_pfnSuper) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // WS_CHILD is always added, with no extended style.
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, nullptr);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  qvwin::mfc::AttachNextCreated(this);
  HWND window = ::CreateWindowExA(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, param);
  // If the hook never fired, it is disarmed here, so the next window this thread creates is not
  // attached to this object.
  if (pendingCreation == this) {
    pendingCreation = nullptr;
    qvwin::SetCreationHook(nullptr);
  }
  if (!window) {
    // The hook may have attached the window before creation failed, for example when OnCreate
    // returns -1; the map entry is dropped.
    if (m_hWnd) Detach();
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = GetStyle();
  // For example, a style of WS_VISIBLE | WS_BORDER with WS_BORDER removed changes, so the new
  // style is written; when nothing changes, the result is FALSE and nothing is written.
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
  // Nonzero flags, for example SWP_FRAMECHANGED, make the window apply the new style without
  // moving, sizing or reordering.
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = GetExStyle();
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  return TRUE;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
}

void CWnd::GetWindowText(CString& text) const {
  const int length = ::GetWindowTextLengthA(m_hWnd);
  // One byte more for the terminating zero; ReleaseBuffer then ends the text at the zero, so text
  // shorter than the reported length comes out right.
  char* buffer = text.GetBuffer(length + 1);
  ::GetWindowTextA(m_hWnd, buffer, length + 1);
  text.ReleaseBuffer();
}

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

void CWnd::ScreenToClient(LPRECT rect) const {
  // The client origin in screen coordinates is subtracted: with the origin at (100,50), a screen
  // left edge of 110 becomes 10.
  POINT origin{0, 0};
  ::ClientToScreen(m_hWnd, &origin);
  ::OffsetRect(rect, -origin.x, -origin.y);
}

void CWnd::ClientToScreen(LPRECT rect) const {
  POINT origin{0, 0};
  ::ClientToScreen(m_hWnd, &origin);
  ::OffsetRect(rect, origin.x, origin.y);
}

// The result may be a temporary object.
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

// The third argument is ignored, so the timer always arrives as WM_TIMER.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

// The argument is ignored; the window is centred on the work area. A work area 1000 wide and a
// window 200 wide give a left edge of 400.
void CWnd::CenterWindow(CWnd*) {
  RECT work{}, own{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  ::GetWindowRect(m_hWnd, &own);
  const int width = own.right - own.left, height = own.bottom - own.top;
  ::SetWindowPos(m_hWnd, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  // The handle is detached from the CDC before it is released; a null dc returns 0.
  return ::ReleaseDC(m_hWnd, dc->Detach());
}

// Only meaningful inside a handler called from AfxWndProc; outside one, it passes on the last
// values saved on this thread.
LRESULT CWnd::Default() { return DefWindowProc(current.message, current.wParam, current.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A subclassed window's saved procedure comes first, before the default procedure.
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_COMMAND:
      // An unclaimed command returns FALSE, so WindowProc passes it on to the window's procedure.
      if (OnCommand(wParam, lParam)) return TRUE;
      return FALSE;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      CWnd* control = item ? FromHandlePermanent(item->hwndItem) : nullptr;
      if (control && control->OnChildNotify(message, wParam, lParam, result)) return TRUE;
      return FALSE;
    }
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
      // MEASUREITEMSTRUCT carries no window handle, so the control is found among this window's
      // children by its id.
      CWnd* control = item ? FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(item->CtlID))) : nullptr;
      if (control && control->OnChildNotify(message, wParam, lParam, result)) return TRUE;
      return FALSE;
    }
    case WM_COMPAREITEM: {
      auto* item = reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam);
      CWnd* control = item ? FromHandlePermanent(item->hwndItem) : nullptr;
      if (control && control->OnChildNotify(message, wParam, lParam, result)) return TRUE;
      return FALSE;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      HWND controlWindow = reinterpret_cast<HWND>(lParam);
      // The WM_CTLCOLOR* messages are consecutive, so the offset gives the CTLCOLOR_* kind:
      // WM_CTLCOLOREDIT gives 1.
      const UINT kind = message - WM_CTLCOLORMSGBOX;
      if (CWnd* control = FromHandlePermanent(controlWindow)) {
        // The control's own CtlColor wins when it returns a brush; otherwise this window's
        // OnCtlColor answers.
        if (HBRUSH brush = control->CtlColor(dc, kind)) {
          *result = reinterpret_cast<LRESULT>(brush);
          return TRUE;
        }
      }
      *result = reinterpret_cast<LRESULT>(OnCtlColor(dc, FromHandle(controlWindow), kind));
      return TRUE;
    }
    case WM_CREATE:
      *result = OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam));
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return TRUE;
    case WM_NCDESTROY:
      OnNcDestroy();
      return TRUE;
    case WM_PAINT:
      OnPaint();
      return TRUE;
    case WM_ERASEBKGND:
      *result = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      return TRUE;
    case WM_NCHITTEST:
      *result = OnNcHitTest(PointOf(lParam));
      return TRUE;
    case WM_SETCURSOR:
      *result = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
      return TRUE;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      return TRUE;
    case WM_LBUTTONUP:
      OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      return TRUE;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
      return TRUE;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return TRUE;
    case WM_SIZE:
      // The low word is the new client width; the high word is the height.
      OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_SETFOCUS:
      OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
      return TRUE;
    case WM_KILLFOCUS:
      OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
      return TRUE;
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wParam));
      return TRUE;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_CHAR:
      OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_SYSCOMMAND:
      OnSysCommand(static_cast<UINT>(wParam), lParam);
      return TRUE;
    case WM_QUERYDRAGICON:
      *result = reinterpret_cast<LRESULT>(OnQueryDragIcon());
      return TRUE;
    case WM_CLOSE:
      OnClose();
      return TRUE;
    default:
      return FALSE;
  }
}

// A command from a control, with lParam not null, goes to the control's object first. The
// notification code is sign-extended, so 0xFFFF reaches OnCmdMsg as -1.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND control = reinterpret_cast<HWND>(lParam);
  if (control) {
    if (CWnd* child = FromHandlePermanent(control)) {
      // No result pointer is passed, since no result is set for WM_COMMAND here.
      if (child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    }
  }
  return OnCmdMsg(LOWORD(wParam), static_cast<int>(static_cast<SHORT>(HIWORD(wParam))));
}

BOOL CWnd::OnCmdMsg(UINT, int) { return FALSE; }

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_COMMAND:
      // The control keeps a command only when its OnReflectedCommand returns TRUE; the three
      // owner-draw messages below are always claimed.
      return OnReflectedCommand(HIWORD(wParam));
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      // The control has drawn the item, and TRUE is the result that reports it.
      if (result) *result = TRUE;
      return TRUE;
    case WM_MEASUREITEM:
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      if (result) *result = TRUE;
      return TRUE;
    case WM_COMPAREITEM: {
      const int order = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      // The control's order becomes the message result.
      if (result) *result = order;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// By default nothing is reflected and no brush is given, so the parent handles these.
BOOL CWnd::OnReflectedCommand(UINT) { return FALSE; }
HBRUSH CWnd::CtlColor(CDC*, UINT) { return nullptr; }
void CWnd::DrawItem(LPDRAWITEMSTRUCT) {}
void CWnd::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CWnd::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }

// Each default handler passes its message on through Default, so an override that does not call
// its base keeps the message from the window's own procedure.
int CWnd::OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnClose() { Default(); }

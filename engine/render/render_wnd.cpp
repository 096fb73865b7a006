/*
 * Creates and runs the engine's borderless main window. InitWnd registers a window class and
 * centres a hidden popup in the work area, and a static procedure routes the window's messages to
 * the object stored in its user data. The object also owns the tray icon and its menu, the region
 * of client pixels that drags the window, the global hot key that toggles visibility, the cursor,
 * the icon and the input-method state. Close, the about entry and painting go to the virtual
 * methods OnCloseWindow, OnAboutBox and RenderFrame. The other calls act on the window that
 * InitWnd made, and DestroyAll undoes what InitWnd set up.
 */
#include "engine/render/render_wnd.h"

#include <cstring>

#include "platform/windows.h"

namespace NEngine {
namespace {

const UINT kTrayIconId = 101;
const UINT kTrayFlags = 7;  // message, icon and tip
// Added as a global atom whose value becomes the hot key id.
const char kHotKeyAtomName[] = "QV_游戏";
const WCHAR kTrayTip[] = u"QV_游戏";

// Client pixels that drag the window, by screen mode; right and bottom exclusive.
HRGN MakeDragRegion(unsigned char mode) {
  // Mode 1: the top 20 rows across 928 pixels. Other modes: the XOR of two rectangles. For
  // example, (212, 5) lies in both and does not drag, while (100, 20) and (500, 5) each lie in one
  // rectangle and do.
  if (mode == 1) return CreateRectRgn(0, 0, 928, 20);
  HRGN region = CreateRectRgn(0, 0, 214, 32);
  HRGN strip = CreateRectRgn(210, 0, 933, 9);
  CombineRgn(region, region, strip, RGN_XOR);  // both rectangles without their overlap
  DeleteObject(strip);
  return region;
}

}  // namespace

struct CRenderWndW::TrayIcon {
  NOTIFYICONDATAW data;
};

// Before InitWnd a default drag region of 516 by 37 pixels exists. The tray data is zeroed so that
// DestroyAll sees no window in it and skips removing the tray icon.
CRenderWndW::CRenderWndW() : m_hDragRgn(CreateRectRgn(0, 0, 516, 37)), m_pTrayIcon(new TrayIcon) {
  std::memset(&m_pTrayIcon->data, 0, sizeof(m_pTrayIcon->data));
}

// DestroyAll runs first because it reads the tray data before that data is deleted.
CRenderWndW::~CRenderWndW() {
  DestroyAll();
  delete m_pTrayIcon;
}

bool CRenderWndW::InitWnd(int width, int height, const WCHAR* className) {
  m_hInstance = GetModuleHandleA(nullptr);
  // Icon and cursor come from resources 101 and 102 of the executable.
  m_hIcon = LoadIconW(m_hInstance, MAKEINTRESOURCEW(101));
  m_hCursor = LoadCursorW(m_hInstance, MAKEINTRESOURCEW(102));
  WNDCLASSW windowClass = {};
  windowClass.style = CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &CRenderWndW::HWndProc;
  windowClass.hInstance = m_hInstance;
  windowClass.hIcon = m_hIcon;
  windowClass.hCursor = m_hCursor;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = className;
  // Registration fails for a class name that is already registered, so a second InitWnd with the
  // same title stops here.
  if (RegisterClassW(&windowClass) == 0) {
    MessageBoxA(nullptr, "大厅窗口注册失败，请重新登录", "注册窗口", MB_OK);
    return false;
  }
  RECT workArea = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  // Centred in the work area; for example, width 1024 on a work area 1920 wide puts the left edge
  // at 448. WS_POPUP gives no caption, so dragging comes from WM_NCHITTEST.
  m_hWnd = CreateWindowExW(WS_EX_APPWINDOW, className, className, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                           (workArea.right - width) / 2, (workArea.bottom - height) / 2, width, height, nullptr,
                           nullptr, m_hInstance, nullptr);
  if (m_hWnd == nullptr) {
    MessageBoxA(nullptr, "窗口创建失败，请重新登录", "", MB_OK);
    return false;
  }
  HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE);
  // Maximize, restore and size are removed, since the window keeps the fixed sizes that
  // PermuteWndMode sets.
  DeleteMenu(systemMenu, SC_MAXIMIZE, MF_BYCOMMAND);
  DeleteMenu(systemMenu, SC_RESTORE, MF_BYCOMMAND);
  DeleteMenu(systemMenu, SC_SIZE, MF_BYCOMMAND);

  // The tray menu is built once; ShowTrayMenu only enables or greys its entries.
  m_hTrayMenu = CreatePopupMenu();
  AppendMenuW(m_hTrayMenu, MF_STRING, kMenuShow, u"显示【QV】游戏");
  AppendMenuW(m_hTrayMenu, MF_STRING, kMenuHide, u"隐藏【QV】游戏");
  AppendMenuW(m_hTrayMenu, MF_STRING, kMenuAbout, u"关于QV 游戏平台");
  AppendMenuW(m_hTrayMenu, MF_STRING, kMenuExit, u"退出");

  // The tray data is filled in here, but the icon appears only when AddNotifyIcon adds it with its
  // tip.
  NOTIFYICONDATAW& tray = m_pTrayIcon->data;
  tray.cbSize = sizeof(tray);
  tray.hWnd = m_hWnd;
  tray.uID = kTrayIconId;
  tray.uFlags = kTrayFlags;
  tray.uCallbackMessage = kTrayMessage;
  tray.hIcon = m_hIcon;

  // A window 1024 wide starts with mode 1's drag region; other widths keep the constructor's
  // default.
  if (width == 1024) SetDragRegion(1);
  MoveWindow(m_hWnd, (workArea.right - width) / 2, (workArea.bottom - height) / 2, width, height, FALSE);
  // The client rectangle is cached for GetRenderRect and Present. The window stays hidden until
  // shown from elsewhere.
  CaptureClientRect();
  DestroyCaret();
  UpdateWindow(m_hWnd);
  ::ShowWindow(m_hWnd, SW_HIDE);
  // The object pointer is stored last, so messages sent during creation and setup go to
  // DefWindowProcW through HWndProc rather than to MyWndProc.
  SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return true;
}

LRESULT CALLBACK CRenderWndW::HWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CRenderWndW*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr) return self->MyWndProc(message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CRenderWndW::MyWndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      ::ShowWindow(m_hWnd, SW_SHOWNA);
      // Returning 0 keeps DefWindowProcW from destroying the window.
      OnCloseWindow();  // the engine decides; the window stays
      return 0;
    // Painting happens on erase-background: the update rectangle becomes a region whose data
    // RenderFrame passes to Present as the dirty region. A hidden window falls through to the
    // default handling, and returning 1 reports the background as erased.
    case WM_ERASEBKGND: {
      if (!IsWindowVisible(m_hWnd)) break;
      PAINTSTRUCT paint;
      BeginPaint(m_hWnd, &paint);
      HRGN dirty = CreateRectRgnIndirect(&paint.rcPaint);
      // The first call asks only for the size. If the second call fails, the frame is drawn with
      // no dirty region.
      DWORD size = GetRegionData(dirty, 0, nullptr);
      RGNDATA* data = size != 0 ? static_cast<RGNDATA*>(::operator new(size)) : nullptr;
      if (data != nullptr && GetRegionData(dirty, size, data) == 0) {
        ::operator delete(data);
        data = nullptr;
      }
      RenderFrame(data);
      ::operator delete(data);
      DeleteObject(dirty);
      EndPaint(m_hWnd, &paint);
      return 1;
    }
    case WM_NCHITTEST: {
      POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ::ScreenToClient(m_hWnd, &point);
      // Points in the drag region report the caption, so the system moves the window when they are
      // dragged; the cursor is set explicitly for them.
      if (PtInRegion(m_hDragRgn, point.x, point.y)) {
        SetCursor(m_hCursor);
        return HTCAPTION;
      }
      return HTCLIENT;
    }
    // Exit posts WM_CLOSE, so it takes the same OnCloseWindow path as closing the window.
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kMenuShow: ::ShowWindow(m_hWnd, SW_SHOWNA); break;
        case kMenuHide: ::ShowWindow(m_hWnd, SW_HIDE); break;
        case kMenuAbout: OnAboutBox(); break;
        case kMenuExit: PostMessageW(m_hWnd, WM_CLOSE, 0, 0); break;
        default: break;
      }
      break;
    case WM_MOUSEMOVE:
      // Asks once for a WM_MOUSELEAVE; the flag is cleared when that arrives, so the next move
      // asks again.
      if (!m_bTrackLeave) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 1};
        TrackMouseEvent(&track);
        m_bTrackLeave = true;
      }
      break;
    case WM_IME_NOTIFY:
      // The input method stays closed unless a control enabled it.
      if (wParam == IMN_SETOPENSTATUS && !m_bImeEnable) {
        HIMC context = ImmGetContext(m_hWnd);
        ImmSetOpenStatus(context, FALSE);
        ImmReleaseContext(m_hWnd, context);
      }
      break;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
      // The default course still follows: it turns a committed text into characters.
      if (m_hImeWatcher && IsWindow(m_hImeWatcher)) SendMessageW(m_hImeWatcher, message, wParam, lParam);
      break;
    case WM_MOUSELEAVE:
      m_bTrackLeave = false;
      break;
    case WM_HOTKEY:
      // The focused window hides; otherwise it is shown and brought to the front. After
      // OmitKeyEnable(false) the hot key stays registered but does nothing.
      if (m_bHotKeyEnable) {
        if (GetFocus() == m_hWnd) {
          ::ShowWindow(m_hWnd, SW_HIDE);
        } else {
          ::ShowWindow(m_hWnd, SW_SHOW);  // shows and activates
          ::SetForegroundWindow(m_hWnd);
        }
      }
      break;
    case kTrayMessage:
      // Tray callbacks carry the mouse message in lParam: the right button opens the menu, the
      // left one toggles visibility.
      if (lParam == WM_RBUTTONDOWN) {
        ShowTrayMenu();
      } else if (lParam == WM_LBUTTONDOWN) {
        OnTrayClick();
      }
      break;
    default:
      break;
  }
  // Every message that did not return above also reaches DefWindowProcW.
  return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

void CRenderWndW::ShowTrayMenu() {
  POINT cursor = {};
  GetCursorPos(&cursor);
  // Hidden means invisible or minimized: Show is enabled only then, Hide only otherwise.
  const bool hidden = !IsWindowVisible(m_hWnd) || IsIconic(m_hWnd);
  EnableMenuItem(m_hTrayMenu, kMenuShow, MF_BYCOMMAND | (hidden ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(m_hTrayMenu, kMenuHide, MF_BYCOMMAND | (hidden ? MF_GRAYED : MF_ENABLED));
  ::SetForegroundWindow(m_hWnd);
  // The window was brought to the foreground first so that the menu closes when the user clicks
  // outside it.
  TrackPopupMenu(m_hTrayMenu, TPM_LEFTALIGN, cursor.x, cursor.y, 0, m_hWnd, nullptr);
}

void CRenderWndW::OnTrayClick() {
  if (!IsWindowVisible(m_hWnd) || IsIconic(m_hWnd)) {
    ::SetForegroundWindow(m_hWnd);
    ::ShowWindow(m_hWnd, SW_SHOWNA);
  } else {
    ::ShowWindow(m_hWnd, SW_HIDE);
  }
}

void CRenderWndW::CaptureClientRect() { GetClientRect(m_hWnd, &m_rcClient); }

void CRenderWndW::SetDragRegion(unsigned char mode) {
  if (m_hDragRgn != nullptr) DeleteObject(m_hDragRgn);
  m_hDragRgn = MakeDragRegion(mode);
}

bool CRenderWndW::PermuteWndMode(unsigned char mode) {
  if (m_hWnd == nullptr) return false;
  const int width = 1024;
  // Width stays 1024; mode 1 is 738 high, any other mode 546. For example, mode 2 on a work area
  // 768 high puts the top edge at 111, and the cached client rectangle and drag region follow the
  // new size.
  const int height = mode == 1 ? 738 : 546;
  RECT workArea = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  MoveWindow(m_hWnd, (workArea.right - width) / 2, (workArea.bottom - height) / 2, width, height, TRUE);
  CaptureClientRect();
  SetDragRegion(mode == 1 ? 1 : 2);
  return true;
}

bool CRenderWndW::RegisterHotKey(unsigned short code) {
  // An earlier hot key and its atom are dropped first, so a new call replaces the old key.
  if (m_wHotKeyAtom != 0) {
    ::UnregisterHotKey(m_hWnd, m_wHotKeyAtom);
    GlobalDeleteAtom(m_wHotKeyAtom);
    m_wHotKeyAtom = 0;
  }
  m_wHotKeyAtom = GlobalAddAtomA(kHotKeyAtomName);
  // The high byte of code holds modifier bits (1 Shift, 2 Control, 4 Alt) and the low byte the
  // virtual key; for example 0x0351 gives Shift and Control with key 0x51.
  const BYTE ours = HIBYTE(code);
  UINT modifiers = 0;
  if (ours & 1) modifiers |= MOD_SHIFT;
  if (ours & 2) modifiers |= MOD_CONTROL;
  if (ours & 4) modifiers |= MOD_ALT;
  return ::RegisterHotKey(m_hWnd, m_wHotKeyAtom, modifiers, LOBYTE(code)) != FALSE;
}

bool CRenderWndW::OmitKeyEnable(bool enable) {
  m_bHotKeyEnable = enable;
  return true;
}

bool CRenderWndW::AddNotifyIcon() {
  NOTIFYICONDATAW& tray = m_pTrayIcon->data;
  // The tip is copied with its terminator; the result of Shell_NotifyIconW is not read, and the
  // answer is always true.
  std::memcpy(tray.szTip, kTrayTip, sizeof(kTrayTip));
  Shell_NotifyIconW(NIM_ADD, &tray);
  return true;
}

// Every cursor and icon setter ends in the handle overload, which swaps the member, updates the
// class-wide handle once the window exists, and returns the previous handle.
HCURSOR CRenderWndW::SetWindowCusor(const WCHAR* path) { return SetWindowCusor(LoadCursorFromFileW(path)); }

HCURSOR CRenderWndW::SetWindowCusor(UINT resourceId, HINSTANCE module) {
  return SetWindowCusor(LoadCursorW(module != nullptr ? module : m_hInstance, MAKEINTRESOURCEW(resourceId)));
}

HCURSOR CRenderWndW::SetWindowCusor(HCURSOR cursor) {
  HCURSOR previous = m_hCursor;
  m_hCursor = cursor;
  if (m_hWnd != nullptr) SetClassLongPtrW(m_hWnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
  return previous;
}

HICON CRenderWndW::SetWindowIcon(UINT resourceId, HINSTANCE module) {
  return SetWindowIcon(LoadIconW(module != nullptr ? module : m_hInstance, MAKEINTRESOURCEW(resourceId)));
}

HICON CRenderWndW::SetWindowIcon(const WCHAR* name) { return SetWindowIcon(LoadIconW(nullptr, name)); }

HICON CRenderWndW::SetWindowIcon(HICON icon) {
  HICON previous = m_hIcon;
  m_hIcon = icon;
  if (m_hWnd != nullptr) SetClassLongPtrW(m_hWnd, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
  return previous;
}

bool CRenderWndW::SetWndText(const WCHAR* text) {
  SetWindowTextW(m_hWnd, text);
  return true;
}

bool CRenderWndW::SetImePos(int x, int y) {
  HIMC context = ImmGetContext(m_hWnd);
  COMPOSITIONFORM form = {};
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos.x = x;
  form.ptCurrentPos.y = y;
  // Places the input method's composition window at client point (x, y).
  const BOOL accepted = ImmSetCompositionWindow(context, &form);
  ImmReleaseContext(m_hWnd, context);
  return accepted != FALSE;
}

bool CRenderWndW::EnableIme(bool enable) {
  // The flag also governs WM_IME_NOTIFY: while it is false, any attempt to open the input method
  // is closed again.
  m_bImeEnable = enable;
  HIMC context = ImmGetContext(m_hWnd);
  const BOOL answer = ImmSetOpenStatus(context, enable ? TRUE : FALSE);
  ImmReleaseContext(m_hWnd, context);
  return answer != FALSE;
}

// Returns the rectangle cached by CaptureClientRect, not a fresh query; the answer is 0 only for a
// null pointer.
int CRenderWndW::GetRenderRect(RECT* rect) {
  if (rect == nullptr) return 0;
  *rect = m_rcClient;
  return 1;
}

BOOL CRenderWndW::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

BOOL CRenderWndW::ScreenToClient(POINT* point) { return ::ScreenToClient(m_hWnd, point); }

BOOL CRenderWndW::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

// Each handle is freed once and nulled, so a second call, as when the window's destructor follows
// CDxRenderSystem's, frees nothing again.
void CRenderWndW::DestroyAll() {
  if (m_hDragRgn != nullptr) DeleteObject(m_hDragRgn);
  m_hDragRgn = nullptr;
  if (m_hTrayMenu != nullptr) DestroyMenu(m_hTrayMenu);
  m_hTrayMenu = nullptr;
  // The tray icon is removed whenever InitWnd filled in its data, whether or not AddNotifyIcon
  // added it.
  if (m_pTrayIcon != nullptr && m_pTrayIcon->data.hWnd != nullptr) {
    Shell_NotifyIconW(NIM_DELETE, &m_pTrayIcon->data);
    m_pTrayIcon->data.hWnd = nullptr;
  }
  if (m_wHotKeyAtom != 0) {
    GlobalDeleteAtom(m_wHotKeyAtom);
    ::UnregisterHotKey(m_hWnd, m_wHotKeyAtom);
    m_wHotKeyAtom = 0;
  }
  if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

}  // namespace NEngine

// The engine program's main window: a pop-up window with a tray icon and menu, a show/hide hot
// key, a drag region by screen mode, its class cursor and icon, and the input-method window
// position. It is a base part of the render system, which draws its frames.
#pragma once

#include "platform/win32/kernel/types.h"

struct RGNDATA;

namespace NEngine {

class CRenderWndW {
 public:
  // Tray-menu commands, in the order the menu shows them.
  static constexpr UINT kMenuShow = 1124;
  static constexpr UINT kMenuHide = 1125;
  static constexpr UINT kMenuAbout = 1128;
  static constexpr UINT kMenuExit = 1127;
  // The tray icon's callback message; lParam is the mouse message on the icon.
  static constexpr UINT kTrayMessage = 1076;

  CRenderWndW();
  virtual ~CRenderWndW();
  CRenderWndW(const CRenderWndW&) = delete;
  CRenderWndW& operator=(const CRenderWndW&) = delete;

 protected:
  virtual void OnCloseWindow() = 0;
  virtual void OnAboutBox() = 0;

 public:
  virtual bool RenderFrame(const RGNDATA* dirtyRegion) = 0;
  virtual int GetRenderRect(RECT* rect);
  virtual LRESULT MyWndProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Registers the class named `className`, creates the hidden window of width x height centred in
  // the work area, builds the tray menu; false (after a message box) when either step fails.
  bool InitWnd(int width, int height, const WCHAR* className);
  // Mode 1: 1024 x 738; any other mode: 1024 x 546; centred again.
  bool PermuteWndMode(unsigned char mode);
  // The virtual key in the low byte, modifiers in the high byte (1 shift, 2 control, 4 alt).
  bool RegisterHotKey(unsigned short code);
  bool OmitKeyEnable(bool enable);
  bool AddNotifyIcon();
  HCURSOR SetWindowCusor(const WCHAR* path);
  HCURSOR SetWindowCusor(UINT resourceId, HINSTANCE module);
  HCURSOR SetWindowCusor(HCURSOR cursor);
  HICON SetWindowIcon(UINT resourceId, HINSTANCE module);
  HICON SetWindowIcon(const WCHAR* name);
  HICON SetWindowIcon(HICON icon);
  bool SetWndText(const WCHAR* text);
  bool SetImePos(int x, int y);
  bool EnableIme(bool enable);
  // The window that also hears this window's composition messages (WM_IME_STARTCOMPOSITION,
  // WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION) before they take their default course; null for
  // none. An edit box's input-method window watches this way while its box has the focus.
  void WatchComposition(HWND watcher) { m_hImeWatcher = watcher; }
  BOOL ShowWindow(int command);
  BOOL ScreenToClient(POINT* point);
  BOOL SetForegroundWindow();
  void DestroyAll();

  HWND GetWindowHandle() const { return m_hWnd; }

 private:
  static LRESULT CALLBACK HWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void SetDragRegion(unsigned char mode);
  void CaptureClientRect();
  void CenterInWorkArea(int width, int height, bool repaint);
  void ShowTrayMenu();
  void OnTrayClick();

  HWND m_hWnd = nullptr;
  HWND m_hImeWatcher = nullptr;
  RECT m_rcClient = {};
  WORD m_wHotKeyAtom = 0;
  bool m_bImeEnable = false;
  bool m_bTrackLeave = false;
  bool m_bHotKeyEnable = false;
  HRGN m_hDragRgn = nullptr;
  HMENU m_hTrayMenu = nullptr;
  HCURSOR m_hCursor = nullptr;
  HICON m_hIcon = nullptr;
  HINSTANCE m_hInstance = nullptr;
  // The tray icon record (the system's notification-icon record); held apart so this header
  // needs no shell declarations.
  struct TrayIcon;
  TrayIcon* m_pTrayIcon = nullptr;
};

}  // namespace NEngine

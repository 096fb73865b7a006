// The notification-area (tray) icon.
//
// Implemented: Shell_NotifyIconW with NIM_ADD (fails for a (window, id) already added), NIM_MODIFY
// and NIM_DELETE (fail for an unknown one), NIM_SETVERSION and NIM_SETFOCUS (accepted); the
// record is accepted with cbSize 956 (its size in 32-bit programs), the older 88, 504, 936 and 952
// forms, and sizeof(NOTIFYICONDATAW). Window, id, callback message (NIF_MESSAGE), icon (NIF_ICON)
// and tip (NIF_TIP) are recorded. On an X11 desktop with a system tray (XEmbed) the icon is
// docked there with its picture and tip, and a click on it posts the callback message (wParam
// the id, lParam WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK and the right and middle
// buttons' messages) to the window, as Windows does. With no tray (headless, Wayland, a desktop
// without one) a test can read the recorded icon and post its callback message as a click would
// (platform/test/shell_hooks.h); since nothing can click an icon that is not shown,
// ShowWindow(SW_HIDE) then leaves a top-level window with a tray icon as it is
// (window_display.h), unless a test plays the tray.
// Not implemented: balloons (NIF_INFO), icon states, StatusNotifierItem trays, and the menu a
// program opens from its icon (TrackPopupMenu shows none; menu.h).
#pragma once

#include "platform/win32/kernel/types.h"

#define NIM_ADD 0x00000000u
#define NIM_MODIFY 0x00000001u
#define NIM_DELETE 0x00000002u
#define NIM_SETFOCUS 0x00000003u
#define NIM_SETVERSION 0x00000004u

#define NIF_MESSAGE 0x00000001u
#define NIF_ICON 0x00000002u
#define NIF_TIP 0x00000004u
#define NIF_STATE 0x00000008u
#define NIF_INFO 0x00000010u

struct NOTIFYICONDATAW {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  WCHAR szInfo[256];
  union {
    UINT uTimeout;
    UINT uVersion;
  };
  WCHAR szInfoTitle[64];
  DWORD dwInfoFlags;
  GUID guidItem;
  HICON hBalloonIcon;
};
typedef NOTIFYICONDATAW* PNOTIFYICONDATAW;

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data);

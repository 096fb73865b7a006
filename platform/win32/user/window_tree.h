// Walking the window tree, enabling windows and the mouse capture.
//
// Implemented: GetWindow (GW_CHILD, GW_HWNDFIRST, GW_HWNDLAST, GW_HWNDNEXT, GW_HWNDPREV among
// siblings in creation order, GW_OWNER), GetDlgItem and GetDlgCtrlID (a child's id), EnableWindow
// (WS_DISABLED with WM_ENABLE; a window that loses its input loses the focus),
// IsWindowEnabled, SetCapture / GetCapture / ReleaseCapture (mouse input goes to the capturing
// window wherever the pointer is, until released; the window that loses it gets
// WM_CAPTURECHANGED), MapWindowPoints, ChildWindowFromPoint (the deepest visible and enabled
// descendant under a client point, or the window itself).
// Not implemented: z-order other than creation order, GW_ENABLEDPOPUP, CWP_* flags.
#pragma once

#include "platform/win32/kernel/types.h"

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

HWND GetWindow(HWND window, UINT command);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
HWND SetCapture(HWND window);
HWND GetCapture();
BOOL ReleaseCapture();
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
HWND ChildWindowFromPoint(HWND parent, POINT point);

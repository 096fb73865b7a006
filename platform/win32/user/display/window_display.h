// Showing windows, their geometry and the keyboard focus.
//
// Implemented: a top-level window meant to be seen (WS_POPUP, WS_CAPTION, WS_SYSMENU or
// WS_VISIBLE, made with a size) gets a real window of the display, hidden until ShowWindow,
// without decorations for WS_POPUP; any other top-level window gets one when first shown.
// ShowWindow (SW_HIDE, SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED as SW_SHOWNORMAL,
// SW_SHOWNOACTIVATE, SW_SHOW, SW_MINIMIZE, SW_SHOWMINNOACTIVE, SW_SHOWNA, SW_RESTORE,
// SW_SHOWDEFAULT, SW_FORCEMINIMIZE; returns whether the window was visible before; sends
// WM_SHOWWINDOW when visibility changes; showing or restoring invalidates the client area;
// the commands that activate give the window the keyboard focus, hiding or minimising the focus
// window takes it away), IsWindowVisible (a window and all its ancestors have WS_VISIBLE; for
// another process's window, its own WS_VISIBLE as that process last published it),
// IsIconic (for another process's window, as that process last published it), GetFocus, SetFocus, GetActiveWindow, GetForegroundWindow, SetForegroundWindow (focus
// and raise; the window manager may refuse to raise, as Windows may), MoveWindow, SetWindowPos
// (position, size, SWP_NOMOVE, SWP_NOSIZE, SWP_NOREDRAW, SWP_SHOWWINDOW, SWP_HIDEWINDOW,
// SWP_NOACTIVATE; the z-order arguments are accepted and ignored), GetClientRect,
// GetWindowRect, ScreenToClient, ClientToScreen.
// SW_HIDE leaves a top-level window that has a hot key or a tray icon no tray shows as it is:
// with no key grabbed for the whole desktop and no icon to click, nothing could show it again.
// The client area is the whole window: the window manager draws any decorations outside it.
// With a window manager, its moves, resizes, minimising, focus changes and close requests
// (posted WM_CLOSE) come back into the window's state; headless, the state set here is all.
// MoveWindow and SetWindowPos send WM_SIZE to a window of this thread whose size changed.
// Not implemented: WM_MOVE, WM_SIZE on the window manager's resizes, WM_ACTIVATE, maximised windows, z-order.
#pragma once

#include "platform/win32/kernel/types.h"
#include "platform/win32/user/window.h"

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOREDRAW 0x0008u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u
#define SWP_NOCOPYBITS 0x0100u
#define SWP_NOOWNERZORDER 0x0200u
#define SWP_NOSENDCHANGING 0x0400u

BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
HWND GetFocus();
HWND SetFocus(HWND window);
HWND GetActiveWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL ClientToScreen(HWND window, LPPOINT point);

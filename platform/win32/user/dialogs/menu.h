// Menus: popup menus and the window's system menu.
//
// Implemented: CreatePopupMenu, CreateMenu, AppendMenuW/A (MF_STRING, MF_SEPARATOR, MF_GRAYED,
// MF_DISABLED), EnableMenuItem (MF_BYCOMMAND or MF_BYPOSITION; returns the previous state or -1),
// GetMenuState, GetMenuItemCount, GetMenuItemID, DeleteMenu / RemoveMenu, DestroyMenu,
// GetSystemMenu (a per-window menu holding SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE,
// SC_MAXIMIZE and SC_CLOSE; bRevert TRUE restores it), TrackPopupMenu / TrackPopupMenuEx.
// With a display TrackPopupMenu shows the menu at the point (a popup window of class "#32768":
// items, separators, greyed items; the pointer or Up, Down and Enter pick, a click outside,
// Escape or another window taking the mouse leave it) and returns once it closes. Headless it returns
// at once with nothing chosen, unless a test chooses an item (platform/test/shell_hooks.h). A
// chosen enabled item posts WM_COMMAND (or is returned with TPM_RETURNCMD).
// Not implemented: menu bars, submenus (MF_POPUP is refused), check marks, bitmaps, owner draw.
#pragma once

#include "platform/win32/kernel/types.h"

#define MF_BYCOMMAND 0x00000000u
#define MF_BYPOSITION 0x00000400u
#define MF_ENABLED 0x00000000u
#define MF_GRAYED 0x00000001u
#define MF_DISABLED 0x00000002u
#define MF_STRING 0x00000000u
#define MF_CHECKED 0x00000008u
#define MF_POPUP 0x00000010u
#define MF_SEPARATOR 0x00000800u

#define SC_SIZE 0xF000u
#define SC_MOVE 0xF010u
#define SC_MINIMIZE 0xF020u
#define SC_MAXIMIZE 0xF030u
#define SC_CLOSE 0xF060u
#define SC_RESTORE 0xF120u

#define TPM_LEFTALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_TOPALIGN 0x0000u
#define TPM_BOTTOMALIGN 0x0020u
#define TPM_LEFTBUTTON 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

HMENU CreatePopupMenu();
HMENU CreateMenu();
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
BOOL DestroyMenu(HMENU menu);
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND window, const RECT* rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND window, void* params);

// Hot keys and global atoms.
//
// Implemented: GlobalAddAtomA (a name gets an atom from 0xC000 up, the same one again with a
// use count, names compared without regard to letter case; "#n" and MAKEINTATOM(n) below
// 0xC000 give n), GlobalDeleteAtom (returns 0 when done), GlobalFindAtomA, RegisterHotKey
// (modifiers MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8, MOD_NOREPEAT ignored; fails with
// ERROR_HOTKEY_ALREADY_REGISTERED when this process holds the combination already, or the window
// the id), UnregisterHotKey. A key press that matches posts WM_HOTKEY (wParam the id, lParam the
// modifiers in the low word and the key in the high word) to the window and is consumed.
// On an X11 desktop the key is grabbed for the whole desktop (whatever Caps Lock and Num Lock
// say), so it works while the program's windows are hidden or another program is active; a
// combination another program holds there fails with ERROR_HOTKEY_ALREADY_REGISTERED.
// Headless, the key is the whole desktop's too: the user's runtime folder records who holds it
// (a combination another of the user's processes holds fails with
// ERROR_HOTKEY_ALREADY_REGISTERED) and tests press it with qvwin::test::PressDesktopKey.
// Elsewhere (Wayland) a hot key works only while a window of this process has the keyboard
// focus, so a hidden program could not be brought back by it: ShowWindow(SW_HIDE) then leaves a
// top-level window with such a key and no desktop key as it is (window_display.h).
// Not implemented: atoms shared between processes, IDHOT_* ids.
#pragma once

#include "platform/win32/kernel/types.h"

#define MOD_ALT 0x0001u
#define MOD_CONTROL 0x0002u
#define MOD_SHIFT 0x0004u
#define MOD_WIN 0x0008u
#define MOD_NOREPEAT 0x4000u

#ifndef ERROR_HOTKEY_ALREADY_REGISTERED
#define ERROR_HOTKEY_ALREADY_REGISTERED 1409u
#endif
#ifndef ERROR_HOTKEY_NOT_REGISTERED
#define ERROR_HOTKEY_NOT_REGISTERED 1419u
#endif

ATOM GlobalAddAtomA(LPCSTR name);
ATOM GlobalDeleteAtom(ATOM atom);
ATOM GlobalFindAtomA(LPCSTR name);
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey);
BOOL UnregisterHotKey(HWND window, int id);

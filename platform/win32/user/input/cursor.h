// Cursors, icons and the class longs that hold them.
//
// Implemented: LoadCursorA/W with a null instance and a system cursor id (IDC_ARROW, IDC_IBEAM,
// IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZE*, IDC_NO, IDC_HAND, IDC_APPSTARTING) or with a
// module and a resource id: the module's RT_CURSOR resource (a whole .cur file; resource.h)
// when it has one, otherwise the program's cursor ids 102-109 fall back to the arrow and any other id
// fails with ERROR_RESOURCE_NAME_NOT_FOUND (65535 among them). LoadCursorFromFileW: a .cur file
// (hot spot read from its header) or any picture SDL_image decodes; .ani files and the rest fail.
// LoadIconA/W: the system icons (IDI_APPLICATION and the others) for a null instance; a module's
// RT_ICON resource (a whole .ico file) when it has one, and icon 101 falls back to the
// application icon. SetCursor (shows the cursor on the display's windows; null hides the pointer; returns the previous one), GetCursor, DestroyCursor,
// DestroyIcon. SetClassLongPtrA/W, GetClassLongPtrA/W, SetClassLongA/W, GetClassLongA/W with
// GCL_HCURSOR, GCL_HICON, GCL_HICONSM, GCL_HBRBACKGROUND and GCL_STYLE (handles fit 32 bits, so
// the 32-bit forms hold them whole). A window's class cursor shows over its client area
// (DefWindowProc's WM_SETCURSOR); a class icon with a picture becomes the window's icon on the
// desktop unless the window has one of its own (WM_SETICON, window.h).
// Not implemented: animated cursors, CreateCursor/CreateIcon, icons from files, cursor hiding
// counts (ShowCursor).
#pragma once

#include "platform/win32/kernel/types.h"

#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)

#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#define GCL_HBRBACKGROUND (-10)
#define GCL_HCURSOR (-12)
#define GCL_HICON (-14)
#define GCL_STYLE (-26)
#define GCL_HICONSM (-34)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCLP_HICON (-14)
#define GCLP_HICONSM (-34)

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
HCURSOR LoadCursorFromFileW(LPCWSTR fileName);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR cursor);
BOOL DestroyIcon(HICON icon);

ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value);
ULONG_PTR SetClassLongPtrW(HWND window, int index, LONG_PTR value);
ULONG_PTR GetClassLongPtrA(HWND window, int index);
ULONG_PTR GetClassLongPtrW(HWND window, int index);
DWORD SetClassLongA(HWND window, int index, LONG value);
DWORD SetClassLongW(HWND window, int index, LONG value);
DWORD GetClassLongA(HWND window, int index);
DWORD GetClassLongW(HWND window, int index);

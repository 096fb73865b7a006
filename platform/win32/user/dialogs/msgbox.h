// Message boxes.
//
// Implemented: MessageBoxA and MessageBoxW with the button sets MB_OK, MB_OKCANCEL,
// MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO, MB_RETRYCANCEL, MB_CANCELTRYCONTINUE, the
// MB_ICON* icons and MB_DEFBUTTON1-4. A null caption shows Windows' default "错误".
// Callable from any thread, before any window exists and before SDL starts (during library
// load). What happens, in this order:
// - a test handler is installed (platform/test/msgbox_hook.h): it is called and its result
//   returned;
// - headless (no DISPLAY and no WAYLAND_DISPLAY, SDL's offscreen or dummy video driver) or no
//   box can be shown: one line "caption | text | buttons" (UTF-8; line breaks in the text
//   written as \n; buttons such as "OK/Cancel") is appended to the file named by
//   QV_MSGBOX_LOG, or to standard error when it is unset, and the default button is returned;
// - otherwise a box window of the platform's own shows the caption, the text (converted from GBK,
//   wrapped) and the buttons, drawn with the suite's Chinese face (platform/backend/
//   message_box_picture.h); Enter or Space choose the focused button (the default one at first),
//   Escape and closing the box choose Cancel where there is one. On a thread that has a
//   message queue, a nested loop runs while the box is up: window messages keep being
//   dispatched, thread-timer ticks (WM_TIMER without a window) are taken and dropped, and a
//   WM_QUIT taken meanwhile is posted again once the box closes.
// While a box (or the test handler's stand-in for one) is up, the same box (same caption, text
// and type) asked for again is not shown a second time: the call returns the default button at
// once, and when the box closes one line "caption | text | buttons | N more while shown" goes to
// the log above. Headless, a logged box counts as up for two seconds (as long as a player takes
// at the least to read and close one): its repeats meanwhile are counted the same way, their line
// written once the two seconds are over (by a thread that sleeps until then), or at the process's
// normal end.
// Not implemented: owner windows (the box is never tied to one), MB_HELP, MessageBoxEx/Indirect,
// the system-modal and service flags (accepted, no effect).
#pragma once

#include "platform/win32/kernel/types.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_USERICON 0x00000080u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_HELP 0x00004000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000u
#define MB_TOPMOST 0x00040000u
#define MB_RIGHT 0x00080000u
#define MB_RTLREADING 0x00100000u
#define MB_SERVICE_NOTIFICATION 0x00200000u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

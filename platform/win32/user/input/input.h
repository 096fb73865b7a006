// Keyboard and mouse input of the display's windows.
//
// Implemented: keys and the pointer reach the window procedure through the queue (GetMessage
// returns them with the window's handle, after posted messages and before WM_PAINT and
// WM_TIMER):
// - WM_KEYDOWN/WM_KEYUP with Windows' virtual-key codes (VK_SHIFT, VK_CONTROL and VK_MENU for
//   either side; VK_NUMPAD0-9 with Num Lock on; punctuation as VK_OEM_*) and lParam as Windows
//   packs it (repeat count 1, set-1 scan code, extended bit, context bit for Alt, previous state,
//   transition); WM_SYSKEYDOWN/WM_SYSKEYUP for F10 and while Alt is held without Ctrl.
// - TranslateMessage of a key press posts its characters: WM_CHAR (WM_SYSCHAR with Alt) with
//   Backspace 8, Tab 9, Return 13, Escape 27 and Ctrl+A..Z 1..26 made from the key; printable
//   text from the input method while it is open, or from the keyboard layout (with Shift and
//   Caps Lock) while it is closed. A window of a W class gets UTF-16 units (a surrogate pair as
//   two messages); a window of an A class gets GBK, one message per byte (lead byte first);
//   characters GBK cannot hold arrive as '?'. Text committed without a key press of its own
//   goes to the queue at once.
// - GetKeyState (as of the input message retrieved last by the thread: down bit 0x8000, toggle
//   bit 1; VK_LBUTTON, VK_RBUTTON, VK_MBUTTON follow the mouse messages), GetAsyncKeyState (the
//   keys and buttons now, as the display has reported them: 0x8000 when down),
//   GetKeyNameTextA (Windows' English key names from the scan code and extended bit of lParam).
// - WM_MOUSEMOVE, WM_[LRM]BUTTONDOWN/UP with client coordinates as two signed 16-bit halves of
//   lParam and MK_* flags in wParam; WM_[LRM]BUTTONDBLCLK for classes with CS_DBLCLKS when the
//   same button is pressed again within GetDoubleClickTime and within SM_CXDOUBLECLK x
//   SM_CYDOUBLECLK of the first press (DOWN, UP, DBLCLK, UP; a third press is a DOWN again);
//   WM_MOUSEWHEEL with the delta (120 per notch) in the high word of wParam, the MK_* flags in
//   the low word and the pointer in screen coordinates. Every pointer event first sends
//   WM_NCHITTEST and WM_SETCURSOR; where the window answers other than HTCLIENT the event becomes
//   WM_NCMOUSEMOVE / WM_NC*BUTTON* with the hit code and screen coordinates, and a press on
//   HTCAPTION lets the window manager move the window while the button is held (the toolkit's
//   hit test; headless nothing moves).
// - No capture: pointer events outside the client area are dropped, as Windows gives them to
//   another window. TrackMouseEvent(TME_LEAVE, TME_CANCEL) posts one WM_MOUSELEAVE when the
//   pointer leaves the client area (onto the caption part included), at once when it is already
//   outside.
// - While the input method composes (imm.h), key presses arrive as WM_KEYDOWN with
//   VK_PROCESSKEY and give no characters; the composition comes as the WM_IME_* messages and
//   its result as WM_CHAR through DefWindowProc.
// Not implemented: WM_DEADCHAR, X buttons, horizontal wheel, hover tracking, SetCapture, carets
// (DestroyCaret and HideCaret accept and succeed).
#pragma once

#include "platform/win32/kernel/types.h"

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_102 0xE2
#define VK_PROCESSKEY 0xE5

#define MK_LBUTTON 0x0001u
#define MK_RBUTTON 0x0002u
#define MK_SHIFT 0x0004u
#define MK_CONTROL 0x0008u
#define MK_MBUTTON 0x0010u

#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(w) ((short)HIWORD(w))
#define GET_KEYSTATE_WPARAM(w) (LOWORD(w))

#define TME_HOVER 0x00000001u
#define TME_LEAVE 0x00000002u
#define TME_NONCLIENT 0x00000010u
#define TME_QUERY 0x40000000u
#define TME_CANCEL 0x80000000u
#define HOVER_DEFAULT 0xFFFFFFFFu

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
typedef TRACKMOUSEEVENT* LPTRACKMOUSEEVENT;

SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size);
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
BOOL DestroyCaret();
BOOL HideCaret(HWND window);

// The screen, the work area and the pointer position.
//
// Implemented: SystemParametersInfoA(SPI_GETWORKAREA) and GetSystemMetrics (SM_CXSCREEN,
// SM_CYSCREEN, SM_CXFULLSCREEN, SM_CYFULLSCREEN, SM_CXVIRTUALSCREEN, SM_CYVIRTUALSCREEN,
// SM_CXDOUBLECLK, SM_CYDOUBLECLK 4, SM_CXICON/SM_CYICON 32, SM_CXCURSOR/SM_CYCURSOR 32,
// SM_CXSMICON/SM_CYSMICON 16, SM_CMOUSEBUTTONS 3, SM_MOUSEWHEELPRESENT 1; others 0) work before
// the toolkit starts and from any thread. Headless, the screen is 1280 x 800 with a work area of
// (0, 0)-(1280, 760); with a display they come from the first display. Test switches:
// QV_SCREEN="WxH" and QV_WORK_AREA="left,top,right,bottom" fix them (the work area defaults to the
// screen less 40 pixels at the bottom). SPI_GETWHEELSCROLLLINES gives 3.
// GetCursorPos (the pointer on the screen: the window manager's answer, else the last pointer
// event seen), SetCursorPos (recorded only), GetDoubleClickTime (500 ms).
// Not implemented: other SystemParametersInfo actions (FALSE), several monitors.
#pragma once

#include "platform/win32/kernel/types.h"

#define SPI_GETWORKAREA 0x0030u
#define SPI_GETWHEELSCROLLLINES 0x0068u

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CMOUSEBUTTONS 43
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_MOUSEWHEELPRESENT 75
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79

BOOL SystemParametersInfoA(UINT action, UINT param, PVOID value, UINT winIni);
int GetSystemMetrics(int index);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
UINT GetDoubleClickTime();

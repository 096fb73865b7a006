// Painting: the update region and WM_PAINT.
//
// Implemented: InvalidateRect (null rectangle: the whole client area; the update region is kept
// as its bounding rectangle; marks the window for a WM_PAINT that comes after posted messages
// and input and before timers), ValidateRect, GetUpdateRect, UpdateWindow (sends WM_PAINT at
// once when the window has an update region), BeginPaint (fills PAINTSTRUCT with the update
// rectangle, validates the window, then sends WM_ERASEBKGND when an erase was asked for; a
// BeginPaint from inside that WM_ERASEBKGND gets the same rectangle, so an erase handler that
// paints sees what is being painted) and EndPaint. DefWindowProc's WM_PAINT is BeginPaint and
// EndPaint. Showing, restoring and resizing a window and the window manager's exposures
// invalidate the whole client area with erase.
// BeginPaint's device context draws into the window (see platform/gdi/wingdi.h), clipped to the
// update rectangle; EndPaint shows the window's picture.
// Not implemented: regions other than one rectangle per window, InvalidateRgn.
#pragma once

#include "platform/win32/kernel/types.h"

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND window);
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// Layered windows and window regions: how much of a top-level window the desktop shows.
//
// Implemented: SetLayeredWindowAttributes (LWA_COLORKEY: pixels of exactly the key colour are
// holes, LWA_ALPHA: the whole window at a constant alpha; fails with ERROR_INVALID_PARAMETER
// for a window without WS_EX_LAYERED), GetLayeredWindowAttributes, UpdateLayeredWindow (the
// window's picture and per-pixel alpha taken from a DC holding premultiplied 32-bit pixels
// with ULW_ALPHA and AC_SRC_ALPHA, or the constant alpha / colour key of ULW_ALPHA and
// ULW_COLORKEY; position and size moved at the same time), SetWindowRgn (the window takes
// the region and frees it; null removes the shape), GetWindowRgn.
// On X11 the shape is the window's own (pixels of alpha 0, key pixels and points outside the
// region let the desktop show through and clicks pass to the window below); per-pixel alpha
// between 1 and 254 shows as opaque there, since the display windows have no alpha channel.
// Elsewhere (headless, Wayland) the window stays rectangular; the composed picture that tests
// read (platform/test/window_capture.h) holds the shape and alpha everywhere.
// Not implemented: ULW_EX_NORESIZE, layered child windows, PrintWindow.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/win32/kernel/types.h"

#define LWA_COLORKEY 0x00000001u
#define LWA_ALPHA 0x00000002u
#define ULW_COLORKEY 0x00000001u
#define ULW_ALPHA 0x00000002u
#define ULW_OPAQUE 0x00000004u

BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags);
BOOL UpdateLayeredWindow(HWND window, HDC screenDC, POINT* destination, SIZE* size, HDC sourceDC, POINT* source,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags);
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
int GetWindowRgn(HWND window, HRGN region);

namespace qvwin::gdi {

// The alpha (0 to 255) the desktop shows of each pixel of the top-level window's picture
// (0xAARRGGBB, opaque on entry), as its layered attributes and region say; false when the
// window has neither and stays opaque.
bool ApplyWindowShape(HWND top, std::vector<uint32_t>& pixels, int width, int height);
// True when a pointer press at client (x, y) of the top-level window falls through it.
bool PointPassesThrough(HWND top, int x, int y);
// The window is going: its layered state goes too.
void ForgetWindowShape(HWND top);

}  // namespace qvwin::gdi

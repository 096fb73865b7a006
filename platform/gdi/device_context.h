// The device contexts BeginPaint and EndPaint hand out. Internal to the platform layer; the
// public functions are declared in wingdi.h.
#pragma once

#include "platform/gdi/wingdi.h"

namespace qvwin::gdi {

// A DC drawing into `window`, clipped to `paint` (client coordinates).
HDC BeginPaintDC(HWND window, const RECT& paint);
// Frees the DC and shows the window's picture.
void EndPaintDC(HWND window, HDC dc);

}  // namespace qvwin::gdi

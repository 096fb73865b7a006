// The pictures windows are drawn into: one per top-level window, at its client size, shown on
// the screen through the backend's renderer. Child windows draw into their top-level window's
// picture at their place. Internal to the platform layer.
#pragma once

#include <memory>

#include "platform/backend/renderer.h"
#include "platform/gdi/gdi_state.h"

namespace qvwin::gdi {

// The window a child belongs to at the top (the window itself when it is not a child).
HWND TopLevelWindowOf(HWND window);
// Points a DC at `window`: its top-level picture, its client origin there, and a clip of its
// client area inside its ancestors' (without its visible children for WS_CLIPCHILDREN), cut
// to `limit` (client coordinates) when given. False for a window that is not one.
bool AttachWindowDC(DeviceContext& dc, HWND window, const RECT* limit);
// Shows the top-level picture of `window` on the screen (nothing headless, or for a window
// without a display window).
void PresentWindow(HWND window);
// The window is going: its picture and renderer go too.
void ForgetWindowPicture(HWND window);
// A copy of the picture of the top-level window `window` belongs to (opaque pixels); false when
// nothing was drawn into it yet.
bool ReadWindowPicture(HWND window, backend::Image* out);
// The same with the alpha the desktop shows of each pixel (layered windows and window regions).
bool ReadComposedWindowPicture(HWND window, backend::Image* out);

}  // namespace qvwin::gdi

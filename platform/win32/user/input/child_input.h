// Mouse and keyboard input for child windows: a top-level window's input goes to the capturing
// window, the child under the pointer, or the focus window inside it, as Windows routes
// it; the mouse so only for dialogs ("#32770") and drop-down lists ("ComboLBox").
// Internal to the platform layer.
#pragma once

#include "platform/backend/display.h"
#include "platform/win32/kernel/types.h"

namespace qvwin::detail {

// A pointer event of the display for top-level `window` at `screen`: when the capture or the
// child under the pointer is another window than `window`, posts the message to it (with its
// client coordinates, hit test and cursor, and leave tracking) and returns true.
bool RoutePointerToChild(HWND window, const backend::DisplayEvent& event, POINT screen);
// A press of `button` on `window` at `screen`: true when it makes a double click with the
// press before (same window and button, within the time and distance, a CS_DBLCLKS class).
bool TakeDoubleClick(HWND window, int button, POINT screen);
// The pointer left top-level `window`: the child it was over hears of it too.
void PointerLeftWindow(HWND window);
// The window keys and characters of top-level `window` go to: its focused descendant, else it.
HWND KeyboardTarget(HWND window);

}  // namespace qvwin::detail

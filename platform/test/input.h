// Input injection for tests and the demo: synthetic toolkit events for a display window, taken
// through the same translation as the display's own (virtual keys, scan codes, hit testing,
// double clicks, leave tracking, hot keys, characters). Call on the thread that owns the
// window; the messages are queued when the call returns. Each returns false for a window
// without a display window (hidden helper windows, windows of another thread) or an argument
// the toolkit has no event for.
#pragma once

#include <string>

#include "platform/win32/kernel/types.h"

namespace qvwin::test {

// A key by its virtual-key code (VK_SHIFT, VK_CONTROL, VK_MENU mean the left-hand key), as the
// display reports a press (down) or release. A second press without a release is a repeat.
bool InjectKey(HWND window, int virtualKey, bool down);
// A key pressed on the headless desktop with the modifiers (MOD_ALT, MOD_CONTROL, MOD_SHIFT,
// MOD_WIN), wherever the keyboard focus is, as a desktop that grabs keys hands it on: WM_HOTKEY
// goes to the window of whichever of the user's processes registered the combination. Any
// thread, any process; false when nobody holds the combination or the display is not headless.
bool PressDesktopKey(int virtualKey, UINT modifiers);
// Text the input method commits (UTF-8). It goes with the last key press still waiting in the
// queue, or straight to the queue as characters.
bool InjectText(HWND window, const std::string& utf8);
// A pointer event at client coordinates: WM_MOUSEMOVE, WM_[LRM]BUTTONDOWN, WM_[LRM]BUTTONUP
// (the double-click messages are the display's to make). Coordinates outside the client area
// are as the display reports them, outside.
bool InjectMouse(HWND window, UINT message, int x, int y);
// Wheel notches (positive away from the user) with the pointer at client coordinates.
bool InjectWheel(HWND window, int x, int y, int notches);
// The pointer left the window.
bool InjectPointerLeave(HWND window);
// The input method's composition so far (UTF-8), with the cursor after `cursor` characters
// (negative: at the end). The first starts a composition, later ones update it, empty text
// cancels it; InjectText then commits its result. Ignored by a closed input method.
bool InjectComposition(HWND window, const std::string& utf8Composition, int cursor = -1);

}  // namespace qvwin::test

// The desktop's key grabs where no desktop grabs keys for us (headless): the user's runtime
// folder holds one record per grabbed combination, naming the window and process that hold it,
// so a key is the whole desktop's (one holder among the user's processes) and a test presses it
// as a user would press it on a desktop that grabs keys (qvwin::test::PressDesktopKey).
// Internal to the platform layer.
#pragma once

#include "platform/win32/kernel/types.h"

namespace qvwin::detail {

// False when a live process of the user holds the combination already (or there is no
// runtime folder).
bool ClaimHeadlessKey(HWND window, int id, int vk, UINT modifiers);
// Drops the record when it is this window's.
void ReleaseHeadlessKey(HWND window, int vk, UINT modifiers);
// Posts WM_HOTKEY to the holder's window; false when nobody living holds the combination.
bool PressHeadlessKey(int vk, UINT modifiers);

}  // namespace qvwin::detail

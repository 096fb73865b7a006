// What the desktop sends (hot keys pressed anywhere, clicks on tray icons) fed into the message
// loop of the thread that registered the first desktop key or icon. Internal to the platform
// layer.
#pragma once

#include <cstdint>

#include "platform/win32/kernel/types.h"

namespace qvwin::detail {

// Watches the desktop connection from the calling thread's loop (once per process).
void WatchDesktop();
// Hot keys (hotkey.cpp): a grabbed key was pressed anywhere on the desktop.
void DesktopHotKeyPressed(int vk, UINT modifiers);
// Tray icons (tray.cpp): a button went down or up on the docked icon `token`.
void DesktopTrayButton(uint64_t token, int button, bool down, bool doubleClick);

}  // namespace qvwin::detail

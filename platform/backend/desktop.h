// The desktop's services beyond windows: keys grabbed for the whole desktop and icons in its
// system tray. On X11 they go over a connection of their own (key grabs on the root window; the
// XEmbed system tray), so they work whatever SDL does with its windows, hidden ones included.
// Headless, on Wayland, or with no tray running, the calls say no and the window side keeps its
// fallbacks. Plain types only. Internal to the platform layer.
//
// Threading: any thread; one lock guards the connection. The events go to the callback given to
// PumpDesktopEvents on the thread that calls it (the loop watching DesktopConnectionFd).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/backend/renderer.h"

namespace qvwin::backend {

// The desktop connection's descriptor for a loop to watch, opened on first need; -1 where the
// desktop is not X11 or cannot be reached.
int DesktopConnectionFd();

// A key for the whole desktop: a virtual-key code with Windows' modifier bits (1 Alt, 2 Ctrl,
// 4 Shift, 8 the Windows key), whatever the state of Caps Lock and Num Lock. False when there
// is no desktop connection, the key has no code, or another program holds the combination.
bool GrabDesktopKey(int vk, unsigned modifiers);
void ReleaseDesktopKey(int vk, unsigned modifiers);

// An icon docked in the desktop's system tray, showing `picture` with `tip`; 0 when no tray is
// running (or no desktop connection).
uint64_t DockTrayIcon(const Image& picture, const std::string& tipUtf8);
void ChangeTrayIcon(uint64_t icon, const Image& picture, const std::string& tipUtf8);
void UndockTrayIcon(uint64_t icon);

struct DesktopEvent {
  enum class Kind { kHotKey, kTrayButton };
  Kind kind = Kind::kHotKey;
  int vk = 0;              // kHotKey
  unsigned modifiers = 0;  // kHotKey, Windows' bits
  uint64_t icon = 0;       // kTrayButton
  int button = 0;          // 1 left, 2 right, 3 middle
  bool down = false;
  bool doubleClick = false;
};
// Reads what the desktop sent and hands each event to `sink`, in order.
void PumpDesktopEvents(const std::function<void(const DesktopEvent&)>& sink);

// For tests: a stand-in system tray on the desktop (the selection owner that docks icons),
// served on a thread of its own until StopStandInTray. Counts the icons it was asked to dock,
// and can click one as a user would.
bool StartStandInTray();
int StandInTrayDocked();
bool StandInTrayClick(int button);
// What a window manager does when the focused window goes: the keyboard focus returns to the
// desktop (an X server alone leaves it nowhere, and then no key, grabbed or not, is delivered).
void StandInTrayFocusDesktop();
void StopStandInTray();

}  // namespace qvwin::backend

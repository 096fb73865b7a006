// The recorded tray icons, for the test hooks. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/kernel/types.h"

namespace qvwin::detail {

struct TrayIconRecord {
  HWND window = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;
  HICON icon = nullptr;
  std::u16string tip;
  bool shown = false;  // a tray shows it: docked in the desktop's tray, or a test plays the tray
  uint64_t dock = 0;   // the desktop's docked icon, 0 when none
};

bool FindTrayIcon(HWND window, UINT id, TrayIconRecord* out);
// A test that reads or clicks an icon plays the tray that shows it.
void MarkTrayIconShown(HWND window, UINT id);
// Whether the window has an icon that no tray shows, which nobody can click.
bool WindowHasUnshownTrayIcon(HWND window);

}  // namespace qvwin::detail

// The recorded tray icons, for the test hooks. Internal to the platform layer.
#pragma once

#include <string>

#include "platform/win32/types.h"

namespace qvwin::detail {

struct TrayIconRecord {
  HWND window = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;
  HICON icon = nullptr;
  std::u16string tip;
};

bool FindTrayIcon(HWND window, UINT id, TrayIconRecord* out);
bool WindowHasTrayIcon(HWND window);

}  // namespace qvwin::detail

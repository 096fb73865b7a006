// Test hooks for what the toolkit cannot show: the tray icon and popup menus.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/kernel/types.h"

namespace qvwin::test {

struct TrayIcon {
  UINT callbackMessage = 0;
  HICON icon = nullptr;
  std::u16string tip;
};

// A test that finds or clicks an icon plays the tray that shows it: from then on the icon
// counts as shown, and ShowWindow may hide its window (window_display.h).
// The icon Shell_NotifyIconW recorded for (window, id); false when there is none.
bool FindTrayIcon(HWND window, UINT id, TrayIcon* out);
// A mouse message on the icon (WM_LBUTTONDOWN, WM_RBUTTONDOWN, ...): posts the icon's callback
// message to its window with wParam the id and lParam the mouse message, as the shell does.
bool ClickTrayIcon(HWND window, UINT id, UINT mouseMessage);

struct MenuItem {
  UINT id = 0;
  bool enabled = true;
  bool separator = false;
  std::u16string text;
};

// The items of a menu in order; false for a handle that names no menu.
bool ReadMenu(HMENU menu, std::vector<MenuItem>* items);
// What TrackPopupMenu picks from now on: `choose` gets the menu and its items and returns an
// id (0: none). ClearMenuChoice: nothing is picked, as headless.
void ChooseMenuItems(std::function<UINT(HMENU menu, const std::vector<MenuItem>& items)> choose);
void ClearMenuChoice();

}  // namespace qvwin::test

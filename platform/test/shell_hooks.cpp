/*
 * Shows tests the tray icons and menus recorded by the shell layer, converting its internal
 * records into the public TrayIcon and MenuItem structs. Finding or clicking an icon marks it
 * shown. A test's menu chooser is installed wrapped, so the test's callback sees converted items
 * rather than internal records.
 */
#include "platform/test/shell_hooks.h"

#include "platform/win32/shell/tray_state.h"
#include "platform/win32/user/dialogs/menu.h"
#include "platform/win32/user/dialogs/menu_state.h"
#include "platform/win32/user/messages.h"

namespace qvwin::test {

namespace {

std::vector<MenuItem> Convert(const std::vector<detail::MenuItemRecord>& records) {
  std::vector<MenuItem> items;
  for (const auto& r : records) {
    // An item counts as enabled unless MF_GRAYED or MF_DISABLED is set.
    items.push_back({r.id, !(r.flags & (MF_GRAYED | MF_DISABLED)), (r.flags & MF_SEPARATOR) != 0, r.text});
  }
  return items;
}

}  // namespace

bool FindTrayIcon(HWND window, UINT id, TrayIcon* out) {
  detail::TrayIconRecord record;
  if (!detail::FindTrayIcon(window, id, &record)) return false;
  detail::MarkTrayIconShown(window, id);
  if (out) *out = {record.callbackMessage, record.icon, record.tip};
  return true;
}

bool ClickTrayIcon(HWND window, UINT id, UINT mouseMessage) {
  detail::TrayIconRecord record;
  // An icon with no callback message has nothing to post, so the click fails and the icon is not
  // marked shown.
  if (!detail::FindTrayIcon(window, id, &record) || !record.callbackMessage) return false;
  detail::MarkTrayIconShown(window, id);
  // The message is only queued: the window handles it when its thread next pumps messages.
  return PostMessageW(window, record.callbackMessage, id, static_cast<LPARAM>(mouseMessage)) != FALSE;
}

bool ReadMenu(HMENU menu, std::vector<MenuItem>* items) {
  std::vector<detail::MenuItemRecord> records;
  if (!detail::ReadMenu(menu, &records)) return false;
  if (items) *items = Convert(records);
  return true;
}

void ChooseMenuItems(std::function<UINT(HMENU menu, const std::vector<MenuItem>& items)> choose) {
  // An empty function clears the chooser instead of installing one that cannot be called.
  if (!choose) {
    ClearMenuChoice();
    return;
  }
  // The test's function is captured by value, so it stays alive for as long as the chooser is
  // installed.
  detail::SetMenuChooser([choose](HMENU menu, const std::vector<detail::MenuItemRecord>& records) {
    return choose(menu, Convert(records));
  });
}

void ClearMenuChoice() { detail::SetMenuChooser(nullptr); }

}  // namespace qvwin::test

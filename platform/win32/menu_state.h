// Menus as the test hooks see them. Internal to the platform layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/types.h"

namespace qvwin::detail {

struct MenuItemRecord {
  UINT id = 0;
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_SEPARATOR
  std::u16string text;
};

// The items of a menu in order; false for a handle that names no menu.
bool ReadMenu(HMENU menu, std::vector<MenuItemRecord>* items);

// Decides what TrackPopupMenu chooses: the item id, or 0 for none. Null: nothing is chosen.
using MenuChooser = std::function<UINT(HMENU menu, const std::vector<MenuItemRecord>& items)>;
void SetMenuChooser(MenuChooser chooser);

}  // namespace qvwin::detail

// Menus as the test hooks see them. Internal to the platform layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/kernel/types.h"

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

// Shows a popup menu at a screen point and runs its loop until the user picks an item (its id)
// or leaves it (0). Set once by the standard controls; used on a display when no test chooses.
using MenuPresenter = std::function<UINT(const std::vector<MenuItemRecord>& items, POINT at, HWND owner)>;
void SetMenuPresenter(MenuPresenter presenter);

}  // namespace qvwin::detail

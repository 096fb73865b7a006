// Menus kept as item lists; TrackPopupMenu shows them on a display (see menu.h).
#include "platform/win32/user/dialogs/menu.h"

#include <mutex>
#include <unordered_map>

#include "platform/backend/backend.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/dialogs/menu_state.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_state.h"
#include "platform/win32/user/window_table.h"

namespace {

using qvwin::detail::MenuItemRecord;

// Handles are plain numbers counting up from kMenuBase and wrapping back to it after 0x00EF0000
// values.
constexpr uintptr_t kMenuBase = 0x00D10000;
constexpr size_t kMaxItems = 1024;

struct MenuRecord {
  std::vector<MenuItemRecord> items;
};

// menus holds every menu by handle value; systemMenus ties a window to the handle of its system
// menu, which also lives in menus. The chooser and presenter are the hooks TrackPopupMenu calls.
struct MenuState {
  std::mutex mutex;
  std::unordered_map<uintptr_t, MenuRecord> menus;
  uintptr_t next = kMenuBase;
  std::unordered_map<HWND, HMENU> systemMenus;
  qvwin::detail::MenuChooser chooser;
  qvwin::detail::MenuPresenter presenter;
};

MenuState& State() {
  static MenuState* state = new MenuState;
  return *state;
}

HMENU MakeLocked(MenuState& state) {
  // Handles are not reused for a long time, so a stale one names no menu.
  uintptr_t value = state.next++;
  if (state.next >= kMenuBase + 0x00EF0000) state.next = kMenuBase;
  state.menus[value] = {};
  return reinterpret_cast<HMENU>(value);
}

MenuRecord* FindLocked(MenuState& state, HMENU menu) {
  auto it = state.menus.find(reinterpret_cast<uintptr_t>(menu));
  return it == state.menus.end() ? nullptr : &it->second;
}

// Under the mutex: the index an item reference names, or -1.
int IndexOf(const MenuRecord& record, UINT item, UINT flags) {
  // By command, the first non-separator item with that id is found, so with duplicate ids the
  // earliest one is used.
  if (flags & MF_BYPOSITION) return item < record.items.size() ? static_cast<int>(item) : -1;
  for (size_t i = 0; i < record.items.size(); ++i) {
    if (!(record.items[i].flags & MF_SEPARATOR) && record.items[i].id == item) return static_cast<int>(i);
  }
  return -1;
}

// Submenus are refused; of the flags only the grayed, disabled, separator and checked bits are
// stored. A full menu of 1024 items fails with ERROR_NOT_ENOUGH_MEMORY, an unknown handle with
// ERROR_INVALID_HANDLE.
BOOL Append(HMENU menu, UINT flags, UINT_PTR id, std::u16string text) {
  if (flags & MF_POPUP) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  MenuRecord* record = FindLocked(state, menu);
  if (!record || record->items.size() >= kMaxItems) {
    SetLastError(record ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  record->items.push_back({static_cast<UINT>(id), flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_CHECKED),
                           std::move(text)});
  return TRUE;
}

// Replaces every item, so it also undoes any change a program made to the system menu; Restore
// starts grayed.
void FillSystemMenu(MenuRecord* record) {
  record->items = {{SC_RESTORE, MF_GRAYED, u"还原(&R)"},  {SC_MOVE, 0, u"移动(&M)"},
                   {SC_SIZE, 0, u"大小(&S)"},            {SC_MINIMIZE, 0, u"最小化(&N)"},
                   {SC_MAXIMIZE, 0, u"最大化(&X)"},      {0, MF_SEPARATOR, u""},
                   {SC_CLOSE, 0, u"关闭(&C)\tAlt+F4"}};
}

}  // namespace

namespace qvwin::detail {

// Copies the items under the lock; a null items only asks whether the handle names a menu.
bool ReadMenu(HMENU menu, std::vector<MenuItemRecord>* items) {
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  MenuRecord* record = FindLocked(state, menu);
  if (!record) return false;
  if (items) *items = record->items;
  return true;
}

// Both hooks are stored under the lock; TrackPopupMenu copies them and calls its copies after
// releasing it.
void SetMenuChooser(MenuChooser chooser) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().chooser = std::move(chooser);
}

void SetMenuPresenter(MenuPresenter presenter) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().presenter = std::move(presenter);
}

// Frees only the window's system menu; menus the program created stay until DestroyMenu.
void ForgetWindowMenus(HWND window) {
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto it = state.systemMenus.find(window);
  if (it == state.systemMenus.end()) return;
  state.menus.erase(reinterpret_cast<uintptr_t>(it->second));
  state.systemMenus.erase(it);
}

}  // namespace qvwin::detail

HMENU CreatePopupMenu() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return MakeLocked(State());
}

// Menu bars and popup menus are the same kind of record here.
HMENU CreateMenu() { return CreatePopupMenu(); }

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  // A separator keeps no text even when one is passed.
  return Append(menu, flags, id, text && !(flags & MF_SEPARATOR) ? std::u16string(text) : std::u16string());
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  return Append(menu, flags, id, text && !(flags & MF_SEPARATOR) ? qvwin::detail::AnsiToUtf16(text) : std::u16string());
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  MenuRecord* record = FindLocked(state, menu);
  // The MF_BYPOSITION bit for the lookup is read from enable itself.
  const int index = record ? IndexOf(*record, item, enable) : -1;
  if (index < 0) return -1;
  UINT& flags = record->items[static_cast<size_t>(index)].flags;
  const UINT previous = flags & (MF_GRAYED | MF_DISABLED);
  // Only the grayed and disabled bits are replaced and their old values returned; other bits such
  // as MF_CHECKED stay as they were.
  flags = (flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(previous);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  MenuRecord* record = FindLocked(state, menu);
  const int index = record ? IndexOf(*record, item, flags) : -1;
  // Returns every stored flag of the item, or (UINT)-1 when the menu or item is unknown.
  return index < 0 ? static_cast<UINT>(-1) : record->items[static_cast<size_t>(index)].flags;
}

int GetMenuItemCount(HMENU menu) {
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  MenuRecord* record = FindLocked(state, menu);
  if (!record) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  return static_cast<int>(record->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  MenuRecord* record = FindLocked(state, menu);
  if (!record || position < 0 || static_cast<size_t>(position) >= record->items.size()) return static_cast<UINT>(-1);
  return record->items[static_cast<size_t>(position)].id;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  MenuRecord* record = FindLocked(state, menu);
  const int index = record ? IndexOf(*record, item, flags) : -1;
  if (index < 0) {
    SetLastError(record ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  record->items.erase(record->items.begin() + index);
  return TRUE;
}

// With no submenus, removing and deleting an item do the same.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) { return DeleteMenu(menu, item, flags); }

BOOL DestroyMenu(HMENU menu) {
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Destroying a system menu also unlinks it from its window, so the next GetSystemMenu builds a
  // fresh one.
  if (!state.menus.erase(reinterpret_cast<uintptr_t>(menu))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  for (auto it = state.systemMenus.begin(); it != state.systemMenus.end(); ++it) {
    if (it->second == menu) {
      state.systemMenus.erase(it);
      break;
    }
  }
  return TRUE;
}

// With revert, an existing system menu is refilled and null is returned; none is created. Without
// it, the window's menu is returned, or made and filled on first use.
HMENU GetSystemMenu(HWND window, BOOL revert) {
  if (!qvwin::detail::LookupWindowRoute(window, nullptr)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto it = state.systemMenus.find(window);
  // A window entry whose menu is gone counts as having none and is replaced below.
  MenuRecord* record = it == state.systemMenus.end() ? nullptr : FindLocked(state, it->second);
  if (revert) {
    if (record) FillSystemMenu(record);
    return nullptr;
  }
  if (record) return it->second;
  HMENU menu = MakeLocked(state);
  FillSystemMenu(FindLocked(state, menu));
  state.systemMenus[window] = menu;
  return menu;
}

// The items and hooks are copied under the lock and the lock released before either hook runs,
// since the mutex is not recursive and a hook calling back into these functions would otherwise
// block.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND window, const RECT*) {
  std::vector<MenuItemRecord> items;
  qvwin::detail::MenuChooser chooser;
  qvwin::detail::MenuPresenter presenter;
  {
    auto& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    MenuRecord* record = FindLocked(state, menu);
    if (!record) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    items = record->items;
    chooser = state.chooser;
    presenter = state.presenter;
  }
  if (window && !qvwin::detail::LookupWindowRoute(window, nullptr)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A test's chooser picks the item; on a display the menu is shown for the user to pick. Headless
  // nobody could, so nothing is chosen.
  UINT chosen = 0;
  // A chooser takes precedence over the presenter; with neither, or headless with only a
  // presenter, chosen stays 0.
  if (chooser) chosen = chooser(menu, items);
  else if (presenter && !qvwin::backend::IsHeadless()) chosen = presenter(items, POINT{x, y}, window);
  bool enabled = false;
  for (const auto& item : items) {
    // The choice counts only if it names an item that is not grayed, disabled or a separator; 0
    // never does.
    if (chosen && item.id == chosen && !(item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))) enabled = true;
  }
  if (!enabled) return FALSE;
  // TPM_RETURNCMD returns the chosen id instead of posting it. Otherwise WM_COMMAND carries the id
  // in wParam and is posted, so the window handles it after this call returns.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (!(flags & TPM_NONOTIFY) && window) PostMessageW(window, WM_COMMAND, chosen, 0);
  return TRUE;
}

// The reserved and extra parameters are ignored.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND window, void*) {
  return TrackPopupMenu(menu, flags, x, y, 0, window, nullptr);
}

// Global atoms and hot keys, for the whole desktop where it grabs keys (see hotkey.h).
#include "platform/win32/user/input/hotkey.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/desktop.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/input/desktop_watch.h"
#include "platform/win32/user/input/headless_keys.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_table.h"

namespace {

// A named global atom: its name folded to lower case for comparison, and the count of adds not yet
// matched by deletes.
struct Atom {
  ATOM atom;
  std::string folded;
  int uses;
};

// One registration; modifiers hold only the four MOD_ bits kept by RegisterHotKey.
struct HotKey {
  HWND window;
  int id;
  UINT modifiers;
  UINT vk;
  bool desktop;  // grabbed for the whole desktop, not only while the program has the focus
  bool headless;  // the grab is a record of the headless desktop (headless_keys.h)
};

// Undoes whichever grab the key took; a key with neither flag was never grabbed, so nothing
// happens.
void ReleaseDesktopGrab(const HotKey& key) {
  if (key.headless) {
    qvwin::detail::ReleaseHeadlessKey(key.window, static_cast<int>(key.vk), key.modifiers);
  } else if (key.desktop) {
    qvwin::backend::ReleaseDesktopKey(static_cast<int>(key.vk), key.modifiers);
  }
}

// Atoms and hot keys of the process, both guarded by the one mutex; nextAtom is where the search
// for a free string atom starts.
struct HotKeyState {
  std::mutex mutex;
  std::vector<Atom> atoms;
  ATOM nextAtom = 0xC000;
  std::vector<HotKey> hotKeys;
};

// Allocated once and never destroyed, so it stays usable from code running during static
// destruction at exit.
HotKeyState& State() {
  static HotKeyState* state = new HotKeyState;
  return *state;
}

// Only ASCII letters are folded, so "ABC" and "abc" share an atom while other bytes compare
// exactly.
std::string Fold(LPCSTR name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// "#n" names an integer atom, as MAKEINTATOM(n) does.
bool IntegerAtom(LPCSTR name, ATOM* atom) {
  // A pointer value below 0x10000 is not a string but the atom number itself.
  if (reinterpret_cast<uintptr_t>(name) < 0x10000) {
    *atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return true;
  }
  // "#123" gives 123; "#" and "#12a" are ordinary names.
  if (name[0] != '#' || !name[1]) return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(name + 1, &end, 10);
  if (*end) return false;
  *atom = static_cast<ATOM>(value);
  return true;
}

constexpr UINT kModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

}  // namespace

namespace qvwin::detail {

// The registered key's window and id, or a null window.
HotKey FindHotKey(int vk, UINT modifiers) {
  // The first matching registration is returned; a value-initialized HotKey has a null window.
  std::lock_guard<std::mutex> lock(State().mutex);
  for (const HotKey& key : State().hotKeys) {
    if (key.vk == static_cast<UINT>(vk) && key.modifiers == modifiers) return key;
  }
  return HotKey{};
}

void PostHotKey(const HotKey& key) {
  PostMessageW(key.window, WM_HOTKEY, static_cast<WPARAM>(key.id), MAKELPARAM(key.modifiers, key.vk));
}

// True means the press became WM_HOTKEY and should be consumed; with no focused window of this
// program the key is left alone.
bool TakeHotKey(int vk, UINT modifiers) {
  // A key the desktop does not hand us works while the program has the focus.
  if (!FocusWindow()) return false;
  const HotKey key = FindHotKey(vk, modifiers);
  if (!key.window) return false;
  PostHotKey(key);
  return true;
}

// A key grabbed for the desktop posts its message whether or not a window of the program has the
// focus.
void DesktopHotKeyPressed(int vk, UINT modifiers) {
  const HotKey key = FindHotKey(vk, modifiers);
  if (key.window) PostHotKey(key);
}

bool WindowHasDesktopHotKey(HWND window) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const auto& keys = State().hotKeys;
  return std::any_of(keys.begin(), keys.end(), [window](const HotKey& k) { return k.window == window && k.desktop; });
}

// Masks the modifiers the way RegisterHotKey stored them, so MOD_NOREPEAT in a press still finds
// the record.
bool PressHeadlessDesktopKey(int vk, UINT modifiers) {
  return backend::IsHeadless() && PressHeadlessKey(vk, modifiers & kModifierMask);
}

bool WindowHasFocusOnlyHotKey(HWND window) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const auto& keys = State().hotKeys;
  return std::any_of(keys.begin(), keys.end(), [window](const HotKey& k) { return k.window == window && !k.desktop; });
}

void ForgetWindowHotKeys(HWND window) {
  std::vector<HotKey> gone;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    auto& keys = State().hotKeys;
    // stable_partition keeps other windows' keys in order and moves this window's to the tail;
    // their grabs are released after the lock is dropped.
    auto first = std::stable_partition(keys.begin(), keys.end(), [window](const HotKey& k) { return k.window != window; });
    gone.assign(first, keys.end());
    keys.erase(first, keys.end());
  }
  for (const HotKey& key : gone) ReleaseDesktopGrab(key);
}

}  // namespace qvwin::detail

ATOM GlobalAddAtomA(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ATOM integer = 0;
  if (IntegerAtom(name, &integer)) {
    // Integer atoms run from 1 to 0xBFFF; 0 and the string-atom range are refused.
    if (integer == 0 || integer >= 0xC000) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return integer;
  }
  // A string name must be 1 to 255 characters long.
  if (!*name || std::char_traits<char>::length(name) > 255) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string folded = Fold(name);
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // An existing name gets its atom back with one more use.
  for (Atom& atom : state.atoms) {
    if (atom.folded == folded) {
      ++atom.uses;
      return atom.atom;
    }
  }
  // 0x4000 tries visit each value from 0xC000 to 0xFFFF once, wrapping after 0xFFFF, so running
  // out means every string atom is in use.
  for (int tries = 0; tries < 0x4000; ++tries) {
    const ATOM candidate = state.nextAtom;
    state.nextAtom = state.nextAtom == 0xFFFF ? 0xC000 : static_cast<ATOM>(state.nextAtom + 1);
    if (std::none_of(state.atoms.begin(), state.atoms.end(), [&](const Atom& a) { return a.atom == candidate; })) {
      state.atoms.push_back({candidate, folded, 1});
      return candidate;
    }
  }
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return 0;
}

ATOM GlobalDeleteAtom(ATOM atom) {
  // Integer atoms are not counted; deleting one succeeds with 0.
  if (atom < 0xC000) return 0;
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  for (auto it = state.atoms.begin(); it != state.atoms.end(); ++it) {
    if (it->atom != atom) continue;
    // The record goes only when its last add is deleted; 0 means success, while returning the atom
    // itself reports failure.
    if (--it->uses == 0) state.atoms.erase(it);
    return 0;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return atom;
}

ATOM GlobalFindAtomA(LPCSTR name) {
  if (!name) return 0;
  ATOM integer = 0;
  // An integer name needs no record and is found only below 0xC000.
  if (IntegerAtom(name, &integer)) return integer < 0xC000 ? integer : 0;
  const std::string folded = Fold(name);
  std::lock_guard<std::mutex> lock(State().mutex);
  for (const Atom& atom : State().atoms) {
    if (atom.folded == folded) return atom.atom;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return 0;
}

BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) {
  // A null window is accepted; any other must be a known window.
  if (window && !qvwin::detail::LookupWindowRoute(window, nullptr)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Only one-byte virtual key codes are accepted.
  if (virtualKey == 0 || virtualKey > 0xFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // MOD_NOREPEAT and other bits are dropped before comparing and storing.
  modifiers &= kModifierMask;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    for (const HotKey& key : State().hotKeys) {
      // Refused when the combination or this window's id is already taken in this process.
      if ((key.vk == virtualKey && key.modifiers == modifiers) || (key.window == window && key.id == id)) {
        SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
        return FALSE;
      }
    }
  }
  // On a desktop that grabs keys, the key is the whole desktop's; one another program holds
  // there is refused, as Windows refuses a combination registered elsewhere.
  bool desktop = false;
  bool headless = false;
  // A desktop connection grabs through the desktop, headless claims through the runtime folder;
  // otherwise neither flag is set and the key is only recorded here.
  if (qvwin::backend::DesktopConnectionFd() >= 0) {
    if (!qvwin::backend::GrabDesktopKey(static_cast<int>(virtualKey), modifiers)) {
      SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return FALSE;
    }
    desktop = true;
    // Feeds desktop key events into this thread's loop; only the first call in the process does
    // anything.
    qvwin::detail::WatchDesktop();
  } else if (qvwin::backend::IsHeadless()) {
    // The headless desktop is the user's runtime folder; its keys are pressed through it.
    if (!qvwin::detail::ClaimHeadlessKey(window, id, static_cast<int>(virtualKey), modifiers)) {
      SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return FALSE;
    }
    desktop = headless = true;
  }
  std::lock_guard<std::mutex> lock(State().mutex);
  State().hotKeys.push_back({window, id, modifiers, virtualKey, desktop, headless});
  return TRUE;
}

BOOL UnregisterHotKey(HWND window, int id) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto& keys = State().hotKeys;
  auto it = std::find_if(keys.begin(), keys.end(), [&](const HotKey& k) { return k.window == window && k.id == id; });
  if (it == keys.end()) {
    SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
    return FALSE;
  }
  const HotKey gone = *it;
  keys.erase(it);
  // Runs with the lock held, after the key has left the list.
  ReleaseDesktopGrab(gone);
  return TRUE;
}

// Global atoms and hot keys (focus-bound: see hotkey.h).
#include "platform/win32/hotkey.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/display_state.h"
#include "platform/win32/handles.h"
#include "platform/win32/messages.h"
#include "platform/win32/window_table.h"

namespace {

// A string atom: its value, its name as Fold lowercases it, and how many GlobalAddAtomA calls
// GlobalDeleteAtom has not yet matched.
struct Atom {
  ATOM atom;
  std::string folded;
  int uses;
};

// One registration from RegisterHotKey; its modifiers hold only the bits of kModifierMask.
struct HotKey {
  HWND window;
  int id;
  UINT modifiers;
  UINT vk;
};

// One mutex guards the atoms, nextAtom and the hot keys, and each function here takes it before
// touching them.
struct HotKeyState {
  std::mutex mutex;
  std::vector<Atom> atoms;
  // The next value GlobalAddAtomA tries; it runs through 0xC000..0xFFFF and wraps back to 0xC000.
  ATOM nextAtom = 0xC000;
  std::vector<HotKey> hotKeys;
};

HotKeyState& State() {
  // Allocated once and never freed, so the state stays usable while statics are being destroyed.
  static HotKeyState* state = new HotKeyState;
  return *state;
}

// Only ASCII letters are lowered, so "Foo" and "FOO" share one atom while other bytes must match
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
  // A pointer value below 0x10000 is the atom itself and is never read as a string.
  if (reinterpret_cast<uintptr_t>(name) < 0x10000) {
    *atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return true;
  }
  // "#" alone or a name without a leading "#" is a string atom; "#42" gives 42, while "#42a" fails
  // the end check and stays a string.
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

// Posts WM_HOTKEY to the first registration with exactly this key and modifier set: the id as
// wParam, the modifiers in lParam's low word and the key in its high word; true when one matched.
bool TakeHotKey(int vk, UINT modifiers) {
  // Only while the program has the focus: the toolkit cannot grab keys for the whole desktop.
  if (!FocusWindow()) return false;
  // The target and id are copied out under the lock, so the post runs without holding it.
  HWND target = nullptr;
  int id = 0;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    for (const HotKey& key : State().hotKeys) {
      if (key.vk == static_cast<UINT>(vk) && key.modifiers == modifiers) {
        target = key.window;
        id = key.id;
        break;
      }
    }
  }
  if (!target) return false;
  PostMessageW(target, WM_HOTKEY, static_cast<WPARAM>(id), MAKELPARAM(modifiers, vk));
  return true;
}

bool WindowHasHotKey(HWND window) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const auto& keys = State().hotKeys;
  return std::any_of(keys.begin(), keys.end(), [window](const HotKey& k) { return k.window == window; });
}

void ForgetWindowHotKeys(HWND window) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto& keys = State().hotKeys;
  keys.erase(std::remove_if(keys.begin(), keys.end(), [window](const HotKey& k) { return k.window == window; }),
             keys.end());
}

}  // namespace qvwin::detail

ATOM GlobalAddAtomA(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ATOM integer = 0;
  // Integer atoms 1..0xBFFF are returned as they are, with no record or count.
  if (IntegerAtom(name, &integer)) {
    if (integer == 0 || integer >= 0xC000) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return integer;
  }
  // String names must have 1 to 255 characters.
  if (!*name || std::char_traits<char>::length(name) > 255) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string folded = Fold(name);
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // A name already present, in any letter case, gains a use and keeps its value.
  for (Atom& atom : state.atoms) {
    if (atom.folded == folded) {
      ++atom.uses;
      return atom.atom;
    }
  }
  // 0x4000 tries cover each value of 0xC000..0xFFFF once, so failing means all are taken; with
  // nextAtom at 0xFFFF the candidate is 0xFFFF and the next try starts at 0xC000, which is how
  // deleted values come back into use.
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
  if (atom < 0xC000) return 0;
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  for (auto it = state.atoms.begin(); it != state.atoms.end(); ++it) {
    if (it->atom != atom) continue;
    // The record goes only with its last use; success returns 0, while an unknown value comes back
    // unchanged with ERROR_INVALID_HANDLE.
    if (--it->uses == 0) state.atoms.erase(it);
    return 0;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return atom;
}

ATOM GlobalFindAtomA(LPCSTR name) {
  if (!name) return 0;
  ATOM integer = 0;
  // Finding adds no use; an integer at or above 0xC000 gives 0 without setting an error.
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
  // A null window is allowed; any other must be a window of this process.
  if (window && !qvwin::detail::LookupWindowRoute(window, nullptr)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (virtualKey == 0 || virtualKey > 0xFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Other modifier bits are dropped, so TakeHotKey's exact compare sees only these four.
  modifiers &= kModifierMask;
  std::lock_guard<std::mutex> lock(State().mutex);
  for (const HotKey& key : State().hotKeys) {
    // Refused when any registration has this key combination, or this window already uses this id.
    if ((key.vk == virtualKey && key.modifiers == modifiers) || (key.window == window && key.id == id)) {
      SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return FALSE;
    }
  }
  State().hotKeys.push_back({window, id, modifiers, virtualKey});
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
  keys.erase(it);
  return TRUE;
}

// Window classes: registration, lookup and the name conversions windows share.
#include <algorithm>

#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_state.h"

namespace qvwin::detail {

// Returns the one process-wide table of classes and windows. The function-local static is built on
// the first call, and C++ makes that first construction thread-safe. The table is allocated with
// new and never freed here, so it stays usable for as long as the process runs.
WindowState& GetWindowState() {
  static WindowState* state = [] {
    auto* made = new WindowState;
    made->slots.resize(1);  // slot 0 is never handed out, so no handle is a small constant
    return made;
  }();
  return *state;
}

// Values below 0x10000 are taken as an integer atom passed in the pointer's place, not a string
// address. MAKEINTATOM builds such values from a WORD, so 0xC000 passed as a name is an atom,
// while a real string pointer lies higher.
bool IsAtomName(const void* name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

// Makes two passes of MultiByteToWideChar in the ANSI code page: the first, with no buffer, gets
// the UTF-16 count, and the second fills a string of exactly that size. Null, empty text, a length
// too large for the int argument and a conversion failure all give an empty string. Because the
// length is passed explicitly, no terminating zero is converted.
std::u16string AnsiToUtf16(const char* text, size_t length) {
  if (!text || length == 0 || length > 0x7FFFFFFF) return {};
  const int count = static_cast<int>(length);
  const int needed = MultiByteToWideChar(CP_ACP, 0, text, count, nullptr, 0);
  if (needed <= 0) return {};
  std::u16string wide(static_cast<size_t>(needed), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, count, wide.data(), needed);
  return wide;
}

// A null pointer gives an empty name instead of a crash; otherwise the length is measured up to
// the first zero byte.
std::u16string AnsiToUtf16(const char* text) {
  return text ? AnsiToUtf16(text, std::char_traits<char>::length(text)) : std::u16string();
}

// Uses the same two-pass pattern in reverse, with the same empty result for empty, oversized or
// unconvertible text.
std::string Utf16ToAnsi(const std::u16string& text) {
  if (text.empty() || text.size() > 0x7FFFFFFF) return {};
  const int count = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string narrow(static_cast<size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), count, narrow.data(), needed, nullptr, nullptr);
  return narrow;
}

// Class names and titles compare as Windows compares them for FindWindow: letter case does not
// matter. Chinese text has no case; Latin letters (ASCII, Latin-1, full-width) are folded.
std::u16string FoldCase(std::u16string text) {
  // Only ASCII A-Z, the Latin-1 capitals range and the full-width capitals move, each up by 0x20.
  // For example, u'Q' (0x51) becomes u'q' (0x71) and 0xFF21 becomes 0xFF41. Everything else is
  // left alone, so folding an already folded string changes nothing.
  for (char16_t& c : text) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
      c = static_cast<char16_t>(c + 0x20);
    } else if (c >= 0xFF21 && c <= 0xFF3A) {
      c = static_cast<char16_t>(c + 0x20);
    }
  }
  return text;
}

// A null instance stands for the executable's module, so registering with null and looking up with
// the module handle find the same class.
HINSTANCE DefaultInstance(HINSTANCE instance) {
  return instance ? instance : reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr));
}

// The caller holds state.mutex. A nonzero atom matches by atom and ignores the name; otherwise the
// folded name must match. The first loop finishes before the second starts, so a class of the
// exact instance wins over a CS_GLOBALCLASS class of the same name from another instance.
std::shared_ptr<WindowClassRecord> FindClassLocked(WindowState& state, const std::u16string& foldedName,
                                                   ATOM atom, HINSTANCE instance) {
  auto named = [&](const std::shared_ptr<WindowClassRecord>& c) {
    return atom ? c->atom == atom : c->foldedName == foldedName;
  };
  for (const auto& c : state.classes) {
    if (named(c) && c->instance == instance) return c;
  }
  for (const auto& c : state.classes) {
    if (named(c) && (c->style & CS_GLOBALCLASS)) return c;
  }
  return nullptr;
}

}  // namespace qvwin::detail

namespace {

using qvwin::detail::WindowClassRecord;

// Extra bytes beyond this are refused rather than allocated for every window.
constexpr int kMaxExtraBytes = 4096;

// This is the shared step of the three RegisterClass calls. It checks the record and fills in the
// instance and folded name. Then, under the lock, it refuses a duplicate and assigns a free atom
// before storing the record.
ATOM Register(std::shared_ptr<WindowClassRecord> record) {
  auto& state = qvwin::detail::GetWindowState();
  if (!record->procedure || record->classExtra < 0 || record->windowExtra < 0 ||
      record->classExtra > kMaxExtraBytes || record->windowExtra > kMaxExtraBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  record->instance = qvwin::detail::DefaultInstance(record->instance);
  record->foldedName = qvwin::detail::FoldCase(record->name);
  std::lock_guard<std::mutex> lock(state.mutex);
  // Duplicates are judged by folded name and instance only. So "MyWnd" and "MYWND" clash for one
  // instance, while the same name under another instance is a separate class.
  for (const auto& c : state.classes) {
    if (c->foldedName == record->foldedName && c->instance == record->instance) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  // Atoms come from 0xC000 up, as Windows' string atoms do; skip ones still in use after a wrap.
  for (int tries = 0; tries < 0x4000; ++tries) {
    // nextAtom wraps from 0xFFFF back to 0xC000. The 0x4000 tries cover each value of that range
    // once, so the loop fails only when every atom belongs to a live class.
    const ATOM atom = state.nextAtom;
    state.nextAtom = state.nextAtom == 0xFFFF ? 0xC000 : static_cast<ATOM>(state.nextAtom + 1);
    bool used = std::any_of(state.classes.begin(), state.classes.end(),
                            [&](const auto& c) { return c->atom == atom; });
    if (!used) {
      record->atom = atom;
      state.classes.push_back(std::move(record));
      return atom;
    }
  }
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return 0;
}

// Takes the caller's pointer for the atom test and the already converted name for the string test,
// so the A and W calls share one search.
template <typename Char>
BOOL Unregister(const Char* className, HINSTANCE instance, std::u16string name) {
  auto& state = qvwin::detail::GetWindowState();
  const ATOM atom = qvwin::detail::IsAtomName(className) ? static_cast<ATOM>(reinterpret_cast<uintptr_t>(className)) : 0;
  if (!className) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  instance = qvwin::detail::DefaultInstance(instance);
  const std::u16string folded = qvwin::detail::FoldCase(std::move(name));
  std::lock_guard<std::mutex> lock(state.mutex);
  // Unlike lookups, there is no CS_GLOBALCLASS fallback here: the class must belong to the given
  // instance, or to the executable's when none is given.
  for (auto it = state.classes.begin(); it != state.classes.end(); ++it) {
    const auto& c = *it;
    if ((atom ? c->atom == atom : c->foldedName == folded) && c->instance == instance) {
      // windows counts the class's live windows; a class still in use stays registered.
      if (c->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
      }
      state.classes.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

// Copies the fields that WNDCLASSA, WNDCLASSW and WNDCLASSEXA share by name. Each caller sets the
// name, the unicode flag and the small icon itself.
template <typename ClassRecord>
std::shared_ptr<WindowClassRecord> CommonFields(const ClassRecord& wc) {
  auto record = std::make_shared<WindowClassRecord>();
  record->style = wc.style;
  record->procedure = wc.lpfnWndProc;
  record->classExtra = wc.cbClsExtra;
  record->windowExtra = wc.cbWndExtra;
  record->instance = wc.hInstance;
  record->icon = wc.hIcon;
  record->cursor = wc.hCursor;
  record->background = wc.hbrBackground;
  return record;
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  // Atom-valued names are refused, so every class gets its atom from Register rather than from the
  // caller.
  if (!windowClass || !windowClass->lpszClassName || qvwin::detail::IsAtomName(windowClass->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto record = CommonFields(*windowClass);
  record->name = qvwin::detail::AnsiToUtf16(windowClass->lpszClassName);
  return Register(std::move(record));
}

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || qvwin::detail::IsAtomName(windowClass->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto record = CommonFields(*windowClass);
  record->name = windowClass->lpszClassName;
  // The flag makes this class's CREATESTRUCT and WM_SETTEXT text use UTF-16.
  record->unicode = true;
  return Register(std::move(record));
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  // cbSize must equal this structure's size exactly, or registration fails.
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXA) || !windowClass->lpszClassName ||
      qvwin::detail::IsAtomName(windowClass->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto record = CommonFields(*windowClass);
  record->smallIcon = windowClass->hIconSm;
  record->name = qvwin::detail::AnsiToUtf16(windowClass->lpszClassName);
  return Register(std::move(record));
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  // An atom passes an empty name, which Unregister never compares because it matches on the atom
  // instead.
  std::u16string name = qvwin::detail::IsAtomName(className) ? std::u16string() : qvwin::detail::AnsiToUtf16(className);
  return Unregister(className, instance, std::move(name));
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  std::u16string name = qvwin::detail::IsAtomName(className) ? std::u16string() : std::u16string(className);
  return Unregister(className, instance, std::move(name));
}

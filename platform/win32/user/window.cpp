// Windows: creation, destruction, the parent/child tree, lookups and the default procedure.
#include <algorithm>
#include <utility>

#include "platform/win32/user/creation_hook.h"
#include "platform/win32/user/input/cursor.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/input/imm_state.h"
#include "platform/win32/ipc/ipc_windows.h"
#include "platform/win32/user/message_loop.h"
#include "platform/win32/user/dialogs/menu.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/display/paint.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/window_state.h"
#include "platform/win32/user/window_table.h"

namespace qvwin::detail {

namespace {

// A handle packs the slot index in the low kWindowIndexBits bits, the slot's generation in the
// next kWindowGenerationBits bits and the process id from kWindowProcessShift up; these masks cut
// the first two back out.
constexpr uint32_t kIndexMask = (1u << kWindowIndexBits) - 1;
constexpr uint32_t kGenerationMask = (1u << kWindowGenerationBits) - 1;
// Freed slots wait in line before reuse, so a handle's slot comes back late and with a new
// generation; a stale handle names no window for as long as possible.
constexpr size_t kReuseAfterFreed = 64;

// Inverse of the decoding in FindWindowLocked; because the process id is part of the handle, a
// handle made in another process never resolves here.
HWND MakeHandle(uint32_t index, uint32_t generation) {
  const uintptr_t value = (static_cast<uintptr_t>(GetCurrentProcessId()) << kWindowProcessShift) |
                          (static_cast<uintptr_t>(generation) << kWindowIndexBits) | index;
  return reinterpret_cast<HWND>(value);
}

// Under the mutex: a new slot, or 0 when the table is full.
uint32_t AllocateSlotLocked(WindowState& state) {
  // Fresh slots are appended until kReuseAfterFreed freed slots are waiting or every index is in
  // use; only then is the slot freed longest ago taken from the front. Create reads a return of 0
  // as failure, and FindWindowLocked never resolves index 0.
  uint32_t index = 0;
  if (state.freeSlots.size() >= kReuseAfterFreed || state.slots.size() > kIndexMask) {
    // Every index is in use and nothing has been freed: the table is full.
    if (state.freeSlots.empty()) return 0;
    index = state.freeSlots.front();
    state.freeSlots.pop_front();
  } else {
    index = static_cast<uint32_t>(state.slots.size());
    state.slots.emplace_back();
  }
  auto& slot = state.slots[index];
  // The generation is raised on every hand-out and wraps within kGenerationMask, so a handle built
  // from the slot's previous use fails the generation test in FindWindowLocked.
  slot.generation = (slot.generation + 1) & kGenerationMask;
  return index;
}

// Removes every occurrence of the handle; a list without it is left unchanged.
void Unlink(std::vector<HWND>& list, HWND window) {
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

// Under the mutex: frees a window and, with it, any child still left; records what was freed so
// the owners' queues can drop its messages once the mutex is released.
void FreeLocked(WindowState& state, HWND window, std::vector<std::pair<DWORD, HWND>>* freed) {
  WindowRecord* record = FindWindowLocked(state, window);
  if (!record) return;
  // A copy, because freeing each child unlinks it from this very list, which would invalidate
  // iterators into it.
  const std::vector<HWND> children = record->children;
  for (HWND child : children) FreeLocked(state, child, freed);
  // Looked up again: if the recursion has already freed this window, nothing is found and it stops
  // here instead of freeing twice.
  record = FindWindowLocked(state, window);
  if (!record) return;
  // The window is unlinked from the list Create put it in: its parent's children, the message-only
  // list or the top-level list.
  if (record->parent) {
    if (WindowRecord* parent = FindWindowLocked(state, record->parent)) Unlink(parent->children, window);
  } else if (record->messageOnly) {
    Unlink(state.messageOnly, window);
  } else {
    Unlink(state.topLevel, window);
  }
  // Owned windows are looked for only among top-level windows; they lose their owner but are not
  // freed with it.
  for (HWND other : state.topLevel) {
    if (WindowRecord* owned = FindWindowLocked(state, other); owned && owned->owner == window) owned->owner = nullptr;
  }
  record->windowClass->windows--;
  freed->emplace_back(record->threadId, window);
  const uint32_t index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window) & kIndexMask);
  state.slots[index].window.reset();
  // Pushed at the back, so this index waits behind every earlier freed one before
  // AllocateSlotLocked reuses it.
  state.freeSlots.push_back(index);
}

// Runs outside the window mutex. For each freed window it drops the messages still queued on its
// owner thread, removes it from publication and forgets its display state.
void ForgetFreed(const std::vector<std::pair<DWORD, HWND>>& freed) {
  for (const auto& [threadId, window] : freed) {
    ForgetWindowMessages(threadId, window);
    UnpublishWindow(window);
    ForgetDisplayWindow(window);
  }
}

// Frees a window and its remaining children without sending any message.
void Free(HWND window) {
  auto& state = GetWindowState();
  std::vector<std::pair<DWORD, HWND>> freed;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    FreeLocked(state, window, &freed);
  }
  ForgetFreed(freed);
}

// Windows' order: owned windows go first; then WM_DESTROY to the window, its children destroyed
// completely (each gets WM_DESTROY, its own children, WM_NCDESTROY), WM_NCDESTROY to the window.
void DestroyTree(HWND window) {
  auto& state = GetWindowState();
  const DWORD self = GetCurrentThreadId();
  std::vector<HWND> owned;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowRecord* record = FindWindowLocked(state, window);
    // The destroying flag, set under the mutex, makes a second DestroyTree on the same window
    // return at once and makes DestroyWindow refuse it. A procedure that destroys its window again
    // from WM_DESTROY therefore does not recurse.
    if (!record || record->destroying) return;
    record->destroying = true;
    // Owned windows are only collected under the mutex. CallWindowProcedure takes the same mutex,
    // so destroying them waits until it is released.
    for (HWND other : state.topLevel) {
      if (WindowRecord* r = FindWindowLocked(state, other); r && r->owner == window) owned.push_back(other);
    }
  }
  for (HWND w : owned) {
    WindowRoute route;
    // Only owned windows of this thread are destroyed; any others survive and lose their owner
    // when this window is freed.
    if (LookupWindowRoute(w, &route) && route.threadId == self) DestroyTree(w);
  }
  CallWindowProcedure(window, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    // Children are read after WM_DESTROY, so any the procedure made or destroyed there are
    // accounted for.
    if (WindowRecord* record = FindWindowLocked(state, window)) children = record->children;
  }
  for (HWND child : children) {
    WindowRoute route;
    if (!LookupWindowRoute(child, &route)) continue;
    // A child made by another thread cannot run its procedure here; it goes without messages.
    if (route.threadId == self) {
      DestroyTree(child);
    } else {
      Free(child);
    }
  }
  // WM_NCDESTROY comes after every child is gone; Free then releases the slot.
  CallWindowProcedure(window, WM_NCDESTROY, 0, 0);
  Free(window);
}

template <typename Char>
bool NameMatches(const Char* name, ATOM atom, const std::u16string& folded, const WindowRecord& record) {
  // A null class name matches every window; an atom compares class atoms, and a name compares
  // case-folded names.
  if (!name) return true;
  if (atom) return record.windowClass->atom == atom;
  return record.windowClass->foldedName == folded;
}

}  // namespace

WindowRecord* FindWindowLocked(WindowState& state, HWND window) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(window);
  // Rejects, in turn, handles of another process, index 0, an index past the table, an empty slot
  // and a generation mismatch. For example, a handle made for slot 5 at generation 2 fails once
  // slot 5 has been freed and handed out again at generation 3.
  if (WindowProcessId(window) != GetCurrentProcessId()) return nullptr;
  const uint32_t index = static_cast<uint32_t>(value & kIndexMask);
  const uint32_t generation = static_cast<uint32_t>((value >> kWindowIndexBits) & kGenerationMask);
  if (index == 0 || index >= state.slots.size()) return nullptr;
  auto& slot = state.slots[index];
  if (!slot.window || slot.generation != generation) return nullptr;
  return slot.window.get();
}

// Copies the owner thread and procedure under the mutex, so the caller can use them after it is
// released; a null route just tests that the window exists.
bool LookupWindowRoute(HWND window, WindowRoute* route) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  if (!record) return false;
  if (route) {
    route->threadId = record->threadId;
    route->procedure = record->procedure;
  }
  return true;
}

bool IsWindowOrDescendant(HWND ancestor, HWND window) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Walks from the window itself up its parent chain, so the result is also true when the two
  // handles are equal. A top-level window's null parent resolves to no record and ends the loop.
  for (WindowRecord* record = FindWindowLocked(state, window); record;
       record = FindWindowLocked(state, record->parent)) {
    if (record->handle == ancestor) return true;
  }
  return false;
}

// The procedure runs with no lock held, so it may call back into window functions; an unknown
// window, or one without a procedure, gives 0.
LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRoute route;
  if (!LookupWindowRoute(window, &route) || !route.procedure) return 0;
  return route.procedure(window, message, wParam, lParam);
}

void ForgetThreadWindows(DWORD threadId) {
  auto& state = GetWindowState();
  std::vector<std::pair<DWORD, HWND>> freed;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    // Handles are gathered first and freed afterwards; a window already freed as another's child
    // is skipped by FreeLocked's lookup. No message is sent.
    std::vector<HWND> mine;
    for (const auto& slot : state.slots) {
      if (slot.window && slot.window->threadId == threadId) mine.push_back(slot.window->handle);
    }
    for (HWND window : mine) FreeLocked(state, window, &freed);
  }
  ForgetFreed(freed);
}

void* GetBackendWindow(HWND window) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  return record ? record->backendWindow : nullptr;
}

bool SetBackendWindow(HWND window, void* backendWindow) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  if (!record) return false;
  record->backendWindow = backendWindow;
  return true;
}

// Entries come in slot order, not z-order, and every entry carries this process's id.
std::vector<WindowDirectoryEntry> SnapshotWindows() {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  std::vector<WindowDirectoryEntry> entries;
  for (const auto& slot : state.slots) {
    if (!slot.window) continue;
    const WindowRecord& r = *slot.window;
    entries.push_back({r.handle, GetCurrentProcessId(), r.threadId, r.parent, r.windowClass->name, r.title,
                       r.messageOnly});
  }
  return entries;
}

}  // namespace qvwin::detail

namespace {

using qvwin::detail::FindWindowLocked;
using qvwin::detail::GetWindowState;
using qvwin::detail::WindowRecord;

// What CreateWindowExA/W were given, in both forms the creation data may need.
struct CreateRequest {
  DWORD exStyle;
  const void* className;  // as passed (text or atom)
  bool classIsAtom;
  // UTF-16 class name used for lookups; empty when the class is given as an atom.
  std::u16string classText;
  std::u16string title;
  // The caller's own title pointer, which the ANSI creation data reuses for an ANSI call.
  const void* titleAsPassed;
  // True for CreateWindowExW; titleAsPassed then points to UTF-16 text.
  bool wideCall;
  DWORD style;
  int x, y, width, height;
  HWND parent;
  HMENU menu;
  HINSTANCE instance;
  LPVOID param;
};

// CW_USEDEFAULT gets no placement of its own and becomes 0. For example, x = CW_USEDEFAULT and
// width = 300 give left 0 and right 300.
int OrZero(int value) { return value == CW_USEDEFAULT ? 0 : value; }

HWND Create(const CreateRequest& request) {
  using namespace qvwin::detail;
  // Creating a window gives the calling thread its queue if it has none.
  EnsureThreadQueue();
  auto& state = GetWindowState();
  const HINSTANCE instance = DefaultInstance(request.instance);
  const ATOM atom =
      request.classIsAtom ? static_cast<ATOM>(reinterpret_cast<uintptr_t>(request.className)) : 0;
  if (!request.className) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  HWND window = nullptr;
  std::shared_ptr<WindowClassRecord> windowClass;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    windowClass = FindClassLocked(state, FoldCase(request.classText), atom, instance);
    if (!windowClass) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    auto record = std::make_shared<WindowRecord>();
    // The parent argument picks the list. HWND_MESSAGE makes a message-only window, a parent with
    // WS_CHILD makes a child, and a parent without WS_CHILD makes an owned top-level window;
    // WS_CHILD without a parent fails.
    if (request.parent == HWND_MESSAGE) {
      record->messageOnly = true;
    } else if (request.parent) {
      WindowRecord* parent = FindWindowLocked(state, request.parent);
      if (!parent) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      if (request.style & WS_CHILD) {
        record->parent = request.parent;
      } else {
        // A top-level window given a parent is owned by that window's top-level ancestor.
        while (parent->parent) {
          WindowRecord* up = FindWindowLocked(state, parent->parent);
          if (!up) break;
          parent = up;
        }
        record->owner = parent->handle;
      }
    } else if (request.style & WS_CHILD) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    // The slot is taken only after every check has passed, so a rejected request leaves the table
    // as it was.
    const uint32_t index = AllocateSlotLocked(state);
    if (index == 0) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    window = MakeHandle(index, state.slots[index].generation);
    record->handle = window;
    record->threadId = GetCurrentThreadId();
    record->windowClass = windowClass;
    record->procedure = windowClass->procedure;
    record->style = request.style;
    record->exStyle = request.exStyle;
    record->instance = instance;
    record->menu = request.menu;
    // The window's extra bytes, as many as the class asked for, start at zero.
    record->extra.assign(static_cast<size_t>(windowClass->windowExtra), 0);
    record->title = request.title;
    record->rect.left = OrZero(request.x);
    record->rect.top = OrZero(request.y);
    record->rect.right = record->rect.left + OrZero(request.width);
    record->rect.bottom = record->rect.top + OrZero(request.height);
    if (record->parent) {
      auto& siblings = FindWindowLocked(state, record->parent)->children;
      // New windows go to the front of their list, so Find meets the newest matching window first.
      siblings.insert(siblings.begin(), window);
    } else if (record->messageOnly) {
      state.messageOnly.insert(state.messageOnly.begin(), window);
    } else {
      state.topLevel.insert(state.topLevel.begin(), window);
    }
    windowClass->windows++;
    // The record becomes visible to lookups only here, with every field set and the mutex still
    // held.
    state.slots[index].window = std::move(record);
  }

  // The hook and every procedure call below run with the mutex released.
  qvwin::detail::RunCreationHook(window);
  // The creation data follows the class's character set, as the procedure expects it.
  LRESULT accepted = 0;
  LRESULT created = 0;
  // CREATESTRUCT lists size before position (cy, cx, y, x), as Win32 defines it; an atom class
  // name is passed through as the atom value itself.
  if (windowClass->unicode) {
    std::u16string className = request.classIsAtom ? std::u16string() : request.classText;
    CREATESTRUCTW cs{request.param, instance, request.menu, request.parent, OrZero(request.height),
                     OrZero(request.width), OrZero(request.y), OrZero(request.x),
                     static_cast<LONG>(request.style), request.title.c_str(),
                     request.classIsAtom ? static_cast<LPCWSTR>(request.className) : className.c_str(),
                     request.exStyle};
    accepted = CallWindowProcedure(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs));
    // WM_CREATE is sent only when WM_NCCREATE returned non-zero and the window still exists.
    if (accepted && IsWindow(window)) created = CallWindowProcedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
  } else {
    const std::string title = Utf16ToAnsi(request.title);
    const std::string className = request.classIsAtom ? std::string() : Utf16ToAnsi(request.classText);
    CREATESTRUCTA cs{request.param, instance, request.menu, request.parent, OrZero(request.height),
                     OrZero(request.width), OrZero(request.y), OrZero(request.x),
                     static_cast<LONG>(request.style),
                     request.wideCall || !request.titleAsPassed ? title.c_str()
                                                                : static_cast<LPCSTR>(request.titleAsPassed),
                     request.classIsAtom ? static_cast<LPCSTR>(request.className) : className.c_str(),
                     request.exStyle};
    accepted = CallWindowProcedure(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs));
    if (accepted && IsWindow(window)) created = CallWindowProcedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
  }
  // A window refused in WM_NCCREATE gets WM_NCDESTROY and is freed without WM_DESTROY. A -1 from
  // WM_CREATE instead runs the full DestroyTree sequence.
  if (!accepted) {
    if (IsWindow(window)) {
      CallWindowProcedure(window, WM_NCDESTROY, 0, 0);
      Free(window);
    }
    return nullptr;
  }
  if (created == -1) {
    if (IsWindow(window)) DestroyTree(window);
    return nullptr;
  }
  // The procedure may have destroyed the window during creation.
  if (!IsWindow(window)) return nullptr;
  AttachDisplayWindow(window);
  // Checked once more after the display side is attached, as the window may be gone by then; only
  // a live window is published and returned.
  return IsWindow(window) ? PublishWindow(window) : nullptr;
}

template <typename Char>
HWND Find(HWND parent, HWND childAfter, const Char* className, const std::u16string& classText,
          const Char* windowName, const std::u16string& title) {
  using namespace qvwin::detail;
  auto& state = GetWindowState();
  // IsAtomName tells an atom passed as a pointer from a text name; case folding is done before the
  // lock is taken.
  const ATOM atom = className && IsAtomName(className)
                        ? static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))
                        : 0;
  const std::u16string foldedClass = FoldCase(classText);
  const std::u16string foldedTitle = FoldCase(title);
  std::lock_guard<std::mutex> lock(state.mutex);
  const std::vector<HWND>* list = &state.topLevel;
  if (parent == HWND_MESSAGE) {
    list = &state.messageOnly;
  } else if (parent) {
    WindowRecord* record = FindWindowLocked(state, parent);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    list = &record->children;
  }
  auto it = list->begin();
  // childAfter must be in the searched list itself, and the search starts right after it.
  if (childAfter) {
    it = std::find(list->begin(), list->end(), childAfter);
    if (it == list->end()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    ++it;
  }
  for (; it != list->end(); ++it) {
    WindowRecord* record = FindWindowLocked(state, *it);
    // Windows still listed while being destroyed are not found.
    if (!record || record->destroying) continue;
    if (!NameMatches(className, atom, foldedClass, *record)) continue;
    // Titles compare case-insensitively; a null window name matches any title.
    if (windowName && FoldCase(record->title) != foldedTitle) continue;
    return record->handle;
  }
  return nullptr;
}

}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  using namespace qvwin::detail;
  // Class and title are converted to UTF-16 for the shared path, while the original title pointer
  // is kept for the ANSI creation data.
  const bool classIsAtom = className && IsAtomName(className);
  CreateRequest request{exStyle, className, classIsAtom,
                        classIsAtom ? std::u16string() : AnsiToUtf16(className), AnsiToUtf16(windowName),
                        windowName, false, style, x, y, width, height, parent, menu, instance, param};
  return Create(request);
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  using namespace qvwin::detail;
  const bool classIsAtom = className && IsAtomName(className);
  CreateRequest request{exStyle, className, classIsAtom,
                        classIsAtom || !className ? std::u16string() : std::u16string(className),
                        windowName ? std::u16string(windowName) : std::u16string(), windowName, true, style,
                        x, y, width, height, parent, menu, instance, param};
  return Create(request);
}

BOOL DestroyWindow(HWND window) {
  auto& state = GetWindowState();
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowRecord* record = FindWindowLocked(state, window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Only the owner thread may destroy a window.
    if (record->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // Asked again from inside its own destruction (an owner deleting itself in WM_DESTROY).
    if (record->destroying) return FALSE;
  }
  qvwin::detail::DestroyTree(window);
  return TRUE;
}

BOOL IsWindow(HWND window) {
  // Also true for windows of other processes that LookupForeignWindow knows.
  return qvwin::detail::LookupWindowRoute(window, nullptr) ||
                 qvwin::detail::LookupForeignWindow(window, nullptr, nullptr)
             ? TRUE
             : FALSE;
}

BOOL IsChild(HWND parent, HWND window) {
  // True for any descendant, not only direct children, and false for the window itself.
  return parent != window && qvwin::detail::IsWindowOrDescendant(parent, window) ? TRUE : FALSE;
}

HWND GetParent(HWND window) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A child returns its parent and a popup its owner; an owned window with neither style returns
  // NULL.
  if (record->style & WS_CHILD) return record->parent;
  if (record->style & WS_POPUP) return record->owner;
  return nullptr;
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  qvwin::detail::WindowRoute route;
  if (!qvwin::detail::LookupWindowRoute(window, &route)) {
    // A window unknown here is tried as another process's window, with processId passed on.
    DWORD threadId = 0;
    if (qvwin::detail::LookupForeignWindow(window, &threadId, processId)) return threadId;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId) *processId = GetCurrentProcessId();
  return route.threadId;
}

namespace {

template <typename Char>
LRESULT DefaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // Accepting WM_NCCREATE lets creation go on; a 0 here would make Create free the window.
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return qvwin::detail::DefaultEraseBackground(window);
    case WM_SETCURSOR:
      return qvwin::detail::DefaultSetCursor(window, lParam);
    case WM_SYSCOMMAND:
      // The low four bits of a system command are masked off before comparing; for example, 0xF063
      // compares as 0xF060.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          // SC_CLOSE goes through WM_CLOSE, so a procedure can still refuse it.
          return SendMessageW(window, WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
          ShowWindow(window, SW_MINIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(window, SW_RESTORE);
          return 0;
        default:
          return 0;
      }
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_IME_COMPOSITION:
    case WM_IME_CHAR:
      // The last argument tells the helper whether the wide or the ANSI procedure is running.
      return qvwin::detail::DefaultInputMethodMessage(window, message, wParam, lParam, sizeof(Char) != 1);
    case WM_SETTEXT:
      // ANSI text is converted to UTF-16 before storing, so the stored title is always UTF-16.
      if constexpr (sizeof(Char) == 1) {
        return qvwin::detail::StoreWindowTitle(window, qvwin::detail::AnsiToUtf16(reinterpret_cast<LPCSTR>(lParam)));
      } else {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        return qvwin::detail::StoreWindowTitle(window, text ? std::u16string(text) : std::u16string());
      }
    case WM_GETTEXT:
      // Clamped so the int cast stays positive: a count of 0x80000000 becomes 0x7FFFFFFF.
      if (wParam > 0x7FFFFFFF) wParam = 0x7FFFFFFF;
      if constexpr (sizeof(Char) == 1) {
        return GetWindowTextA(window, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
      } else {
        return GetWindowTextW(window, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
      }
    case WM_GETTEXTLENGTH:
      if constexpr (sizeof(Char) == 1) {
        return GetWindowTextLengthA(window);
      } else {
        return GetWindowTextLengthW(window);
      }
    case WM_SETICON:
      return qvwin::detail::DefaultSetIcon(window, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
      return qvwin::detail::DefaultGetIcon(window, wParam);
    default:
      return 0;
  }
}

}  // namespace

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultProcedure<char>(window, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultProcedure<WCHAR>(window, message, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  return FindWindowExA(nullptr, nullptr, className, windowName);
}

// A foreign parent, or a foreign childAfter among top-level windows, hands the whole search to
// FindForeignWindow.
HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  using namespace qvwin::detail;
  const std::u16string classText =
      className && !IsAtomName(className) ? AnsiToUtf16(className) : std::u16string();
  if (IsForeignHandle(parent) || (!parent && IsForeignHandle(childAfter))) {
    return FindForeignWindow(parent, childAfter, className, windowName);
  }
  const std::u16string title = AnsiToUtf16(windowName);
  HWND found = Find(parent, childAfter, className, classText, windowName, title);
  // Top-level windows of other processes come after this process's own.
  return found || parent ? found : FindForeignWindow(nullptr, nullptr, className, windowName);
}

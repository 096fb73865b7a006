// The display side's table: backend windows of HWNDs, paint and pointer state, pending
// characters, the focus, and the hooks the window table calls.
#include "platform/win32/user/display/display_state.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/backend/display.h"
#include "platform/gdi/window_surface.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/ipc/ipc_pointer.h"
#include "platform/win32/ipc/ipc_windows.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/message_loop.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_state.h"
#include "platform/win32/user/window_table.h"

namespace qvwin::detail {

// Implemented in input_sink.cpp: connects the toolkit's events to the display thread's loop.
void StartDisplayInput(void* firstBackendWindow);

namespace {

// A press's characters wait at most this long in number of presses; more are dropped with the
// oldest, so a program that never translates cannot grow the list.
constexpr size_t kPendingLimit = 64;

// Per-window display state, created on first use by the `table.records[window]` lookups, so even a
// window with no backend window can hold a pending update, pointer flags or characters.
struct DisplayRecord {
  void* backend = nullptr;
  // Paint: the update region as its bounding rectangle.
  bool updatePending = false;
  // Client coordinates; meaningful only while updatePending is true, and reset to empty when taken
  // or cleared.
  RECT update{};
  // Sticky: set if any AddUpdate since the last BeginUpdate asked for an erase.
  bool erase = false;
  // Nesting depth of BeginUpdate: 1 for the outer paint, higher for calls made inside it;
  // EndUpdate counts it back down.
  int painting = 0;
  // The rectangle the outer BeginUpdate handed out, returned again to nested calls.
  RECT paintRect{};
  // Pointer.
  bool trackLeave = false;
  bool inClient = false;
  // Characters waiting for TranslateMessage.
  uint64_t pressesPosted = 0;
  uint64_t pressesRetrieved = 0;
  // At most kPendingLimit entries; ordered by press number.
  std::deque<PendingChars> chars;
};

// One mutex guards every field; callers drop it before sending or posting messages or calling the
// backend.
struct DisplayTable {
  std::mutex mutex;
  std::unordered_map<HWND, DisplayRecord> records;
  // Reverse of records[...].backend, kept in step by CreateBackendWindow and ForgetDisplayWindow.
  std::unordered_map<void*, HWND> byBackend;
  HWND focus = nullptr;
  POINT pointer{};
  uint64_t pointerStamp = 0;  // PointerClock of the last NotePointer; 0 before any
  // Thread that made the first backend window; 0 until then. Later backend windows are refused on
  // any other thread.
  DWORD displayThread = 0;
  // Set once, by the first successful CreateBackendWindow, which also starts input.
  bool inputStarted = false;
};

// Built on first use and never destroyed, like the window table it follows.
DisplayTable& Table() {
  static DisplayTable* table = new DisplayTable;
  return *table;
}

// Returns empty for empty text or for more units than fit the int count; the explicit length means
// no terminating NUL is written.
std::string Utf16ToUtf8(const std::u16string& text) {
  if (text.empty() || text.size() > 0x7FFFFFF) return {};
  const int count = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string out(static_cast<size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), count, out.data(), needed, nullptr, nullptr);
  return out;
}

// A copy taken under the window-state lock, so callers can work on it after releasing that lock.
struct WindowFacts {
  bool exists = false;
  bool topLevel = false;
  DWORD style = 0;
  DWORD threadId = 0;
  RECT rect{};
  std::u16string title;
  bool unicode = false;
};

WindowFacts Facts(HWND window) {
  WindowFacts facts;
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  if (!record) return facts;
  facts.exists = true;
  // A message-only window counts as not top-level even without a parent.
  facts.topLevel = !record->parent && !record->messageOnly;
  facts.style = record->style;
  facts.threadId = record->threadId;
  facts.rect = record->rect;
  facts.title = record->title;

  facts.unicode = record->windowClass->unicode;
  return facts;
}

}  // namespace

// True when the window already has a backend window or one was made now. False for unknown or
// child windows, for a call from a thread other than the window's own, or when the display thread
// is a different one.
bool CreateBackendWindow(HWND window) {
  const WindowFacts facts = Facts(window);
  if (!facts.exists || !facts.topLevel || facts.threadId != GetCurrentThreadId()) return false;
  auto& table = Table();
  {
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.records.find(window);
    // Already made: no second backend window.
    if (it != table.records.end() && it->second.backend) return true;
    // The toolkit's windows and events belong to one thread.
    if (table.displayThread && table.displayThread != facts.threadId) return false;
  }
  // The table lock is not held while the toolkit window is made. For a rect {100,50,740,530} the
  // window is 640 by 480 at (100,50).
  backend::DisplayWindowOptions options;
  options.title = Utf16ToUtf8(facts.title);
  options.x = facts.rect.left;
  options.y = facts.rect.top;
  options.w = facts.rect.right - facts.rect.left;
  options.h = facts.rect.bottom - facts.rect.top;
  options.borderless = (facts.style & WS_POPUP) != 0;
  void* made = backend::CreateDisplayWindow(options);
  if (!made) return false;
  // Only the call that flips inputStarted sees first as true, so input starts once.
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(table.mutex);
    table.records[window].backend = made;
    table.byBackend[made] = window;
    table.displayThread = facts.threadId;
    first = !table.inputStarted;
    table.inputStarted = true;
  }
  SetBackendWindow(window, made);
  if (first) {
    StartDisplayInput(made);
    ApplyInputMethodState();
  }
  ApplyCurrentCursor();
  ApplyDesktopIcon(window);
  return true;
}

// Null off the display thread, so other threads never touch a toolkit window.
void* BackendOf(HWND window) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.records.find(window);
  if (it == table.records.end() || table.displayThread != GetCurrentThreadId()) return nullptr;
  return it->second.backend;
}

bool OnDisplayThread() {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return table.inputStarted && table.displayThread == GetCurrentThreadId();
}

// Makes a backend window only for a top-level window with a non-empty rect and one of the popup,
// caption, sysmenu or visible styles.
void AttachDisplayWindow(HWND window) {
  const WindowFacts facts = Facts(window);
  if (!facts.exists || !facts.topLevel) return;
  const bool sized = facts.rect.right > facts.rect.left && facts.rect.bottom > facts.rect.top;
  if (sized && (facts.style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE))) CreateBackendWindow(window);
  if (facts.style & WS_VISIBLE) {
    // Made visible: shown as CreateWindow shows it, after WM_CREATE.
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(facts.style & ~WS_VISIBLE));
    // With WS_VISIBLE already cleared, ShowWindow runs its full show path instead of treating the
    // window as shown.
    ShowWindow(window, SW_SHOW);
  }
}

// Drops the window from both maps and from the focus before destroying anything, so lookups made
// meanwhile find nothing.
void ForgetDisplayWindow(HWND window) {
  qvwin::gdi::ForgetWindowPicture(window);
  auto& table = Table();
  void* backendWindow = nullptr;
  bool mine = false;
  {
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.records.find(window);
    if (it != table.records.end()) {
      backendWindow = it->second.backend;
      if (backendWindow) table.byBackend.erase(backendWindow);
      table.records.erase(it);
    }
    if (table.focus == window) table.focus = nullptr;
    mine = table.displayThread == GetCurrentThreadId();
  }
  // A display window can only go on its own thread; one whose thread ended stays hidden.
  if (backendWindow && mine) backend::DestroyDisplayWindow(backendWindow);
  // Done for every window, whether or not it had a display record.
  ForgetWindowMenus(window);
  ForgetWindowTrayIcons(window);
  ForgetWindowHotKeys(window);
}

// Nothing happens without a backend window or off the display thread, since BackendOf returns null
// there.
void DisplayTitleChanged(HWND window) {
  void* backendWindow = BackendOf(window);
  if (!backendWindow) return;
  const WindowFacts facts = Facts(window);
  backend::SetDisplayWindowTitle(backendWindow, Utf16ToUtf8(facts.title));
}

// False when the window is unknown. For a child at (10,20) inside a top-level window at (100,50),
// the origin is (110,70).
bool ClientOrigin(HWND window, POINT* origin, SIZE* size) {
  if (IsForeignHandle(window)) {
    // Another process's window: where it last published itself.
    RECT screen{};
    if (!ForeignWindowRect(window, &screen)) return false;
    if (size) *size = {screen.right - screen.left, screen.bottom - screen.top};
    if (origin) *origin = {screen.left, screen.top};
    return true;
  }
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  if (!record) return false;
  if (size) *size = {record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
  POINT at{record->rect.left, record->rect.top};
  // A child's rectangle is in its parent's client coordinates.
  for (WindowRecord* up = FindWindowLocked(state, record->parent); up; up = FindWindowLocked(state, up->parent)) {
    at.x += up->rect.left;
    at.y += up->rect.top;
  }
  if (origin) *origin = at;
  return true;
}

HWND FocusWindow() {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return table.focus;
}

// The table is updated before any message is sent, so a handler reading FocusWindow already sees
// the new focus. Messages go only to windows of the calling thread; moving to the current focus
// sends nothing.
void MoveFocus(HWND window) {
  HWND previous = nullptr;
  {
    auto& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    previous = table.focus;
    if (previous == window) return;
    table.focus = window;
  }
  WindowRoute route;
  const DWORD self = GetCurrentThreadId();
  if (previous && LookupWindowRoute(previous, &route) && route.threadId == self) {
    SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  }
  if (window && LookupWindowRoute(window, &route) && route.threadId == self) {
    SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  }
}

// Adds the part of `area` (client coordinates of `window`) each visible child covers to the
// child's update region.
static void InvalidateChildren(HWND window, const RECT& area, bool erase) {
  // Collected under the window-state lock, then handled outside it because AddUpdate takes locks
  // of its own. Each child's AddUpdate repeats this for its children in turn.
  std::vector<std::pair<HWND, RECT>> children;
  {
    auto& state = GetWindowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowRecord* record = FindWindowLocked(state, window);
    if (!record) return;
    for (HWND child : record->children) {
      WindowRecord* c = FindWindowLocked(state, child);
      if (c && (c->style & WS_VISIBLE)) children.emplace_back(child, c->rect);
    }
  }
  for (const auto& [child, place] : children) {
    RECT common{std::max(area.left, place.left), std::max(area.top, place.top), std::min(area.right, place.right),
                std::min(area.bottom, place.bottom)};
    if (common.left >= common.right || common.top >= common.bottom) continue;
    // Into the child's client coordinates: area {0,0,100,100} and child {40,30,200,80} give
    // {40,30,100,80}, then {0,0,60,50}.
    common = {common.left - place.left, common.top - place.top, common.right - place.left, common.bottom - place.top};
    AddUpdate(child, &common, erase);
  }
}

// False only for an unknown window. A null rect means the whole client area; a rect clipped to
// nothing changes nothing and still returns true. Regions join as a bounding box: {0,0,10,10} plus
// {20,20,30,30} gives {0,0,30,30}.
bool AddUpdate(HWND window, const RECT* rect, bool erase) {
  SIZE size{};
  if (!ClientOrigin(window, nullptr, &size)) return false;
  RECT add = rect ? *rect : RECT{0, 0, size.cx, size.cy};
  add.left = std::max<LONG>(add.left, 0);
  add.top = std::max<LONG>(add.top, 0);
  add.right = std::min<LONG>(add.right, size.cx);
  add.bottom = std::min<LONG>(add.bottom, size.cy);
  if (add.left >= add.right || add.top >= add.bottom) return true;
  {
    auto& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    DisplayRecord& record = table.records[window];
    if (record.updatePending) {
      record.update.left = std::min(record.update.left, add.left);
      record.update.top = std::min(record.update.top, add.top);
      record.update.right = std::max(record.update.right, add.right);
      record.update.bottom = std::max(record.update.bottom, add.bottom);
    } else {
      record.update = add;
      record.updatePending = true;
    }
    record.erase = record.erase || erase;
  }
  // Called after the table lock is released.
  InvalidateWindowPaint(window);
  // The children under the area are drawn again too: a parent's drawing leaves them out.
  InvalidateChildren(window, add, erase);
  return true;
}

// The outer call takes and clears the pending region and returns true, with an empty rect when
// nothing was pending. A nested call returns false, the same rect and no erase.
bool BeginUpdate(HWND window, RECT* rect, bool* erase) {
  bool wasPending = false;
  {
    auto& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    DisplayRecord& record = table.records[window];
    if (record.painting > 0) {
      // Asked again from inside the WM_ERASEBKGND of the paint in progress.
      *rect = record.paintRect;
      *erase = false;
      // Counted, so the nested call's EndUpdate leaves the outer paint open.
      ++record.painting;
      return false;
    }
    wasPending = record.updatePending;
    *rect = wasPending ? record.update : RECT{0, 0, 0, 0};
    *erase = wasPending && record.erase;
    record.updatePending = false;
    record.erase = false;
    record.update = {};
    record.paintRect = *rect;
    record.painting = 1;
  }
  // The window's paint flag is cleared outside the lock.
  ValidateWindowPaint(window);
  return true;
}

// Does nothing for a window that is not painting, so an extra call cannot go below zero.
void EndUpdate(HWND window) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.records.find(window);
  if (it != table.records.end() && it->second.painting > 0) --it->second.painting;
}

// False with an empty rect when nothing is pending; the pending region is left in place.
bool PeekUpdate(HWND window, RECT* rect) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.records.find(window);
  if (it == table.records.end() || !it->second.updatePending) {
    if (rect) *rect = {0, 0, 0, 0};
    return false;
  }
  if (rect) *rect = it->second.update;
  return true;
}

// Shrinks the bounding box only where the result is still one rectangle: update {0,0,100,100}
// minus {0,0,100,40} leaves {0,40,100,100}, while a hole in the middle changes nothing. The paint
// flag is cleared only when the whole region goes.
void RemoveUpdate(HWND window, const RECT* rect) {
  bool cleared = false;
  {
    auto& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.records.find(window);
    if (it == table.records.end() || !it->second.updatePending) return;
    DisplayRecord& record = it->second;
    const RECT& u = record.update;
    // One rectangle can only lose what covers it whole, or a full-width or full-height strip.
    if (!rect || (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom)) {
      record.updatePending = false;
      record.erase = false;
      record.update = {};
      cleared = true;
    } else if (rect->left <= u.left && rect->right >= u.right) {
      if (rect->top <= u.top && rect->bottom > u.top) record.update.top = rect->bottom;
      else if (rect->bottom >= u.bottom && rect->top < u.bottom) record.update.bottom = rect->top;
    } else if (rect->top <= u.top && rect->bottom >= u.bottom) {
      if (rect->left <= u.left && rect->right > u.left) record.update.left = rect->right;
      else if (rect->right >= u.right && rect->left < u.right) record.update.right = rect->left;
    }
    // A strip can take all that was left, e.g. {0,0,100,100} minus {0,0,100,150}.
    if (!cleared && (record.update.left >= record.update.right || record.update.top >= record.update.bottom)) {
      record.updatePending = false;
      record.erase = false;
      cleared = true;
    }
  }
  if (cleared) ValidateWindowPaint(window);
}

// Null for a backend window that is unknown or already forgotten.
HWND WindowOfBackend(void* backendWindow) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.byBackend.find(backendWindow);
  return it == table.byBackend.end() ? nullptr : it->second;
}

// The stamp stays 0 until the first NotePointer.
POINT LastPointer(uint64_t* stamp) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (stamp) *stamp = table.pointerStamp;
  return table.pointer;
}

void NotePointer(POINT screen) {
  const uint64_t now = PointerClock();
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  table.pointer = screen;
  table.pointerStamp = now;
}

// Returns the new count, so the first press of a window is numbered 1.
uint64_t NotePressPosted(HWND window) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return ++table.records[window].pressesPosted;
}

// Empty text is ignored.
void AddPendingChars(HWND window, bool system, const std::u32string& chars, bool fromKey) {
  if (chars.empty()) return;
  {
    auto& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    DisplayRecord& record = table.records[window];
    const uint64_t press = record.pressesPosted;
    // Text of a press still waiting in the queue goes with it; other text (an input method's
    // commit after its keys were handled) goes to the queue now.
    if (fromKey || (press > 0 && press > record.pressesRetrieved)) {
      // More text for the same press is appended to its entry rather than stored as a second one.
      if (!record.chars.empty() && record.chars.back().press == press) {
        record.chars.back().chars += chars;
      } else {
        // The 65th press's text pushes out the oldest entry.
        if (record.chars.size() >= kPendingLimit) record.chars.pop_front();
        record.chars.push_back({press, system, chars});
      }
      return;
    }
  }
  PostChars(window, system, chars);
}

// Drops entries for presses before the one last retrieved, then returns only the entry whose
// number equals pressesRetrieved. False when there is none.
bool TakePendingChars(HWND window, PendingChars* out) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.records.find(window);
  if (it == table.records.end()) return false;
  DisplayRecord& record = it->second;
  while (!record.chars.empty() && record.chars.front().press < record.pressesRetrieved) record.chars.pop_front();
  if (record.chars.empty() || record.chars.front().press != record.pressesRetrieved) return false;
  *out = std::move(record.chars.front());
  record.chars.pop_front();
  return true;
}

// Does nothing for an unknown window. Characters become UTF-16 first: U+1F600 gives D83D then
// DE00.
void PostChars(HWND window, bool system, const std::u32string& chars) {
  const WindowFacts facts = Facts(window);
  if (!facts.exists) return;
  const UINT message = system ? WM_SYSCHAR : WM_CHAR;
  std::u16string units;
  for (char32_t c : chars) {
    // Values above U+10FFFF and lone surrogate values are skipped.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;
    if (c >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(c));
    }
  }
  if (facts.unicode) {
    // The lParam of 1 is a repeat count of one.
    for (char16_t unit : units) PostMessageW(window, message, unit, 1);
    return;
  }
  // An A window reads GBK: a double-byte character comes as its lead byte, then its trail byte.
  for (size_t i = 0; i < units.size(); ++i) {
    // A surrogate pair is converted together so it maps to one character.
    const int count = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() ? 2 : 1;
    char bytes[4] = {};
    int made = WideCharToMultiByte(CP_ACP, 0, &units[i], count, bytes, sizeof bytes, nullptr, nullptr);
    // A failed conversion still posts one message, '?'.
    if (made <= 0) {
      bytes[0] = '?';
      made = 1;
    }
    // Each byte is posted as its own message; the unsigned cast keeps bytes of 0x80 and above from
    // becoming negative wParams.
    for (int b = 0; b < made; ++b) PostMessageA(window, message, static_cast<unsigned char>(bytes[b]), 1);
    i += static_cast<size_t>(count - 1);
  }
}

// The message carries the last noted pointer position and the current time in milliseconds.
bool PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT at = LastPointer();
  const MSG msg{window, message, wParam, lParam, static_cast<DWORD>(NowMs()), at};
  return PostInputMessage(msg);
}

// Always returns true. Disarming (arm false) just clears the flag; arming while the pointer is
// outside fires at once and stays disarmed.
bool ArmLeaveTracking(HWND window, bool arm) {
  bool leaveNow = false;
  {
    auto& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    DisplayRecord& record = table.records[window];
    record.trackLeave = arm;
    // Asked while the pointer is already outside: the leave comes at once.
    if (arm && !record.inClient) {
      record.trackLeave = false;
      leaveNow = true;
    }
  }
  if (leaveNow) PostInput(window, WM_MOUSELEAVE, 0, 0);
  return true;
}

// A leave is posted only when the pointer goes out while tracking is armed, and it disarms
// tracking, so one arm gives one WM_MOUSELEAVE.
void NotePointerInClient(HWND window, bool inside) {
  bool leave = false;
  {
    auto& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    DisplayRecord& record = table.records[window];
    if (!inside && record.trackLeave) {
      record.trackLeave = false;
      leave = true;
    }
    record.inClient = inside;
  }
  if (leave) PostInput(window, WM_MOUSELEAVE, 0, 0);
}

// Capped at pressesPosted, so retrieved never runs ahead of posted.
void NoteRetrievedPress(HWND window) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.records.find(window);
  if (it != table.records.end() && it->second.pressesRetrieved < it->second.pressesPosted) ++it->second.pressesRetrieved;
}

}  // namespace qvwin::detail

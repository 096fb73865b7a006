// The program's one input context, over the toolkit's text input and composition.
#include "platform/win32/user/input/imm.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/backend/display.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/input/imm_state.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_table.h"

namespace {

// The single context handle each Imm function compares its argument with; any other value is
// refused.
const HIMC kContext = reinterpret_cast<HIMC>(static_cast<uintptr_t>(0x00E10001));

// Composition messages are few per key press; a queue nobody reads stops growing here.
constexpr size_t kQueuedLimit = 256;

// The strings a composition message announces.
struct Strings {
  // The text being composed, in UTF-16.
  std::u16string composition;
  int cursor = 0;  // UTF-16 units into the composition
  // The last committed text; it survives the end of composition, so a GCS_RESULTSTR message can
  // still read it.
  std::u16string result;
};

// A posted composition message paired with the strings as they were when it was posted.
struct Announced {
  HWND window = nullptr;
  UINT message = 0;
  Strings strings;
};

// A message gathered under the lock and posted once the lock is released.
struct Outgoing {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// live follows the display; current is the snapshot of the composition message the program
// retrieved last, so ImmGetCompositionString answers for that message even while newer ones wait
// in the queue.
struct InputMethod {
  std::mutex mutex;
  bool open = false;
  HWND window = nullptr;  // the window the context was last taken for
  // As the display reports it.
  HWND composing = nullptr;
  Strings live;
  std::deque<Announced> queued;  // one per composition message still in a queue
  // As of the composition message retrieved last.
  Strings current;
};

// Allocated once and never destroyed.
InputMethod& State() {
  static InputMethod* state = new InputMethod;
  return *state;
}

// Converts to UTF-16 and moves the cursor from code points to UTF-16 units: for U+1F600 then "a"
// with cursor 1, the cursor becomes 2 because the first character takes a surrogate pair. A cursor
// outside the text, such as -1, lands at the end.
std::u16string ToUtf16(const std::u32string& text, int cursor, int* cursorUnits) {
  std::u16string out;
  int units = -1;
  int index = 0;
  for (char32_t c : text) {
    if (index++ == cursor) units = static_cast<int>(out.size());
    // Surrogate code points and values above U+10FFFF become U+FFFD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  if (cursorUnits) *cursorUnits = units < 0 ? static_cast<int>(out.size()) : units;
  return out;
}

// Under the state's lock: remembers what the message announces; the caller posts it unlocked.
void Announce(InputMethod& state, std::vector<Outgoing>* out, HWND window, UINT message, WPARAM wParam,
              LPARAM lParam) {
  // Drops the oldest entry when full, so a queue nobody reads holds at most 256 snapshots.
  if (state.queued.size() >= kQueuedLimit) state.queued.pop_front();
  // The snapshot of live is copied now, so later changes leave what this message announces
  // untouched.
  state.queued.push_back({window, message, state.live});
  out->push_back({window, message, wParam, lParam});
}

// Does nothing when no composition is in progress; clears composition and cursor but keeps result
// for a message still queued.
void EndLocked(InputMethod& state, std::vector<Outgoing>* out) {
  if (!state.composing) return;
  HWND window = state.composing;
  state.composing = nullptr;
  state.live.composition.clear();
  state.live.cursor = 0;
  Announce(state, out, window, WM_IME_ENDCOMPOSITION, 0, 0);
}

void PostAll(const std::vector<Outgoing>& out) {
  for (const Outgoing& m : out) qvwin::detail::PostInput(m.window, m.message, m.wParam, m.lParam);
}

// Converts the first `units` UTF-16 units to the ANSI code page, asking WideCharToMultiByte for
// the size first; 0 units or a failed conversion give an empty string.
std::string ToGbk(const std::u16string& text, size_t units) {
  if (units == 0) return {};
  const int count = static_cast<int>(units);
  const int size = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text.data()), count, nullptr, 0,
                                       nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text.data()), count, out.data(), size, nullptr, nullptr);
  return out;
}

// Copies whole characters of `bytes` (`unit` bytes each; GBK lead bytes take their trail along)
// into the caller's buffer; a zero-sized buffer asks for the size.
LONG CopyOut(const char* bytes, size_t size, bool gbk, LPVOID buffer, DWORD bufferBytes) {
  // A zero size returns the whole byte count without touching buffer.
  if (bufferBytes == 0) return static_cast<LONG>(size);
  if (!buffer) return IMM_ERROR_GENERAL;
  size_t take = 0;
  while (take < size) {
    size_t step = 1;
    if (gbk) {
      // A byte of 0x81 or above starts a two-byte character when a trail byte follows: with bytes
      // 'A', 0xC4, 0xE3 and a 2-byte buffer only 'A' is copied and 1 returned.
      step = static_cast<unsigned char>(bytes[take]) >= 0x81 && take + 1 < size ? 2 : 1;
    } else {
      const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[take]) |
                                                  (static_cast<unsigned char>(bytes[take + 1]) << 8));
      // Units are little-endian byte pairs; a high surrogate keeps its low surrogate in the same
      // 4-byte step, so a pair is never split.
      step = unit >= 0xD800 && unit <= 0xDBFF && take + 4 <= size ? 4 : 2;
    }
    if (take + step > bufferBytes) break;
    take += step;
  }
  std::copy(bytes, bytes + take, static_cast<char*>(buffer));
  return static_cast<LONG>(take);
}

// Copies current under the lock, so callers read a consistent snapshot.
Strings Current() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().current;
}

}  // namespace

namespace qvwin::detail {

void ApplyInputMethodState() {
  // Only the display thread talks to the toolkit; elsewhere the call does nothing.
  if (!OnDisplayThread()) return;
  bool open = false;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    open = State().open;
  }
  // Called after the lock is released.
  backend::SetTextInput(open);
}

bool InputMethodOpen() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().open;
}

bool CompositionActive() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().composing != nullptr;
}

void CompositionChanged(HWND window, const std::u32string& text, int cursor) {
  std::vector<Outgoing> out;
  {
    auto& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Nothing is announced while the context is closed.
    if (!state.open) return;
    // A composition moving to another window ends where it was.
    if (state.composing && (state.composing != window || text.empty())) EndLocked(state, &out);
    if (!text.empty()) {
      if (!state.composing) {
        state.composing = window;
        state.live.composition.clear();
        state.live.cursor = 0;
        Announce(state, &out, window, WM_IME_STARTCOMPOSITION, 0, 0);
      }
      state.live.composition = ToUtf16(text, cursor, &state.live.cursor);
      // wParam is the last UTF-16 unit; text is non-empty here, so back() has an element.
      Announce(state, &out, window, WM_IME_COMPOSITION, state.live.composition.back(), GCS_COMPSTR | GCS_CURSORPOS);
    }
  }
  PostAll(out);
}

bool CompositionCommitted(HWND window, const std::u32string& text) {
  std::vector<Outgoing> out;
  {
    auto& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // False when this window has no composition in progress or the text is empty; nothing is
    // posted then.
    if (!state.composing || state.composing != window || text.empty()) return false;
    state.live.composition.clear();
    state.live.cursor = 0;
    state.live.result = ToUtf16(text, -1, nullptr);
    // The result message precedes the end message, and result stays readable after both.
    Announce(state, &out, window, WM_IME_COMPOSITION, state.live.result.back(), GCS_RESULTSTR);
    EndLocked(state, &out);
  }
  PostAll(out);
  return true;
}

void NoteRetrievedCompositionMessage(const MSG& msg) {
  // Only the three composition messages carry snapshots.
  if (msg.message != WM_IME_STARTCOMPOSITION && msg.message != WM_IME_COMPOSITION &&
      msg.message != WM_IME_ENDCOMPOSITION) {
    return;
  }
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  for (auto it = state.queued.begin(); it != state.queued.end(); ++it) {
    // The earliest queued entry for the same window and message is taken as the one retrieved.
    if (it->window != msg.hwnd || it->message != msg.message) continue;
    state.current = std::move(it->strings);
    // Anything announced before it was lost with its window.
    state.queued.erase(state.queued.begin(), it + 1);
    return;
  }
}

LRESULT DefaultInputMethodMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool unicode) {
  // A result becomes WM_IME_CHAR messages, each WM_IME_CHAR becomes WM_CHAR, and anything else
  // returns 0 untouched.
  if (message == WM_IME_COMPOSITION) {
    if (!(lParam & GCS_RESULTSTR)) return 0;
    const std::u16string result = Current().result;
    for (size_t i = 0; i < result.size(); ++i) {
      if (unicode) {
        // A W procedure gets each UTF-16 unit, a surrogate pair as two messages.
        SendMessageW(window, WM_IME_CHAR, result[i], 1);
        continue;
      }
      // An A procedure hears each character in the ANSI code page, a double-byte one whole.
      const size_t count = result[i] >= 0xD800 && result[i] <= 0xDBFF && i + 1 < result.size() ? 2 : 1;
      std::string bytes = ToGbk(result.substr(i, count), count);
      i += count - 1;
      // A character the code page cannot hold becomes "?".
      if (bytes.empty()) bytes = "?";
      WPARAM c = static_cast<unsigned char>(bytes[0]);
      // A double-byte character carries its lead byte high: bytes 0xC4 0xE3 give 0xC4E3.
      if (bytes.size() >= 2) c = (c << 8) | static_cast<unsigned char>(bytes[1]);
      SendMessageA(window, WM_IME_CHAR, c, 1);
    }
    return 0;
  }
  if (message == WM_IME_CHAR) {
    // Input-queue order: the characters follow the composition messages already waiting.
    if (unicode || wParam <= 0xFF) {
      PostInput(window, WM_CHAR, wParam & 0xFFFF, 1);
    } else {
      // 0xC4E3 posts WM_CHAR 0xC4 then 0xE3, lead byte first.
      PostInput(window, WM_CHAR, (wParam >> 8) & 0xFF, 1);
      PostInput(window, WM_CHAR, wParam & 0xFF, 1);
    }
    return 0;
  }
  return 0;
}

}  // namespace qvwin::detail

HIMC ImmGetContext(HWND window) {
  // The window must exist; the one context is shared, and the window is remembered for
  // IMN_SETOPENSTATUS.
  if (!qvwin::detail::LookupWindowRoute(window, nullptr)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(State().mutex);
  State().window = window;
  return kContext;
}

// Only the handle is checked; nothing is released.
BOOL ImmReleaseContext(HWND, HIMC context) { return context == kContext ? TRUE : FALSE; }

BOOL ImmSetOpenStatus(HIMC context, BOOL open) {
  if (context != kContext) return FALSE;
  HWND window = nullptr;
  std::vector<Outgoing> out;
  {
    auto& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Setting the current status again succeeds without a notification.
    if (state.open == (open != FALSE)) return TRUE;
    state.open = open != FALSE;
    window = state.window;
    // Closing drops the composition in progress, without a result.
    if (!state.open) EndLocked(state, &out);
  }
  PostAll(out);
  // Applied after the lock is released; on other threads it does nothing.
  qvwin::detail::ApplyInputMethodState();
  // The window last passed to ImmGetContext is told only when it still exists.
  if (window && qvwin::detail::LookupWindowRoute(window, nullptr)) {
    SendMessageW(window, WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0);
  }
  return TRUE;
}

BOOL ImmGetOpenStatus(HIMC context) {
  if (context != kContext) return FALSE;
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().open ? TRUE : FALSE;
}

BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form) {
  if (context != kContext || !form) return FALSE;
  // Off the display thread the call succeeds without moving the input area.
  if (!qvwin::detail::OnDisplayThread()) return TRUE;
  if (form->dwStyle & CFS_RECT) {
    qvwin::backend::SetTextInputRect(form->rcArea.left, form->rcArea.top, form->rcArea.right - form->rcArea.left,
                                     form->rcArea.bottom - form->rcArea.top);
  } else {
    // Without CFS_RECT, the area is 1 by 1 at the current position.
    qvwin::backend::SetTextInputRect(form->ptCurrentPos.x, form->ptCurrentPos.y, 1, 1);
  }
  return TRUE;
}

BOOL ImmSetCandidateWindow(HIMC context, LPCANDIDATEFORM form) {
  // Only indexes 0 to 3 are accepted, and one of CFS_CANDIDATEPOS or CFS_EXCLUDE is required.
  if (context != kContext || !form || form->dwIndex > 3) return FALSE;
  if (!(form->dwStyle & (CFS_CANDIDATEPOS | CFS_EXCLUDE))) return FALSE;
  if (!qvwin::detail::OnDisplayThread()) return TRUE;
  // The toolkit's input method lists its candidates below the rectangle it is given: the area
  // to keep clear, or a point at the candidates' top-left corner.
  if (form->dwStyle & CFS_EXCLUDE) {
    qvwin::backend::SetTextInputRect(form->rcArea.left, form->rcArea.top, form->rcArea.right - form->rcArea.left,
                                     form->rcArea.bottom - form->rcArea.top);
  } else {
    // A point gives a zero-height area, so the candidates start at that point.
    qvwin::backend::SetTextInputRect(form->ptCurrentPos.x, form->ptCurrentPos.y, 1, 0);
  }
  return TRUE;
}

LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bufferBytes) {
  if (context != kContext) return IMM_ERROR_GENERAL;
  const Strings strings = Current();
  // The cursor is in UTF-16 units of the composition.
  if (index == GCS_CURSORPOS) return strings.cursor;
  if (index != GCS_COMPSTR && index != GCS_RESULTSTR) return IMM_ERROR_NODATA;
  const std::u16string& text = index == GCS_COMPSTR ? strings.composition : strings.result;
  std::string bytes;
  // Each unit is written low byte first, so the count returned is bytes: "ab" gives 4.
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return CopyOut(bytes.data(), bytes.size(), false, buffer, bufferBytes);
}

LONG ImmGetCompositionStringA(HIMC context, DWORD index, LPVOID buffer, DWORD bufferBytes) {
  if (context != kContext) return IMM_ERROR_GENERAL;
  const Strings strings = Current();
  if (index == GCS_CURSORPOS) {
    // The cursor becomes the byte length of the converted prefix: two double-byte characters
    // before it give 4.
    const size_t units = std::min(static_cast<size_t>(strings.cursor), strings.composition.size());
    return static_cast<LONG>(ToGbk(strings.composition, units).size());
  }
  if (index != GCS_COMPSTR && index != GCS_RESULTSTR) return IMM_ERROR_NODATA;
  const std::u16string& text = index == GCS_COMPSTR ? strings.composition : strings.result;
  const std::string bytes = ToGbk(text, text.size());
  return CopyOut(bytes.data(), bytes.size(), true, buffer, bufferBytes);
}

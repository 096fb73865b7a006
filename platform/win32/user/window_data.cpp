// What a window stores for its owner: window longs, extra bytes, title and class name.
#include <cstring>

#include "platform/win32/ipc/ipc_windows.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_state.h"

namespace {

using qvwin::detail::FindWindowLocked;
using qvwin::detail::GetWindowState;
using qvwin::detail::WindowRecord;

// Reads or writes `size` bytes of the class's extra window bytes at `offset`.
bool ExtraBytes(WindowRecord& record, int offset, size_t size, void* read, const void* write) {
  // The bounds check is done in size_t so that a large offset cannot wrap. For example, with 16
  // extra bytes, an 8-byte access at offset 8 fits (8+8=16), while one at offset 12 fails. Either
  // pointer may be null; when both are given, the old bytes are read before the new ones are
  // written.
  if (offset < 0 || static_cast<size_t>(offset) + size > record.extra.size()) return false;
  if (read) std::memcpy(read, record.extra.data() + offset, size);
  if (write) std::memcpy(record.extra.data() + offset, write, size);
  return true;
}

// Windows keeps styles as 32-bit LONGs; the pointer-wide calls see them sign-extended.
LONG_PTR AsLong(DWORD value) { return static_cast<LONG>(value); }

// Under the mutex. `set` false reads; true writes `value`. Returns the previous value; `ok` false
// with the last error set for an unknown index.
LONG_PTR AccessLong(WindowRecord& record, int index, bool set, LONG_PTR value, bool* ok) {
  // The state is needed only for the owner check under GWLP_HWNDPARENT. The caller already holds
  // the lock, which is why FindWindowLocked is used.
  auto& state = GetWindowState();
  *ok = true;
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_USERDATA:
      previous = record.userData;
      if (set) record.userData = value;
      return previous;
    case GWLP_WNDPROC:
      previous = reinterpret_cast<LONG_PTR>(record.procedure);
      if (set) {
        // A window without a procedure could not take another message.
        if (!value) {
          *ok = false;
          SetLastError(ERROR_INVALID_PARAMETER);
          return 0;
        }
        record.procedure = reinterpret_cast<WNDPROC>(value);
      }
      return previous;
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(record.instance);
      if (set) record.instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWLP_ID:
      previous = reinterpret_cast<LONG_PTR>(record.menu);
      if (set) record.menu = reinterpret_cast<HMENU>(value);
      return previous;
    case GWLP_HWNDPARENT:
      // A read gives the parent for a child window and the owner for a top-level one.
      previous = reinterpret_cast<LONG_PTR>(record.parent ? record.parent : record.owner);
      if (set) {
        // Only a top-level window's owner can change this way.
        HWND owner = reinterpret_cast<HWND>(value);
        // A child refuses the change with ERROR_INVALID_PARAMETER. An owner handle that names no
        // window gives ERROR_INVALID_WINDOW_HANDLE. A null owner is accepted and leaves the window
        // unowned.
        if (record.parent || (owner && !FindWindowLocked(state, owner))) {
          *ok = false;
          SetLastError(record.parent ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
          return 0;
        }
        record.owner = owner;
      }
      return previous;
    case GWL_STYLE:
      previous = AsLong(record.style);
      if (set) record.style = static_cast<DWORD>(value);
      return previous;
    case GWL_EXSTYLE:
      previous = AsLong(record.exStyle);
      if (set) record.exStyle = static_cast<DWORD>(value);
      return previous;
    default:
      // Any other index is tried as a pointer-sized offset into the extra bytes. Unknown negative
      // indexes fail the bounds check and give ERROR_INVALID_INDEX.
      if (ExtraBytes(record, index, sizeof(LONG_PTR), &previous, set ? &value : nullptr)) return previous;
      *ok = false;
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

// This is the shared body of the Get/SetWindowLongPtr calls. The A and W forms behave alike
// because values are never translated.
LONG_PTR WindowLongPtr(HWND window, int index, bool set, LONG_PTR value) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A previous value of 0 is told from a failure by the last error, as on Windows.
  if (set) SetLastError(ERROR_SUCCESS);
  bool ok = false;
  return AccessLong(*record, index, set, value, &ok);
}

// Nonnegative indexes read or write 4 bytes of the extra bytes directly. Negative indexes go
// through the pointer-wide path, and the result is truncated to LONG.
LONG WindowLong(HWND window, int index, bool set, LONG value) {
  // 64-bit Windows has no 32-bit form of the pointer-valued indexes.
  if (index == GWL_WNDPROC || index == GWL_HINSTANCE || index == GWL_HWNDPARENT) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  if (index >= 0) {
    auto& state = GetWindowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowRecord* record = FindWindowLocked(state, window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (set) SetLastError(ERROR_SUCCESS);
    LONG previous = 0;
    // For example, with 8 extra bytes, offset 4 is valid for a LONG, although it would fail for an
    // 8-byte LONG_PTR.
    if (!ExtraBytes(*record, index, sizeof(LONG), &previous, set ? &value : nullptr)) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    return previous;
  }
  return static_cast<LONG>(WindowLongPtr(window, index, set, value));
}

// Copies at most size - 1 bytes of GBK text without cutting a double-byte character in half,
// then the terminating zero; returns the bytes copied.
int CopyAnsi(const std::string& text, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  size_t limit = static_cast<size_t>(size) - 1;
  size_t end = 0;
  while (end < text.size()) {
    // A byte of 0x81 or above starts a two-byte character unless it is the last byte. For example,
    // with size 4 and two two-byte characters, only the first fits (adding the second would reach
    // 4, beyond the limit of 3), so 2 is returned and buffer[2] is zero.
    const size_t step = static_cast<unsigned char>(text[end]) >= 0x81 && end + 1 < text.size() ? 2 : 1;
    if (end + step > limit) break;
    end += step;
  }
  std::memcpy(buffer, text.data(), end);
  buffer[end] = '\0';
  return static_cast<int>(end);
}

int CopyWide(const std::u16string& text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Room is kept for the terminating zero. For example, size 1 gives just the zero and returns 0.
  size_t end = std::min(text.size(), static_cast<size_t>(size) - 1);
  // Keep a surrogate pair whole.
  if (end > 0 && end < text.size() && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
  std::memcpy(buffer, text.data(), end * sizeof(WCHAR));
  buffer[end] = u'\0';
  return static_cast<int>(end);
}

// The title is copied under the lock so that the conversion and buffer copying afterwards run
// without holding the mutex.
bool ReadTitle(HWND window, std::u16string* title) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  *title = record->title;
  return true;
}

// The record is updated under the lock. The lock is released before republishing to other
// processes and telling the display, so those calls never run with state.mutex held.
BOOL WriteTitle(HWND window, std::u16string title) {
  {
    auto& state = GetWindowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowRecord* record = FindWindowLocked(state, window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    record->title = std::move(title);
  }
  qvwin::detail::RepublishWindow(window);
  qvwin::detail::DisplayTitleChanged(window);
  return TRUE;
}

}  // namespace

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) { return WindowLongPtr(window, index, true, value); }
LONG_PTR GetWindowLongPtrA(HWND window, int index) { return WindowLongPtr(window, index, false, 0); }
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) { return WindowLongPtr(window, index, true, value); }
LONG_PTR GetWindowLongPtrW(HWND window, int index) { return WindowLongPtr(window, index, false, 0); }
LONG SetWindowLongA(HWND window, int index, LONG value) { return WindowLong(window, index, true, value); }
LONG GetWindowLongA(HWND window, int index) { return WindowLong(window, index, false, 0); }
LONG SetWindowLongW(HWND window, int index, LONG value) { return WindowLong(window, index, true, value); }
LONG GetWindowLongW(HWND window, int index) { return WindowLong(window, index, false, 0); }

int GetWindowTextA(HWND window, LPSTR buffer, int bufferSize) {
  std::u16string title;
  if (!ReadTitle(window, &title)) {
    // On failure, a usable buffer still gets an empty string, so the caller never reads stale
    // bytes.
    if (buffer && bufferSize > 0) buffer[0] = '\0';
    return 0;
  }
  return CopyAnsi(qvwin::detail::Utf16ToAnsi(title), buffer, bufferSize);
}

int GetWindowTextW(HWND window, LPWSTR buffer, int bufferSize) {
  std::u16string title;
  if (!ReadTitle(window, &title)) {
    if (buffer && bufferSize > 0) buffer[0] = u'\0';
    return 0;
  }
  return CopyWide(title, buffer, bufferSize);
}

int GetWindowTextLengthW(HWND window) {
  std::u16string title;
  if (!ReadTitle(window, &title)) return 0;
  // The length counts UTF-16 units, so a surrogate pair counts as 2.
  return static_cast<int>(title.size());
}

int GetWindowTextLengthA(HWND window) {
  std::u16string title;
  if (!ReadTitle(window, &title)) return 0;
  // The length is the byte count after conversion, so a character that converts to two bytes
  // counts as 2.
  return static_cast<int>(qvwin::detail::Utf16ToAnsi(title).size());
}

namespace {

// A window of this thread learns of its new text through WM_SETTEXT, as controls need to; the
// text comes in its class's character set.
BOOL SendTitle(HWND window, const std::u16string& title) {
  // The class flag and the thread are read under the lock, and the lock is released before
  // sending. This is because the window procedure may call functions that take the lock again.
  bool unicode = false;
  DWORD thread = 0;
  {
    auto& state = GetWindowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowRecord* record = FindWindowLocked(state, window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    unicode = record->windowClass->unicode;
    thread = record->threadId;
  }
  // Another thread's window is not sent a message; its title is stored and published directly.
  if (thread != GetCurrentThreadId()) return WriteTitle(window, title);
  if (unicode) return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str())) ? TRUE : FALSE;
  const std::string ansi = qvwin::detail::Utf16ToAnsi(title);
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ansi.c_str())) ? TRUE : FALSE;
}

}  // namespace

namespace qvwin::detail {

// Lets other window code store a title, with the same republishing and display update, without
// sending WM_SETTEXT.
BOOL StoreWindowTitle(HWND window, const std::u16string& title) { return WriteTitle(window, title); }

}  // namespace qvwin::detail

// A null text converts to an empty title.
BOOL SetWindowTextA(HWND window, LPCSTR text) { return SendTitle(window, qvwin::detail::AnsiToUtf16(text)); }

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  return SendTitle(window, text ? std::u16string(text) : std::u16string());
}

int GetClassNameA(HWND window, LPSTR buffer, int bufferSize) {
  std::u16string name;
  {
    auto& state = GetWindowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowRecord* record = FindWindowLocked(state, window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // The name is copied under the lock; conversion and buffer copying happen after the lock is
    // released.
    name = record->windowClass->name;
  }
  return CopyAnsi(qvwin::detail::Utf16ToAnsi(name), buffer, bufferSize);
}

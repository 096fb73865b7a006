// The clipboard: who holds it open, and where its text lives.
#include "platform/win32/user/clipboard.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "platform/backend/backend.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"

namespace {

struct Clipboard {
  std::mutex mutex;
  DWORD openBy = 0;
  // Headless, the only copy of the text; with a display, the text this process set last, so its
  // own handle comes back while the system clipboard still holds that text.
  std::optional<std::string> text;
  HGLOBAL setHandle = nullptr;  // taken over from SetClipboardData
  HGLOBAL gotHandle = nullptr;  // made for GetClipboardData
};

Clipboard& GetClipboard() {
  static Clipboard* clipboard = new Clipboard;
  return *clipboard;
}

bool UseSystemClipboard() { return !qvwin::backend::IsHeadless() && qvwin::backend::StartVideo(); }

// Under the mutex.
bool HeldByCaller(const Clipboard& clipboard) {
  if (clipboard.openBy == GetCurrentThreadId()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

void Release(HGLOBAL* handle) {
  if (*handle) GlobalFree(*handle);
  *handle = nullptr;
}

HGLOBAL MakeTextHandle(const std::string& text) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
  if (!handle) return nullptr;
  auto* bytes = static_cast<char*>(GlobalLock(handle));
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(handle);
  return handle;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  (void)owner;
  auto& clipboard = GetClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  const DWORD self = GetCurrentThreadId();
  if (clipboard.openBy && clipboard.openBy != self) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  clipboard.openBy = self;
  return TRUE;
}

BOOL CloseClipboard() {
  auto& clipboard = GetClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  if (!HeldByCaller(clipboard)) return FALSE;
  clipboard.openBy = 0;
  Release(&clipboard.gotHandle);
  return TRUE;
}

BOOL EmptyClipboard() {
  auto& clipboard = GetClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  if (!HeldByCaller(clipboard)) return FALSE;
  Release(&clipboard.setHandle);
  Release(&clipboard.gotHandle);
  clipboard.text.reset();
  if (UseSystemClipboard()) qvwin::backend::SetClipboardText("");
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
  auto& clipboard = GetClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  if (!HeldByCaller(clipboard)) return nullptr;
  if (format != CF_TEXT || !memory) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const SIZE_T size = GlobalSize(memory);
  const auto* bytes = static_cast<const char*>(GlobalLock(memory));
  if (!bytes) return nullptr;  // not a global memory handle; last error set
  // The text ends at its zero or at the end of the block, whichever comes first.
  std::string text(bytes, strnlen(bytes, size));
  GlobalUnlock(memory);
  if (clipboard.setHandle != memory) Release(&clipboard.setHandle);
  clipboard.setHandle = memory;
  clipboard.text = text;
  if (UseSystemClipboard()) qvwin::backend::SetClipboardText(qvwin::detail::GbkToUtf8Lossy(text));
  return memory;
}

HANDLE GetClipboardData(UINT format) {
  auto& clipboard = GetClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  if (!HeldByCaller(clipboard)) return nullptr;
  if (format != CF_TEXT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!UseSystemClipboard()) {
    if (!clipboard.text || !clipboard.setHandle) return nullptr;
    return clipboard.setHandle;
  }
  const std::optional<std::string> system = qvwin::backend::GetClipboardText();
  if (!system) return nullptr;
  // Our own text still there: hand back its handle rather than a lossy round trip.
  if (clipboard.text && clipboard.setHandle && qvwin::detail::GbkToUtf8Lossy(*clipboard.text) == *system) {
    return clipboard.setHandle;
  }
  Release(&clipboard.gotHandle);
  clipboard.gotHandle = MakeTextHandle(qvwin::detail::Utf8ToGbkLossy(*system));
  return clipboard.gotHandle;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (format != CF_TEXT) return FALSE;
  auto& clipboard = GetClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  if (UseSystemClipboard()) return qvwin::backend::HasClipboardText() ? TRUE : FALSE;
  return clipboard.text ? TRUE : FALSE;
}

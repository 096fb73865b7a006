// Tray icons, recorded (the toolkit has none to show them in).
#include "platform/win32/tray.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/display_state.h"
#include "platform/win32/handles.h"
#include "platform/win32/tray_state.h"
#include "platform/win32/window_table.h"

namespace {

// One record per window and id pair; the NIM_ADD case below refuses a pair that is already
// recorded, so a lookup by pair finds at most one. Every read and write of the list holds the
// mutex.
struct TrayState {
  std::mutex mutex;
  std::vector<qvwin::detail::TrayIconRecord> icons;
};

// Allocated once and never deleted, so the list stays valid even for calls made while static
// objects are being destroyed.
TrayState& State() {
  static TrayState* state = new TrayState;
  return *state;
}

// The sizes programs put in cbSize: the record of 32-bit Windows in its versions, and ours.
bool KnownSize(DWORD size) {
  return size == 88 || size == 504 || size == 936 || size == 952 || size == 956 || size == sizeof(NOTIFYICONDATAW);
}

// Only the fields whose NIF_ flag is set are copied, so a NIM_MODIFY that sends just a new tip
// keeps the recorded icon and callback message.
void Apply(qvwin::detail::TrayIconRecord& icon, const NOTIFYICONDATAW& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) {
    // The tip ends at its first zero within the 128 units of szTip and is kept to at most 127
    // units: a full buffer with no zero yields its first 127 units.
    const size_t length = std::find(data.szTip, data.szTip + 128, u'\0') - data.szTip;
    icon.tip.assign(data.szTip, std::min<size_t>(length, 127));
  }
}

}  // namespace

namespace qvwin::detail {

// A null out only asks whether the pair is recorded.
bool FindTrayIcon(HWND window, UINT id, TrayIconRecord* out) {
  std::lock_guard<std::mutex> lock(State().mutex);
  for (const auto& icon : State().icons) {
    if (icon.window == window && icon.id == id) {
      if (out) *out = icon;
      return true;
    }
  }
  return false;
}

// Does nothing when no icon of that window has that id.
void MarkTrayIconShown(HWND window, UINT id) {
  std::lock_guard<std::mutex> lock(State().mutex);
  for (auto& icon : State().icons) {
    if (icon.window == window && icon.id == id) icon.shown = true;
  }
}

bool WindowHasUnshownTrayIcon(HWND window) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const auto& icons = State().icons;
  return std::any_of(icons.begin(), icons.end(),
                     [window](const TrayIconRecord& icon) { return icon.window == window && !icon.shown; });
}

// Drops every icon of the window, whether shown or not.
void ForgetWindowTrayIcons(HWND window) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto& icons = State().icons;
  icons.erase(std::remove_if(icons.begin(), icons.end(), [window](const auto& i) { return i.window == window; }),
              icons.end());
}

}  // namespace qvwin::detail

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
  // Checked before the message is looked at, so a null pointer or an unknown cbSize fails with
  // ERROR_INVALID_PARAMETER for every message.
  if (!data || !KnownSize(data->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // These two succeed without checking the window and record nothing.
  if (message == NIM_SETFOCUS || message == NIM_SETVERSION) return TRUE;
  if (!qvwin::detail::LookupWindowRoute(data->hWnd, nullptr)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The lock is held from the lookup through the switch, so no other thread can add or remove the
  // same pair in between.
  std::lock_guard<std::mutex> lock(State().mutex);
  auto& icons = State().icons;
  auto it = std::find_if(icons.begin(), icons.end(),
                         [&](const auto& i) { return i.window == data->hWnd && i.id == data->uID; });
  switch (message) {
    case NIM_ADD: {
      if (it != icons.end()) return FALSE;  // added already: a repeated add fails harmlessly
      qvwin::detail::TrayIconRecord icon;
      icon.window = data->hWnd;
      icon.id = data->uID;
      Apply(icon, *data);
      icons.push_back(std::move(icon));
      return TRUE;
    }
    case NIM_MODIFY:
      // Modifying or deleting an unrecorded pair fails without setting a last error.
      if (it == icons.end()) return FALSE;
      Apply(*it, *data);
      return TRUE;
    case NIM_DELETE:
      if (it == icons.end()) return FALSE;
      icons.erase(it);
      return TRUE;
    // Any other message fails even though the window is valid.
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

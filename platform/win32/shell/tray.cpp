// Tray icons: recorded, and docked in the desktop's system tray where one runs.
#include "platform/win32/shell/tray.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/desktop.h"
#include "platform/backend/renderer.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/user/input/desktop_watch.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/shell/tray_state.h"
#include "platform/win32/user/window_table.h"

namespace {

// Holds one record per (window, id) pair, because NIM_ADD refuses a duplicate. The mutex guards
// every read and change of the list.
struct TrayState {
  std::mutex mutex;
  std::vector<qvwin::detail::TrayIconRecord> icons;
};

TrayState& State() {
  // The state is never deleted, so it stays usable even while static objects are being destroyed.
  static TrayState* state = new TrayState;
  return *state;
}

// The sizes programs put in cbSize: the record of 32-bit Windows in its versions, and ours.
bool KnownSize(DWORD size) {
  // Any other cbSize makes Shell_NotifyIconW fail with ERROR_INVALID_PARAMETER.
  return size == 88 || size == 504 || size == 936 || size == 952 || size == 956 || size == sizeof(NOTIFYICONDATAW);
}

void Apply(qvwin::detail::TrayIconRecord& icon, const NOTIFYICONDATAW& data) {
  // Only fields whose NIF flag is set change. A NIM_MODIFY with NIF_TIP alone keeps the earlier
  // icon and callback message.
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) {
    // The length runs to the first NUL within the 128 units and is capped at 127. An unterminated
    // tip is cut rather than read past the array.
    const size_t length = std::find(data.szTip, data.szTip + 128, u'\0') - data.szTip;
    icon.tip.assign(data.szTip, std::min<size_t>(length, 127));
  }
}

std::string Utf8Of(const std::u16string& text) {
  if (text.empty()) return {};
  // The first call measures the UTF-8 size and the second converts. A failed measure gives an
  // empty string.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes, nullptr, nullptr);
  return out;
}

qvwin::backend::Image PictureOf(HICON icon) {
  qvwin::backend::Image picture;
  // A null icon, or one IconPicture cannot render, falls back to an empty Image.
  if (!icon || !qvwin::detail::IconPicture(icon, &picture)) picture = {};
  return picture;
}

// Shows the icon in the desktop's tray when one runs: then a click on it can bring the window
// back, and hiding the window strands nothing.
void Dock(qvwin::detail::TrayIconRecord& icon) {
  // A zero token means nothing was docked. The record then stays undocked, and NIM_MODIFY tries
  // again.
  icon.dock = qvwin::backend::DockTrayIcon(PictureOf(icon.icon), Utf8Of(icon.tip));
  if (!icon.dock) return;
  icon.shown = true;
  qvwin::detail::WatchDesktop();
}

}  // namespace

namespace qvwin::detail {

void DesktopTrayButton(uint64_t token, int button, bool down, bool doubleClick) {
  // The record is copied under the lock and posted after it is released, so PostMessageW never
  // runs while the mutex is held.
  TrayIconRecord icon;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    auto& icons = State().icons;
    auto it = std::find_if(icons.begin(), icons.end(), [token](const TrayIconRecord& i) { return i.dock == token; });
    if (it == icons.end() || !it->callbackMessage) return;
    icon = *it;
  }
  // Windows tells the icon's window with its callback message: the id, and the mouse message.
  const UINT base = button == 1 ? WM_LBUTTONDOWN : button == 2 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  const UINT mouse = base + (doubleClick ? 2u : down ? 0u : 1u);
  PostMessageW(icon.window, icon.callbackMessage, icon.id, static_cast<LPARAM>(mouse));
}

bool FindTrayIcon(HWND window, UINT id, TrayIconRecord* out) {
  std::lock_guard<std::mutex> lock(State().mutex);
  for (const auto& icon : State().icons) {
    if (icon.window == window && icon.id == id) {
      // `out` may be null when the caller only asks whether the icon exists.
      if (out) *out = icon;
      return true;
    }
  }
  return false;
}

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

void ForgetWindowTrayIcons(HWND window) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto& icons = State().icons;
  for (const auto& icon : icons) {
    // Docked icons are taken off the tray before their records go, so no docked icon outlives its
    // token.
    if (icon.window == window && icon.dock) qvwin::backend::UndockTrayIcon(icon.dock);
  }
  icons.erase(std::remove_if(icons.begin(), icons.end(), [window](const auto& i) { return i.window == window; }),
              icons.end());
}

}  // namespace qvwin::detail

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
  // A null record or an unknown cbSize is refused before anything else is read.
  if (!data || !KnownSize(data->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // These two messages succeed without a known window and change nothing.
  if (message == NIM_SETFOCUS || message == NIM_SETVERSION) return TRUE;
  if (!qvwin::detail::LookupWindowRoute(data->hWnd, nullptr)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The lock stays held to the end, across Dock and the backend calls as well.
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
      // Docking happens before the push, so the stored record carries the token.
      Dock(icon);
      icons.push_back(std::move(icon));
      return TRUE;
    }
    case NIM_MODIFY:
      if (it == icons.end()) return FALSE;
      Apply(*it, *data);
      // An icon already docked gets its new picture and tip. Otherwise docking is tried now.
      if (it->dock) qvwin::backend::ChangeTrayIcon(it->dock, PictureOf(it->icon), Utf8Of(it->tip));
      else Dock(*it);  // a tray that started since
      return TRUE;
    case NIM_DELETE:
      if (it == icons.end()) return FALSE;
      if (it->dock) qvwin::backend::UndockTrayIcon(it->dock);
      icons.erase(it);
      return TRUE;
    default:
      // Any other message code is refused.
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

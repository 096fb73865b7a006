// The backend: what the platform layer asks of the host system's window toolkit (SDL). Plain
// functions and types only, so nothing outside platform/backend/ sees SDL. Internal to the
// platform layer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qvwin::backend {

// No display to show anything on: neither DISPLAY nor WAYLAND_DISPLAY is set, or SDL is told to
// use its offscreen or dummy video driver.
bool IsHeadless();

// Starts SDL's video on first need (any thread; once per process). Headless, it selects SDL's
// offscreen video driver and the dummy audio driver unless the environment names others.
// False when video cannot start; later calls do not retry.
bool StartVideo();

// Keeps SDL from putting a GPU renderer behind window surfaces (and so behind software
// renderers) where the video driver can show a surface by itself: X11 (shared memory) and the
// headless drivers. Wayland has no such path and keeps SDL's choice. Call once video runs.
void PreferNativeWindowSurfaces();

// The system clipboard as UTF-8 text. False / nothing when video is not running or the
// clipboard holds no text. Call from the thread that runs the display's loop.
bool SetClipboardText(const std::string& utf8);
std::optional<std::string> GetClipboardText();
bool HasClipboardText();

enum class MessageBoxIcon { kNone, kError, kWarning, kInformation };

struct MessageBoxButton {
  int id;             // what ShowMessageBox returns when it is chosen
  std::string label;  // UTF-8
};

struct MessageBoxRequest {
  std::string title;  // UTF-8
  std::string text;   // UTF-8
  MessageBoxIcon icon = MessageBoxIcon::kNone;
  std::vector<MessageBoxButton> buttons;  // in display order
  int defaultId = 0;                      // chosen by Return
  int escapeId = 0;                       // chosen by Escape or closing the box; 0: none
};

// Shows a modal box and blocks the calling thread until it is answered; any thread. Nothing
// when no box can be shown (no display, toolkit error).
std::optional<int> ShowMessageBox(const MessageBoxRequest& request);

}  // namespace qvwin::backend

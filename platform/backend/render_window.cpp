// The backend windows devices render into. Until the display side gives top-level windows
// their own visible backend windows, a device's window handle gets a hidden one here, sized by
// the device's back buffer; a backend window the display side attached wins.
#include <SDL.h>

#include <map>
#include <mutex>

#include "platform/backend/backend.h"
#include "platform/backend/renderer.h"
#include "platform/win32/user/window_table.h"

namespace qvwin::backend {

namespace {

struct OwnWindow {
  SDL_Window* window = nullptr;
  int users = 0;
};

struct RenderWindows {
  std::mutex mutex;
  std::map<void*, OwnWindow> windows;
};

RenderWindows& Windows() {
  static RenderWindows* windows = new RenderWindows;  // used until the process ends
  return *windows;
}

}  // namespace

void* AcquireRenderWindow(void* key, int width, int height) {
  if (void* attached = qvwin::detail::GetBackendWindow(static_cast<HWND>(key))) return attached;
  if (!StartVideo()) return nullptr;
  std::lock_guard<std::mutex> lock(Windows().mutex);
  OwnWindow& own = Windows().windows[key];
  if (!own.window) {
    own.window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                  SDL_WINDOW_HIDDEN);
    if (!own.window) {
      Windows().windows.erase(key);
      return nullptr;
    }
  }
  ++own.users;
  return own.window;
}

void ReleaseRenderWindow(void* key) {
  std::lock_guard<std::mutex> lock(Windows().mutex);
  auto it = Windows().windows.find(key);
  if (it == Windows().windows.end()) return;
  if (--it->second.users > 0) return;
  SDL_DestroyWindow(it->second.window);
  Windows().windows.erase(it);
}

}  // namespace qvwin::backend

namespace qvwin::backend {

bool DisplaySize(int* width, int* height) {
  if (!StartVideo()) return false;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
  *width = mode.w;
  *height = mode.h;
  return true;
}

}  // namespace qvwin::backend

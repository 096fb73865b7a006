// Lazy start of SDL's video, shared by everything of the backend that needs it.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/backend/backend.h"

namespace qvwin::backend {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool IsHeadless() {
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool StartVideo() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
      // Hints rather than setenv: other threads may be reading the environment. A variable the
      // user set still wins over a hint of normal priority.
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // Windows' ways: closing the last window or a signal does not end the program (the window
    // procedure decides), a press outside the client area is not captured, and the click that
    // activates a window is delivered to it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  });
  return started;
}

void PreferNativeWindowSurfaces() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return;
  if (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace qvwin::backend

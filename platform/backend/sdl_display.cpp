// Display windows, the screen, pointer shapes and text input through SDL.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/display.h"

namespace qvwin::backend {

namespace {

// Only captionTest is behind the mutex, because HitTest reads it from SDL's hit-test callback;
// retired and icons take no lock.
struct DisplayState {
  std::mutex mutex;  // guards captionTest
  CaptionTest captionTest;
  // Windows destroyed while a renderer still drew into them: hidden, freed once it is gone.
  std::vector<SDL_Window*> retired;
  // Each window's icon as it was given, for GetDisplayWindowInfo (the toolkit keeps no copy to
  // read back); display thread only, as the windows are.
  std::map<SDL_Window*, Image> icons;
};

// Allocated once and never deleted, so hit-test callbacks and late window destruction never meet a
// destroyed object during static teardown.
DisplayState& State() {
  static DisplayState* state = new DisplayState;  // used until the process ends
  return *state;
}

SDL_Window* AsWindow(void* window) { return static_cast<SDL_Window*>(window); }

// SDL's hit-test callback, installed on every window by CreateDisplayWindow. A point counts as
// draggable only when a caption test is set and returns true for it. For example, a test true for
// y < 24 makes the top 24 rows move the window like a title bar. Every other point stays normal,
// so it reaches the window as ordinary pointer events.
SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* area, void*) {
  CaptionTest test;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    // The test is copied under the lock and called after the lock is released, so a test that
    // calls SetCaptionTest does not block on this same mutex.
    test = State().captionTest;
  }
  return test && test(window, area->x, area->y) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

}  // namespace

// Destroys each retired window whose renderer has gone and keeps the rest for a later pass. It
// runs when a window is created or destroyed and on every display pump, so a retired window is
// freed at the first of these after its renderer is destroyed.
void CollectRetiredWindows() {
  auto& retired = State().retired;
  retired.erase(std::remove_if(retired.begin(), retired.end(),
                               [](SDL_Window* window) {
                                 // The renderer still draws into the window: it stays hidden in
                                 // the list until a later pass.
                                 if (SDL_GetRenderer(window)) return false;
                                 SDL_DestroyWindow(window);
                                 return true;
                               }),
                retired.end());
}

namespace {

// Returns null for an empty image or one with too few pixels; a 16x16 image needs at least 256.
SDL_Surface* SurfaceOf(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    return nullptr;
  }
  // SDL wraps the pixels without copying them, so the image must outlive the surface; both callers
  // free it before returning. The pitch is width*4 because the rows are packed.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32,
                                            image.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

// Functions that must not start video themselves check this instead of calling StartVideo.
bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool DisplayBounds(ScreenRect* screen, ScreenRect* usable) {
  if (!StartVideo()) return false;
  SDL_Rect whole, work;
  // Only display 0 is queried; a failed query or an empty rectangle fails the whole call.
  if (SDL_GetDisplayBounds(0, &whole) != 0 || whole.w <= 0 || whole.h <= 0) return false;
  // When the work area can't be read, the whole screen stands in for it, so both outputs are
  // always filled on success.
  if (SDL_GetDisplayUsableBounds(0, &work) != 0 || work.w <= 0 || work.h <= 0) work = whole;
  if (screen) *screen = {whole.x, whole.y, whole.w, whole.h};
  if (usable) *usable = {work.x, work.y, work.w, work.h};
  return true;
}

bool GlobalPointer(int* x, int* y) {
  if (!VideoRunning() || IsHeadless()) return false;
  SDL_GetGlobalMouseState(x, y);
  return true;
}

bool WarpGlobalPointer(int x, int y) {
  if (!VideoRunning() || IsHeadless()) return false;
  return SDL_WarpMouseGlobal(x, y) == 0;
}

// Windows start hidden and appear only through ShowDisplayWindow. A requested size of 0x0 becomes
// 1x1.
void* CreateDisplayWindow(const DisplayWindowOptions& options) {
  if (!StartVideo()) return nullptr;
  CollectRetiredWindows();
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (options.borderless) flags |= SDL_WINDOW_BORDERLESS;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), options.x, options.y, std::max(1, options.w),
                                        std::max(1, options.h), flags);
  if (!window) return nullptr;
  SDL_SetWindowHitTest(window, HitTest, nullptr);
  return window;
}

void DestroyDisplayWindow(void* window) {
  if (!window) return;
  SDL_Window* w = AsWindow(window);
  // The icon entry is keyed by the window pointer, so it is dropped first; a later window at the
  // same address then can't inherit it.
  State().icons.erase(w);
  // A window that still has a renderer is hidden and parked rather than destroyed. Its hit test is
  // removed so the caption test is no longer consulted for it.
  if (SDL_GetRenderer(w)) {
    SDL_HideWindow(w);
    SDL_SetWindowHitTest(w, nullptr, nullptr);
    State().retired.push_back(w);
  } else {
    SDL_DestroyWindow(w);
  }
  CollectRetiredWindows();
}

void ShowDisplayWindow(void* window, bool activate) {
  if (!window) return;
  // The hint is set only around this one show and then reset, so later shows still activate
  // normally.
  if (!activate) SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
  SDL_ShowWindow(AsWindow(window));
  if (!activate) {
    SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "0");
  } else {
    SDL_RaiseWindow(AsWindow(window));
  }
}

void HideDisplayWindow(void* window) {
  if (window) SDL_HideWindow(AsWindow(window));
}

void MinimizeDisplayWindow(void* window) {
  if (window) SDL_MinimizeWindow(AsWindow(window));
}

void RestoreDisplayWindow(void* window) {
  if (window) SDL_RestoreWindow(AsWindow(window));
}

void RaiseDisplayWindow(void* window) {
  if (window) SDL_RaiseWindow(AsWindow(window));
}

void PlaceDisplayWindow(void* window, int x, int y, int w, int h) {
  if (!window) return;
  // Size is set before position. Sizes below 1 are raised to 1, as at creation.
  SDL_SetWindowSize(AsWindow(window), std::max(1, w), std::max(1, h));
  SDL_SetWindowPosition(AsWindow(window), x, y);
}

void SetDisplayWindowTitle(void* window, const std::string& utf8) {
  if (window) SDL_SetWindowTitle(AsWindow(window), utf8.c_str());
}

void SetDisplayWindowIcon(void* window, const Image& image) {
  if (!window) return;
  SDL_Surface* surface = SurfaceOf(image);
  // An unusable image leaves both the window's icon and the stored copy unchanged.
  if (!surface) return;
  SDL_SetWindowIcon(AsWindow(window), surface);
  SDL_FreeSurface(surface);
  // This stored copy is the only source for the icon that GetDisplayWindowInfo returns.
  State().icons[AsWindow(window)] = image;
}

bool GetDisplayWindowInfo(void* window, DisplayWindowInfo* info) {
  if (!window || !info) return false;
  SDL_Window* w = AsWindow(window);
  const Uint32 flags = SDL_GetWindowFlags(w);
  info->shown = (flags & SDL_WINDOW_SHOWN) != 0;
  info->minimized = (flags & SDL_WINDOW_MINIMIZED) != 0;
  info->borderless = (flags & SDL_WINDOW_BORDERLESS) != 0;
  SDL_GetWindowPosition(w, &info->x, &info->y);
  SDL_GetWindowSize(w, &info->w, &info->h);
  info->title = SDL_GetWindowTitle(w);
  const auto icon = State().icons.find(w);
  // A window with no icon set reports an empty Image.
  info->icon = icon != State().icons.end() ? icon->second : Image();
  return true;
}

void SetCaptionTest(CaptionTest test) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // One test serves every window. An empty test makes every point normal.
  State().captionTest = std::move(test);
}

void* MakeSystemCursor(SystemCursor kind) {
  if (!VideoRunning()) return nullptr;
  // Any kind not matched below keeps the arrow.
  SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
  switch (kind) {
    case SystemCursor::kArrow: id = SDL_SYSTEM_CURSOR_ARROW; break;
    case SystemCursor::kIBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
    case SystemCursor::kWait: id = SDL_SYSTEM_CURSOR_WAIT; break;
    case SystemCursor::kCrosshair: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
    case SystemCursor::kWaitArrow: id = SDL_SYSTEM_CURSOR_WAITARROW; break;
    case SystemCursor::kSizeNWSE: id = SDL_SYSTEM_CURSOR_SIZENWSE; break;
    case SystemCursor::kSizeNESW: id = SDL_SYSTEM_CURSOR_SIZENESW; break;
    case SystemCursor::kSizeWE: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
    case SystemCursor::kSizeNS: id = SDL_SYSTEM_CURSOR_SIZENS; break;
    case SystemCursor::kSizeAll: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
    case SystemCursor::kNo: id = SDL_SYSTEM_CURSOR_NO; break;
    case SystemCursor::kHand: id = SDL_SYSTEM_CURSOR_HAND; break;
  }
  return SDL_CreateSystemCursor(id);
}

void* MakeImageCursor(const Image& image, int hotX, int hotY) {
  if (!VideoRunning()) return nullptr;
  SDL_Surface* surface = SurfaceOf(image);
  if (!surface) return nullptr;
  // The hot spot is clamped inside the image: on a 32x32 image, (40, -3) becomes (31, 0).
  hotX = std::clamp(hotX, 0, image.width - 1);
  hotY = std::clamp(hotY, 0, image.height - 1);
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
  SDL_FreeSurface(surface);
  return cursor;
}

bool DecodeCursorPicture(const void* data, size_t size, Image* out, int* hotX, int* hotY) {
  // SDL_RWFromConstMem takes an int size, hence the upper bound. The hot spot is reset before
  // decoding, so on failure it may hold 0 or the header's values while out stays untouched.
  if (!data || size < 4 || size > static_cast<size_t>(INT_MAX) || !out) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  *hotX = 0;
  *hotY = 0;
  // A .cur file: reserved 0, type 2, then the first entry's hot spot at bytes 10-13.
  if (size >= 14 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 2 && bytes[3] == 0) {
    *hotX = bytes[10] | (bytes[11] << 8);
    *hotY = bytes[12] | (bytes[13] << 8);
  }
  SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!source) return false;
  // Passing 1 makes SDL_image close source whether or not loading succeeds, so no failure path
  // closes it again.
  SDL_Surface* surface = IMG_Load_RW(source, 1);
  if (!surface) return false;
  // The converted format is the same ARGB8888 layout that SurfaceOf reads, so a decoded picture
  // can go straight to MakeImageCursor.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return false;
  bool ok = argb->w > 0 && argb->h > 0 && SDL_LockSurface(argb) == 0;
  if (ok) {
    out->width = argb->w;
    out->height = argb->h;
    out->pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    // Rows are copied one by one because the surface pitch may include padding past width*4 bytes,
    // while out is packed.
    for (int y = 0; y < argb->h; ++y) {
      std::memcpy(out->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w),
                  static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(argb->pitch),
                  static_cast<size_t>(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
  }
  SDL_FreeSurface(argb);
  return ok;
}

void FreeCursor(void* cursor) {
  if (cursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

void ShowPointer(void* cursor) {
  if (!VideoRunning()) return;
  // A null cursor hides the pointer instead of selecting a shape.
  if (!cursor) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
  SDL_ShowCursor(SDL_ENABLE);
}

void SetTextInput(bool on) {
  if (!VideoRunning()) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

bool TextInputOn() { return VideoRunning() && SDL_IsTextInputActive(); }

namespace {

// The last rectangle handed to SDL, behind its own mutex. set stays false until the first
// SetTextInputRect, which tells "never set" apart from a zero rectangle.
struct TextRect {
  std::mutex mutex;
  bool set = false;
  SDL_Rect rect{};
};

TextRect& LastRect() {
  static TextRect* last = new TextRect;
  return *last;
}

}  // namespace

void SetTextInputRect(int x, int y, int w, int h) {
  if (!VideoRunning()) return;
  // Nothing is recorded while video is down, so LastTextInputRect only reports rectangles SDL
  // actually received.
  SDL_Rect rect{x, y, w, h};
  {
    std::lock_guard<std::mutex> lock(LastRect().mutex);
    LastRect().set = true;
    LastRect().rect = rect;
  }
  SDL_SetTextInputRect(&rect);
}

bool LastTextInputRect(int* x, int* y, int* w, int* h) {
  std::lock_guard<std::mutex> lock(LastRect().mutex);
  // Before the first rectangle, the outputs are left untouched; null outputs are skipped.
  if (!LastRect().set) return false;
  if (x) *x = LastRect().rect.x;
  if (y) *y = LastRect().rect.y;
  if (w) *w = LastRect().rect.w;
  if (h) *h = LastRect().rect.h;
  return true;
}

}  // namespace qvwin::backend

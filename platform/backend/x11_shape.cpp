// Window shapes and whole-window opacity. On X11 the shape goes to the window through the
// X shape extension (so the desktop shows through the cut-out pixels and clicks there reach
// the window below); the opacity through SDL. Other drivers (Wayland, offscreen) keep their
// windows rectangular: the caller's composed picture still holds the shape.
#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <vector>

#include "platform/backend/display.h"

namespace qvwin::backend {

namespace {

bool X11Of(void* window, Display** display, Window* xwindow) {
  if (!window) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *xwindow = info.info.x11.window;
  return *display != nullptr && *xwindow != 0;
}

}  // namespace

bool SetDisplayWindowShape(void* window, const WindowShape& shape) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Of(window, &display, &xwindow)) return false;
  int eventBase = 0, errorBase = 0;
  if (!XShapeQueryExtension(display, &eventBase, &errorBase)) return false;
  if (shape.opaque.empty()) {
    // No shape: the whole rectangle again.
    XShapeCombineMask(display, xwindow, ShapeBounding, 0, 0, None, ShapeSet);
    XFlush(display);
    return true;
  }
  // One rectangle per run of opaque pixels in a row.
  std::vector<XRectangle> runs;
  for (int y = 0; y < shape.height; ++y) {
    const uint8_t* row = shape.opaque.data() + static_cast<size_t>(y) * static_cast<size_t>(shape.width);
    for (int x = 0; x < shape.width;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < shape.width && row[end]) ++end;
      runs.push_back(XRectangle{static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(end - x), 1});
      x = end;
    }
  }
  XShapeCombineRectangles(display, xwindow, ShapeBounding, 0, 0, runs.data(), static_cast<int>(runs.size()), ShapeSet,
                          Unsorted);
  XFlush(display);
  return true;
}

bool SetDisplayWindowOpacity(void* window, float opacity) {
  if (!window) return false;
  return SDL_SetWindowOpacity(static_cast<SDL_Window*>(window), opacity) == 0;
}

}  // namespace qvwin::backend

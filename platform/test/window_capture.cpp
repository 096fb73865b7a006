// Pictures of windows for tests.
#include "platform/test/window_capture.h"

#include "platform/backend/renderer.h"
#include "platform/gdi/window_surface.h"
#include "platform/win32/user/messages.h"

namespace qvwin::test {

namespace {

// Shared by both captures: `read` fills a backend image, which is moved into the caller's picture.
// A null `out` or a failed read leaves `out` untouched and returns false.
bool Capture(bool (*read)(HWND, backend::Image*), HWND window, WindowPicture* out) {
  backend::Image image;
  if (!out || !read(window, &image)) return false;
  out->width = image.width;
  out->height = image.height;
  out->pixels = std::move(image.pixels);
  return true;
}

}  // namespace

bool CaptureWindow(HWND window, WindowPicture* out) { return Capture(gdi::ReadWindowPicture, window, out); }

bool CaptureComposedWindow(HWND window, WindowPicture* out) {
  return Capture(gdi::ReadComposedWindowPicture, window, out);
}

bool SaveWindowPicture(HWND window, const std::string& hostPath) {
  backend::Image image;
  // Saves the plain GDI picture, not the composed one with desktop alpha.
  return gdi::ReadWindowPicture(window, &image) && backend::SavePng(image, hostPath);
}

void PumpMessages(int limit) {
  MSG msg;
  // Each round removes and dispatches one message. The loop stops at `limit` or as soon as the
  // queue is empty.
  for (int round = 0; round < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++round) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace qvwin::test

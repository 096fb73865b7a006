// Pictures of windows for tests and samples: what GDI drew into a top-level window, read back
// and saved as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/kernel/types.h"

namespace qvwin::test {

struct WindowPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xFFRRGGBB, rows top first
  // The pixel at client coordinates of the top-level window (0 outside).
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// The picture of the top-level window `window` belongs to; false before anything was drawn.
bool CaptureWindow(HWND window, WindowPicture* out);
// The same with the alpha the desktop shows of each pixel (0xAARRGGBB): 0 where a layered
// window's colour key, alpha or region lets the desktop through, 255 where it is opaque.
bool CaptureComposedWindow(HWND window, WindowPicture* out);
// The picture saved as a PNG file at a host path.
bool SaveWindowPicture(HWND window, const std::string& hostPath);
// Dispatches every queued message of this thread, paint included, until none is left (at most
// `limit` rounds, so a window that keeps invalidating itself cannot hang a test).
void PumpMessages(int limit = 1000);

}  // namespace qvwin::test

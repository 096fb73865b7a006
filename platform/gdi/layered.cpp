// Layered windows and window regions.
#include "platform/gdi/layered.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/gdi/gdi_state.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/window_surface.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/display/paint.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/window.h"

namespace {

// One record per window, combining its layered attributes and its window region.
struct Shape {
  bool attributes = false;  // SetLayeredWindowAttributes or UpdateLayeredWindow was called
  DWORD flags = 0;          // LWA_COLORKEY, LWA_ALPHA (ULW_* map onto them)
  COLORREF key = 0;
  BYTE alpha = 255;
  bool perPixel = false;  // alpha per pixel from UpdateLayeredWindow
  int width = 0, height = 0;
  std::vector<uint8_t> pixelAlpha;
  bool hasRegion = false;
  std::vector<RECT> region;  // client coordinates
};

// The mutex guards the map; every entry is read or changed under it.
struct Shapes {
  std::mutex mutex;
  std::map<HWND, Shape> byWindow;
};

Shapes& State() {
  // Allocated once and never destroyed.
  static Shapes* state = new Shapes;
  return *state;
}

bool IsLayered(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

// The desktop sees the change the next time the window is shown on it.
void Refresh(HWND window) { qvwin::gdi::PresentWindow(window); }

// Starts at 255 and applies four steps in order. First the stored per-pixel alpha, for pixels
// inside the stored size only. Then the colour key, which zeroes matching pixels. Then the
// constant alpha, which scales the result. Last the region, which zeroes pixels outside it. For
// example, a per-pixel alpha of 128 with a constant of 200 gives 128*200/255 = 100.
uint8_t AlphaOf(const Shape& shape, uint32_t pixel, int x, int y) {
  unsigned alpha = 255;
  if (shape.perPixel && x < shape.width && y < shape.height) {
    alpha = shape.pixelAlpha[static_cast<size_t>(y) * static_cast<size_t>(shape.width) + static_cast<size_t>(x)];
  }
  if (shape.attributes && (shape.flags & LWA_COLORKEY) &&
      (pixel & 0xFFFFFFu) == (qvwin::gdi::ArgbOf(shape.key) & 0xFFFFFFu)) {
    alpha = 0;
  }
  if (shape.attributes && (shape.flags & LWA_ALPHA)) alpha = alpha * shape.alpha / 255u;
  if (shape.hasRegion) {
    bool inside = false;
    // Right and bottom edges are exclusive. Overlapping rectangles simply count as inside.
    for (const RECT& r : shape.region) inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
    if (!inside) alpha = 0;
  }
  return static_cast<uint8_t>(alpha);
}

// The shape in force (under the lock): layered attributes count only while the window has
// WS_EX_LAYERED. False when the window is drawn whole.
bool EffectiveShapeLocked(HWND top, Shape* out) {
  // The caller gets a copy, so the stored shape is never changed here.
  auto it = State().byWindow.find(top);
  if (it == State().byWindow.end()) return false;
  *out = it->second;
  // Only the copy drops the layered attributes, so they return if WS_EX_LAYERED is set again.
  if (!(out->attributes && IsLayered(top))) {
    out->attributes = false;
    out->perPixel = false;
  }
  return out->attributes || out->hasRegion;
}

// The region's rectangles; empty for an empty region.
std::vector<RECT> RectanglesOf(HRGN region) {
  std::vector<RECT> rects;
  // The first call only asks for the size. Anything smaller than a header means there is no data.
  const DWORD size = GetRegionData(region, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return rects;
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  // The second call must return exactly the size first reported. The rectangles follow straight
  // after the header.
  if (GetRegionData(region, size, data) != size) return rects;
  const auto* first = reinterpret_cast<const RECT*>(buffer.data() + sizeof(RGNDATAHEADER));
  rects.assign(first, first + data->rdh.nCount);
  return rects;
}

}  // namespace

BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags) {
  if (!IsWindow(window) || !IsLayered(window)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    Shape& shape = State().byWindow[window];
    shape.attributes = true;
    // Only the colour key and alpha flags are kept; any other bits are dropped.
    shape.flags = flags & (LWA_COLORKEY | LWA_ALPHA);
    shape.key = key & 0xFFFFFFu;
    shape.alpha = alpha;
    // The window draws itself again through WM_PAINT.
    shape.perPixel = false;
    shape.pixelAlpha.clear();
  }
  Refresh(window);
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto it = State().byWindow.find(window);
  if (!IsWindow(window) || !IsLayered(window) || it == State().byWindow.end() || !it->second.attributes ||
      it->second.perPixel) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (key) *key = it->second.key;
  if (alpha) *alpha = it->second.alpha;
  if (flags) *flags = it->second.flags;
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND window, HDC, POINT* destination, SIZE* size, HDC sourceDC, POINT* source,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags) {
  // Child windows are refused, and ULW_ALPHA requires a blend function. The destination DC
  // argument is ignored.
  if (!IsWindow(window) || !IsLayered(window) || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) ||
      ((flags & ULW_ALPHA) && !blend)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A missing point or size keeps the window's current position or size respectively.
  if (destination || size) {
    const UINT move = destination ? 0u : SWP_NOMOVE;
    const UINT resize = size ? 0u : SWP_NOSIZE;
    SetWindowPos(window, nullptr, destination ? destination->x : 0, destination ? destination->y : 0,
                 size ? size->cx : 0, size ? size->cy : 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | move | resize);
  }
  // Without a source DC, only the position or size changes; the stored shape stays as it was.
  if (!sourceDC) {
    Refresh(window);
    return TRUE;
  }
  std::shared_ptr<qvwin::gdi::DeviceContext> from = qvwin::gdi::FindDC(sourceDC);
  qvwin::gdi::DeviceContext to;
  if (!from || !qvwin::gdi::AttachWindowDC(to, window, nullptr) || !to.target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The source's own alpha is used only when ULW_ALPHA and AC_SRC_ALPHA are both given.
  const bool sourceAlpha = (flags & ULW_ALPHA) && (blend->AlphaFormat & AC_SRC_ALPHA);
  qvwin::gdi::Picture& target = *to.target;
  std::vector<uint8_t> alphas(target.pixels.size(), 0);
  // The whole window picture is rewritten from the source, offset by the source point plus the
  // source DC's origin. Pixels outside the source are 0, which is transparent with source alpha
  // and opaque black without it.
  const int sx = (source ? source->x : 0) + from->origin.x;
  const int sy = (source ? source->y : 0) + from->origin.y;
  for (int y = 0; y < target.height; ++y) {
    uint32_t* row = target.Row(y);
    for (int x = 0; x < target.width; ++x) {
      const int fx = sx + x, fy = sy + y;
      uint32_t pixel = 0;
      if (from->target && fx >= 0 && fy >= 0 && fx < from->target->width && fy < from->target->height) {
        pixel = from->target->Row(fy)[fx];
      }
      unsigned a = sourceAlpha ? pixel >> 24 : 255u;
      uint32_t rgb = pixel & 0xFFFFFFu;
      // The source is premultiplied: the window keeps straight colours under its alpha.
      if (sourceAlpha && a > 0 && a < 255) {
        // For example, a channel of 64 under an alpha of 128 gives 64*255/128 = 127, clamped to
        // 255 at most. An alpha of 0 or 255 leaves the colours unchanged.
        auto straight = [a](uint32_t c) { return std::min<uint32_t>(255u, c * 255u / a); };
        rgb = (straight((pixel >> 16) & 0xFFu) << 16) | (straight((pixel >> 8) & 0xFFu) << 8) | straight(pixel & 0xFFu);
      }
      // The picture itself stays opaque; the alpha is kept apart in pixelAlpha and applied later
      // by ApplyWindowShape.
      row[x] = 0xFF000000u | rgb;
      alphas[static_cast<size_t>(y) * static_cast<size_t>(target.width) + static_cast<size_t>(x)] = static_cast<uint8_t>(a);
    }
  }
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    Shape& shape = State().byWindow[window];
    shape.attributes = true;
    shape.flags = ((flags & ULW_COLORKEY) ? LWA_COLORKEY : 0u) | ((flags & ULW_ALPHA) ? LWA_ALPHA : 0u);
    shape.key = key & 0xFFFFFFu;
    // Without ULW_ALPHA, the constant alpha is 255 and scales nothing.
    shape.alpha = (flags & ULW_ALPHA) ? blend->SourceConstantAlpha : 255;
    shape.perPixel = true;
    shape.width = target.width;
    shape.height = target.height;
    shape.pixelAlpha = std::move(alphas);
  }
  Refresh(window);
  return TRUE;
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  std::vector<RECT> rects;
  if (region) {
    // The rectangles are copied before the region is deleted. A null region clears the window's
    // region.
    rects = RectanglesOf(region);
    // The system owns the region from now on.
    DeleteObject(region);
  }
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    Shape& shape = State().byWindow[window];
    shape.hasRegion = region != nullptr;
    shape.region = std::move(rects);
  }
  // With redraw, the whole client area is invalidated and erased.
  if (redraw) InvalidateRect(window, nullptr, TRUE);
  Refresh(window);
  return 1;
}

// Returns ERROR when no region was set. Otherwise the caller's region is rebuilt as the union of
// the stored rectangles, and the result is GetRgnBox's region type.
int GetWindowRgn(HWND window, HRGN region) {
  std::vector<RECT> rects;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    auto it = State().byWindow.find(window);
    if (!region || it == State().byWindow.end() || !it->second.hasRegion) return ERROR;
    rects = it->second.region;
  }
  // The caller's region is emptied first, so it holds only the stored rectangles.
  SetRectRgn(region, 0, 0, 0, 0);
  for (const RECT& r : rects) {
    HRGN part = CreateRectRgnIndirect(&r);
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  }
  RECT box{};
  return GetRgnBox(region, &box);
}

namespace qvwin::gdi {

// Writes the computed alpha into the top byte of each pixel in place, so pixels must hold
// width*height entries. A false result leaves the pixels untouched.
bool ApplyWindowShape(HWND top, std::vector<uint32_t>& pixels, int width, int height) {
  std::lock_guard<std::mutex> lock(State().mutex);
  Shape effective;
  if (!EffectiveShapeLocked(top, &effective)) return false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t& pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      pixel = (static_cast<uint32_t>(AlphaOf(effective, pixel, x, y)) << 24) | (pixel & 0xFFFFFFu);
    }
  }
  return true;
}

bool PointPassesThrough(HWND top, int x, int y) {
  backend::Image picture;
  // The picture is read before the shape lock is taken. Points outside the picture never pass
  // through.
  if (!ReadWindowPicture(top, &picture) || x < 0 || y < 0 || x >= picture.width || y >= picture.height) return false;
  std::vector<uint32_t> one{picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)]};
  std::lock_guard<std::mutex> lock(State().mutex);
  Shape effective;
  // A window with no shape in force is solid everywhere.
  if (!EffectiveShapeLocked(top, &effective)) return false;
  // Only a fully transparent pixel lets the point pass through.
  return AlphaOf(effective, one[0], x, y) == 0;
}

void ForgetWindowShape(HWND top) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // Drops both the layered attributes and the region of the window.
  State().byWindow.erase(top);
}

}  // namespace qvwin::gdi

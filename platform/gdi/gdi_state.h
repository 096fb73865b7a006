// The objects behind GDI handles: pictures, bitmaps, brushes, pens, fonts and device contexts.
// Internal to the platform layer. Every handle of this table belongs to the thread that uses
// it, as on Windows; the table itself is guarded so handles may be made on any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/renderer.h"
#include "platform/gdi/wingdi.h"

namespace qvwin::gdi {

// Pixels 0xAARRGGBB, rows top first unless `bottomUp` (a bottom-up DIB section, whose bits are
// these pixels as its owner writes them). A one-bit picture holds only black and white.
struct Picture {
  int width = 0;
  int height = 0;
  bool mono = false;
  bool bottomUp = false;
  std::vector<uint32_t> pixels;
  Picture(int w, int h, bool isMono, uint32_t fill)
      : width(w), height(h), mono(isMono), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}
  uint32_t* Row(int y) {
    return pixels.data() + static_cast<size_t>(bottomUp ? height - 1 - y : y) * static_cast<size_t>(width);
  }
};

struct BitmapObject {
  std::shared_ptr<Picture> picture;
};

struct BrushObject {
  bool hollow = false;
  COLORREF colour = 0;
  std::shared_ptr<Picture> pattern;  // a pattern brush's picture (copied when made)
};

struct PenObject {
  bool hollow = false;
  COLORREF colour = 0;
};

struct FontObject {
  LOGFONTA log{};
  std::shared_ptr<backend::FontFace> face;  // opened on first use
};

struct DeviceContext {
  // What the DC draws into; null for a memory DC without a bitmap (drawing does nothing).
  std::shared_ptr<Picture> target;
  POINT origin{};            // where the DC's (0, 0) lies in the target
  bool clipped = false;      // false: the whole target
  std::vector<RECT> clip;    // in target coordinates
  HWND window = nullptr;     // a window's DC
  bool paint = false;        // handed out by BeginPaint
  HBITMAP bitmap = nullptr;  // a memory DC's selected bitmap
  HBITMAP defaultBitmap = nullptr;
  HBRUSH brush = nullptr;
  HPEN pen = nullptr;
  HFONT font = nullptr;
  COLORREF textColour = 0;
  COLORREF backColour = 0xFFFFFF;
  int backMode = OPAQUE;
  POINT brushOrigin{};
  POINT penAt{};
};

// Handles. Each kind is looked up by its own function; null when the handle is not of it.
HGDIOBJ AddObject(std::shared_ptr<BitmapObject> bitmap);
HGDIOBJ AddObject(std::shared_ptr<BrushObject> brush);
HGDIOBJ AddObject(std::shared_ptr<PenObject> pen);
HGDIOBJ AddObject(std::shared_ptr<FontObject> font);
HDC AddDC(std::shared_ptr<DeviceContext> dc);
std::shared_ptr<BitmapObject> FindBitmap(HGDIOBJ handle);
std::shared_ptr<BrushObject> FindBrush(HGDIOBJ handle);  // stock brushes included
std::shared_ptr<PenObject> FindPen(HGDIOBJ handle);      // stock pens included
std::shared_ptr<FontObject> FindFont(HGDIOBJ handle);    // stock fonts included
std::shared_ptr<DeviceContext> FindDC(HDC dc);
bool RemoveObject(HGDIOBJ handle);
bool RemoveDC(HDC dc);
// The font a DC draws with (its selected one, or the default "宋体" of 12 pixels), face opened.
backend::FontFace* FaceOf(DeviceContext& dc);
FontObject& DefaultFont();

// Colour conversion.
inline uint32_t ArgbOf(COLORREF c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF ColourOf(uint32_t argb) {
  return ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16);
}

}  // namespace qvwin::gdi

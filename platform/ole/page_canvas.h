// The page view's drawing surface: a picture in memory that a page is painted on, with a stack
// of clip rectangles, filled and blended rectangles, text glyphs and scaled pictures.
// Internal to the WebBrowser stand-in.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/renderer.h"

namespace qvwin::ole::detail {

class PageCanvas {
 public:
  // A blank picture of the size, filled with the colour (0xAARRGGBB).
  void Reset(int width, int height, uint32_t argb);
  const backend::Image& image() const { return image_; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }

  // Drawing stays inside the intersection of the clips pushed.
  void PushClip(int x, int y, int width, int height);
  void PopClip();

  // Blends the colour over the rectangle by its alpha.
  void FillRect(int x, int y, int width, int height, uint32_t argb);
  // Blends the colour through a glyph's coverage; (x, y) is the pen's position at the top of the
  // line's cell.
  void DrawGlyph(int x, int y, const backend::GlyphBitmap& glyph, uint32_t argb);
  // Draws a picture scaled to width x height at (x, y), blending by its alpha.
  void DrawImage(const backend::Image& picture, int x, int y, int width, int height);

 private:
  struct Clip {
    int left, top, right, bottom;
  };
  Clip CurrentClip() const;
  void Blend(int x, int y, uint32_t argb, unsigned coverage);

  backend::Image image_;
  std::vector<Clip> clips_;
};

}  // namespace qvwin::ole::detail

/*
 * Paints into an in-memory vector of 0xAARRGGBB pixels. Reset sizes and fills the picture. Every
 * drawing call intersects its area with the top clip rectangle and hands each remaining pixel to
 * Blend, which composites source-over and always leaves the pixel opaque. Clips nest because
 * PushClip intersects each new rectangle with the current one, so PopClip restores the enclosing
 * area.
 */
#include "platform/ole/page_canvas.h"

#include <algorithm>

namespace qvwin::ole::detail {

void PageCanvas::Reset(int width, int height, uint32_t argb) {
  // Negative sizes become 0, giving an empty picture on which nothing is drawn.
  image_.width = std::max(width, 0);
  image_.height = std::max(height, 0);
  image_.pixels.assign(static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height), argb);
  // Old clips described the previous picture, so they are dropped.
  clips_.clear();
}

void PageCanvas::PushClip(int x, int y, int width, int height) {
  Clip now = CurrentClip();
  // The intersection may be empty (right <= left), and then the drawing loops skip everything
  // until the clip is popped.
  clips_.push_back({std::max(now.left, x), std::max(now.top, y), std::min(now.right, x + width),
                    std::min(now.bottom, y + height)});
}

void PageCanvas::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

PageCanvas::Clip PageCanvas::CurrentClip() const {
  // With no clip the whole picture is the limit, which keeps every Blend index inside the pixel
  // vector.
  if (clips_.empty()) return {0, 0, image_.width, image_.height};
  return clips_.back();
}

void PageCanvas::Blend(int x, int y, uint32_t argb, unsigned coverage) {
  // Scales the colour's alpha by coverage with rounding. For example, alpha 128 at coverage 128
  // gives (16384 + 127) / 255 = 64.
  unsigned alpha = ((argb >> 24) * coverage + 127) / 255;
  if (alpha == 0) return;
  uint32_t& pixel = image_.pixels[static_cast<size_t>(y) * static_cast<size_t>(image_.width) + static_cast<size_t>(x)];
  // A fully opaque result replaces the pixel with no arithmetic.
  if (alpha >= 255) {
    pixel = 0xFF000000u | (argb & 0x00FFFFFFu);
    return;
  }
  uint32_t out = 0xFF000000u;
  // Mixes blue, green and red in turn. With over 255, under 0 and alpha 128, the result is (32640
  // + 127) / 255 = 128.
  for (int shift = 0; shift < 24; shift += 8) {
    unsigned over = (argb >> shift) & 0xFF;
    unsigned under = (pixel >> shift) & 0xFF;
    out |= ((over * alpha + under * (255 - alpha) + 127) / 255) << shift;
  }
  pixel = out;
}

void PageCanvas::FillRect(int x, int y, int width, int height, uint32_t argb) {
  Clip clip = CurrentClip();
  int left = std::max(clip.left, x), top = std::max(clip.top, y);
  int right = std::min(clip.right, x + width), bottom = std::min(clip.bottom, y + height);
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column < right; ++column) Blend(column, row, argb, 255);
  }
}

void PageCanvas::DrawGlyph(int x, int y, const backend::GlyphBitmap& glyph, uint32_t argb) {
  Clip clip = CurrentClip();
  for (int row = 0; row < glyph.height; ++row) {
    int py = y + row;
    if (py < clip.top || py >= clip.bottom) continue;
    for (int column = 0; column < glyph.width; ++column) {
      // glyph.left offsets the bitmap horizontally from the pen position.
      int px = x + glyph.left + column;
      if (px < clip.left || px >= clip.right) continue;
      unsigned coverage = glyph.coverage[static_cast<size_t>(row) * static_cast<size_t>(glyph.width) + column];
      if (coverage) Blend(px, py, argb, coverage);
    }
  }
}

void PageCanvas::DrawImage(const backend::Image& picture, int x, int y, int width, int height) {
  // Empty sizes draw nothing, which also keeps the scaling below from dividing by zero.
  if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return;
  Clip clip = CurrentClip();
  int left = std::max(clip.left, x), top = std::max(clip.top, y);
  int right = std::min(clip.right, x + width), bottom = std::min(clip.bottom, y + height);
  for (int row = top; row < bottom; ++row) {
    // Nearest-neighbour scaling in 64-bit arithmetic. For example, a 10-row picture drawn 20 rows
    // high maps output row 15 to source row 7.
    int sy = static_cast<int>(static_cast<int64_t>(row - y) * picture.height / height);
    for (int column = left; column < right; ++column) {
      int sx = static_cast<int>(static_cast<int64_t>(column - x) * picture.width / width);
      Blend(column, row, picture.pixels[static_cast<size_t>(sy) * static_cast<size_t>(picture.width) + sx], 255);
    }
  }
}

}  // namespace qvwin::ole::detail

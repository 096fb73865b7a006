// Pictures of solid cells for the widget tests: a strip whose every cell has its own colour, so
// a screenshot tells which cell is drawn where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/support/leaf_scene.h"

namespace qvtest {

// The colour of cell n (never white, the background).
inline uint32_t CellColour(int n) {
  static const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000,
                                     0x008000, 0x000080, 0x808000, 0x800080, 0x008080};
  return colours[n % 12];
}

// rows x columns cells of cellWidth x cellHeight, cell n (row by row) in CellColour(n).
inline std::vector<uint32_t> StripPixels(int rows, int columns, int cellWidth, int cellHeight) {
  const int width = columns * cellWidth, height = rows * cellHeight;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] = CellColour((y / cellHeight) * columns + x / cellWidth);
  return pixels;
}

class WidgetSceneTest : public LeafSceneTest {
 protected:
  // Registers a strip under name and returns nothing; its size is columns*cw x rows*ch.
  void AddStrip(const std::string& name, int rows, int columns, int cellWidth, int cellHeight) {
    const int width = columns * cellWidth, height = rows * cellHeight;
    AddPicture(name, Texture(width, height, StripPixels(rows, columns, cellWidth, cellHeight)),
               static_cast<float>(width), static_cast<float>(height));
  }
};

}  // namespace qvtest

#include "testbed/stand_ins/figure_reader.h"

#include <cstdlib>

namespace lobby_figures {
namespace {

// A digit place counts as showing a digit when this share (per cent) of the cell's opaque pixels
// appear in the frame: a neighbouring element may cover a few rows of a digit, while a different
// digit's cell (or the ground) shows almost none of them. The tolerance absorbs the last bit of
// colour conversion.
constexpr int kMatchPercent = 70;
constexpr int kChannelTolerance = 6;

bool SameColour(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(difference) > kChannelTolerance) return false;
  }
  return true;
}

// The share (per cent) of digit's opaque pixels that the frame shows at (x, y); 0 when the cell
// does not lie in the frame or has no opaque pixel.
int MatchPercent(const qvwin::backend::Image& frame, const DigitFigure& figure, int digit, int x, int y) {
  const int width = figure.strip.width, height = figure.strip.height / figure.rows;
  if (x < 0 || y < 0 || x + width > frame.width || y + height > frame.height) return 0;
  long opaque = 0, shown = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const uint32_t cell = figure.strip.pixels[static_cast<size_t>(digit * height + row) * width + column];
      if ((cell >> 24) != 0xFF) continue;
      ++opaque;
      shown += SameColour(cell, frame.pixels[static_cast<size_t>(y + row) * frame.width + x + column]);
    }
  }
  return opaque == 0 ? 0 : static_cast<int>(shown * 100 / opaque);
}

}  // namespace

bool LoadStrip(const std::string& folder, const std::string& path, qvwin::backend::Image* strip) {
  std::string file = folder + "/" + path;
  for (char& c : file) {
    if (c == '\\') c = '/';
  }
  return qvwin::backend::DecodeImageFile(file, strip, nullptr) && strip->width > 0 && strip->height > 0;
}

std::string ReadFigure(const qvwin::backend::Image& frame, const DigitFigure& figure) {
  std::string shown;
  if (figure.rows < 10 || figure.strip.height < figure.rows) return shown;
  for (int slot = 0; slot < figure.slots; ++slot) {
    const int x = figure.x + slot * figure.strip.width;
    int best = -1, bestPercent = kMatchPercent - 1;
    for (int digit = 0; digit < 10; ++digit) {
      const int percent = MatchPercent(frame, figure, digit, x, figure.y);
      if (percent > bestPercent) {
        best = digit;
        bestPercent = percent;
      }
    }
    if (best >= 0) shown += static_cast<char>('0' + best);
  }
  return shown;
}

}  // namespace lobby_figures

// What a frame of the match hall shows, read against the pictures of its own pack: a picture is
// read out of the pack ("data\circus.enc") by the engine's pack reader, as the engine loads it,
// and looked for at its place in a saved frame; a number drawn with a digit strip is read back
// digit by digit.
#pragma once

#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/resources/pack_index.h"
#include "platform/backend/renderer.h"

namespace qvtest {

// The picture `name` (as the program names it, "circus\\TipsBack.png") of the image pack at
// `pack` (its path without ".enc"); an empty picture when the pack or the name is not there.
inline qvwin::backend::Image PackPicture(const std::string& pack, const std::string& name) {
  qvwin::backend::Image picture;
  NEngine::SIndexPackData contents;
  if (!NEngine::CheckIndexPack(NEngine::kIndexPackImage, pack.c_str(), contents) ||
      !NEngine::ReadIndexPack(NEngine::kIndexPackImage, pack.c_str(), contents)) {
    return picture;
  }
  for (const NEngine::SPackEntry& entry : contents.m_Entries) {
    if (strcasecmp(entry.m_szName, name.c_str()) != 0) continue;
    if (!qvwin::backend::DecodeImage(contents.m_pBuffer + entry.m_dwOffset, entry.m_dwLength, &picture, nullptr)) {
      picture = qvwin::backend::Image();
    }
    break;
  }
  return picture;
}

inline uint32_t PixelOf(const qvwin::backend::Image& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
  return image.pixels[static_cast<size_t>(y) * image.width + x];
}

inline bool NearColour(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(difference) > tolerance) return false;
  }
  return true;
}

// The share (per cent) of the opaque pixels of the picture's rectangle (sx, sy, w, h) that the
// frame shows at (x, y), each colour within 6; 0 when the rectangle has no opaque pixel.
inline int ShownPercent(const qvwin::backend::Image& frame, const qvwin::backend::Image& picture, int sx, int sy,
                        int w, int h, int x, int y) {
  long opaque = 0, shown = 0;
  for (int dy = 0; dy < h; ++dy) {
    for (int dx = 0; dx < w; ++dx) {
      const uint32_t wanted = PixelOf(picture, sx + dx, sy + dy);
      if ((wanted >> 24) != 0xFF) continue;
      ++opaque;
      shown += NearColour(wanted, PixelOf(frame, x + dx, y + dy), 6);
    }
  }
  return opaque == 0 ? 0 : static_cast<int>(shown * 100 / opaque);
}

// Whether the frame shows the whole picture at (x, y) (90 % of its opaque pixels).
inline bool ShowsPicture(const qvwin::backend::Image& frame, const qvwin::backend::Image& picture, int x, int y) {
  return ShownPercent(frame, picture, 0, 0, picture.width, picture.height, x, y) >= 90;
}

// A digit strip: the digits 0 to 9 in cells of one size, in a column (rows) or a row (columns);
// more cells may follow.
struct DigitStrip {
  qvwin::backend::Image picture;
  int rows = 1, columns = 1;
  int CellWidth() const { return picture.width / columns; }
  int CellHeight() const { return picture.height / rows; }
  int CellX(int digit) const { return rows > 1 ? 0 : digit * CellWidth(); }
  int CellY(int digit) const { return rows > 1 ? digit * CellHeight() : 0; }
};

// The digits the frame shows with the strip on the row at `top`, from `left` to `right` (the
// first pixel after the figure's box), left to right: a digit counts where 90 % of its cell's
// opaque pixels show, and the next is looked for after it.
inline std::string ReadDigits(const qvwin::backend::Image& frame, const DigitStrip& strip, int left, int right,
                              int top) {
  std::string digits;
  const int w = strip.CellWidth(), h = strip.CellHeight();
  for (int x = left; x + w <= right;) {
    int found = -1;
    for (int digit = 0; digit < 10 && found < 0; ++digit) {
      if (ShownPercent(frame, strip.picture, strip.CellX(digit), strip.CellY(digit), w, h, x, top) >= 90) found = digit;
    }
    if (found < 0) {
      ++x;
      continue;
    }
    digits += static_cast<char>('0' + found);
    x += w;
  }
  return digits;
}

}  // namespace qvtest

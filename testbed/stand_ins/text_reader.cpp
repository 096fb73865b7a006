#include "testbed/stand_ins/text_reader.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace lobby_figures {
namespace {

// How far the text may sit from its box's corner (the face's own bearings and line placing).
constexpr int kSlack = 4;
// A drawn pixel of the text shows when this share (per cent) of them has the text's colour; and
// the colour may cover at most this many per cent more pixels around it (another text is not it).
constexpr int kMatchPercent = 70;
constexpr int kExtraPercent = 50;
constexpr int kChannelTolerance = 48;

struct Mask {
  int width = 0, height = 0;
  std::vector<uint8_t> ink;  // 1 where the text is drawn
  long count = 0;
};

Mask DrawText(qvwin::backend::FontFace& face, const std::string& text) {
  Mask mask;
  mask.height = face.CellHeight();
  for (char c : text) mask.width += face.Advance(static_cast<unsigned char>(c));
  mask.ink.assign(static_cast<size_t>(mask.width) * mask.height, 0);
  int pen = 0;
  for (char c : text) {
    qvwin::backend::GlyphBitmap glyph;
    if (face.Render(static_cast<unsigned char>(c), &glyph)) {
      for (int y = 0; y < glyph.height && y < mask.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
          const int at = pen + glyph.left + x;
          if (at < 0 || at >= mask.width || glyph.coverage[static_cast<size_t>(y) * glyph.width + x] < 128) continue;
          mask.ink[static_cast<size_t>(y) * mask.width + at] = 1;
        }
      }
    }
    pen += face.Advance(static_cast<unsigned char>(c));
  }
  for (uint8_t i : mask.ink) mask.count += i;
  return mask;
}

bool InColour(uint32_t pixel, uint32_t colour) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference = static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF);
    if (std::abs(difference) > kChannelTolerance) return false;
  }
  return true;
}

bool InColourAt(const qvwin::backend::Image& frame, int x, int y, uint32_t colour) {
  return x >= 0 && y >= 0 && x < frame.width && y < frame.height &&
         InColour(frame.pixels[static_cast<size_t>(y) * frame.width + x], colour);
}

}  // namespace

bool ShowsText(const qvwin::backend::Image& frame, const ShownText& shown, std::string* why) {
  qvwin::backend::FontRequest request;
  request.face = shown.face;
  request.height = shown.height;
  request.antialiased = false;  // small text, as the lobby draws it
  std::unique_ptr<qvwin::backend::FontFace> face = qvwin::backend::FontFace::Open(request);
  if (!face) {
    *why = "no face " + shown.face;
    return false;
  }
  const Mask mask = DrawText(*face, shown.text);
  if (mask.count == 0) {
    *why = "the text \"" + shown.text + "\" draws nothing";
    return false;
  }
  // The text's colour around its place: all of it must belong to the text.
  long coloured = 0;
  for (int y = shown.y - kSlack; y < shown.y + mask.height + kSlack; ++y) {
    for (int x = shown.x - kSlack; x < shown.x + mask.width + kSlack; ++x) coloured += InColourAt(frame, x, y, shown.colour);
  }
  long best = 0;
  for (int dy = -kSlack; dy <= kSlack; ++dy) {
    for (int dx = -kSlack; dx <= kSlack; ++dx) {
      long matched = 0;
      for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
          if (mask.ink[static_cast<size_t>(y) * mask.width + x]) {
            matched += InColourAt(frame, shown.x + dx + x, shown.y + dy + y, shown.colour);
          }
        }
      }
      if (matched > best) best = matched;
    }
  }
  const int percent = static_cast<int>(best * 100 / mask.count);
  if (percent >= kMatchPercent && coloured * 100 <= mask.count * (100 + kExtraPercent)) return true;
  *why = "\"" + shown.text + "\" matches " + std::to_string(percent) + "% of its " + std::to_string(mask.count) +
         " pixels, with " + std::to_string(coloured) + " pixels of its colour around";
  return false;
}

}  // namespace lobby_figures

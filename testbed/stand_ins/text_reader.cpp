#include "testbed/stand_ins/text_reader.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/text_layout.h"
#include "platform/windows.h"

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
  std::vector<int> cells;  // each character's first column; its cell runs to the next one's
};

std::u32string CharactersOf(const std::string& utf8) {
  const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::u16string wide(static_cast<size_t>(count > 0 ? count : 0), u'\0');
  if (count > 0) {
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                        reinterpret_cast<LPWSTR>(wide.data()), count);
  }
  return qvwin::d3d9::CodePointsOf(wide.data(), wide.size());
}

// The coverage from which a glyph's pixel counts as ink: half for sharp faces; for smoothed ones
// only the pixels drawn (nearly) in the text's own colour.
int InkCoverage(bool antialiased) { return antialiased ? 224 : 128; }

Mask DrawText(qvwin::backend::FontFace& face, const std::string& utf8, int inkCoverage) {
  const std::u32string text = CharactersOf(utf8);
  Mask mask;
  mask.height = face.CellHeight();
  for (char32_t c : text) mask.width += face.Advance(c);
  mask.ink.assign(static_cast<size_t>(mask.width) * mask.height, 0);
  int pen = 0;
  for (char32_t c : text) {
    mask.cells.push_back(pen);
    qvwin::backend::GlyphBitmap glyph;
    if (face.Render(c, &glyph)) {
      for (int y = 0; y < glyph.height && y < mask.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
          const int at = pen + glyph.left + x;
          if (at < 0 || at >= mask.width) continue;
          if (glyph.coverage[static_cast<size_t>(y) * glyph.width + x] < inkCoverage) continue;
          mask.ink[static_cast<size_t>(y) * mask.width + at] = 1;
        }
      }
    }
    pen += face.Advance(c);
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

// Whether each character's cell, with the text's top left at (left, top) of the frame, shows its
// own ink and no more of the colour than that, and the half cell before and after the text none
// of it: a long text differing in one character, or longer than the one expected, fails. *why
// names the first character that does not show.
bool EachCharacterShows(const qvwin::backend::Image& frame, const Mask& mask, const ShownText& shown, int left,
                        int top, std::string* why) {
  const int margin = mask.height / 2;
  for (int side : {-margin, mask.width}) {
    long coloured = 0;
    for (int y = 0; y < mask.height; ++y) {
      for (int x = side; x < side + margin; ++x) coloured += InColourAt(frame, left + x, top + y, shown.colour);
    }
    if (coloured > 1) {
      *why = std::string("the colour shows ") + (side < 0 ? "before" : "after") + " the text";
      return false;
    }
  }
  for (size_t i = 0; i < mask.cells.size(); ++i) {
    const int end = i + 1 < mask.cells.size() ? mask.cells[i + 1] : mask.width;
    long ink = 0, matched = 0, coloured = 0;
    for (int y = 0; y < mask.height; ++y) {
      for (int x = mask.cells[i]; x < end; ++x) {
        const bool inColour = InColourAt(frame, left + x, top + y, shown.colour);
        coloured += inColour;
        if (mask.ink[static_cast<size_t>(y) * mask.width + x]) {
          ++ink;
          matched += inColour;
        }
      }
    }
    // One stray pixel of the colour is allowed in a cell (a neighbour's overhang).
    if (matched * 100 < ink * kMatchPercent || coloured * 100 > ink * (100 + kExtraPercent) + 100) {
      *why = "character " + std::to_string(i + 1) + " matches " + std::to_string(matched) +
             " of its " + std::to_string(ink) + " pixels, with " + std::to_string(coloured) + " of its colour in its cell";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ShowsText(const qvwin::backend::Image& frame, const ShownText& shown, std::string* why) {
  qvwin::backend::FontRequest request;
  request.face = shown.face;
  request.height = shown.height;
  request.weight = shown.weight;
  request.antialiased = shown.antialiased;
  std::unique_ptr<qvwin::backend::FontFace> face = qvwin::backend::FontFace::Open(request);
  if (!face) {
    *why = "no face " + shown.face;
    return false;
  }
  const Mask mask = DrawText(*face, shown.text, InkCoverage(shown.antialiased));
  if (mask.count == 0) {
    *why = "the text \"" + shown.text + "\" draws nothing";
    return false;
  }
  // The best-matching place within the slack (and the spread) of the text's box.
  long best = 0;
  int bestX = shown.x, bestY = shown.y;
  for (int dy = -kSlack; dy <= shown.spreadY + kSlack; ++dy) {
    for (int dx = -kSlack; dx <= shown.spreadX + kSlack; ++dx) {
      long matched = 0;
      for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
          if (mask.ink[static_cast<size_t>(y) * mask.width + x]) {
            matched += InColourAt(frame, shown.x + dx + x, shown.y + dy + y, shown.colour);
          }
        }
      }
      if (matched > best) {
        best = matched;
        bestX = shown.x + dx;
        bestY = shown.y + dy;
      }
    }
  }
  // The text's colour around that place: all of it must belong to the text.
  long coloured = 0;
  for (int y = bestY - kSlack; y < bestY + mask.height + kSlack; ++y) {
    for (int x = bestX - kSlack; x < bestX + mask.width + kSlack; ++x) coloured += InColourAt(frame, x, y, shown.colour);
  }
  const int percent = static_cast<int>(best * 100 / mask.count);
  if (percent >= kMatchPercent && coloured * 100 <= mask.count * (100 + kExtraPercent)) {
    return EachCharacterShows(frame, mask, shown, bestX, bestY, why);
  }
  *why = "\"" + shown.text + "\" matches " + std::to_string(percent) + "% of its " + std::to_string(mask.count) +
         " pixels, with " + std::to_string(coloured) + " pixels of its colour around";
  return false;
}

}  // namespace lobby_figures

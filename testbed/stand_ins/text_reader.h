// Checks a short text the lobby draws: the expected text is drawn with the same face, height and
// colour through the platform's text faces into a scratch mask, and the mask is looked for in the
// frame near the place the lobby draws the text at, or anywhere in an area where the place depends
// on a layout the check does not repeat (a list's rows).
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/renderer.h"

namespace lobby_figures {

struct ShownText {
  std::string face;  // UTF-8
  int height = 12;
  int weight = 0;  // 700: bold
  // Smoothed, as the platform draws faces above 16 pixels: only the glyphs' solid pixels are
  // looked for (their edges take the ground's colour).
  bool antialiased = false;
  uint32_t colour = 0xFFFFFFFFu;  // 0xAARRGGBB
  int x = 0, y = 0;  // where the lobby places the text's box in the frame
  // How far right and down of (x, y) the text may start: 0 for a text at a known place.
  int spreadX = 0, spreadY = 0;
  std::string text;  // UTF-8
  std::string label;  // what the text is, for the report of a missing one
};

// True when the frame shows the text in its colour at (x, y) (or within the spread right and down
// of it), give or take a few pixels of the face's own placing; *why says what it found otherwise.
bool ShowsText(const qvwin::backend::Image& frame, const ShownText& shown, std::string* why);

}  // namespace lobby_figures

// Checks a short text the lobby draws: the expected text is drawn with the same face, height and
// colour through the platform's text faces into a scratch mask, and the mask is looked for in the
// frame near the place the lobby draws the text at.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/renderer.h"

namespace lobby_figures {

struct ShownText {
  std::string face;  // UTF-8
  int height = 12;
  uint32_t colour = 0xFFFFFFFFu;  // 0xAARRGGBB
  int x = 0, y = 0;  // where the lobby places the text's box in the frame
  std::string text;  // ASCII
};

// True when the frame shows the text in its colour at (x, y), give or take a few pixels of the
// face's own placing; *why says what it found otherwise.
bool ShowsText(const qvwin::backend::Image& frame, const ShownText& shown, std::string* why);

}  // namespace lobby_figures

// Reads back a figure the hall draws with a digit strip: each digit place of the frame is matched
// against the strip's digit cells, so the main job checks the value shown, not only that pixels
// changed.
#pragma once

#include <string>

#include "platform/backend/renderer.h"

namespace lobby_figures {

struct DigitFigure {
  qvwin::backend::Image strip;  // the digits 0 to 9 stacked in rows (more rows may follow)
  int rows = 0;
  int slots = 0;
  int x = 0, y = 0;  // the figure's top left in the frame
};

// Reads the strip (a picture path as the program folder names it, e.g. "QV\\userinfo\\Gold.png")
// from the program folder; false when it cannot be read.
bool LoadStrip(const std::string& folder, const std::string& path, qvwin::backend::Image* strip);

// The digits the frame shows in the figure's places, left to right; places showing no digit
// (the figure is set against the right end) are left out.
std::string ReadFigure(const qvwin::backend::Image& frame, const DigitFigure& figure);

}  // namespace lobby_figures

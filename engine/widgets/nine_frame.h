// The nine-part frame of the pop-up panels (the drop-down list, the tooltips): one picture cut
// into four corners, four edges and a centre with fixed 10-pixel borders, each part shown by
// its own image and laid out so the corners keep their size while edges and centre stretch.
#pragma once

#include "engine/visuals/image.h"

namespace NEngine {

// The order in which the panels keep their frame images.
enum NineFramePart : int {
  NINE_TOP = 0,
  NINE_BOTTOM = 1,
  NINE_LEFT = 2,
  NINE_RIGHT = 3,
  NINE_CENTRE = 4,
  NINE_TOP_LEFT = 5,
  NINE_BOTTOM_LEFT = 6,
  NINE_TOP_RIGHT = 7,
  NINE_BOTTOM_RIGHT = 8,
  NINE_PART_COUNT = 9,
};

// The border width of the frame pictures.
constexpr float kNineFrameBorder = 10;

// Shows in each image its part of the picture loaded into them all, taking the picture's size
// from the top edge. On a picture smaller than both borders the middle parts are empty, never
// inverted, and no part reaches outside the picture. Null parts are skipped.
void CutNineFrame(CDxImage* const parts[NINE_PART_COUNT]);

// Places the parts for a frame of width x height; edges and centre never get a negative size.
void LayNineFrame(CDxImage* const parts[NINE_PART_COUNT], float width, float height);

}  // namespace NEngine

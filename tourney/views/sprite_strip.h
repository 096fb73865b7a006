// An animation cut from one picture: equal cells row after row, a number of cells a row and a
// number of frames. Frame n shows cell n mod frames, so a frame number past the end starts the
// strip over.
#pragma once

#include <cstdint>

#include "engine/visuals/image.h"
#include "platform/win32/kernel/types.h"

struct tagSpriteStrip {
  int32_t nPerRow;
  int32_t nFrames;
  float fWidth;
  float fHeight;
};

// The cell of frame n as a clip rectangle of the picture.
SRect StripCell(const tagSpriteStrip& strip, DWORD frame);
// Clips the image to frame n's cell. A strip with no frames or no cells a row has no cell to
// show: the image is left as it is (and false returned) rather than dividing by zero.
bool ShowStripFrame(NEngine::CDxImage& image, const tagSpriteStrip& strip, DWORD frame);

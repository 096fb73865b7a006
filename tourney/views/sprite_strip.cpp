/*
 * Maps a frame number to its cell rectangle and clips an image to that cell.
 */
#include "tourney/views/sprite_strip.h"

SRect StripCell(const tagSpriteStrip& strip, DWORD frame) {
  if (strip.nFrames <= 0 || strip.nPerRow <= 0) return SRect();
  // Take four cells a row, ten frames and 50 by 40 cells. Frame 16 is cell 6, at column 2 and row
  // 1, giving the rectangle (100, 40, 150, 80).
  const DWORD cell = frame % static_cast<DWORD>(strip.nFrames);
  const float column = static_cast<float>(cell % static_cast<DWORD>(strip.nPerRow));
  const float row = static_cast<float>(cell / static_cast<DWORD>(strip.nPerRow));
  return SRect(column * strip.fWidth, row * strip.fHeight, column * strip.fWidth + strip.fWidth,
               row * strip.fHeight + strip.fHeight);
}

bool ShowStripFrame(NEngine::CDxImage& image, const tagSpriteStrip& strip, DWORD frame) {
  if (strip.nFrames <= 0 || strip.nPerRow <= 0) return false;
  image.SetCliperRect(StripCell(strip, frame));
  return true;
}

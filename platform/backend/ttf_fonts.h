// SDL_ttf's opened faces, shared between the text faces that need the same file at the same size
// and style: opening one (a Chinese collection with its bitmap strikes) costs far more than all
// the glyphs a font object draws. Internal to platform/backend/.
//
// SDL_ttf keeps one FreeType library for all its faces and is not thread-safe: every SDL_ttf call
// and every function here runs under TtfLock(). A shared face's settings (size, style, hinting)
// are made when it is opened and never changed, so its users draw exactly what a face of their
// own would draw.
#pragma once

#include <SDL_ttf.h>

#include <mutex>

#include "platform/backend/font_match.h"

namespace qvwin::backend {

std::mutex& TtfLock();

struct SharedTtfFont {
  TTF_Font* font = nullptr;  // read only: no TTF_Set* call once opened
  int fontHeight = 0;
  int ascent = 0;
};

// A face at a height as Windows takes it (> 0 the line's, < 0 the characters' pixel size), with
// SDL_ttf's style bits; unsmoothed faces get light hinting. Null when the file does not open.
// Each face acquired is released once. Both under TtfLock().
const SharedTtfFont* AcquireTtfFont(const FontFile& file, int height, int style, bool antialiased);
void ReleaseTtfFont(const SharedTtfFont* face);

}  // namespace qvwin::backend

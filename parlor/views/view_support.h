// What the lobby's views share: their pictures, centring in the render area and the engine.
#pragma once

#include "engine/elements/container.h"
#include "engine/elements/element.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "expand/picture_loading.h"

namespace lobby_view {

// x = integer part of ((render right - width) / 2) + xShift, y = integer part of
// ((render bottom - height) / 2); the render area is the engine window's (0 x 0 without one).
void CenterInRender(NEngine::CDxElement& element, float xShift);
// Loads a picture of the program folder into the engine's resources, for widgets that find their
// pictures by name; nothing without an engine.
void PreloadPicture(const char* name);
// Loads a folder's animation frames 1.png, 2.png, ... of the program folder into the engine's
// resources, as many as it holds (32 at most): animations find their frames by name.
void PreloadFrames(const char* folder);
// Loads the picture into the engine's resources and makes the button's cells of it, side by side
// (or stacked when `stacked`); buttons find their pictures by name.
void InitButton(NEngine::CButton& button, const char* picture, DWORD cells, bool stacked = false);
// "宋体" of the given height in the given colour.
void UseSongFont(NEngine::CDxText& text, int height, DWORD colour);
// A 12-pixel "宋体" text in the colour, placed at `at` and added to `parent`.
void AddSongText(NEngine::CDxContainer& parent, NEngine::CDxText& text, const SPoint& at, DWORD colour);

}  // namespace lobby_view

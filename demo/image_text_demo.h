// Images and texts in the demo: GBK texts aligned left, centre and right, top, middle and bottom,
// broken into lines, coloured, faded and clipped; pictures whole, cut to one cell, stretched,
// turned and tinted; a hit rectangle sized from them. Drawn once and saved as a PNG when a path
// is given.
#pragma once

namespace NEngine {
class CUIRoot;
}

namespace demo {

// root: the program's UI root, or null to build one for the scene (only when none exists yet).
// Pictures come from the test bed's generated program folder when the render system can load
// them, otherwise from pictures made in memory. Everything the scene added is removed before it
// returns.
void RunImageTextDemo(NEngine::CUIRoot* root, const char* screenshotPath);

}  // namespace demo

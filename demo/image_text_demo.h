// Images and texts in the demo: GBK texts aligned left, centre and right, top, middle and bottom,
// broken into lines, coloured, faded and clipped; pictures whole, cut to one cell, stretched,
// turned and tinted; a hit rectangle sized from them. Drawn once and saved as a PNG when a path
// is given.
#pragma once

namespace NEngine {
class CUIRoot;
}

namespace demo {

// root: the engine's UI root (null means the program's one). The scene is drawn by the engine's
// render system; without one that has a device it prints that and returns. Pictures come from the
// test bed's generated program folder when the render system can load them, otherwise from a
// picture made in memory. Everything the scene added is removed before it returns.
void RunImageTextDemo(NEngine::CUIRoot* root, const char* screenshotPath);

}  // namespace demo

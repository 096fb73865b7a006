// The element tree in the demo: a scene of nested, clipped, rotated and faded containers with
// vector shapes, drawn once (and saved as a PNG when a path is given), then driven by mouse and
// keyboard input whose events are printed.
#pragma once

namespace NEngine {
class CUIRoot;
}

namespace demo {

// root: the engine's UI root (null means the program's one). The scene is drawn by the engine's
// render system; without one that has a device it prints that and returns. Everything the scene
// added is removed before it returns.
void RunElementScene(NEngine::CUIRoot* root, const char* screenshotPath);

}  // namespace demo

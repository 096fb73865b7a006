// The element tree in the demo: a scene of nested, clipped, rotated and faded containers with
// vector shapes, drawn once (and saved as a PNG when a path is given), then driven by mouse and
// keyboard input whose events are printed.
#pragma once

namespace NEngine {
class CUIRoot;
}

namespace demo {

// root: the program's UI root, or null to build one for the scene (only when none exists yet).
// The scene is drawn with the render system when one with a device exists, otherwise on a
// device of its own on a hidden window. Everything the scene added is removed before it returns.
void RunElementScene(NEngine::CUIRoot* root, const char* screenshotPath);

}  // namespace demo

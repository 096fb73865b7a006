// Widgets in the demo: buttons in each of their states (normal, hover, pressed, disabled and the
// fifth look), nine-part panels stretched to several sizes, and numbers left-aligned,
// right-aligned, centred and with a sign cell. Drawn once and saved as a PNG when a path is given.
#pragma once

namespace NEngine {
class CUIRoot;
}

namespace demo {

// root: the program's UI root, or null for it. Pictures come from the test bed's generated
// program folder when the render system can load them, otherwise from pictures made in memory.
// Everything the scene added is removed before it returns.
void RunWidgetDemo(NEngine::CUIRoot* root, const char* screenshotPath);

}  // namespace demo

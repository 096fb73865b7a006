// The small controls on one board: a scrolled list with its bar, check boxes, a progress bar and
// a slider, each moved by input handed to the UI root as the window would hand it.
#pragma once

namespace NEngine {
class CUIRoot;
}

namespace demo {

// Prints one line per injected action with the resulting position or value, and saves the
// frame to screenshotPath when one is given.
void RunControlsDemo(NEngine::CUIRoot* root, const char* screenshotPath);

}  // namespace demo

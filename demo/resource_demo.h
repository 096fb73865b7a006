// Pictures from the three kinds of resource pack in the demo: an image pack (".enc"), a record
// pack (".mfd") and a loose PNG file, written by the test bed's content generator into the
// program folder, drawn with aligned GBK captions.
#pragma once

namespace NEngine {
class CUIRoot;
}

namespace demo {

// Needs the engine's render system with a device; saves the frame as `screenshotPath`.
void RunResourceDemo(NEngine::CUIRoot* root, const char* screenshotPath);

}  // namespace demo

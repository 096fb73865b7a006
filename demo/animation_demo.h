// Frame animation in the demo: a picture that moves across while it fades in, one that fades out
// frame by frame, a panel that grows about its centre, a picture strip played cell by cell and a
// number counting up, all stepped by the engine's game timers and saved as one PNG per frame.
#pragma once

namespace NEngine {
class CUIRoot;
}

namespace demo {

// root: the program's UI root, or null for it. framesFolder receives anim-00.png .. anim-07.png
// (nothing is saved for a null or empty folder). Everything the scene added is removed before it
// returns.
void RunAnimationDemo(NEngine::CUIRoot* root, const char* framesFolder);

}  // namespace demo

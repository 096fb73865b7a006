// The Gadgets controls on one board while the engine loop runs: a cartoon with its hit
// rectangle, faces from the local sheet and from the face server, level badges, the user list
// box with generated users and its scroll bar, and the economy ticker with its popup list.
#pragma once

#include <memory>

#include "demo/input_script.h"

namespace NEngine {
class CUIRoot;
}

namespace demo {

// Points the face picture's URL template (config.ini of the Gadgets library's folder) at the
// test bed's face server on 127.0.0.1:port, which serves the program folder's web folder.
void UseFaceServer(unsigned short port);

// Puts the board on the root and runs its steps on the engine loop; the last step prints what
// each control shows, saves the frame to screenshotPath when one is given and takes the board
// away. Null, with a line saying why, without an engine device or the pictures.
std::unique_ptr<ScriptedScene> StartGadgetsDemo(NEngine::CUIRoot* root, const char* screenshotPath);

}  // namespace demo

// Two edit boxes typed into by input handed to the engine's main window while the engine loop
// runs: the chat box takes upper-case letters and digits from key-downs, the single-line edit
// takes characters, and both take the Chinese the input method composes.
#pragma once

#include <memory>

#include "demo/input_script.h"

namespace NEngine {
class CUIRoot;
}

namespace demo {

// Puts the board on the root and starts the input script, which the engine loop carries out. The
// last step prints both contents, saves the frame to screenshotPath when one is given and takes
// the board away. Null, with a line saying why, when the engine has no device or the program
// folder lacks the pictures.
std::unique_ptr<ScriptedScene> StartEditDemo(NEngine::CUIRoot* root, const char* screenshotPath);

}  // namespace demo

// A screen built from a user-interface description (pictures, texts, buttons and numbers), with a
// drop-down list, a tree and its tooltip added in code, all driven by input handed to the engine's
// main window while the engine loop runs.
#pragma once

#include <memory>

#include "demo/input_script.h"

namespace NEngine {
class CUIRoot;
}

namespace demo {

// Builds the screen from the description file and starts the script: the "more" button opens the
// list, a row is chosen ("LIST_CLICK"), a kind of the tree is opened and a game chosen
// ("ITEM_CLICK"), and the pointer rests on a row until its tooltip shows. Saves
// <shots>\ui-list.png with the list open and <shots>\ui-tree.png with the tooltip, and takes the
// screen away at the end. Null, with a line saying why, when the engine has no device, the
// description is refused or pictures are missing.
std::unique_ptr<ScriptedScene> StartScreenDemo(NEngine::CUIRoot* root, const char* description, const char* shots);

}  // namespace demo

// Expand's shop and pets while the engine loop runs: the pet and prop shop paged forward with
// its buy box open and confirmed, then the player's pet coming in with its greeting, teased
// through its command buttons, changing mood, another player's pet at its seat, and the
// settings panel choosing another pet.
#pragma once

#include <memory>

#include "demo/input_script.h"

namespace NEngine {
class CUIRoot;
}

namespace demo {

// Puts the shop on the root and runs its steps, then the pets'; saves the frames as
// "<folder>\pets_shop.png" and "<folder>\pets_mood.png". Null, with a line saying why, without
// an engine device, the pictures or the pet data file.
std::unique_ptr<ScriptedScene> StartPetsDemo(NEngine::CUIRoot* root, const char* shotFolder);

}  // namespace demo

// Where the match hall's dialogs go: centred in the render rectangle, 110 pixels right of the
// middle (the stage's left column takes that much), raised by `raise` pixels.
#pragma once

#include "engine/elements/element.h"

void PlaceDialog(NEngine::CDxElement& dialog, int raise = 0);

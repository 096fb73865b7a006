// The version word of the match hall's plug-in interfaces. A game client and the match hall pass
// it to every CreateGameClient, CreateInterface and QueryInterface call; an object answers only
// a word whose three high bytes are 1 (InterfaceVersionAccepted), so a plug-in built against
// another generation of these interfaces is refused rather than called through the wrong slots.
#pragma once

#include "engine/net/unknown_ex.h"

constexpr DWORD INTERFACE_VERSION = kInterfaceVersion;

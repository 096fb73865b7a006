// The lobby's interface-id comparison, used by every QueryInterface of the lobby.
#pragma once

#include "engine/net/unknown_ex.h"

// True when all 16 bytes of the two ids are equal.
inline bool IsEqualInterface(const GUID& first, const GUID& second) { return SameInterfaceId(first, second); }

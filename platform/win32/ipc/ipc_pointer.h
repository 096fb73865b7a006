// The desktop's one pointer where no display keeps it (headless): the position a process last
// moved it to with SetCursorPos, shared by the user's processes through the runtime folder, as a
// player's desktop shares its pointer between the programs on it. Internal to the platform layer.
#pragma once

#include <cstdint>

#include "platform/win32/kernel/types.h"

namespace qvwin::detail {

// The time stamps of pointer positions: a clock every process of the machine reads alike.
uint64_t PointerClock();

// Records `screen` as the desktop's pointer, stamped now.
void PublishPointer(POINT screen);
// The position last published by any of the user's processes and its stamp; false when none
// was, or the record cannot be read.
bool PublishedPointer(POINT* screen, uint64_t* stamp);

}  // namespace qvwin::detail

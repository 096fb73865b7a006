// Regions as the rest of GDI sees them. Internal to the platform layer.
#pragma once

#include "platform/win32/kernel/types.h"

namespace qvwin::detail {

// Frees a region; false when the handle names none.
bool DeleteRegion(HRGN region);

}  // namespace qvwin::detail

// Clip areas as lists of rectangles that do not overlap. Internal to the platform layer.
#pragma once

#include <vector>

#include "platform/gdi/gdi_state.h"

namespace qvwin::gdi {

// Removes `cut` from every rectangle of `area`.
void SubtractRect(std::vector<RECT>* area, const RECT& cut);
// The parts of `rect` (target coordinates) a DC may draw into, inside its target.
std::vector<RECT> VisibleParts(const DeviceContext& dc, RECT rect);

}  // namespace qvwin::gdi

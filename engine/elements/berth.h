// Placing functions: an element centred in a span, or set against the far end of one. Each reads
// the element's position and rectangle, changes one coordinate and writes the position back.
#pragma once

#include <cstdint>

#include "engine/elements/element.h"

namespace NEngine {

// Where an element is set in a span: 0 left, 1 right, 3 bottom, 4 centred across, 5 centred
// down. A plain 32-bit type so that every user (number displays, animations) agrees on it.
typedef int32_t BerthFlag;

// x = (a + b - width) / 2 rounded half up (truncated toward zero after adding one half).
void BerthMidX(CDxElement* element, float a, float b);
void BerthMidY(CDxElement* element, float a, float b);
// x = b - a - width, unrounded.
void BerthRight(CDxElement* element, float a, float b);
void BerthBottom(CDxElement* element, float a, float b);

}  // namespace NEngine

// Placing functions: an element centred in a span, or set against the far end of one. Each reads
// the element's position and rectangle, changes one coordinate and writes the position back.
#pragma once

#include "engine/core/element.h"

namespace NEngine {

// x = (a + b - width) / 2 rounded half up (truncated toward zero after adding one half).
void BerthMidX(CDxElement* element, float a, float b);
void BerthMidY(CDxElement* element, float a, float b);
// x = b - a - width, unrounded.
void BerthRight(CDxElement* element, float a, float b);
void BerthBottom(CDxElement* element, float a, float b);

}  // namespace NEngine

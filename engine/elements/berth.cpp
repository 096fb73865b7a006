/*
 * Sets one coordinate of an element from a span given by a and b, either centred across it or set
 * at b - a less the element's extent, leaving the other coordinate as it was; a null element is
 * ignored.
 */
#include "engine/elements/berth.h"

#include <cmath>

namespace NEngine {

namespace {

// A centred coordinate is a whole number: the integer part of the computed value.
float Centred(float a, float b, float extent) { return std::trunc((a + b - extent) * 0.5f + 0.5f); }

}  // namespace

void BerthMidX(CDxElement* element, float a, float b) {
  if (!element) return;
  SPoint pos = element->_GetPos();
  const SRect& rect = element->_GetRect();
  // With a = 0, b = 100 and width 31: (100 - 31) * 0.5 + 0.5 = 35, which truncates to 35.
  pos.x = Centred(a, b, rect.right - rect.left);
  element->_SetPos(pos);
}

void BerthMidY(CDxElement* element, float a, float b) {
  if (!element) return;
  SPoint pos = element->_GetPos();
  const SRect& rect = element->_GetRect();
  pos.y = Centred(a, b, rect.bottom - rect.top);
  element->_SetPos(pos);
}

void BerthRight(CDxElement* element, float a, float b) {
  if (!element) return;
  SPoint pos = element->_GetPos();
  const SRect& rect = element->_GetRect();
  // With a = 10, b = 200 and width 50 the x becomes 140.
  pos.x = b - a - (rect.right - rect.left);
  element->_SetPos(pos);
}

void BerthBottom(CDxElement* element, float a, float b) {
  if (!element) return;
  SPoint pos = element->_GetPos();
  const SRect& rect = element->_GetRect();
  pos.y = b - a - (rect.bottom - rect.top);
  element->_SetPos(pos);
}

}  // namespace NEngine

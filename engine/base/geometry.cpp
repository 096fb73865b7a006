/*
 * Defines the SRect members that set, test or move a rectangle's edges, comparing and adjusting
 * the raw edge values without normalising them.
 */
#include "engine/base/geometry.h"

void SRect::Set(float l, float t, float r, float b) {
  left = l;
  top = t;
  right = r;
  bottom = b;
}

bool SRect::IsInside(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }

bool SRect::IsIntersect(const SRect& o) const {
  return !(right < o.left || left > o.right || top > o.bottom || bottom < o.top);
}

SRect SRect::Intersect(const SRect& o) const {
  return SRect(left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
               bottom < o.bottom ? bottom : o.bottom);
}

// A negative dx or dy shrinks the rectangle and can invert it.
void SRect::Inflate(float dx, float dy) {
  left -= dx;
  right += dx;
  top -= dy;
  bottom += dy;
}

void SRect::Offset(float dx, float dy) {
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
}

#include "engine/widgets/nine_frame.h"

#include <algorithm>

namespace NEngine {

void CutNineFrame(CDxImage* const parts[NINE_PART_COUNT]) {
  if (!parts[NINE_TOP]) return;
  const SSize size = parts[NINE_TOP]->GetRealSize();
  const float w = std::max(size.width, 0.0f);
  const float h = std::max(size.height, 0.0f);
  // Near borders end at 10 and far borders start 10 before the edge; on a picture too small for
  // both, the far border starts where the near one ends, so no part reaches outside it.
  const float l = std::min(kNineFrameBorder, w), r = std::max(w - kNineFrameBorder, l);
  const float t = std::min(kNineFrameBorder, h), b = std::max(h - kNineFrameBorder, t);
  const SRect cuts[NINE_PART_COUNT] = {
      SRect(l, 0, r, t),  // top
      SRect(l, b, r, h),  // bottom
      SRect(0, t, l, b),  // left
      SRect(r, t, w, b),  // right
      SRect(l, t, r, b),  // centre
      SRect(0, 0, l, t),  // top-left
      SRect(0, b, l, h),  // bottom-left
      SRect(r, 0, w, t),  // top-right
      SRect(r, b, w, h),  // bottom-right
  };
  for (int i = 0; i < NINE_PART_COUNT; ++i)
    if (parts[i]) parts[i]->SetCliperRect(cuts[i]);
}

void LayNineFrame(CDxImage* const parts[NINE_PART_COUNT], float width, float height) {
  const float b = kNineFrameBorder;
  const float across = std::max(width - 2 * b, 0.0f);
  const float down = std::max(height - 2 * b, 0.0f);
  auto place = [&](int part, float x, float y) {
    if (parts[part]) parts[part]->_SetPos(SPoint(x, y));
  };
  auto stretch = [&](int part, float x, float y, float w, float h) {
    if (!parts[part]) return;
    parts[part]->_SetPos(SPoint(x, y));
    parts[part]->_SetSize(SSize(w, h));
  };
  place(NINE_TOP_LEFT, 0, 0);
  stretch(NINE_TOP, b, 0, across, b);
  place(NINE_TOP_RIGHT, width - b, 0);
  stretch(NINE_LEFT, 0, b, b, down);
  place(NINE_BOTTOM_LEFT, 0, height - b);
  stretch(NINE_BOTTOM, b, height - b, across, b);
  place(NINE_BOTTOM_RIGHT, width - b, height - b);
  stretch(NINE_RIGHT, width - b, b, b, down);
  stretch(NINE_CENTRE, b, b, across, down);
}

}  // namespace NEngine

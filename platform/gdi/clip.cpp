// Clip areas as rectangle lists.
#include "platform/gdi/clip.h"

#include <algorithm>

namespace qvwin::gdi {

// Each rectangle that overlaps `cut` is split into at most four non-overlapping pieces. For
// example, {0,0,10,10} minus {2,2,5,5} gives {0,0,10,2}, {0,5,10,10}, {0,2,2,5} and {5,2,10,5}. A
// rectangle that does not overlap is kept as it is.
void SubtractRect(std::vector<RECT>* area, const RECT& cut) {
  std::vector<RECT> out;
  for (const RECT& r : *area) {
    RECT common{};
    if (!IntersectRect(&common, &r, &cut)) {
      out.push_back(r);
      continue;
    }
    // Up to four pieces: the bands above and below, and the sides of the middle band.
    if (r.top < common.top) out.push_back({r.left, r.top, r.right, common.top});
    if (common.bottom < r.bottom) out.push_back({r.left, common.bottom, r.right, r.bottom});
    if (r.left < common.left) out.push_back({r.left, common.top, common.left, common.bottom});
    if (common.right < r.right) out.push_back({common.right, common.top, r.right, common.bottom});
  }
  *area = std::move(out);
}

// Clamps the rectangle to the target's bounds, then returns it whole when unclipped, or its
// overlap with each clip rectangle. A null target or no overlap gives an empty list.
std::vector<RECT> VisibleParts(const DeviceContext& dc, RECT rect) {
  std::vector<RECT> parts;
  if (!dc.target) return parts;
  const RECT whole{0, 0, dc.target->width, dc.target->height};
  if (!IntersectRect(&rect, &rect, &whole)) return parts;
  if (!dc.clipped) {
    parts.push_back(rect);
    return parts;
  }
  for (const RECT& c : dc.clip) {
    RECT part{};
    if (IntersectRect(&part, &rect, &c)) parts.push_back(part);
  }
  return parts;
}

}  // namespace qvwin::gdi

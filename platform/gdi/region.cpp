// Regions as lists of rectangles in y-x banded order, combined on the grid of their edges.
#include "platform/gdi/region.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/gdi/region_table.h"
#include "platform/win32/kernel/handles.h"

namespace {

using Rects = std::vector<RECT>;

// Region handles are the values from kRegionBase up to, but not including, kRegionBase +
// kRegionSpan. Make hands them out in turn and wraps back to the start.
constexpr uintptr_t kRegionBase = 0x00A10000;
constexpr uintptr_t kRegionSpan = 0x00400000;
// A region made of more rectangles than this is refused rather than grown without bound.
constexpr size_t kMaxRects = 20000;

// The single table of all live regions. The mutex guards both the map and next, and every public
// call holds it for its whole body.
struct RegionTable {
  std::mutex mutex;
  std::unordered_map<uintptr_t, Rects> regions;
  uintptr_t next = kRegionBase;
};

// Allocated on first use and never destroyed at exit, so calls made from other static objects'
// constructors and destructors still find it.
RegionTable& Table() {
  static RegionTable* table = new RegionTable;  // regions are made by static objects too
  return *table;
}

// The caller must hold the table's mutex. The returned pointer stays valid only while the lock is
// held and the entry is not erased.
Rects* FindLocked(RegionTable& table, HRGN region) {
  auto it = table.regions.find(reinterpret_cast<uintptr_t>(region));
  return it == table.regions.end() ? nullptr : &it->second;
}

// Puts the corners in order, so (10, 5, 2, 8) gives {2, 5, 10, 8}. A zero width or height gives
// the empty list, which is the empty region.
Rects FromRect(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return {};
  return {RECT{left, top, right, bottom}};
}

// The rectangles are moved into the table under the lock. It fails, with ERROR_NOT_ENOUGH_MEMORY
// and a null handle, only when every value in the span is taken.
HRGN Make(Rects rects) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  // Handles are not reused for a long time, so a stale one names no region.
  for (size_t tries = 0; tries < kRegionSpan; ++tries) {
    const uintptr_t value = table.next++;
    if (table.next >= kRegionBase + kRegionSpan) table.next = kRegionBase;
    if (table.regions.count(value)) continue;
    table.regions.emplace(value, std::move(rects));
    return reinterpret_cast<HRGN>(value);
  }
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

// Right and bottom edges are outside: {0, 0, 10, 10} covers (9, 9) but not (10, 0).
bool Covers(const Rects& rects, LONG x, LONG y) {
  for (const RECT& r : rects) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

int Kind(const Rects& rects) { return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION; }

// The cells of the grid every edge of both sources draws, each in or out by the mode; then
// runs of cells become rectangles, and bands with the same runs join downwards.
bool Combine(const Rects& a, const Rects& b, int mode, Rects* out) {
  // Sampling each cell at its top-left corner is enough, because every source edge is a grid line
  // and so each cell lies wholly inside or outside each source. Example: a = {0,0,10,10}, b =
  // {5,5,15,15}, RGN_OR. The grid is 0, 5, 10, 15 both ways. Band 0-5 gives {0,0,10,5}, band 5-10
  // gives {0,5,15,10} and band 10-15 gives {5,10,15,15}. Their runs differ, so the result has
  // three rectangles.
  std::vector<LONG> xs, ys;
  for (const Rects* source : {&a, &b}) {
    for (const RECT& r : *source) {
      xs.push_back(r.left);
      xs.push_back(r.right);
      ys.push_back(r.top);
      ys.push_back(r.bottom);
    }
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Rects result;
  Rects open;  // the previous band's rectangles, still growing downwards
  for (size_t j = 0; j + 1 < ys.size(); ++j) {
    Rects band;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      const bool inA = Covers(a, xs[i], ys[j]);
      const bool inB = Covers(b, xs[i], ys[j]);
      bool in = false;
      switch (mode) {
        case RGN_AND: in = inA && inB; break;
        case RGN_OR: in = inA || inB; break;
        case RGN_XOR: in = inA != inB; break;
        case RGN_DIFF: in = inA && !inB; break;
        default: in = inA; break;
      }
      if (!in) continue;
      // Neighbouring cells that are in merge into one run, so each band holds as few rectangles as
      // its row allows.
      if (!band.empty() && band.back().right == xs[i]) {
        band.back().right = xs[i + 1];
      } else {
        band.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1]});
      }
    }
    // A band extends the open rectangles only when it starts where they end and its runs have the
    // same left and right edges. Otherwise the open rectangles are final and this band becomes the
    // open set. An empty band flushes them, so shapes separated by a gap never join.
    const bool same = !open.empty() && open.size() == band.size() && open.front().bottom == ys[j] &&
                      std::equal(open.begin(), open.end(), band.begin(), [](const RECT& p, const RECT& q) {
                        return p.left == q.left && p.right == q.right;
                      });
    if (same) {
      for (RECT& r : open) r.bottom = ys[j + 1];
    } else {
      result.insert(result.end(), open.begin(), open.end());
      open = std::move(band);
    }
    // Past kMaxRects the combine gives up. CombineRgn then returns ERROR and leaves the
    // destination as it was.
    if (result.size() + open.size() > kMaxRects) return false;
  }
  result.insert(result.end(), open.begin(), open.end());
  *out = std::move(result);
  return true;
}

RECT Bounds(const Rects& rects) {
  // An empty region's box is all zeros.
  if (rects.empty()) return {0, 0, 0, 0};
  RECT box = rects.front();
  for (const RECT& r : rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

}  // namespace

namespace qvwin::detail {

bool DeleteRegion(HRGN region) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  // Returns false for a handle that names no region, which lets DeleteObject go on to try the
  // other object kinds.
  return table.regions.erase(reinterpret_cast<uintptr_t>(region)) > 0;
}

}  // namespace qvwin::detail

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return Make(FromRect(left, top, right, bottom)); }

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// Replaces all of the region's rectangles with the single rectangle, normalised as in
// CreateRectRgn. An unknown handle fails.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  Rects* rects = FindLocked(table, region);
  if (!rects) return FALSE;
  *rects = FromRect(left, top, right, bottom);
  return TRUE;
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
  // Modes outside RGN_AND..RGN_COPY are refused before any lookup.
  if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  Rects* target = FindLocked(table, destination);
  const Rects* a = FindLocked(table, source1);
  // RGN_COPY reads only source1, so source2 can be anything in that case.
  const Rects* b = mode == RGN_COPY ? a : FindLocked(table, source2);
  if (!target || !a || !b) return ERROR;
  // The result is built apart from the destination, so the destination may be one of the sources.
  // It is replaced only on success.
  Rects combined;
  if (mode == RGN_COPY) {
    combined = *a;
  } else if (!Combine(*a, *b, mode, &combined)) {
    return ERROR;
  }
  *target = std::move(combined);
  return Kind(*target);
}

// Moves every rectangle by the same amount; the region's kind stays the same and is returned.
int OffsetRgn(HRGN region, int x, int y) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  Rects* rects = FindLocked(table, region);
  if (!rects) return ERROR;
  for (RECT& r : *rects) {
    r.left += x;
    r.right += x;
    r.top += y;
    r.bottom += y;
  }
  return Kind(*rects);
}

int GetRgnBox(HRGN region, LPRECT rect) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  const Rects* rects = FindLocked(table, region);
  // A null rect or an unknown handle gives ERROR. An empty region gives a zero box and NULLREGION.
  if (!rects || !rect) return ERROR;
  *rect = Bounds(*rects);
  return Kind(*rects);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  const Rects* rects = FindLocked(table, region);
  // An unknown handle is treated as not containing the point.
  return rects && Covers(*rects, x, y) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN region1, HRGN region2) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  const Rects* a = FindLocked(table, region1);
  const Rects* b = FindLocked(table, region2);
  if (!a || !b) return ERROR;
  // Both are in the one canonical banded form, so equal regions have equal lists.
  Rects difference;
  // Two regions cover the same points exactly when their XOR is empty. An unknown handle gives
  // ERROR, which is 0, and a XOR too large to build gives FALSE.
  if (!Combine(*a, *b, RGN_XOR, &difference)) return FALSE;
  return difference.empty() ? TRUE : FALSE;
}

DWORD GetRegionData(HRGN region, DWORD count, LPRGNDATA data) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  const Rects* rects = FindLocked(table, region);
  if (!rects) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Windows hands out the rectangles in y-x banded order: by top, then by left.
  Rects ordered = *rects;
  std::sort(ordered.begin(), ordered.end(), [](const RECT& p, const RECT& q) {
    return p.top != q.top ? p.top < q.top : p.left < q.left;
  });
  // Example: three rectangles need 32 + 3 * 16 = 80 bytes.
  const DWORD rectBytes = static_cast<DWORD>(ordered.size() * sizeof(RECT));
  const DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER)) + rectBytes;
  // A null buffer only asks for the size. A buffer smaller than needed gets 0, and nothing is
  // written into it.
  if (!data) return needed;
  if (count < needed) return 0;
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<DWORD>(ordered.size());
  data->rdh.nRgnSize = rectBytes;
  data->rdh.rcBound = Bounds(ordered);
  if (!ordered.empty()) std::memcpy(data->Buffer, ordered.data(), rectBytes);
  // On success the caller's count is returned, not the number of bytes used.
  return count;
}

BOOL PtInRect(const RECT* rect, POINT point) {
  // A null rect gives FALSE.
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom
             ? TRUE
             : FALSE;
}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = {left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL IsRectEmpty(const RECT* rect) {
  // A null rect counts as empty, as does any rect with right <= left or bottom <= top.
  return !rect || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

BOOL CopyRect(LPRECT destination, const RECT* source) {
  if (!destination || !source) return FALSE;
  *destination = *source;
  return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  *rect = {rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  *rect = {rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL IntersectRect(LPRECT destination, const RECT* source1, const RECT* source2) {
  if (!destination || !source1 || !source2) return FALSE;
  RECT r{std::max(source1->left, source2->left), std::max(source1->top, source2->top),
         std::min(source1->right, source2->right), std::min(source1->bottom, source2->bottom)};
  // No overlap zeroes destination and returns FALSE. This includes rectangles that only touch:
  // {0,0,5,5} and {5,0,9,5} give right 5 equal to left 5.
  if (IsRectEmpty(&r)) {
    SetRectEmpty(destination);
    return FALSE;
  }
  *destination = r;
  return TRUE;
}

BOOL UnionRect(LPRECT destination, const RECT* source1, const RECT* source2) {
  if (!destination || !source1 || !source2) return FALSE;
  // An empty source is ignored. When both sources are empty, destination is zeroed and the call
  // returns FALSE.
  if (IsRectEmpty(source1)) return IsRectEmpty(source2) ? SetRectEmpty(destination) && FALSE : CopyRect(destination, source2);
  if (IsRectEmpty(source2)) return CopyRect(destination, source1);
  *destination = {std::min(source1->left, source2->left), std::min(source1->top, source2->top),
                  std::max(source1->right, source2->right), std::max(source1->bottom, source2->bottom)};
  return TRUE;
}

BOOL EqualRect(const RECT* rect1, const RECT* rect2) {
  // A null on either side gives FALSE.
  return rect1 && rect2 && rect1->left == rect2->left && rect1->top == rect2->top && rect1->right == rect2->right &&
                 rect1->bottom == rect2->bottom
             ? TRUE
             : FALSE;
}

// Regions and rectangles.
//
// Implemented: CreateRectRgn, CreateRectRgnIndirect (corners in either order; an empty rectangle
// gives an empty region), SetRectRgn, CombineRgn with RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF and
// RGN_COPY (the destination must exist and may be a source; returns NULLREGION, SIMPLEREGION,
// COMPLEXREGION or ERROR), OffsetRgn, GetRgnBox, PtInRegion, EqualRgn, GetRegionData (the
// region as RGNDATA: header of 32 bytes, RDH_RECTANGLES, then its rectangles in y-x banded order;
// a null buffer asks for the size, a buffer too small gives 0), DeleteObject for regions
// (objects.h). Rectangles: PtInRect (left and top inside, right and bottom outside), SetRect,
// SetRectEmpty, IsRectEmpty, CopyRect, OffsetRect, InflateRect, IntersectRect, UnionRect,
// EqualRect. Right and bottom edges are exclusive everywhere, as in Windows.
// Not implemented: elliptic and polygon regions, ExtCreateRegion, region transforms.
#pragma once

#include "platform/win32/kernel/types.h"

#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

#define RDH_RECTANGLES 1

struct RGNDATAHEADER {
  DWORD dwSize;
  DWORD iType;
  DWORD nCount;
  DWORD nRgnSize;
  RECT rcBound;
};

struct RGNDATA {
  RGNDATAHEADER rdh;
  char Buffer[1];
};
typedef RGNDATA* LPRGNDATA;

static_assert(sizeof(RGNDATAHEADER) == 32, "RGNDATAHEADER is 32 bytes");

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN region, int x, int y);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL EqualRgn(HRGN region1, HRGN region2);
DWORD GetRegionData(HRGN region, DWORD count, LPRGNDATA data);

BOOL PtInRect(const RECT* rect, POINT point);
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL CopyRect(LPRECT destination, const RECT* source);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL IntersectRect(LPRECT destination, const RECT* source1, const RECT* source2);
BOOL UnionRect(LPRECT destination, const RECT* source1, const RECT* source2);
BOOL EqualRect(const RECT* rect1, const RECT* rect2);

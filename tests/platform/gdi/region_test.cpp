/*
 * Checks how rectangle regions combine, which points they hold, how they are listed as region data
 * and how empty or deleted handles are turned away. Each test creates its own regions with
 * CreateRectRgn, combines them with CombineRgn, queries them with PtInRegion, GetRgnBox or
 * GetRegionData and deletes them. The parameterised suites run one test body over a table of
 * points or combine modes. Right and bottom edges are exclusive throughout, which is what the
 * border cases in the tables pin down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/windows.h"

namespace {

struct PointCase {
  int x, y;
  bool inside;
};

// The other mode's drag region: both rectangles without their overlap (210, 0)-(214, 9).
class XorRegion : public ::testing::TestWithParam<PointCase> {};

// The two rectangles share x 210 to 213 and y 0 to 8, which XOR removes; (213, 9) stays inside
// because y = 9 is just below the second rectangle, and (214, 8) is inside the second rectangle
// only.
TEST_P(XorRegion, HoldsEachPartButNotTheOverlap) {
  HRGN region = CreateRectRgn(0, 0, 214, 32);
  HRGN other = CreateRectRgn(210, 0, 933, 9);
  // The result cannot be a single rectangle, so the mode's return is COMPLEXREGION.
  ASSERT_EQ(CombineRgn(region, region, other, RGN_XOR), COMPLEXREGION);
  EXPECT_EQ(PtInRegion(region, GetParam().x, GetParam().y) != FALSE, GetParam().inside);
  DeleteObject(other);
  DeleteObject(region);
}

INSTANTIATE_TEST_SUITE_P(Points, XorRegion,
                         ::testing::Values(PointCase{0, 0, true}, PointCase{209, 0, true},
                                           PointCase{210, 0, false}, PointCase{213, 8, false},
                                           PointCase{213, 9, true}, PointCase{214, 8, true},
                                           PointCase{932, 8, true}, PointCase{933, 8, false},
                                           PointCase{500, 9, false}, PointCase{213, 31, true},
                                           PointCase{213, 32, false}, PointCase{-1, 5, false}));

TEST(Region, RegionDataListsTheBandedRectangles) {
  HRGN region = CreateRectRgn(0, 0, 214, 32);
  HRGN other = CreateRectRgn(210, 0, 933, 9);
  CombineRgn(region, region, other, RGN_XOR);
  const DWORD size = GetRegionData(region, 0, nullptr);
  // The XOR splits into two bands: y 0 to 9 with two rectangles either side of the removed
  // overlap, and y 9 to 32 with one, so the data is the 32-byte header plus 3 rectangles.
  ASSERT_EQ(size, 32u + 3 * sizeof(RECT));
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  // A buffer one byte too small gets nothing written and a return of 0.
  EXPECT_EQ(GetRegionData(region, size - 1, data), 0u);
  ASSERT_EQ(GetRegionData(region, size, data), size);
  EXPECT_EQ(data->rdh.dwSize, 32u);
  EXPECT_EQ(data->rdh.iType, static_cast<DWORD>(RDH_RECTANGLES));
  EXPECT_EQ(data->rdh.nCount, 3u);
  EXPECT_EQ(data->rdh.rcBound.right, 933);
  EXPECT_EQ(data->rdh.rcBound.bottom, 32);
  const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
  const RECT expected[] = {{0, 0, 210, 9}, {214, 0, 933, 9}, {0, 9, 214, 32}};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(EqualRect(&rects[i], &expected[i])) << i;
  DeleteObject(other);
  DeleteObject(region);
}

TEST(Region, PaintRectangleBecomesRegionDataOfOneRectangle) {
  const RECT paint{0, 0, 1024, 738};
  HRGN region = CreateRectRgnIndirect(&paint);
  // A single rectangle gives region data with one rectangle equal to it.
  std::vector<char> buffer(GetRegionData(region, 0, nullptr));
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  ASSERT_EQ(GetRegionData(region, static_cast<DWORD>(buffer.size()), data), buffer.size());
  EXPECT_EQ(data->rdh.nCount, 1u);
  EXPECT_TRUE(EqualRect(reinterpret_cast<const RECT*>(data->Buffer), &paint));
  DeleteObject(region);
}

struct ModeCase {
  int mode;
  int kind;
  POINT in;
  POINT out;
};

class CombineModes : public ::testing::TestWithParam<ModeCase> {};

// a covers 0 to 9 and b 5 to 14, overlapping in 5 to 9: AND keeps only that square, OR and XOR
// give L-shaped complex results, DIFF cuts the square out of a, and COPY is a alone.
TEST_P(CombineModes, GiveTheirSetOfPoints) {
  const ModeCase& c = GetParam();
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.kind);
  EXPECT_TRUE(PtInRegion(result, c.in.x, c.in.y));
  EXPECT_FALSE(PtInRegion(result, c.out.x, c.out.y));
  for (HRGN r : {a, b, result}) DeleteObject(r);
}

INSTANTIATE_TEST_SUITE_P(Modes, CombineModes,
                         ::testing::Values(ModeCase{RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
                                           ModeCase{RGN_OR, COMPLEXREGION, {2, 2}, {2, 12}},
                                           ModeCase{RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}},
                                           ModeCase{RGN_XOR, COMPLEXREGION, {12, 12}, {7, 7}},
                                           ModeCase{RGN_COPY, SIMPLEREGION, {7, 7}, {12, 12}}));

TEST(Region, EmptyAndBadRegionsAreReportedNotUsed) {
  // A zero-width rectangle gives an empty region, which holds no points, not even its own corner.
  HRGN empty = CreateRectRgn(5, 5, 5, 20);
  RECT box{};
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  EXPECT_FALSE(PtInRegion(empty, 5, 5));
  // A null destination and an unknown mode of 99 both make CombineRgn return ERROR.
  EXPECT_EQ(CombineRgn(nullptr, empty, empty, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(empty, empty, empty, 99), ERROR);
  EXPECT_TRUE(DeleteObject(empty));
  // After the first delete the handle is dead: deleting it again fails and PtInRegion and
  // GetRegionData report nothing.
  EXPECT_FALSE(DeleteObject(empty));
  EXPECT_FALSE(PtInRegion(empty, 0, 0));
  EXPECT_EQ(GetRegionData(empty, 0, nullptr), 0u);
  // Deleting a stock object reports success but leaves it in place, so GetStockObject still
  // returns it.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
}

TEST(Rect, PtInRectCountsLeftAndTopInsideAndRightAndBottomOutside) {
  const RECT r{10, 20, 30, 40};
  // Left and top edges count as inside, right and bottom as outside, and a null rectangle holds no
  // point.
  EXPECT_TRUE(PtInRect(&r, POINT{10, 20}));
  EXPECT_TRUE(PtInRect(&r, POINT{29, 39}));
  EXPECT_FALSE(PtInRect(&r, POINT{30, 39}));
  EXPECT_FALSE(PtInRect(&r, POINT{29, 40}));
  EXPECT_FALSE(PtInRect(&r, POINT{9, 20}));
  EXPECT_FALSE(PtInRect(nullptr, POINT{10, 20}));
}

}  // namespace

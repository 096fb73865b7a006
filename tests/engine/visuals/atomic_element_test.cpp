/*
 * Checks CDxAtomicElement, which holds one primitive shape: a line, rectangle, circle or ellipse.
 * The shape is described by a line record (width, brush, colour and end points), and the curved
 * shapes also fill a vertex array. Drawing calls set the shape and make the element visible. A
 * circle that would need too many vertices is refused and the previous shape is kept. The tests
 * check vertex counts, point positions against the radii, and that copies own their line record.
 */
#include "engine/visuals/atomic_element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

using NEngine::CDxAtomicElement;

TEST(AtomicElementTest, NewElementIsAnInvisibleTypeThreeWithTheDefaultBrush) {
  CDxAtomicElement e;
  EXPECT_EQ(e.GetEleType(), NEngine::DX_ELE_ATOMIC);
  EXPECT_FALSE(e._GetVisiable());
  EXPECT_EQ(e.GetShape(), 0);
  EXPECT_EQ(e.GetVertexCount(), 0);
  EXPECT_EQ(e.GetLine()->m_fWidth, 2.0f);
  EXPECT_EQ(e.GetLine()->m_byBrush, 0);
  EXPECT_EQ(e.GetLine()->m_dwCount, 0u);
  EXPECT_EQ(e.GetLine()->m_dwColor, 0xC8C8C8C8u);
  EXPECT_EQ(e.GetVertices()[0].color, 0u);
  // An empty element has nothing to draw, so RenderAt returns false even with no render system.
  EXPECT_FALSE(e.RenderAt(nullptr, SPoint(), SRect())) << "nothing to draw yet";
}

TEST(AtomicElementTest, MoveToWaitsForLineToAndClearKeepsTheLine) {
  CDxAtomicElement e;
  // MoveTo sets a two-point line shape but leaves the element hidden until LineTo supplies the far
  // end.
  e.MoveTo(SPoint(1, 2));
  EXPECT_FALSE(e._GetVisiable());
  EXPECT_EQ(e.GetShape(), CDxAtomicElement::SHAPE_LINE);
  EXPECT_EQ(e.GetLine()->m_dwCount, 2u);
  e.LineTo(SPoint(30, 40));
  EXPECT_TRUE(e._GetVisiable());
  EXPECT_EQ(e.GetLine()->m_ptFrom, SPoint(1, 2));
  EXPECT_EQ(e.GetLine()->m_ptTo, SPoint(30, 40));
  // Clear hides the element but keeps the start point, so LineTo(31, 41) draws from (1, 2) again.
  e.Clear();
  EXPECT_FALSE(e._GetVisiable());
  e.LineTo(31, 41);
  EXPECT_TRUE(e._GetVisiable());
  EXPECT_EQ(e.GetLine()->m_ptFrom, SPoint(1, 2));
}

TEST(AtomicElementTest, DrawPointIsALineOfOnePixelDiagonal) {
  CDxAtomicElement e;
  // A point is stored as a line from (x, y) to (x + 1, y + 1).
  e.DrawPoint(10, 10);
  EXPECT_EQ(e.GetLine()->m_ptFrom, SPoint(10, 10));
  EXPECT_EQ(e.GetLine()->m_ptTo, SPoint(11, 11));
  EXPECT_EQ(e.GetLine()->m_dwCount, 2u);
  EXPECT_TRUE(e._GetVisiable());
  e.DrawLine(SPoint(1, 1), SPoint(5, 6));
  EXPECT_EQ(e.GetLine()->m_ptTo, SPoint(5, 6));
}

struct BrushCase {
  DWORD width;
  DWORD flag;
  float lineWidth;
  BYTE brush;
};

TEST(AtomicElementTest, SetBrushRoundsTheWidthDownToEvenExceptOne) {
  // The width is rounded down to even unless it is 1: 3 becomes 2, 7 becomes 6 and 0 stays 0. The
  // nonzero flags 5 and 1 both give brush 1.
  const BrushCase cases[] = {{1, 0, 1.0f, 0}, {2, 5, 2.0f, 1}, {3, 0, 2.0f, 0}, {0, 1, 0.0f, 1}, {7, 0, 6.0f, 0}};
  for (const auto& c : cases) {
    CDxAtomicElement e;
    e.SetBrush(c.width, c.flag, 0x11223344u);
    EXPECT_EQ(e.GetLine()->m_fWidth, c.lineWidth) << c.width;
    EXPECT_EQ(e.GetLine()->m_byBrush, c.brush) << c.flag;
    EXPECT_EQ(e.GetLine()->m_dwColor, 0x11223344u);
  }
}

TEST(AtomicElementTest, FillColorPutsAlphaOverTheRgbAndMakesOutlines) {
  CDxAtomicElement e;
  // Alpha 0x40 replaces the top byte of 0xFF00FF00, giving 0x4000FF00, and the brush becomes 1.
  e.FillColor(0xFF00FF00u, 0x40);
  EXPECT_EQ(e.GetLine()->m_dwColor, 0x4000FF00u);
  EXPECT_EQ(e.GetLine()->m_byBrush, 1);
}

TEST(AtomicElementTest, DrawRectMovesAndResizesTheElement) {
  CDxAtomicElement e;
  // The rectangle is read as left, top, right, bottom, so the position is (10, 20) and the size is
  // 50 - 10 by 25 - 20, that is 40 by 5.
  e.DrawRect(SRect(10, 20, 50, 25));
  EXPECT_EQ(e._GetPos(), SPoint(10, 20));
  EXPECT_EQ(e._GetSize(), SSize(40, 5));
  EXPECT_EQ(e.GetShape(), CDxAtomicElement::SHAPE_RECT);
  EXPECT_TRUE(e._GetVisiable());
}

TEST(AtomicElementTest, CircleVertexCountsFollowTheMidpointSteps) {
  CDxAtomicElement e;
  // The count is 8 vertices per midpoint step plus 8. Radius 0 takes no steps (8), radius 1 takes
  // one (16), and radius 10 takes the seven steps listed, giving 8 × 8 = 64.
  EXPECT_EQ(e._ValueCount(0), 8u);
  EXPECT_EQ(e._ValueCount(1), 16u);
  EXPECT_EQ(e._ValueCount(10), 64u);  // steps while x < y: (1,10) (2,10) (3,10) (4,9) (5,9) (6,8) (7,7)
  EXPECT_GT(e._ValueCount(60), 256u);
  // A radius of 0xFFFFFFFF must give a count above 256 quickly rather than walking every step.
  EXPECT_GT(e._ValueCount(0xFFFFFFFFu), 256u) << "a huge radius is refused without a long walk";
}

TEST(AtomicElementTest, RadiusZeroGivesEightVerticesAtTheCentre) {
  CDxAtomicElement e;
  e.SetBrush(1, 0, 0xFF0000FFu);
  e.DrawCircular(SPoint(20, 30), 0);
  // With radius zero all 8 vertices sit at the centre, with z 0.5, rhw 1 and the brush colour.
  ASSERT_EQ(e.GetVertexCount(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(e.GetVertices()[i].x, 20.0f);
    EXPECT_EQ(e.GetVertices()[i].y, 30.0f);
    EXPECT_EQ(e.GetVertices()[i].z, 0.5f);
    EXPECT_EQ(e.GetVertices()[i].rhw, 1.0f);
    EXPECT_EQ(e.GetVertices()[i].color, 0xFF0000FFu);
  }
  EXPECT_EQ(e.GetShape(), CDxAtomicElement::SHAPE_CIRCLE);
  EXPECT_TRUE(e._GetVisiable());
}

TEST(AtomicElementTest, CirclePointsLieOnTheCircle) {
  CDxAtomicElement e;
  e.DrawCircular(SPoint(100, 100), 20);
  int n = e.GetVertexCount();
  // The vertex count equals _ValueCount(20), and every vertex must lie within one pixel of radius
  // 20.
  ASSERT_EQ(static_cast<DWORD>(n), e._ValueCount(20));
  for (int i = 0; i < n; ++i) {
    float dx = e.GetVertices()[i].x - 100, dy = e.GetVertices()[i].y - 100;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 20.0, 1.0) << i;
  }
}

TEST(AtomicElementTest, ATooLargeCircleLeavesThePreviousShape) {
  CDxAtomicElement e;
  e.DrawLine(1, 2, 3, 4);
  // Radius 200 is refused: the shape stays the line from DrawLine, and that line uses no vertices.
  e.DrawCircular(SPoint(0, 0), 200);
  EXPECT_EQ(e.GetShape(), CDxAtomicElement::SHAPE_LINE);
  EXPECT_EQ(e.GetVertexCount(), 0);
}

TEST(AtomicElementTest, EllipsePointsFollowTheRadiiAroundTheTopLeftCentre) {
  CDxAtomicElement e;
  // The expected count is two vertices plus a multiple of four. Vertex 0 is the lower end (50, 50)
  // and vertex 1 the upper end at y 30. After each vertex is scaled by its radii, it must satisfy
  // the ellipse equation to within 0.25.
  e.DrawEllipse(SRect(50, 40, 30, 50));  // centre (50, 40), radii 20 and 10
  int n = e.GetVertexCount();
  ASSERT_GT(n, 2);
  EXPECT_EQ((n - 2) % 4, 0);
  EXPECT_EQ(e.GetShape(), CDxAtomicElement::SHAPE_ELLIPSE);
  EXPECT_EQ(e.GetVertices()[0].x, 50.0f);
  EXPECT_EQ(e.GetVertices()[0].y, 50.0f);
  EXPECT_EQ(e.GetVertices()[1].y, 30.0f);
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < n; ++i) {
    float dx = (e.GetVertices()[i].x - 50) / 20, dy = (e.GetVertices()[i].y - 40) / 10;
    EXPECT_NEAR(dx * dx + dy * dy, 1.0, 0.25) << i;
    seen.insert({static_cast<int>(e.GetVertices()[i].x), static_cast<int>(e.GetVertices()[i].y)});
  }
  EXPECT_TRUE(seen.count({70, 40}) && seen.count({30, 40})) << "the ellipse reaches both horizontal ends";
}

TEST(AtomicElementTest, AnEllipseBeyondTheVertexStoreIsRefusedAndDegenerateOnesEnd) {
  CDxAtomicElement e;
  // An ellipse of this size would not fit the vertex store, so it is refused and the element stays
  // hidden.
  e.DrawEllipse(SRect(0, 0, 1e9f, 1e9f));
  EXPECT_FALSE(e._GetVisiable());
  e.DrawEllipse(SRect(0, 0, 0, 0));
  EXPECT_EQ(e.GetVertexCount(), 2);
  // Zero radii leave 2 vertices. A vertical radius of 5 adds four per unit: 2 + 4 × 5 = 22.
  e.DrawEllipse(SRect(0, 0, 0, 5));
  EXPECT_EQ(e.GetVertexCount(), 2 + 4 * 5);
  // NaN radii must still not produce more vertices than the store holds.
  e.DrawEllipse(SRect(0, 0, NAN, NAN));
  EXPECT_LE(e.GetVertexCount(), CDxAtomicElement::kVertexStore);
}

TEST(AtomicElementTest, DrawPolygonChangesNothing) {
  CDxAtomicElement e;
  // A polygon of three points leaves the shape at 0 and the element hidden.
  e.DrawPolygon({SPoint(0, 0), SPoint(5, 5), SPoint(0, 5)});
  EXPECT_FALSE(e._GetVisiable());
  EXPECT_EQ(e.GetShape(), 0);
}

TEST(AtomicElementTest, CopyOwnsItsOwnLineRecord) {
  CDxAtomicElement source;
  source.DrawLine(1, 2, 3, 4);
  // The copy gets its own line record, so redrawing the source afterwards does not change the
  // copy. Assignment likewise copies the values into a separate record.
  CDxAtomicElement copy(source);
  EXPECT_NE(copy.GetLine(), source.GetLine());
  EXPECT_EQ(copy.GetLine()->m_ptTo, SPoint(3, 4));
  source.DrawLine(9, 9, 9, 9);
  EXPECT_EQ(copy.GetLine()->m_ptTo, SPoint(3, 4));
  CDxAtomicElement assigned;
  assigned = source;
  EXPECT_EQ(assigned.GetLine()->m_ptFrom, SPoint(9, 9));
  EXPECT_NE(assigned.GetLine(), source.GetLine());
}

TEST(AtomicElementTest, ReleaseDeletesTheElement) {
  auto* e = new CDxAtomicElement;
  // Release returns true and frees the element itself, which is why no delete follows.
  EXPECT_TRUE(e->Release());
}

}  // namespace

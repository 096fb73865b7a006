/*
 * Pins the closed-interval rules of SRect, built from left, top, right and bottom. A point on any
 * edge is inside, and rectangles that share only an edge or a corner intersect. Intersect takes
 * the larger left and top and the smaller right and bottom without clamping, so disjoint
 * rectangles give an inverted result. The tests also cover component-wise SPoint and SSize
 * arithmetic and the SFont defaults.
 */
#include "engine/base/geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(SRect, AllFourEdgesAreInside) {
  SRect r(0, 0, 10, 10);
  EXPECT_TRUE(r.IsInside(0, 0));
  EXPECT_TRUE(r.IsInside(10, 10));
  EXPECT_TRUE(r.IsInside(SPoint(10, 0)));
  EXPECT_FALSE(r.IsInside(10.5f, 5));
  EXPECT_FALSE(r.IsInside(5, -0.5f));
}

TEST(SRect, TouchingRectanglesIntersect) {
  SRect r(0, 0, 10, 10);
  EXPECT_TRUE(r.IsIntersect(SRect(10, 10, 20, 20)));
  EXPECT_FALSE(r.IsIntersect(SRect(10.5f, 0, 20, 10)));
  EXPECT_FALSE(r.IsIntersect(SRect(0, 10.5f, 10, 20)));
  EXPECT_FALSE(r.IsIntersect(SRect(-20, 0, -0.5f, 10)));
  EXPECT_TRUE(r.IsIntersect(SRect(2, 2, 3, 3)));
}

TEST(SRect, IntersectOfDisjointRectanglesIsInverted) {
  SRect i = SRect(0, 0, 10, 10).Intersect(SRect(20, 0, 30, 10));
  // The result is left max(0,20)=20, top 0, right min(10,30)=10, bottom 10.
  EXPECT_EQ(i, SRect(20, 0, 10, 10));
  // The width is right minus left, 10 - 20 = -10, so callers must check for a negative size rather
  // than expect an empty rectangle.
  EXPECT_LT(i.GetWidth(), 0);
  EXPECT_EQ(SRect(0, 0, 10, 10).Intersect(SRect(5, -5, 15, 5)), SRect(5, 0, 10, 5));
}

TEST(SRect, InflateOffsetAndArithmetic) {
  SRect r(1, 2, 3, 4);
  // Inflate moves each side outward: left 1-1=0, top 2-2=0, right 3+1=4, bottom 4+2=6.
  r.Inflate(1, 2);
  EXPECT_EQ(r, SRect(0, 0, 4, 6));
  r.Offset(SPoint(1, -1));
  EXPECT_EQ(r, SRect(1, -1, 5, 5));
  EXPECT_EQ(r.GetWidth(), 4);
  EXPECT_EQ(r.GetHeight(), 6);
  // The + and - operators act per edge: (1,-1,5,5) plus (1,1,1,1) gives (2,0,6,6).
  EXPECT_EQ(r + SRect(1, 1, 1, 1), SRect(2, 0, 6, 6));
  EXPECT_EQ(r - SRect(1, 1, 1, 1), SRect(0, -2, 4, 4));
  EXPECT_EQ(SRect(2, 4, 6, 8) / 2, SRect(1, 2, 3, 4));
  EXPECT_NE(r, SRect());
}

TEST(SPointAndSSize, ComponentWiseOperations) {
  SPoint p(1, 2);
  p += SPoint(1, 1);
  p *= 2;
  EXPECT_EQ(p, SPoint(4, 6));
  EXPECT_EQ(p / 2 - SPoint(1, 1), SPoint(1, 2));
  SSize s(3, 4);
  s -= SSize(1, 1);
  s /= 2;
  EXPECT_EQ(s, SSize(1, 1.5f));
  EXPECT_NE(s * 2, s);
  s.Set(0, 0);
  EXPECT_EQ(s, SSize());
}

TEST(SFont, DefaultsAndSharedFaceText) {
  NEngine::SFont f;
  EXPECT_EQ(f.m_nSize, 12);
  EXPECT_EQ(f.m_nExtent, 24);
  EXPECT_FALSE(f.m_bFlag);
  EXPECT_EQ(f.m_strFace, "Arial");
  NEngine::SFont g(14, true, "宋体");
  NEngine::SFont copy = g;
  // Equal c_str pointers show that a copied SFont shares the face text's buffer.
  EXPECT_EQ(copy.m_strFace.c_str(), g.m_strFace.c_str());
  EXPECT_EQ(copy.m_nSize, 14);
  EXPECT_TRUE(copy.m_bFlag);
  EXPECT_EQ(copy.m_nExtent, 24);
}

}  // namespace

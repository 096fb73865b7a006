/*
 * Checks the D3DX matrix helpers by pushing 2-D points through the matrices they build. Apply runs
 * D3DXVec2TransformCoord, so each expectation is a transformed point rather than a matrix entry.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3d9/d3dx9.h"

namespace {

D3DXVECTOR2 Apply(const D3DXMATRIX& m, float x, float y) {
  D3DXVECTOR2 in(x, y), out;
  D3DXVec2TransformCoord(&out, &in, &m);
  return out;
}

TEST(D3DXMathTest, MultiplyAppliesTheFirstMatrixFirst) {
  D3DXMATRIX scale, move, both;
  D3DXMatrixScaling(&scale, 2, 2, 1);
  D3DXMatrixTranslation(&move, 10, 0, 0);
  // Scale then translate: (1,1) scales to (2,2) and then moves to (12,2). The reversed product
  // below moves first, to (11,1), and then scales, giving x = 22.
  D3DXMatrixMultiply(&both, &scale, &move);
  D3DXVECTOR2 p = Apply(both, 1, 1);
  EXPECT_FLOAT_EQ(p.x, 12);
  EXPECT_FLOAT_EQ(p.y, 2);
  D3DXMatrixMultiply(&both, &move, &scale);  // aliasing-free either way
  p = Apply(both, 1, 1);
  EXPECT_FLOAT_EQ(p.x, 22);
}

TEST(D3DXMathTest, Transformation2DScalesAboutItsCentreAndRotatesAboutAnother) {
  D3DXMATRIX m;
  D3DXVECTOR2 center(10, 10), scale(2, 3);
  // Scaling by (2,3) about (10,10) leaves the centre fixed and sends (11,11) to (10 + 1*2, 10 +
  // 1*3) = (12,13).
  D3DXMatrixTransformation2D(&m, &center, 0, &scale, nullptr, 0, nullptr);
  D3DXVECTOR2 p = Apply(m, 10, 10);
  EXPECT_FLOAT_EQ(p.x, 10);
  EXPECT_FLOAT_EQ(p.y, 10);
  p = Apply(m, 11, 11);
  EXPECT_FLOAT_EQ(p.x, 12);
  EXPECT_FLOAT_EQ(p.y, 13);

  D3DXVECTOR2 pivot(5, 5), shift(1, 2);
  // (6,5) lies (1,0) from the pivot. A quarter turn makes that (0,1), giving (5,6), and the shift
  // of (1,2) then gives (6,8).
  D3DXMatrixTransformation2D(&m, nullptr, 0, nullptr, &pivot, static_cast<float>(M_PI / 2), &shift);
  p = Apply(m, 6, 5);  // one to the right of the pivot turns to one below it, then shifts
  EXPECT_NEAR(p.x, 6, 1e-5);
  EXPECT_NEAR(p.y, 8, 1e-5);
}

TEST(D3DXMathTest, IdentityAndNullArgumentsLeaveNothingChanged) {
  D3DXMATRIX m, identity;
  D3DXMatrixIdentity(&identity);
  // With every optional pointer null and both angles zero, the result equals the identity.
  D3DXMatrixTransformation2D(&m, nullptr, 0, nullptr, nullptr, 0, nullptr);
  EXPECT_TRUE(m == identity);
  // A null output pointer makes Multiply return null instead of writing a product.
  EXPECT_EQ(D3DXMatrixMultiply(nullptr, &m, &m), nullptr);
}

}  // namespace

/*
 * Draws pre-transformed, coloured vertices through DrawPrimitiveUP and ID3DXLine on the DeviceTest
 * fixture's device. It then reads the presented frame back with Extent, CountPixels and Pixel to
 * check which pixels each primitive covers. The expectations pin the fill convention: top and left
 * edges are drawn, while right and bottom edges and a line's last pixel are left out.
 */
#include <gtest/gtest.h>

#include "tests/platform/d3d9/d3d9_fixture.h"

namespace {

using qvtest::DeviceTest;

// Position with reciprocal w, then a packed diffuse colour, matching D3DFVF_XYZRHW |
// D3DFVF_DIFFUSE. Its size is the stride handed to DrawPrimitiveUP.
struct ScreenVertex {
  float x, y, z, rhw;
  DWORD color;
};
static_assert(sizeof(ScreenVertex) == 20, "stride 20");

class PrimitivesTest : public DeviceTest {
 protected:
  // Turns on alpha blending and makes stage 0 output the vertex colour alone, then draws.
  // Afterwards only the colour op is put back to modulate, so later draws get that stage setting
  // back.
  void Draw(D3DPRIMITIVETYPE type, UINT count, const std::vector<ScreenVertex>& vertices) {
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // A failing ASSERT here returns from Draw only, so the calling test carries on to its checks.
    ASSERT_EQ(device_->DrawPrimitiveUP(type, count, vertices.data(), sizeof(ScreenVertex)), D3D_OK);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  }
};

TEST_F(PrimitivesTest, TriangleFanFillsTheRectangleWithoutItsRightAndBottomEdges) {
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  const DWORD c = 0xFFFFFF00u;
  // The two fan triangles cover columns 10..29 and rows 20..24, which is 20 x 5 = 100 yellow
  // pixels. The extent's right and bottom edges are exclusive, hence 30 and 25.
  Draw(D3DPT_TRIANGLEFAN, 2, {{10, 20, 0.5f, 1, c}, {30, 20, 0.5f, 1, c}, {30, 25, 0.5f, 1, c}, {10, 25, 0.5f, 1, c}});
  PresentFrame();
  RECT box = Extent(0);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 20);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 25);
  EXPECT_EQ(CountPixels(0xFFFF00), 100);
}

TEST_F(PrimitivesTest, HorizontalLineStripLeavesOutItsLastPixel) {
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  // The strip from x 10 to x 20 lights columns 10 to 19 on row 10, so the exclusive extent ends at
  // 20 across and 11 down.
  Draw(D3DPT_LINESTRIP, 1, {{10, 10, 0.5f, 1, 0xFFFFFFFFu}, {20, 10, 0.5f, 1, 0xFFFFFFFFu}});
  PresentFrame();
  RECT box = Extent(0);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.bottom, 11);
}

TEST_F(PrimitivesTest, PointListLightsOnePixelEach) {
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  Draw(D3DPT_POINTLIST, 2, {{5, 6, 0.5f, 1, 0xFFFF0000u}, {50, 60, 0.5f, 1, 0xFFFF0000u}});
  PresentFrame();
  EXPECT_EQ(CountPixels(0xFF0000), 2);
  EXPECT_EQ(Pixel(5, 6), 0xFF0000u);
  EXPECT_EQ(Pixel(50, 60), 0xFF0000u);
}

TEST_F(PrimitivesTest, RefusesVerticesItCannotRead) {
  ScreenVertex v{};
  device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  // Null vertex data, a stride of 12 (shorter than the 20-byte vertex), and primitive type value 9
  // are each refused with D3DERR_INVALIDCALL.
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_LINESTRIP, 1, nullptr, 20), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_LINESTRIP, 1, &v, 12), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(9), 1, &v, 20), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, LineDrawerDrawsPolylinesOfItsWidth) {
  ID3DXLine* line = nullptr;
  ASSERT_EQ(D3DXCreateLine(device_, &line), D3D_OK);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  D3DXVECTOR2 thin[2] = {{10, 10}, {40, 10}};
  ASSERT_EQ(line->SetWidth(1.0f), D3D_OK);
  ASSERT_EQ(line->Begin(), D3D_OK);
  ASSERT_EQ(line->Draw(thin, 2, 0xFFFFFFFFu), D3D_OK);
  ASSERT_EQ(line->End(), D3D_OK);
  D3DXVECTOR2 wide[3] = {{100, 50}, {100, 80}, {130, 80}};
  line->SetWidth(2.0f);
  EXPECT_EQ(line->GetWidth(), 2.0f);
  line->Begin();
  line->Draw(wide, 3, 0xFF00FF00u);
  line->End();
  // A one-point polyline is refused, and even after End the call still returns an error rather
  // than drawing.
  EXPECT_EQ(line->Draw(wide, 1, 0xFF00FF00u), D3DERR_INVALIDCALL);
  PresentFrame();
  // The width-1 line from x 10 to x 40 lights 30 pixels, 10 through 39; its end point at 40 stays
  // dark.
  EXPECT_EQ(CountPixels(0xFFFFFF), 30);
  EXPECT_EQ(Pixel(10, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(39, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(40, 10), 0u);
  // Two pixels wide: columns 99 and 100 down the vertical part, rows 79 and 80 along the rest.
  EXPECT_EQ(Pixel(99, 60), 0x00FF00u);
  EXPECT_EQ(Pixel(100, 60), 0x00FF00u);
  EXPECT_EQ(Pixel(101, 60), 0u);
  EXPECT_EQ(Pixel(115, 79), 0x00FF00u);
  EXPECT_EQ(Pixel(115, 80), 0x00FF00u);
  EXPECT_EQ(Pixel(115, 81), 0u);
  line->Release();
}

}  // namespace

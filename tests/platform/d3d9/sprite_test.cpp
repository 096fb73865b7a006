/*
 * Draws textures through an ID3DXSprite and checks the presented frame. It covers placement,
 * source rectangles and centres, colour modulation, straight-alpha blending, transforms,
 * scissoring at flush time, and call order across textures. The fixture makes one sprite per test
 * on the fixture's device and releases it before the device is torn down, and each draw sits
 * between Begin and End.
 */
#include <gtest/gtest.h>

#include "tests/platform/d3d9/d3d9_fixture.h"

namespace {

class SpriteTest : public qvtest::DeviceTest {
 protected:
  // The sprite needs the device, so the base SetUp runs first; TearDown reverses the order.
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_EQ(D3DXCreateSprite(device_, &sprite_), D3D_OK);
  }
  void TearDown() override {
    if (sprite_) sprite_->Release();
    DeviceTest::TearDown();
  }
  ID3DXSprite* sprite_ = nullptr;
};

TEST_F(SpriteTest, DrawsATextureExactlyOnItsPixels) {
  // SolidTexture makes a one-colour texture. With a null source and centre, the whole 10 x 10
  // texture lands with its top-left at (20,30), covering 100 pixels up to the exclusive corner
  // (30,40).
  IDirect3DTexture9* red = qvtest::SolidTexture(device_, 10, 10, 0xFFFF0000u);
  ASSERT_NE(red, nullptr);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
  D3DXVECTOR3 at(20, 30, 0);
  ASSERT_EQ(sprite_->Draw(red, nullptr, nullptr, &at, 0xFFFFFFFFu), D3D_OK);
  ASSERT_EQ(sprite_->End(), D3D_OK);
  PresentFrame();
  RECT box = Extent(0);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.top, 30);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 40);
  EXPECT_EQ(CountPixels(0xFF0000), 100);
  red->Release();
}

TEST_F(SpriteTest, SourceRectangleAndCentrePlaceAPartOfTheTexture) {
  IDirect3DTexture9* green = qvtest::SolidTexture(device_, 16, 16, 0xFF00FF00u);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  sprite_->Begin(D3DXSPRITE_ALPHABLEND);
  RECT source{4, 4, 9, 7};  // 5 x 3
  D3DXVECTOR3 center(2, 1, 0), at(50, 50, 0);
  // The 5 x 3 part is drawn with its (2,1) point on (50,50). Its top-left therefore lands at
  // (48,49), and the exclusive extent ends at (53,52).
  sprite_->Draw(green, &source, &center, &at, 0xFFFFFFFFu);
  sprite_->End();
  PresentFrame();
  RECT box = Extent(0);
  EXPECT_EQ(box.left, 48);
  EXPECT_EQ(box.top, 49);
  EXPECT_EQ(box.right, 53);
  EXPECT_EQ(box.bottom, 52);
  green->Release();
}

TEST_F(SpriteTest, ColourModulatesTheTexels) {
  IDirect3DTexture9* white = qvtest::SolidTexture(device_, 4, 4, 0xFFFFFFFFu);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  sprite_->Begin(D3DXSPRITE_ALPHABLEND);
  D3DXVECTOR3 at(0, 0, 0);
  // The colour multiplies each texel: white times (0,128,255) leaves 0x0080FF.
  sprite_->Draw(white, nullptr, nullptr, &at, D3DCOLOR_ARGB(255, 0, 128, 255));
  sprite_->End();
  PresentFrame();
  EXPECT_EQ(Pixel(1, 1), 0x0080FFu);
  white->Release();
}

TEST_F(SpriteTest, BlendsWithStraightSourceAlpha) {
  IDirect3DTexture9* half = qvtest::SolidTexture(device_, 4, 4, 0x80FF0000u);
  Clear(D3DCOLOR_XRGB(0, 0, 255));
  sprite_->Begin(D3DXSPRITE_ALPHABLEND);
  D3DXVECTOR3 at(0, 0, 0);
  sprite_->Draw(half, nullptr, nullptr, &at, 0xFFFFFFFFu);
  sprite_->End();
  PresentFrame();
  // Red at alpha 0x80 over blue: red comes out near 255*128/255 = 128, and blue keeps near
  // 255*127/255 = 127. This matches straight, not premultiplied, source alpha.
  uint32_t p = Pixel(2, 2);
  int r = (p >> 16) & 0xFF, b = p & 0xFF;
  EXPECT_NEAR(r, 128, 2);
  EXPECT_NEAR(b, 127, 2);
  EXPECT_EQ((p >> 8) & 0xFF, 0u);
  half->Release();
}

TEST_F(SpriteTest, TransformScalesAndMovesQuads) {
  IDirect3DTexture9* red = qvtest::SolidTexture(device_, 10, 10, 0xFFFF0000u);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  sprite_->Begin(D3DXSPRITE_ALPHABLEND);
  D3DXMATRIX transform;
  D3DXVECTOR2 center(20, 30), scale(2, 3);
  // Scaling by (2,3) about (20,30), which is also the draw position, keeps the quad's top-left in
  // place. The 10 x 10 quad stretches to 20 x 30 and ends at (40,60).
  D3DXMatrixTransformation2D(&transform, &center, 0, &scale, nullptr, 0, nullptr);
  ASSERT_EQ(sprite_->SetTransform(&transform), D3D_OK);
  D3DXVECTOR3 at(20, 30, 0);
  sprite_->Draw(red, nullptr, nullptr, &at, 0xFFFFFFFFu);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // The identity is restored before End, yet the expected box is the scaled one, so a quad keeps
  // the transform in force when it was drawn.
  sprite_->SetTransform(&identity);
  sprite_->End();
  PresentFrame();
  RECT box = Extent(0);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.top, 30);
  EXPECT_EQ(box.right, 40);
  EXPECT_EQ(box.bottom, 60);
  red->Release();
}

TEST_F(SpriteTest, RotationByAQuarterTurnAboutTheCornerSwingsTheQuad) {
  IDirect3DTexture9* red = qvtest::SolidTexture(device_, 20, 10, 0xFFFF0000u);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  sprite_->Begin(D3DXSPRITE_ALPHABLEND);
  D3DXMATRIX transform;
  D3DXVECTOR2 pivot(100, 50);
  // The 20 x 10 quad's top-left sits on the pivot (100,50). A quarter turn sends its 20-pixel
  // width down to y 70 and its 10-pixel height left to x 90.
  D3DXMatrixTransformation2D(&transform, nullptr, 0, nullptr, &pivot, 3.14159265f / 2, nullptr);
  sprite_->SetTransform(&transform);
  D3DXVECTOR3 at(100, 50, 0);
  sprite_->Draw(red, nullptr, nullptr, &at, 0xFFFFFFFFu);
  sprite_->End();
  PresentFrame();
  // A clockwise quarter turn on screen: x right becomes y down.
  RECT box = Extent(0);
  EXPECT_NEAR(box.left, 90, 1);
  EXPECT_NEAR(box.top, 50, 1);
  EXPECT_NEAR(box.right, 100, 1);
  EXPECT_NEAR(box.bottom, 70, 1);
  red->Release();
}

TEST_F(SpriteTest, ScissorAppliesWhenTheBatchIsFlushed) {
  IDirect3DTexture9* red = qvtest::SolidTexture(device_, 40, 40, 0xFFFF0000u);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  sprite_->Begin(D3DXSPRITE_ALPHABLEND);
  D3DXVECTOR3 at(10, 10, 0);
  RECT clip{20, 25, 30, 100};
  // The flush before SetScissorRect keeps earlier work out of the new clip. The flush after the
  // draw renders the quad while the clip still holds, cutting the 40 x 40 quad at (10,10) to
  // columns 20..29 and rows 25..49.
  sprite_->Flush();
  device_->SetScissorRect(&clip);
  sprite_->Draw(red, nullptr, nullptr, &at, 0xFFFFFFFFu);
  sprite_->Flush();
  RECT all{0, 0, qvtest::kBackWidth, qvtest::kBackHeight};
  // The scissor rectangle is widened to the whole back buffer before End, while the scissor test
  // stays enabled.
  device_->SetScissorRect(&all);
  sprite_->End();
  PresentFrame();
  RECT box = Extent(0);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.top, 25);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 50);
  red->Release();
}

TEST_F(SpriteTest, DrawsInCallOrderAcrossTextures) {
  IDirect3DTexture9* red = qvtest::SolidTexture(device_, 10, 10, 0xFFFF0000u);
  IDirect3DTexture9* blue = qvtest::SolidTexture(device_, 10, 10, 0xFF0000FFu);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  sprite_->Begin(D3DXSPRITE_ALPHABLEND);
  // The red quads at x 0 and x 10 overlap the blue one at x 5. Pixel 7 shows blue over the first
  // red, and pixel 12 shows the second red over blue, so drawing follows call order rather than
  // being grouped by texture.
  D3DXVECTOR3 a(0, 0, 0), b(5, 0, 0), c(10, 0, 0);
  sprite_->Draw(red, nullptr, nullptr, &a, 0xFFFFFFFFu);
  sprite_->Draw(blue, nullptr, nullptr, &b, 0xFFFFFFFFu);
  sprite_->Draw(red, nullptr, nullptr, &c, 0xFFFFFFFFu);
  sprite_->End();
  PresentFrame();
  EXPECT_EQ(Pixel(4, 5), 0xFF0000u);
  EXPECT_EQ(Pixel(7, 5), 0x0000FFu);
  EXPECT_EQ(Pixel(12, 5), 0xFF0000u);
  red->Release();
  blue->Release();
}

TEST_F(SpriteTest, DrawOutsideBeginOrWithoutTextureIsRefused) {
  IDirect3DTexture9* red = qvtest::SolidTexture(device_, 2, 2, 0xFFFF0000u);
  // Draw and End before any Begin are refused, and so is a Draw with a null texture inside Begin.
  EXPECT_EQ(sprite_->Draw(red, nullptr, nullptr, nullptr, 0xFFFFFFFFu), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite_->End(), D3DERR_INVALIDCALL);
  sprite_->Begin(0);
  EXPECT_EQ(sprite_->Draw(nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFFu), D3DERR_INVALIDCALL);
  sprite_->End();
  red->Release();
}

}  // namespace

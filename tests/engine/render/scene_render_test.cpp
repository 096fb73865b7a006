// Small scenes drawn through the render system's sprite batch and line drawer on the software
// renderer, checked pixel by pixel: clipping containers, rotation, colour and the vector shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/elements/container.h"
#include "engine/visuals/atomic_element.h"
#include "platform/d3d9/d3d9_fixture.h"
#include "tests/engine/support/leaf_scene.h"

namespace {

using NEngine::CDxAtomicElement;
using NEngine::CDxContainer;
using NEngine::CDxElement;
using NEngine::CDxRenderManager;

// Pixel, CountPixels and Extent compare plain 0xRRGGBB values with no alpha byte, while the
// elements take 0xAARRGGBB colours, so a swatch of 0xFFFF0000 reads back as kRed.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// A solid block of the element's size in the element's colour, drawn through the sprite batch
// (as pictures are), so it follows the batch's transform and the scissor rectangle.
class Swatch : public CDxElement {
 public:
  // The texture is always opaque white and the element's colour is passed to the sprite as the
  // draw colour, so colour, alpha and tint all come from SetColor and _SetAlpha rather than from
  // the texture; the float size is truncated for the texture.
  Swatch(IDirect3DDevice9* device, float width, float height, DWORD color) {
    _SetSize(SSize(width, height));
    SetColor(color);
    texture_ = qvtest::SolidTexture(device, static_cast<int>(width), static_cast<int>(height), 0xFFFFFFFFu);
  }
  // Releases only the texture this swatch made, and nothing if SolidTexture gave none.
  ~Swatch() override {
    if (texture_) texture_->Release();
  }
  // The clip rectangle argument is not used: clipping comes only from the scissor state the
  // containers set. A hidden swatch returns false and draws nothing.
  bool RenderAt(CDxRenderManager* manager, SPoint at, const SRect&) override {
    if (!_GetVisiable()) return false;
    // The swatch's own position is added to the origin it is handed, so a child at (-10, -10) in a
    // container at (20, 30) lands at (10, 20).
    at += _GetPos();
    D3DXMATRIX saved;
    // BeginRender saves the sprite transform into saved and reports whether it changed it; only
    // then must EndRender put it back, otherwise later siblings would inherit the rotation.
    bool turned = BeginRender(manager, at, saved);
    D3DXVECTOR3 position(at.x, at.y, 0);
    // No source rectangle and no centre, so the whole texture is drawn with its top left corner at
    // the position, tinted by the element's colour.
    manager->m_pSprite->Draw(texture_, nullptr, nullptr, &position, GetColor());
    if (turned) EndRender(manager, saved);
    return true;
  }

 private:
  IDirect3DTexture9* texture_ = nullptr;
};

// The leaf scenes' render system and root, drawn one frame at a time.
class SceneRenderTest : public qvtest::LeafSceneTest {};

// With the scissor off, the 100 by 100 swatch spills outside the box to (10, 20)..(110, 120); with
// it on, only the box's own (20, 30)..(70, 70) remains, and its top left pixel is red.
TEST_F(SceneRenderTest, AClippingContainerCutsItsChildToItsRectangle) {
  CDxContainer box;
  box._SetPos(SPoint(20, 30));
  box._SetSize(SSize(50, 40));
  Swatch red(device_, 100, 100, 0xFFFF0000u);
  red._SetPos(SPoint(-10, -10));
  box.AddChild(&red);
  root_.AddChild(&box);

  Draw();
  RECT open = Extent(kWhite);
  EXPECT_EQ(open.left, 10);
  EXPECT_EQ(open.top, 20);
  EXPECT_EQ(open.right, 110);
  EXPECT_EQ(open.bottom, 120);

  box.SetScissorRect(true);
  Draw();
  RECT clipped = Extent(kWhite);
  EXPECT_EQ(clipped.left, 20);
  EXPECT_EQ(clipped.top, 30);
  EXPECT_EQ(clipped.right, 70);
  EXPECT_EQ(clipped.bottom, 70);
  EXPECT_EQ(Pixel(20, 30), kRed);
}

// Outer covers (10, 10)..(70, 70) and inner (50, 50)..(110, 110), so the red shows only in their
// 20 by 20 overlap. Blue is drawn after both containers at (150, 100), outside the outer clip, and
// is whole only if the scissor was put back.
TEST_F(SceneRenderTest, NestedClippingKeepsTheIntersectionAndLaterSiblingsAreNotClipped) {
  CDxContainer outer, inner;
  outer._SetPos(SPoint(10, 10));
  outer._SetSize(SSize(60, 60));
  outer.SetScissorRect(true);
  inner._SetPos(SPoint(40, 40));  // (50, 50) on the screen, reaching past the outer edge
  inner._SetSize(SSize(60, 60));
  inner.SetScissorRect(true);
  Swatch red(device_, 100, 100, 0xFFFF0000u);
  inner.AddChild(&red);
  outer.AddChild(&inner);
  Swatch blue(device_, 10, 10, 0xFF0000FFu);
  blue._SetPos(SPoint(150, 100));
  root_.AddChild(&outer);
  root_.AddChild(&blue);

  Draw();
  EXPECT_EQ(CountPixels(kRed), 20 * 20) << "only (50..70, 50..70) is inside both";
  EXPECT_EQ(Pixel(50, 50), kRed);
  EXPECT_EQ(Pixel(69, 69), kRed);
  EXPECT_EQ(Pixel(70, 70), kWhite);
  EXPECT_EQ(CountPixels(kBlue), 100) << "the scissor rectangle was restored after the containers";
}

// The inner clip (60, 0)..(80, 20) does not meet the outer (0, 0)..(50, 50), so the intersection
// is empty and the child must not appear at all.
TEST_F(SceneRenderTest, AClippingContainerOutsideTheCurrentClipDrawsNoChild) {
  CDxContainer outer, inner;
  outer._SetSize(SSize(50, 50));
  outer.SetScissorRect(true);
  inner._SetPos(SPoint(60, 0));
  inner._SetSize(SSize(20, 20));
  inner.SetScissorRect(true);
  Swatch red(device_, 20, 20, 0xFFFF0000u);
  inner.AddChild(&red);
  outer.AddChild(&inner);
  root_.AddChild(&outer);
  Draw();
  EXPECT_EQ(CountPixels(kRed), 0);
}

// The axis (20, 5) is the bar's centre, which sits at (120, 80) on the screen. A quarter turn
// swaps the extents to 10 by 40, which gives x 115..125 and y 60..100.
TEST_F(SceneRenderTest, ARotatedContainerTurnsItsChildrenAroundItsAxis) {
  CDxContainer turn;
  turn._SetPos(SPoint(100, 75));
  turn._SetSize(SSize(40, 10));
  turn._SetAxis(SPoint(20, 5));
  Swatch red(device_, 40, 10, 0xFFFF0000u);
  turn.AddChild(&red);
  root_.AddChild(&turn);

  Draw();
  RECT flat = Extent(kWhite);
  EXPECT_EQ(flat.right - flat.left, 40);
  EXPECT_EQ(flat.bottom - flat.top, 10);

  turn._SetRot(NEngine::CAngle(static_cast<float>(M_PI / 2)));
  Draw();
  RECT upright = Extent(kWhite);
  // The centre (120, 80) stays; the bar now stands 10 wide and 40 high around it.
  EXPECT_NEAR(upright.left, 115, 1);
  EXPECT_NEAR(upright.right, 125, 1);
  EXPECT_NEAR(upright.top, 60, 1);
  EXPECT_NEAR(upright.bottom, 100, 1);
  // (120, 62) is inside only the upright bar, and (102, 80) is inside only the flat one.
  EXPECT_EQ(Pixel(120, 62), kRed);
  EXPECT_EQ(Pixel(102, 80), kWhite);
}

// The rotated swatch is drawn first; the plain one covers exactly 400 pixels at (150, 100) only if
// the transform was restored to identity before it. The sprite's transform is also checked after
// the frame.
TEST_F(SceneRenderTest, TheTransformIsRestoredAfterARotatedElement) {
  Swatch turned(device_, 20, 20, 0xFF0000FFu);
  turned._SetPos(SPoint(10, 10));
  turned._SetAxis(SPoint(10, 10));
  turned._SetRot(NEngine::CAngle(0.7f));
  Swatch plain(device_, 20, 20, 0xFFFF0000u);
  plain._SetPos(SPoint(150, 100));
  root_.AddChild(&turned);
  root_.AddChild(&plain);
  Draw();
  EXPECT_EQ(CountPixels(kRed), 400);
  EXPECT_EQ(Pixel(150, 100), kRed);
  D3DXMATRIX now, identity;
  system_->m_pSprite->GetTransform(&now);
  D3DXMatrixIdentity(&identity);
  EXPECT_EQ(now, identity);
}

// Alpha 128 over the white background keeps red at 0xFF and brings green to about 255 * (1 -
// 128/255) = 127. SetRgb changes only the colour, so the white texture times 0x0000FF draws pure
// blue.
TEST_F(SceneRenderTest, AlphaFadesAndColourTintsThroughTheSprite) {
  Swatch faded(device_, 10, 10, 0xFFFF0000u);
  faded._SetAlpha(128);
  Swatch tinted(device_, 10, 10, 0xFFFFFFFFu);
  tinted._SetPos(SPoint(20, 0));
  tinted.SetRgb(0x000000FFu);
  root_.AddChild(&faded);
  root_.AddChild(&tinted);
  Draw();
  uint32_t p = Pixel(5, 5);
  EXPECT_EQ(p >> 16, 0xFFu);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 127, 2);
  EXPECT_EQ(Pixel(25, 5), kBlue);
}

// A container returns false both when it is hidden and when it has no children, and the hidden
// box's child must not be drawn.
TEST_F(SceneRenderTest, HiddenOrEmptyContainersDrawNothing) {
  CDxContainer box, empty;
  Swatch red(device_, 10, 10, 0xFFFF0000u);
  box.AddChild(&red);
  box._SetVisiable(false);
  root_.AddChild(&box);
  root_.AddChild(&empty);
  EXPECT_FALSE(empty.RenderAt(system_.get(), SPoint(), SRect()));
  EXPECT_FALSE(box.RenderAt(system_.get(), SPoint(), SRect()));
  Draw();
  EXPECT_EQ(CountPixels(kRed), 0);
}

// SetBrush then DrawRect fills: (0, 0, 20, 10) offset by the holder's (10, 10) covers 20 by 10 =
// 200 pixels. FillColor then DrawRect draws only the outline of (60, 60)..(100, 90), whose right
// and bottom edges end one pixel past the rectangle, at 101 and 91.
TEST_F(SceneRenderTest, SolidAndOutlinedRectanglesUseTheBrush) {
  CDxContainer holder;
  holder._SetPos(SPoint(10, 10));
  CDxAtomicElement solid, outline;
  solid.SetBrush(1, 0, 0xFFFF0000u);
  solid.DrawRect(SRect(0, 0, 20, 10));
  outline.FillColor(0x0000FF, 0xFF);
  outline.DrawRect(SRect(50, 50, 90, 80));
  holder.AddChild(&solid);
  holder.AddChild(&outline);
  root_.AddChild(&holder);
  Draw();
  EXPECT_EQ(CountPixels(kRed), 200) << "the rectangle sits at the holder's origin plus its own position";
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(29, 19), kRed);
  EXPECT_EQ(Pixel(80, 75), kWhite) << "an outline leaves the inside empty";
  EXPECT_GT(CountPixels(kBlue), 100);
  RECT box = Extent(kWhite);
  EXPECT_EQ(box.right, 101);
  EXPECT_EQ(box.bottom, 91);
}

// The line from (10, 20) to (110, 20) must stay at screen row 20, not at the holder's offset row
// 60, and cover about 100 pixels. The dot covers one to four pixels. A lone MoveTo leaves the
// green brush unused.
TEST_F(SceneRenderTest, LinesAndPointsAreDrawnInScreenPixels) {
  CDxContainer holder;
  holder._SetPos(SPoint(40, 40));  // lines ignore where their container is
  CDxAtomicElement line, dot, waiting;
  line.SetBrush(1, 0, 0xFFFF0000u);
  line.MoveTo(10, 20);
  line.LineTo(110, 20);
  dot.SetBrush(2, 0, 0xFF0000FFu);  // a one-pixel diagonal needs some width to cover a pixel centre
  dot.DrawPoint(150, 120);
  waiting.SetBrush(4, 0, 0xFF00FF00u);
  waiting.MoveTo(0, 0);
  holder.AddChild(&line);
  holder.AddChild(&dot);
  holder.AddChild(&waiting);
  root_.AddChild(&holder);
  Draw();
  EXPECT_EQ(Pixel(60, 20), kRed);
  EXPECT_EQ(Pixel(60, 60), kWhite);
  EXPECT_GE(CountPixels(kRed), 99);
  EXPECT_LE(CountPixels(kRed), 101);
  EXPECT_GE(CountPixels(kBlue), 1);
  EXPECT_LE(CountPixels(kBlue), 4);
  EXPECT_EQ(CountPixels(0x00FF00), 0) << "MoveTo alone draws nothing";

  // The width is changed after the line was laid down, and the next frame draws the same line
  // about two rows thick.
  line.SetBrush(3, 0, 0xFFFF0000u);  // two pixels wide
  Draw();
  EXPECT_GE(CountPixels(kRed), 190);
  EXPECT_LE(CountPixels(kRed), 210);
}

// Only the outline is drawn, so the centre (50, 50) stays white, while radius 20 reaches (50, 70)
// and (70, 50). The blue pixels checked put the ellipse's centre at (140, 70) with radii 30 and
// 20, the differences between the rectangle's far and near coordinates.
TEST_F(SceneRenderTest, CirclesAndEllipsesArePointsOfTheirOutline) {
  CDxAtomicElement circle, ellipse;
  circle.SetBrush(1, 0, 0xFFFF0000u);
  circle.DrawCircular(SPoint(50, 50), 20);
  ellipse.SetBrush(1, 0, 0xFF0000FFu);
  ellipse.DrawEllipse(SRect(140, 70, 170, 90));
  root_.AddChild(&circle);
  root_.AddChild(&ellipse);
  Draw();
  EXPECT_EQ(Pixel(50, 50), kWhite);
  EXPECT_EQ(Pixel(50, 70), kRed);
  EXPECT_EQ(Pixel(70, 50), kRed);
  // The extent starts inverted so that the first red pixel sets every edge. It is gathered by hand
  // because it must ignore the blue ellipse. The result 30..71 includes both ends of the diameter.
  RECT red{1000, 1000, 0, 0};
  for (int y = 0; y < qvtest::kBackHeight; ++y)
    for (int x = 0; x < qvtest::kBackWidth; ++x)
      if (Pixel(x, y) == kRed) {
        red.left = std::min<LONG>(red.left, x);
        red.right = std::max<LONG>(red.right, x + 1);
        red.top = std::min<LONG>(red.top, y);
        red.bottom = std::max<LONG>(red.bottom, y + 1);
      }
  EXPECT_EQ(red.left, 30);
  EXPECT_EQ(red.right, 71);
  EXPECT_EQ(red.top, 30);
  EXPECT_EQ(red.bottom, 71);
  EXPECT_EQ(Pixel(170, 70), kBlue);
  EXPECT_EQ(Pixel(110, 70), kBlue);
  EXPECT_EQ(Pixel(140, 50), kBlue);
  EXPECT_EQ(Pixel(140, 90), kBlue);

  // Clear removes the circle's points, so the next frame has no red.
  circle.Clear();
  Draw();
  EXPECT_EQ(CountPixels(kRed), 0);
}

}  // namespace

namespace {

// The root draws its children in order, even when a sprite-batched swatch is followed by a
// primitive and then another swatch. The blue fill is over the earlier red at (30, 30), the later
// red is over the fill at (55, 55), and the part of the first swatch outside the fill stays red.
TEST_F(SceneRenderTest, LaterChildrenDrawOnTopWhetherSpritesOrPrimitives) {
  CDxContainer clipper;
  clipper._SetSize(SSize(100, 100));
  clipper.SetScissorRect(true);
  Swatch below(device_, 40, 40, 0xFFFF0000u);
  clipper.AddChild(&below);
  CDxAtomicElement above;
  above.SetBrush(1, 0, 0xFF0000FFu);
  above.DrawRect(SRect(20, 20, 60, 60));
  Swatch top(device_, 10, 10, 0xFFFF0000u);
  top._SetPos(SPoint(50, 50));
  root_.AddChild(&clipper);
  root_.AddChild(&above);
  root_.AddChild(&top);
  Draw();
  EXPECT_EQ(Pixel(30, 30), kBlue) << "the rectangle is drawn over the earlier sprite";
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(55, 55), kRed) << "the later sprite is drawn over the rectangle";
}

}  // namespace

// The image element: binding to a named region, clipping, and what it draws on the software
// renderer (source rectangles, atlas regions with offsets, stretching, turning, colour, scissor).
#include "engine/visuals/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/elements/container.h"
#include "tests/engine/support/leaf_scene.h"

namespace {

using NEngine::CDxContainer;
using NEngine::CDxImage;
using NEngine::CRect;
using NEngine::SVeinNodeV2;

// Tests CDxImage on the scene fixture from qvtest::LeafSceneTest. AddPicture registers a named
// node with a texture and size, LoadResource binds an image to it, and the image is added to root_
// and drawn with Draw. The tests then read the output through Pixel, CountPixels and Extent. The
// background is white, so a white count equal to the full back-buffer area means nothing was
// drawn, and Extent(kWhite) gives the drawn rectangle. Colours are compared as 24-bit RGB values
// with no alpha byte.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

// width x height pixels: `inner` inside (0, 0, innerWidth, innerHeight), `outer` elsewhere.
std::vector<uint32_t> Corner(int width, int height, int innerWidth, int innerHeight, uint32_t inner, uint32_t outer) {
  // The size is widened before multiplying so that the pixel count is computed in size_t; inner
  // must fit inside width and height.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, outer);
  for (int y = 0; y < innerHeight; ++y)
    for (int x = 0; x < innerWidth; ++x) pixels[static_cast<size_t>(y) * width + x] = inner;
  return pixels;
}

// Each edge is checked separately, so a failure names the edge that differs.
void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

class ImageTest : public qvtest::LeafSceneTest {};

TEST_F(ImageTest, StartsUnboundOpaqueWhiteAndEmpty) {
  CDxImage image;
  EXPECT_EQ(image.GetEleType(), NEngine::DX_ELE_IMAGE);
  EXPECT_EQ(image.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(image.GetResourceSize(), SSize(0, 0));
  EXPECT_EQ(image._GetSize(), SSize(0, 0));
  EXPECT_EQ(image.GetCliperRect(), CRect(0, 0, 0, 0));
  EXPECT_TRUE(image.GetResourceName().empty());
  EXPECT_TRUE(image.IsNullImage());
  // An unbound image refuses to render and reports false.
  EXPECT_FALSE(image.RenderAt(system_.get(), SPoint(0, 0), SRect()));
}

TEST_F(ImageTest, LoadResourceBindsTheNodeAndSizesTheElementByTheWholePicture) {
  SVeinNodeV2& node = AddPicture("hall/back", Texture(64, 48, Corner(64, 48, 1, 1, kRed, kBlue)), 64, 48);
  CDxImage image;
  ASSERT_TRUE(image.LoadResource("hall/back"));
  EXPECT_EQ(image.GetNode(), &node);
  EXPECT_FALSE(image.IsNullImage());
  EXPECT_STREQ(image.GetResourceName().c_str(), "hall/back");
  EXPECT_EQ(image.GetResourceSize(), SSize(64, 48));
  EXPECT_EQ(image.GetCliperRect(), CRect(0, 0, 64, 48));
  // The clip and the source cover the whole 64x48 picture, and the element takes the same size.
  ExpectRect(image.GetSourceRect(), 0, 0, 64, 48);
  EXPECT_EQ(image._GetSize(), SSize(64, 48));
}

TEST_F(ImageTest, AnUnknownNameUnbindsTheImageAndKeepsItsSizeAndClip) {
  AddPicture("hall/back", Texture(64, 48, Corner(64, 48, 1, 1, kRed, kBlue)), 64, 48);
  CDxImage image;
  ASSERT_TRUE(image.LoadResource("hall/back"));
  image.SetCliperRect(SRect(0, 0, 20, 10));
  root_.AddChild(&image);

  // The failed name is still stored, but the node is cleared; the resource size and the 20x10 clip
  // survive, and the size stays that of the clip.
  EXPECT_FALSE(image.LoadResource("hall/missing"));
  EXPECT_EQ(image.GetNode(), nullptr);
  EXPECT_TRUE(image.IsNullImage());
  EXPECT_STREQ(image.GetResourceName().c_str(), "hall/missing");
  EXPECT_EQ(image.GetResourceSize(), SSize(64, 48));
  EXPECT_EQ(image.GetCliperRect(), CRect(0, 0, 20, 10));
  EXPECT_EQ(image._GetSize(), SSize(20, 10));
  // An empty name is refused as well.
  EXPECT_FALSE(image.LoadResource(""));

  Draw();
  // An image without a node draws nothing even when it is in the scene.
  EXPECT_EQ(CountPixels(kWhite), qvtest::kBackWidth * qvtest::kBackHeight);
}

TEST_F(ImageTest, ANodeWithoutTextureGivesTheSizeButDrawsNothing) {
  // The node has a size but no texture: loading succeeds and sizes the element, yet the image
  // still counts as null and does not render.
  AddPicture("pack/late", nullptr, 30, 20);
  CDxImage image;
  ASSERT_TRUE(image.LoadResource("pack/late"));
  EXPECT_TRUE(image.IsNullImage());
  EXPECT_EQ(image._GetSize(), SSize(30, 20));
  EXPECT_FALSE(image.RenderAt(system_.get(), SPoint(0, 0), SRect()));
}

TEST_F(ImageTest, LoadFormatsTheNameWithPrintfRules) {
  AddPicture("cards/card_12", nullptr, 10, 10);
  CDxImage image;
  EXPECT_TRUE(image.Load("cards/%s_%d", "card", 12));
  EXPECT_STREQ(image.GetResourceName().c_str(), "cards/card_12");
  // A null format is refused.
  EXPECT_FALSE(image.Load(nullptr));
}

struct ClipCase {
  const char* what;
  // The region's full size is set equal to it in the test below, so the element's size comes from
  // the clip alone.
  float left, top, width, height;  // the region inside the texture
  SRect clip;
  RECT source;
  CRect cliper;
  SSize size;
};

TEST_F(ImageTest, SetCliperRectIntersectsWithTheRegionAndSizesByTheClip) {
  // The source is the clip cut to the region and shifted by its left and top, for example (5, 5,
  // 10, 12) + (100, 20) = (105, 25, 110, 32). The stored clip is only truncated, not cut, and the
  // size follows it: -1.5 truncates to -1, so the height is 3 - (-1) = 4.
  const ClipCase cases[] = {
      {"top-left corner", 0, 0, 64, 64, SRect(0, 0, 20, 10), {0, 0, 20, 10}, CRect(0, 0, 20, 10), SSize(20, 10)},
      {"beyond the region", 0, 0, 64, 64, SRect(50, 50, 80, 90), {50, 50, 64, 64}, CRect(50, 50, 80, 90),
       SSize(30, 40)},
      {"atlas region", 100, 20, 30, 30, SRect(5, 5, 10, 12), {105, 25, 110, 32}, CRect(5, 5, 10, 12), SSize(5, 7)},
      {"fractions truncate", 0, 0, 64, 64, SRect(0.9f, 1.5f, 20.7f, 10.2f), {0, 1, 20, 10}, CRect(0, 1, 20, 10),
       SSize(20, 9)},
      {"negative truncates toward zero", 0, 0, 64, 64, SRect(-0.5f, -1.5f, 3, 3), {0, 0, 3, 3}, CRect(0, -1, 3, 3),
       SSize(3, 4)},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.what);
    SVeinNodeV2& node = system_->nodes["p/region"];
    // The same entry is reset at the start of every case, so no field set by an earlier case
    // carries over.
    node = SVeinNodeV2();
    node.m_fLeft = c.left;
    node.m_fTop = c.top;
    node.m_fWidth = c.width;
    node.m_fHeight = c.height;
    node.m_fFullWidth = c.width;
    node.m_fFullHeight = c.height;
    CDxImage image;
    ASSERT_TRUE(image.LoadResource("p/region"));
    image.SetCliperRect(c.clip);
    ExpectRect(image.GetSourceRect(), c.source.left, c.source.top, c.source.right, c.source.bottom);
    EXPECT_EQ(image.GetCliperRect(), c.cliper);
    EXPECT_EQ(image._GetSize(), c.size);
  }
}

TEST_F(ImageTest, SetCliperRectWhileUnboundChangesNothing) {
  CDxImage image;
  image.SetCliperRect(SRect(0, 0, 20, 10));
  EXPECT_EQ(image.GetCliperRect(), CRect(0, 0, 0, 0));
  EXPECT_EQ(image._GetSize(), SSize(0, 0));
}

// A class that reports another resource size changes all three size readers.
class ReportedSizeImage : public CDxImage {
 public:
  // Width, Heigh and GetRealSize all read through this override, so one slot controls all three.
  const SSize& GetResourceSize() override { return reported; }
  SSize reported{7, 9};
};

TEST_F(ImageTest, WidthHeighAndRealSizeReadTheResourceSizeSlot) {
  ReportedSizeImage image;
  EXPECT_EQ(image.Width(), 7);
  EXPECT_EQ(image.Heigh(), 9);
  EXPECT_EQ(image.GetRealSize(), SSize(7, 9));
}

TEST_F(ImageTest, ACopySharesTheNodeNameAndRectangles) {
  AddPicture("a/b/c", Texture(8, 8, Corner(8, 8, 1, 1, kRed, kBlue)), 8, 8);
  CDxImage image;
  ASSERT_TRUE(image.LoadResource("a/b/c"));
  image.SetCliperRect(SRect(1, 2, 5, 6));
  CDxImage copy(image);
  EXPECT_EQ(copy.GetNode(), image.GetNode());
  EXPECT_STREQ(copy.GetResourceName().c_str(), "a/b/c");
  EXPECT_EQ(copy.GetCliperRect(), CRect(1, 2, 5, 6));
  ExpectRect(copy.GetSourceRect(), 1, 2, 5, 6);
  EXPECT_EQ(copy.GetResourceSize(), SSize(8, 8));
  CDxImage assigned;
  assigned = image;
  EXPECT_EQ(assigned.GetNode(), image.GetNode());
  // The assigned image takes the copied 1, 2, 5, 6 clip, so its size is 4x4.
  EXPECT_EQ(assigned._GetSize(), SSize(4, 4));
}

TEST_F(ImageTest, ReleaseDeletesTheImage) {
  CDxImage* image = new CDxImage;
  root_.AddChild(image);
  // Release returns true and the image leaves root_'s children.
  EXPECT_TRUE(image->Release());
  EXPECT_EQ(root_.GetChildCount(), 0u);
}

TEST_F(ImageTest, AClipDrawsOnlyThoseTexelsAtTheElementsPosition) {
  AddPicture("p/pic", Texture(64, 64, Corner(64, 64, 20, 10, kRed, kBlue)), 64, 64);
  CDxImage image;
  ASSERT_TRUE(image.LoadResource("p/pic"));
  image._SetPos(SPoint(30, 40));
  root_.AddChild(&image);
  Draw();
  // The whole 64x64 picture at (30, 40) reaches (94, 104).
  ExpectRect(Extent(kWhite), 30, 40, 94, 104);

  image.SetCliperRect(SRect(0, 0, 20, 10));
  Draw();
  ExpectRect(Extent(kWhite), 30, 40, 50, 50);
  // The 20x10 clip draws exactly the red corner: 20 * 10 = 200 texels.
  EXPECT_EQ(CountPixels(kRed), 200);
}

TEST_F(ImageTest, AClipBeyondTheRegionDrawsOnlyTheOverlap) {
  AddPicture("p/pic", Texture(64, 64, Corner(64, 64, 20, 10, kRed, kBlue)), 64, 64);
  CDxImage image;
  ASSERT_TRUE(image.LoadResource("p/pic"));
  image._SetPos(SPoint(10, 10));
  image.SetCliperRect(SRect(50, 50, 80, 90));
  image._SetSize(SSize(30, 40));  // as SetCliperRect left it: no stretching
  root_.AddChild(&image);
  Draw();
  // Only texels 50 to 64 of the region lie inside the clip: 14x14 blue at (10, 10).
  ExpectRect(Extent(kWhite), 10, 10, 24, 24);
  EXPECT_EQ(CountPixels(kBlue), 14 * 14);
}

TEST_F(ImageTest, AnAtlasRegionIsDrawnAtThePositionPlusItsOffset) {
  // The region (10, 10, 30, 20) of a 40 x 30 atlas is red; everything else is blue.
  std::vector<uint32_t> pixels(40 * 30, kBlue);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 30; ++x) pixels[static_cast<size_t>(y) * 40 + x] = kRed;
  // The node's size is that of the 20x10 region; the full size set below, 32x24, is the size the
  // element takes.
  SVeinNodeV2& node = AddPicture("atlas/sheet/item", Texture(40, 30, pixels), 20, 10);
  node.m_fLeft = 10;
  node.m_fTop = 10;
  node.m_fOffsetX = 5;
  node.m_fOffsetY = 3;
  node.m_fFullWidth = 32;
  node.m_fFullHeight = 24;
  CDxImage image;
  ASSERT_TRUE(image.LoadResource("atlas/sheet/item"));
  EXPECT_EQ(image._GetSize(), SSize(32, 24));
  ExpectRect(image.GetSourceRect(), 10, 10, 30, 20);
  // The full-picture clip is 32 x 24, so the element is not stretched.
  image._SetPos(SPoint(50, 60));
  root_.AddChild(&image);
  Draw();
  // The region is drawn at the position plus the offset, (50 + 5, 60 + 3), and keeps its 20x10
  // size.
  ExpectRect(Extent(kWhite), 55, 63, 75, 73);
  EXPECT_EQ(CountPixels(kRed), 200);
}

TEST_F(ImageTest, TwiceTheClipSizeDrawsAtScaleTwoAroundThePosition) {
  AddPicture("p/pic", Texture(20, 10, Corner(20, 10, 10, 5, kRed, kBlue)), 20, 10);
  CDxImage image;
  ASSERT_TRUE(image.LoadResource("p/pic"));
  image._SetPos(SPoint(30, 20));
  image._SetSize(SSize(40, 20));
  root_.AddChild(&image);
  Draw();
  ExpectRect(Extent(kWhite), 30, 20, 70, 40);
  // The stretched picture is filtered: only the parts away from the colour edge are exact.
  EXPECT_EQ(Pixel(30, 20), kRed);
  // The element doubles the picture, so (46, 26) reads texel (8, 3) inside the red 10x5 corner and
  // (54, 34) reads texel (12, 7) outside it.
  EXPECT_EQ(Pixel(46, 26), kRed);
  EXPECT_EQ(Pixel(54, 34), kBlue);
  EXPECT_EQ(Pixel(69, 39), kBlue);

  D3DXMATRIX saved;
  D3DXVECTOR2 scale;
  // BeginRender returns true and reports the scale when the size differs from the clip; at the
  // natural size it returns false with scale 1.
  EXPECT_TRUE(image.BeginRender(system_.get(), SPoint(30, 20), saved, scale));
  EXPECT_EQ(scale.x, 2.0f);
  EXPECT_EQ(scale.y, 2.0f);
  image.EndRender(system_.get(), saved);
  image._SetSize(SSize(20, 10));
  EXPECT_FALSE(image.BeginRender(system_.get(), SPoint(30, 20), saved, scale));
  EXPECT_EQ(scale.x, 1.0f);
}

TEST_F(ImageTest, AQuarterTurnTurnsThePictureAroundItsAxis) {
  AddPicture("p/pic", Texture(20, 10, Corner(20, 10, 1, 1, kRed, kRed)), 20, 10);
  CDxImage image;
  ASSERT_TRUE(image.LoadResource("p/pic"));
  image._SetPos(SPoint(100, 50));
  image._SetRot(NEngine::CAngle(static_cast<float>(M_PI / 2)));
  root_.AddChild(&image);
  Draw();
  // (x, y) turns to (-y, x) around the position.
  ExpectRect(Extent(kWhite), 90, 50, 100, 70);

  image._SetAxis(SPoint(10, 5));
  Draw();
  // Around the centre (110, 55): 10 wide and 20 high.
  ExpectRect(Extent(kWhite), 105, 45, 115, 65);
}

TEST_F(ImageTest, TheColourModulatesTheTextureAndColourZeroDrawsNothing) {
  AddPicture("p/white", Texture(10, 10, std::vector<uint32_t>(100, kWhite)), 10, 10);
  AddPicture("p/red", Texture(10, 10, std::vector<uint32_t>(100, kRed)), 10, 10);
  CDxImage tinted, faded;
  ASSERT_TRUE(tinted.LoadResource("p/white"));
  ASSERT_TRUE(faded.LoadResource("p/red"));
  tinted._SetPos(SPoint(10, 10));
  faded._SetPos(SPoint(40, 10));
  // The colour is ARGB: opaque green times a white texture gives green.
  tinted.SetColor(0xFF00FF00u);
  faded._SetAlpha(128);
  root_.AddChild(&tinted);
  root_.AddChild(&faded);
  Draw();
  EXPECT_EQ(Pixel(15, 15), kGreen);
  uint32_t half = Pixel(45, 15);
  EXPECT_EQ(half >> 16, 0xFFu);
  // Alpha 128 blends red over white: red stays 255 and green and blue land near 127.
  EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 127, 2);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 127, 2);

  faded.SetColor(0);
  // A colour of zero or a hidden element makes RenderAt return false.
  EXPECT_FALSE(faded.RenderAt(system_.get(), SPoint(0, 0), SRect()));
  faded.SetColor(0xFFFFFFFFu);
  faded._SetVisiable(false);
  EXPECT_FALSE(faded.RenderAt(system_.get(), SPoint(0, 0), SRect()));
}

TEST_F(ImageTest, AClippingContainerCutsTheImage) {
  AddPicture("p/pic", Texture(64, 64, std::vector<uint32_t>(64 * 64, kRed)), 64, 64);
  CDxContainer box;
  box._SetPos(SPoint(10, 10));
  box._SetSize(SSize(20, 30));
  box.SetScissorRect(true);
  CDxImage image;
  ASSERT_TRUE(image.LoadResource("p/pic"));
  // The image's top-left is (5, 15) in scene terms, and the box's scissor cuts the drawing to (10,
  // 15, 30, 40).
  image._SetPos(SPoint(-5, 5));
  box.AddChild(&image);
  root_.AddChild(&box);
  Draw();
  ExpectRect(Extent(kWhite), 10, 15, 30, 40);
}

TEST_F(ImageTest, AClipThatMissesTheRegionDrawsNothing) {
  AddPicture("p/pic", Texture(64, 64, std::vector<uint32_t>(64 * 64, kRed)), 64, 64);
  CDxImage image;
  ASSERT_TRUE(image.LoadResource("p/pic"));
  image.SetCliperRect(SRect(100, 100, 120, 120));
  // The clip gives the size even when it lies wholly outside the picture, and nothing is drawn.
  EXPECT_EQ(image._GetSize(), SSize(20, 20));
  root_.AddChild(&image);
  Draw();
  EXPECT_EQ(CountPixels(kWhite), qvtest::kBackWidth * qvtest::kBackHeight);
}

}  // namespace

// Nine-part pictures: the layout around the middle, stretching to an outer size (corners keep
// their size, edges and centre stretch) on screenshots, the one-pixel middles, and copies that
// draw their own parts.
#include "engine/widgets/nine_cut_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CNineCutImage;
using NEngine::CRect;

// A 30 x 30 picture cut at 10 and 20 both ways: nine 10 x 10 blocks, block (column c, row k) in
// CellColour(c * 3 + k), the part number that shows it.
std::vector<uint32_t> NineBlocks() {
  std::vector<uint32_t> pixels(30 * 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) pixels[static_cast<size_t>(y) * 30 + x] = qvtest::CellColour((x / 10) * 3 + y / 10);
  return pixels;
}

class NineCutImageTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    WidgetSceneTest::SetUp();
    // If the base fixture failed fatally there is no scene, so no picture is added.
    if (HasFatalFailure()) return;
    AddPicture("panel", Texture(30, 30, NineBlocks()), 30, 30);
  }
};

TEST_F(NineCutImageTest, StartsEmptyAsAContainer) {
  CNineCutImage nine;
  EXPECT_EQ(nine.GetEleType(), NEngine::DX_ELE_CONTAINER);
  EXPECT_EQ(nine.GetChildCount(), 0u);
  EXPECT_EQ(nine.GetMidWidth(), 0);
}

TEST_F(NineCutImageTest, LoadResourceCutsNinePartsInColumnOrder) {
  CNineCutImage nine;
  EXPECT_TRUE(nine.LoadResource("panel", SRect(10, 10, 20, 20)));
  ASSERT_EQ(nine.GetChildCount(), 9u);
  for (int part = 0; part < 9; ++part) {
    SCOPED_TRACE(part);
    // Parts run down each column first: part 3 is the top of the middle column. Part 5 is c = 1, k
    // = 2, so it is cut at (10, 20, 20, 30) and placed at (10, 20).
    const int c = part / 3, k = part % 3;
    EXPECT_EQ(nine.GetChildAt(part), &nine.GetPart(part));
    EXPECT_EQ(nine.GetPart(part).GetCliperRect(), CRect(c * 10, k * 10, c * 10 + 10, k * 10 + 10));
    EXPECT_EQ(nine.GetPart(part)._GetPos(), SPoint(c * 10.0f, k * 10.0f));
  }
  EXPECT_EQ(nine._GetSize(), SSize(30, 30));
  EXPECT_EQ(nine.GetMidWidth(), 10);
  EXPECT_EQ(nine.GetRealMidRect().right, 20);
}

TEST_F(NineCutImageTest, StretchingKeepsTheCornersAndStretchesEdgesAndCentre) {
  CNineCutImage nine;
  nine.LoadResource("panel", SRect(10, 10, 20, 20));
  // With 10-pixel borders, a 100 x 50 outer size leaves a middle of 100 - 20 = 80 by 50 - 20 = 30.
  nine._SetSize(SSize(100, 50));
  EXPECT_EQ(nine.GetMidWidth(), 80);
  EXPECT_EQ(nine.GetMidHeight(), 30);
  // The far column starts at border plus middle, 10 + 80 = 90. The far row starts at 10 + 30 = 40.
  for (int part : {6, 7, 8}) EXPECT_EQ(nine.GetPart(part)._GetX(), 90);
  for (int part : {2, 5, 8}) EXPECT_EQ(nine.GetPart(part)._GetY(), 40);
  EXPECT_EQ(nine._GetSize(), SSize(100, 50));

  nine._SetPos(SPoint(20, 30));
  root_.AddChild(&nine);
  Draw();
  // Corners 10 x 10, top and bottom edges 80 x 10, side edges 10 x 30, centre 80 x 30.
  const int areas[9] = {100, 300, 100, 800, 2400, 800, 100, 300, 100};
  for (int part = 0; part < 9; ++part) EXPECT_EQ(CountPixels(qvtest::CellColour(part)), areas[part]) << part;
  // (20, 30) is the image's first pixel, and (119, 79) = (20 + 100 - 1, 30 + 50 - 1) is its last.
  // The centre spans x 30..110 and y 40..70, so (70, 55) lies in it. (120, 55) is one pixel past
  // the right edge and shows the white background.
  EXPECT_EQ(Pixel(20, 30), qvtest::CellColour(0));
  EXPECT_EQ(Pixel(119, 79), qvtest::CellColour(8));
  EXPECT_EQ(Pixel(70, 55), qvtest::CellColour(4));
  EXPECT_EQ(Pixel(120, 55), 0xFFFFFFu);
}

TEST_F(NineCutImageTest, MiddleSizesMoveTheFarColumnAndRow) {
  CNineCutImage nine;
  nine.LoadResource("panel", SRect(10, 10, 20, 20));
  // Part 8 lands at border plus middle, (10 + 5, 10 + 40). The outer size becomes 10 + 5 + 10 by
  // 10 + 40 + 10.
  nine.SetMidSize(SSize(5, 40));
  EXPECT_EQ(nine.GetPart(4)._GetSize(), SSize(5, 40));
  EXPECT_EQ(nine.GetPart(8)._GetPos(), SPoint(15, 50));
  EXPECT_EQ(nine._GetSize(), SSize(25, 60));
  nine._SetWidth(12);  // narrower than the two borders: the middle goes negative, as laid down
  // 12 - 10 - 10 = -8.
  EXPECT_EQ(nine.GetMidWidth(), -8);
}

TEST_F(NineCutImageTest, OnePixelMiddlesComeFromThePointOrThePictureCentre) {
  AddPicture("odd", Texture(31, 21, std::vector<uint32_t>(31 * 21, 0x123456)), 31, 21);
  CNineCutImage centred;
  // With no point, the one-pixel middle starts at the picture's centre: 31 / 2 = 15.5 and 21 / 2 =
  // 10.5.
  EXPECT_TRUE(centred.LoadResource("odd", static_cast<const SPoint*>(nullptr)));
  const SRect& mid = centred.GetRealMidRect();
  EXPECT_EQ(mid.left, 15.5f);
  EXPECT_EQ(mid.top, 10.5f);
  EXPECT_EQ(mid.right, 16.5f);
  EXPECT_EQ(mid.bottom, 11.5f);
  CNineCutImage pointed;
  // A given point becomes the middle's top-left corner, so the middle spans 4..5 by 6..7.
  const SPoint at(4, 6);
  EXPECT_TRUE(pointed.LoadResource("odd", &at));
  EXPECT_EQ(pointed.GetRealMidRect().left, 4);
  EXPECT_EQ(pointed.GetRealMidRect().bottom, 7);
  EXPECT_EQ(pointed.GetMidWidth(), 1);
}

TEST_F(NineCutImageTest, AMissingPictureStillReturnsTrue) {
  CNineCutImage nine;
  // A name that was never registered is still accepted and still yields all nine parts.
  EXPECT_TRUE(nine.LoadResource("nowhere", SRect(1, 1, 2, 2)));
  EXPECT_EQ(nine.GetChildCount(), 9u);
}

TEST_F(NineCutImageTest, ASecondLayoutReusesTheParts) {
  CNineCutImage nine;
  nine.LoadResource("panel", SRect(10, 10, 20, 20));
  // A second load recuts the same nine children rather than adding more, so the centre now covers
  // 5..25.
  nine.LoadResource("panel", SRect(5, 5, 25, 25));
  EXPECT_EQ(nine.GetChildCount(), 9u);
  EXPECT_EQ(nine.GetPart(4).GetCliperRect(), CRect(5, 5, 25, 25));
}

TEST_F(NineCutImageTest, ACopyDrawsItsOwnPartsAndOutlivesTheSource) {
  // The source is on the heap so it can be destroyed before the copy is drawn.
  auto source = std::make_unique<CNineCutImage>();
  source->LoadResource("panel", SRect(10, 10, 20, 20));
  source->_SetSize(SSize(60, 40));
  CNineCutImage copy(*source);
  ASSERT_EQ(copy.GetChildCount(), 9u);
  for (int part = 0; part < 9; ++part) {
    // Each child of the copy is the copy's own part with the copy as its parent. The source's
    // parts keep the source as their parent.
    EXPECT_EQ(copy.GetChildAt(part), &copy.GetPart(part));
    EXPECT_EQ(copy.GetPart(part)._GetParent(), &copy);
  }
  EXPECT_EQ(source->GetPart(0)._GetParent(), source.get());
  source.reset();
  EXPECT_EQ(copy._GetSize(), SSize(60, 40));
  copy._SetPos(SPoint(10, 10));
  root_.AddChild(&copy);
  Draw();
  // The centre of a 60 x 40 copy is (60 - 20) by (40 - 20), so 800 pixels.
  EXPECT_EQ(CountPixels(qvtest::CellColour(4)), 40 * 20);

  CNineCutImage assigned;
  assigned = copy;
  EXPECT_EQ(assigned.GetChildCount(), 9u);
  EXPECT_EQ(assigned.GetChildAt(4), &assigned.GetPart(4));
  // Assigning a second time replaces the parts; it does not append nine more children.
  assigned = copy;
  EXPECT_EQ(assigned.GetChildCount(), 9u);
}

}  // namespace

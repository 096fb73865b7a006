// The nine-part frame: the cut of a frame picture with 10-pixel borders, a picture too small for
// its borders, and the layout that keeps corners whole while edges and centre stretch.
#include "engine/widgets/nine_frame.h"

#include <gtest/gtest.h>

#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CDxImage;
using NEngine::CRect;

class NineFrameTest : public qvtest::WidgetSceneTest {
 protected:
  void Load(const char* name) {
    for (int i = 0; i < NEngine::NINE_PART_COUNT; ++i) {
      parts_[i] = &images_[i];
      ASSERT_TRUE(images_[i].LoadResource(name));
    }
  }
  CDxImage images_[NEngine::NINE_PART_COUNT];
  CDxImage* parts_[NEngine::NINE_PART_COUNT] = {};
};

TEST_F(NineFrameTest, APictureTooSmallForItsBordersGetsEmptyMiddlesInsideIt) {
  AddStrip("small", 1, 1, 15, 12);
  Load("small");
  NEngine::CutNineFrame(parts_);
  const CRect cuts[] = {
      {10, 0, 10, 10},  {10, 10, 10, 12}, {0, 10, 10, 10}, {10, 10, 15, 10}, {10, 10, 10, 10},
      {0, 0, 10, 10},   {0, 10, 10, 12},  {10, 0, 15, 10}, {10, 10, 15, 12},
  };
  for (int i = 0; i < NEngine::NINE_PART_COUNT; ++i) {
    SCOPED_TRACE(i);
    const CRect& cut = images_[i].GetCliperRect();
    EXPECT_EQ(cut, cuts[i]);
    EXPECT_LE(cut.right, 15);
    EXPECT_LE(cut.bottom, 12);
  }
}

TEST_F(NineFrameTest, AFrameSmallerThanItsBordersGetsNoNegativeSizes) {
  // Unbound images: the layout needs no picture.
  for (int i = 0; i < NEngine::NINE_PART_COUNT; ++i) parts_[i] = &images_[i];
  NEngine::LayNineFrame(parts_, 12, 8);
  for (int i = 0; i < NEngine::NINE_PART_COUNT; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(images_[i]._GetWidth(), 0);
    EXPECT_GE(images_[i]._GetHeight(), 0);
  }
  EXPECT_EQ(images_[NEngine::NINE_CENTRE]._GetSize(), SSize(0, 0));
  EXPECT_EQ(images_[NEngine::NINE_BOTTOM_RIGHT]._GetPos(), SPoint(2, -2));
}

}  // namespace

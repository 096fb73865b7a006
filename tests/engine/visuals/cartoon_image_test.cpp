// Animations of pictures: a picture shown over several frames, a strip played cell by cell and
// drawn, numbered pictures of a folder, and the refusals that leave no picture behind.
#include <gtest/gtest.h>

#include "engine/visuals/cartoon.h"
#include "engine/widgets/index_image.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/support/test_engine.h"
#include "tests/engine/widgets/widget_scene.h"

namespace {

using namespace NEngine;

class CartoonImageTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    // The manual clock is installed before the base SetUp and removed only after the base
    // TearDown, so the whole scene runs on it.
    qvwin::test::UseManualClock(9'000'000);
    WidgetSceneTest::SetUp();
  }
  void TearDown() override {
    WidgetSceneTest::TearDown();
    qvwin::test::UseRealClock();
  }
  // Advances the manual clock and then lets the engine run its timers at the new timeGetTime.
  void Tick(DWORD ms) {
    qvwin::test::AdvanceManualClock(ms);
    engine_.TimerRate(timeGetTime());
  }

  qvtest::TestEngine engine_;
};

// Exposed for the file-name rule.
class NamingCartoon : public CCartoonEx {
 public:
  using CCartoonEx::GetImageFileName;
};

TEST_F(CartoonImageTest, APictureShownOverSeveralFramesIsOwnedByItsFirstEntry) {
  AddStrip("pic", 1, 1, 10, 10);
  CCartoonEx cartoon;
  // One picture is shown over 3 frames. There is one child at (5, 6), every frame has one entry
  // pointing at it, and only frame 0's entry owns it.
  ASSERT_TRUE(cartoon.AddFrameImage("pic", SPoint(5, 6), 3, -1));
  ASSERT_EQ(cartoon.GetChildCount(), 1u);
  CDxElement* image = cartoon.GetChildAt(0);
  EXPECT_EQ(image->_GetPos(), SPoint(5, 6));
  ASSERT_EQ(cartoon.GetFrameSize(), 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(cartoon.GetFrameData(i).GetSize(), 1);
    EXPECT_EQ(cartoon.GetFrameData(i)[0]->m_pElement, image);
    EXPECT_EQ(cartoon.GetFrameData(i)[0]->m_bOwn, i == 0);
  }
  cartoon.RemoveFrame(0);  // the picture goes, and the entries that showed it with it
  EXPECT_EQ(cartoon.GetChildCount(), 0u);
  EXPECT_EQ(cartoon.GetFrameData(0).GetSize(), 0);
}

TEST_F(CartoonImageTest, PicturesThatDoNotLoadAreRefusedAndLeaveNothingBehind) {
  CCartoonEx cartoon;
  // The picture does not load, so the call returns false and adds no child, although two frames
  // are built.
  EXPECT_FALSE(cartoon.AddFrameImage("missing", SPoint(), 2, -1));
  EXPECT_EQ(cartoon.GetFrameSize(), 2);  // the frames built first stay
  EXPECT_EQ(cartoon.GetChildCount(), 0u);
  EXPECT_FALSE(cartoon.AddFrameIndexImage("missing", 1, 4, SPoint(), -1));
  EXPECT_FALSE(cartoon.AddFrameDirImage("missing", SPoint(), -1));
  AddStrip("strip", 1, 4, 10, 10);
  EXPECT_FALSE(cartoon.AddFrameIndexImage("strip", 0, 4, SPoint(), -1));  // no cells
  // A negative cell count is refused just as zero is.
  EXPECT_FALSE(cartoon.AddFrameIndexImage("strip", 1, -4, SPoint(), -1));
  EXPECT_FALSE(cartoon.AddFrameImage("strip", SPoint(), 0, -1));  // no entry would own it
  EXPECT_EQ(cartoon.GetChildCount(), 0u);
  EXPECT_EQ(cartoon.GetFrameSize(), 2);
}

TEST_F(CartoonImageTest, AStripPlaysOneCellPerFrameAndDrawsIt) {
  AddStrip("strip", 2, 3, 10, 10);
  CCartoonEx cartoon;
  // A strip of 2 by 3 cells gives six frames, one per cell. Only the first entry owns the strip.
  ASSERT_TRUE(cartoon.AddFrameIndexImage("strip", 2, 3, SPoint(20, 10), -1));
  ASSERT_EQ(cartoon.GetFrameSize(), 6);
  CIndexImage* strip = dynamic_cast<CIndexImage*>(cartoon.GetChildAt(0));
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(cartoon.GetFrameData(0)[0]->m_bOwn);
  EXPECT_FALSE(cartoon.GetFrameData(5)[0]->m_bOwn);
  root_.AddChild(&cartoon);
  // With four 10 ms ticks per cell, the test expects one cell per 40 ms. Playing without looping
  // stops after the last cell.
  cartoon.initTime(40, 1);
  cartoon.Play(false);
  for (int cell = 0; cell < 6; ++cell) {
    SCOPED_TRACE(cell);
    for (int tick = 0; tick < 4; ++tick) Tick(10);
    EXPECT_EQ(strip->GetIndexId(), cell);
    Draw();
    // The strip is drawn at (20, 10) with 10 by 10 cells. Pixel (25, 15) falls inside it, and a
    // count of exactly 100 means that only one cell's colour is on screen.
    EXPECT_EQ(Pixel(25, 15), qvtest::CellColour(cell));
    EXPECT_EQ(CountPixels(qvtest::CellColour(cell)), 100);
  }
  EXPECT_TRUE(cartoon.IsStop());
  root_.RemoveChild(&cartoon);
}

TEST_F(CartoonImageTest, AFolderOfNumberedPicturesBecomesOneFramePerPicture) {
  NamingCartoon naming;
  // File names are one-based under the folder: index 0 gives "1.png" and index 11 gives "12.png".
  EXPECT_STREQ(naming.GetImageFileName("anim\\walk", 0).c_str(), "anim\\walk\\1.png");
  EXPECT_STREQ(naming.GetImageFileName("x", 11).c_str(), "x\\12.png");
  for (int i = 1; i <= 3; ++i) AddStrip("walk\\" + std::to_string(i) + ".png", 1, 1, 8, 8);
  AddStrip("walk\\5.png", 1, 1, 8, 8);  // after a gap: not reached
  CCartoonEx cartoon;
  // The null frame comes first, so the three loaded pictures take frames 1 to 3, for four frames
  // in all.
  ASSERT_TRUE(cartoon.AddNullFrame(1));
  ASSERT_TRUE(cartoon.AddFrameDirImage("walk", SPoint(3, 4), -1));
  ASSERT_EQ(cartoon.GetFrameSize(), 4);
  EXPECT_EQ(cartoon.GetChildCount(), 3u);
  for (int i = 1; i < 4; ++i) {
    ASSERT_EQ(cartoon.GetFrameData(i).GetSize(), 1);
    EXPECT_TRUE(cartoon.GetFrameData(i)[0]->m_bOwn);
    // Each picture frame owns its own picture, placed at the given position.
    EXPECT_EQ(cartoon.GetFrameData(i)[0]->m_pElement->_GetPos(), SPoint(3, 4));
  }
}

}  // namespace

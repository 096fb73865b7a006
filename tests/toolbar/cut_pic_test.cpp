// The clock digits: a strip of ten digits is cut into ten equal cells, and a digit shows its cell.
#include "toolbar/cut_pic.h"

#include <gtest/gtest.h>

#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CRect;

// The base fixture supplies AddStrip, root_, Draw, Pixel and CountPixels; this fixture adds
// nothing of its own.
class CutPicTest : public qvtest::WidgetSceneTest {};

TEST_F(CutPicTest, ADigitPictureTwoHundredWideGivesCellsTwentyWide) {
  // One row of ten cells, each 20 by 14, makes a strip 200 wide, so digit d's cell spans 20*d to
  // 20*(d+1); digit 3, for example, spans 60 to 80.
  AddStrip("num", 1, 10, 20, 14);
  CCutPic digits;
  ASSERT_TRUE(digits.LoadResource("num"));
  digits.InitClockDigits();
  for (int d = 0; d < CCutPic::kDigitCount; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(digits.GetCell(d).left, 20.0f * d);
    EXPECT_EQ(digits.GetCell(d).right, 20.0f * (d + 1));
    EXPECT_EQ(digits.GetCell(d).top, 0);
    EXPECT_EQ(digits.GetCell(d).bottom, 14);
  }
}

TEST_F(CutPicTest, DigitThreeShowsItsCellOnScreen) {
  AddStrip("num", 1, 10, 20, 14);
  CCutPic digits;
  ASSERT_TRUE(digits.LoadResource("num"));
  digits.InitClockDigits();
  digits._SetPos(SPoint(5, 5));
  root_.AddChild(&digits);
  ASSERT_TRUE(digits.ShowDigit(3));
  // Showing digit 3 clips the picture to its cell, 60 to 80, and gives the element that cell's
  // size.
  EXPECT_EQ(digits.GetCliperRect(), CRect(60, 0, 80, 14));
  EXPECT_EQ(digits._GetSize(), SSize(20, 14));
  Draw();
  // The point (15, 10) lies inside the element placed at (5, 5). All 20*14 = 280 pixels it draws
  // have cell 3's colour, and none have cell 4's.
  EXPECT_EQ(Pixel(15, 10), qvtest::CellColour(3));
  EXPECT_EQ(CountPixels(qvtest::CellColour(3)), 20 * 14);
  EXPECT_EQ(CountPixels(qvtest::CellColour(4)), 0);
}

TEST_F(CutPicTest, DigitsOutsideZeroToNineAreRefusedAndTheShownCellStays) {
  AddStrip("num", 1, 10, 20, 14);
  CCutPic digits;
  ASSERT_TRUE(digits.LoadResource("num"));
  digits.InitClockDigits();
  ASSERT_TRUE(digits.ShowDigit(7));
  for (int digit : {-1, 10, 254, 255}) {
    SCOPED_TRACE(digit);
    EXPECT_FALSE(digits.ShowDigit(digit));
    // Digit 7's clip, 140 to 160, survives each refused digit.
    EXPECT_EQ(digits.GetCliperRect(), CRect(140, 0, 160, 14));
  }
}

TEST_F(CutPicTest, APictureNarrowerThanTenPixelsOrMissingGivesEmptyCells) {
  // A picture 7 pixels wide yields ten cells of width 0. ShowDigit still accepts an in-range digit
  // but shows nothing, and an unloaded picture behaves the same way.
  AddStrip("thin", 1, 1, 7, 9);
  CCutPic thin;
  ASSERT_TRUE(thin.LoadResource("thin"));
  thin.InitClockDigits();
  EXPECT_TRUE(thin.ShowDigit(5));
  EXPECT_EQ(thin._GetWidth(), 0);
  CCutPic missing;
  EXPECT_FALSE(missing.LoadResource("nowhere"));
  missing.InitClockDigits();
  EXPECT_TRUE(missing.ShowDigit(2));
  EXPECT_EQ(missing.GetCell(2).GetWidth(), 0);
}

}  // namespace

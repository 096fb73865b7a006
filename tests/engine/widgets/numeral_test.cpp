// Digit images and the two- and four-digit rows placed into a caller's container.
#include "engine/widgets/numeral.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CFourSerial;
using NEngine::CNumeral;
using NEngine::CSerialPanel;
using NEngine::CDxContainer;

// The digits a row shows: the digit of each visible one, "-" for a hidden one.
template <class Row>
std::string Shown(Row& row, int count) {
  std::string out;
  for (int k = 0; k < count; ++k) {
    CNumeral& digit = row.Digit(k);
    if (!out.empty()) out += ' ';
    // The digit is recovered from the cut: left 84 with 12-pixel cells gives 7.
    out += digit._GetVisiable() ? std::to_string(digit.GetCliperRect().left / digit.GetCellWidth()) : "-";
  }
  return out;
}

class NumeralTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // A one-row strip of ten 12 x 18 cells, so digit d is cut at x = 12 * d.
    AddStrip("room/digits", 1, 10, 12, 18);
  }
};

TEST_F(NumeralTest, LoadResourceCutsTenWholePixelCells) {
  // A 125 x 17.5 picture with no texture gives cells of 12.5 x 17.5, which are truncated to whole
  // pixels: 12 x 17.
  AddPicture("odd", nullptr, 125, 17.5f);
  CNumeral digit;
  // A null name is refused. A name never registered is accepted.
  EXPECT_FALSE(digit.LoadResource(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(digit.LoadResource("odd"));
  EXPECT_EQ(digit.GetCellWidth(), 12);
  EXPECT_EQ(digit.GetCellHeight(), 17);
  EXPECT_TRUE(digit.LoadResource("missing"));
  EXPECT_TRUE(digit.LoadResource("room/digits"));
  // The image takes the size of one cell.
  EXPECT_EQ(digit._GetSize(), SSize(12, 18));
}

TEST_F(NumeralTest, SetImgSerialShowsOneDigitAndRefusesTen) {
  CNumeral digit;
  digit.LoadResource("room/digits");
  EXPECT_TRUE(digit.SetImgSerial(7));
  // Digit 7 starts at 7 * 12 = 84.
  EXPECT_EQ(digit.GetCliperRect(), NEngine::CRect(84, 0, 96, 18));
  digit._SetVisiable(false);
  // 10 is refused and leaves both the hidden state and the old cut as they were.
  EXPECT_FALSE(digit.SetImgSerial(10));
  EXPECT_FALSE(digit._GetVisiable());
  EXPECT_EQ(digit.GetCliperRect(), NEngine::CRect(84, 0, 96, 18));
  EXPECT_TRUE(digit.SetSituation(3, 4));
  EXPECT_EQ(digit._GetPos(), SPoint(3, 4));
  root_.AddChild(&digit);
  digit.SetImgSerial(2);
  Draw();
  // The count only reaches 12 * 18 if the digit is drawn, so accepting digit 2 makes the image
  // visible again after it was hidden.
  EXPECT_EQ(CountPixels(qvtest::CellColour(2)), 12 * 18);
}

// Each case gives the value, the leading-zero flag, whether SetNumeral accepts it and what the row
// then shows.
struct SerialCase {
  unsigned short value;
  bool leadingZero;
  bool accepted;
  const char* shown;
};

TEST_F(NumeralTest, TwoDigitRowsShowOneToNinetyNine) {
  // Accepted cases get a fresh row. Refused ones reuse a row that already shows 42, so "4 2"
  // proves a refusal changes nothing. 0 and 100 are refused even with leading zeros on.
  const SerialCase cases[] = {
      {5, false, true, "- 5"}, {5, true, true, "0 5"},    {42, false, true, "4 2"},
      {99, true, true, "9 9"}, {0, true, false, "4 2"},   {100, true, false, "4 2"},
  };
  CDxContainer parent;
  CSerialPanel row;
  // A null parent or a null picture name makes Initialize fail.
  ASSERT_FALSE(row.Initialize(nullptr, "room/digits", true));
  ASSERT_FALSE(row.Initialize(&parent, nullptr, true));
  for (const SerialCase& c : cases) {
    SCOPED_TRACE(c.value);
    if (c.accepted) {
      CSerialPanel fresh;
      CDxContainer holder;
      ASSERT_TRUE(fresh.Initialize(&holder, "room/digits", c.leadingZero));
      // Initialize adds its two digits to the given container.
      EXPECT_EQ(holder.GetChildCount(), 2u);
      EXPECT_TRUE(fresh.SetNumeral(c.value));
      EXPECT_EQ(Shown(fresh, 2), c.shown);
    } else {
      ASSERT_TRUE(row.Initialize(&parent, "room/digits", true));
      row.SetNumeral(42);
      EXPECT_FALSE(row.SetNumeral(c.value));
      EXPECT_EQ(Shown(row, 2), c.shown);
      // Clearing the parent lets the next refused case initialise into an empty container.
      parent.RemoveAllChild();
    }
  }
}

TEST_F(NumeralTest, TwoDigitRowsArePlacedByTheInterval) {
  CSerialPanel row;
  row.Initialize(&root_, "room/digits", true);
  row.SetPosition(20, 30);
  EXPECT_EQ(row.Digit(0)._GetPos(), SPoint(20, 30));
  // The default interval is 35 - 20 = 15. After SetInterval(40) the second digit sits at 20 + 40 =
  // 60.
  EXPECT_EQ(row.Digit(1)._GetPos(), SPoint(35, 30));
  row.SetInterval(40);
  EXPECT_EQ(row.Digit(1)._GetPos(), SPoint(60, 30));
  row.SetNumeral(37);
  Draw();
  // x 25 falls in the first digit (20..32) and x 65 in the second (60..72).
  EXPECT_EQ(Pixel(25, 35), qvtest::CellColour(3));
  EXPECT_EQ(Pixel(65, 35), qvtest::CellColour(7));
  // SerialPanel(false) hides both digits.
  row.SerialPanel(false);
  EXPECT_EQ(Shown(row, 2), "- -");
}

TEST_F(NumeralTest, FourDigitRowsShowOneToNineThousandNineHundredNinetyNine) {
  // Digits fill from the left and the unused ones are hidden. 10000 and 0 are refused and leave
  // 1024 showing.
  const SerialCase cases[] = {
      {7, false, true, "7 - - -"},    {9, false, true, "9 - - -"},    {10, false, true, "1 0 - -"},
      {999, false, true, "9 9 9 -"},  {9999, false, true, "9 9 9 9"}, {1024, false, true, "1 0 2 4"},
      {10000, false, false, "1 0 2 4"}, {0, false, false, "1 0 2 4"},
  };
  CDxContainer parent;
  CFourSerial row;
  EXPECT_FALSE(row.Initialize(nullptr, "room/digits"));
  ASSERT_TRUE(row.Initialize(&parent, "room/digits"));
  // Initialize adds four digits to the parent.
  EXPECT_EQ(parent.GetChildCount(), 4u);
  for (const SerialCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(row.SetNumeral(c.value), c.accepted);
    EXPECT_EQ(Shown(row, 4), c.shown);
  }
}

TEST_F(NumeralTest, FourDigitRowsAreSteppedByTheirInterval) {
  CFourSerial row;
  row.Initialize(&root_, "room/digits");
  row.SetPosition(70, 12);
  // By default the digits step 13 pixels apart: 70, 83, 96, 109.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(row.Digit(k)._GetPos(), SPoint(70.0f + 13 * k, 12)) << k;
  row.SetInterval(20);  // moves the second digit only
  // 70 + 20 = 90, while the third digit stays at 96.
  EXPECT_EQ(row.Digit(1)._GetX(), 90);
  EXPECT_EQ(row.Digit(2)._GetX(), 96);
  row.SetPosition(0, 0);
  // Repositioning lays all four digits out at the new interval: 0, 20, 40, 60.
  EXPECT_EQ(row.Digit(3)._GetX(), 60);
  row.SerialPanel(false);
  // SerialPanel(false) hides all four digits.
  EXPECT_EQ(Shown(row, 4), "- - - -");
}

}  // namespace

// Number displays: every alignment, widths that fit and that do not, signs, the sign cell, the
// fill flag, box sizes and centring, the refusals and copies with slots of their own.
#include "engine/widgets/number_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CNumberImage;

// What the slots show: the cell of each visible slot, "-" for a hidden one.
std::string Shown(CNumberImage& number) {
  // The result joins the slots with single spaces, for example "- - 0" for 0 right-aligned in
  // three slots.
  std::string out;
  for (int i = 0; i < number.GetSlotCount(); ++i) {
    NEngine::CIndexImage* slot = number.GetSlot(i);
    if (!out.empty()) out += ' ';
    out += slot->_GetVisiable() ? std::to_string(slot->GetIndexId()) : "-";
  }
  return out;
}

class NumberImageTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // The strips are cut into 10 x 16 and 8 x 12 cells, the sizes a slot takes on once the row is
    // set up.
    AddStrip("digits", 1, 10, 10, 16);  // 0-9 side by side
    AddStrip("gold", 11, 1, 8, 12);     // sign cell, then 0-9, stacked
  }
};

TEST_F(NumberImageTest, StartsRightAlignedWithoutSlots) {
  CNumberImage number;
  // A default display aligns right (1) and has no slots. ShowNumber still returns the digit count
  // of its value, 3 for 120.
  EXPECT_EQ(number.GetAlignment(), 1);
  EXPECT_EQ(number.GetSlotCount(), 0);
  EXPECT_EQ(number.GetEleType(), NEngine::DX_ELE_CONTAINER);
  EXPECT_EQ(number.ShowNumber(120), 3);  // nothing to show it in
}

TEST_F(NumberImageTest, InitImageLaysTheSlotsOutAtCellSize) {
  CNumberImage number;
  // The arguments are picture, grid rows, grid columns, slot count, fill, sign and alignment.
  ASSERT_TRUE(number.initImage("digits", 1, 10, 4, false, false, 0));
  EXPECT_EQ(number.GetChildCount(), 4u);
  // Four 10 x 16 cells side by side give 40 x 16.
  EXPECT_EQ(number._GetSize(), SSize(40, 16));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(number.GetSlot(i)->_GetPos(), SPoint(10.0f * i, 0));
    EXPECT_EQ(number.GetSlot(i)->_GetSize(), SSize(10, 16));
  }
}

// Each case gives the slot count, alignment, fill and sign flags and the value. It also gives the
// expected slot cells and ShowNumber's return, the digit count of the value's magnitude.
struct ShowCase {
  int slots;
  NEngine::BerthFlag alignment;
  bool fill, sign;
  int value;
  const char* shown;
  int digits;
};

TEST_F(NumberImageTest, ShowNumberPlacesTheMagnitudeByAlignment) {
  // Negative values show only their magnitude when there is no sign cell. A number too long for
  // its slots keeps its leading digits when left-aligned and its trailing digits when
  // right-aligned, and still returns its full digit count. On "gold", cell 0 is the sign and digit
  // d is cell d + 1. The sign slot shows cell 0 for positive values too, and a single slot holds
  // only the sign.
  const ShowCase cases[] = {
      {5, 0, false, false, -305, "3 0 5 - -", 3},
      {5, 1, false, false, -305, "- - 3 0 5", 3},
      {5, 4, false, false, 305, "3 0 5 - -", 3},
      {3, 0, false, false, 123456, "1 2 3", 6},
      {3, 1, false, false, 123456, "4 5 6", 6},
      {3, 1, false, false, 0, "- - 0", 1},
      {3, 0, false, false, 7, "7 - -", 1},
      {10, 1, false, false, INT_MAX, "2 1 4 7 4 8 3 6 4 7", 10},
      {10, 0, false, false, INT_MIN, "2 1 4 7 4 8 3 6 4 8", 10},
      {4, 0, false, true, 7, "0 8 - -", 1},
      {4, 1, false, true, -42, "0 - 5 3", 2},
      {4, 1, false, true, 98765, "0 8 7 6", 5},
      {4, 0, true, false, 42, "0 0 4 2", 2},  // fill: leading slots shown with the cell they had
      {4, 3, false, false, 42, "0 0 0 0", 2},  // bottom: places no digit
      {1, 0, false, true, 5, "0", 1},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.slots) + " slots, alignment " + std::to_string(c.alignment) + ", value " +
                 std::to_string(c.value));
    CNumberImage number;
    // Sign cases use the 11-row "gold" grid; the others use the 10-column "digits" grid.
    ASSERT_TRUE(number.initImage(c.sign ? "gold" : "digits", c.sign ? 11 : 1, c.sign ? 1 : 10, c.slots, c.fill, c.sign,
                                 c.alignment));
    EXPECT_EQ(number.ShowNumber(c.value), c.digits);
    EXPECT_EQ(Shown(number), c.shown);
    // Showing a number leaves the display itself visible.
    EXPECT_TRUE(number._GetVisiable());
  }
}

TEST_F(NumberImageTest, CentredDigitsStandInTheMiddleOfTheBox) {
  CNumberImage number;
  ASSERT_TRUE(number.initImage("digits", 1, 10, 5, false, false, 4));
  // 250 divided among 5 slots gives 50-pixel slots.
  number._SetSize(SSize(250, 16));  // digits 50 pixels wide
  number.ShowNumber(305);
  // Three centred digits are 150 wide in a 250 box, so they start at (250 - 150) / 2 = 50.
  EXPECT_EQ(number.GetSlot(0)->_GetX(), 50);
  EXPECT_EQ(number.GetSlot(1)->_GetX(), 100);
  EXPECT_EQ(number.GetSlot(2)->_GetX(), 150);

  number._SetPos(SPoint(0, 20));
  root_.AddChild(&number);
  Draw();
  // The box starts at y 20 and is 16 high, so y 28 is inside it. x 75 is the middle of the first
  // digit (50..100). x 25 lies left of the digits and shows the background.
  EXPECT_EQ(Pixel(75, 28), qvtest::CellColour(3));
  EXPECT_EQ(Pixel(125, 28), qvtest::CellColour(0));
  EXPECT_EQ(Pixel(175, 28), qvtest::CellColour(5));
  EXPECT_EQ(Pixel(25, 28), 0xFFFFFFu);
  EXPECT_EQ(CountPixels(qvtest::CellColour(3)), 50 * 16);
}

TEST_F(NumberImageTest, SetSizeDividesTheBoxAmongTheSlots) {
  CNumberImage number;
  ASSERT_TRUE(number.initImage("digits", 1, 10, 4, false, false, 0));
  // 200 / 4 = 50 per slot at full box height 40, each slot stepped 50 across.
  number._SetSize(SSize(200, 40));
  EXPECT_EQ(number._GetSize(), SSize(200, 40));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(number.GetSlot(i)->_GetSize(), SSize(50, 40));
    EXPECT_EQ(number.GetSlot(i)->_GetX(), 50.0f * i);
  }
  number.ShowNumber(9);  // a stretched slot stays stretched
  EXPECT_EQ(number.GetSlot(0)->_GetSize(), SSize(50, 40));
}

TEST_F(NumberImageTest, BadGridsAndSlotCountsAreRefused) {
  CNumberImage number;
  // A grid with zero rows or columns, a negative slot count and one slot over kMaxSlots are all
  // refused. None of the refusals leaves any slots behind.
  EXPECT_FALSE(number.initImage("digits", 0, 10, 4, false, false, 0));
  EXPECT_FALSE(number.initImage("digits", 1, 0, 4, false, false, 0));
  EXPECT_FALSE(number.initImage("digits", 1, 10, -1, false, false, 0));
  EXPECT_FALSE(number.initImage("digits", 1, 10, CNumberImage::kMaxSlots + 1, false, false, 0));
  EXPECT_EQ(number.GetSlotCount(), 0);
  // Zero slots is accepted; the digit count is still returned.
  EXPECT_TRUE(number.initImage("digits", 1, 10, 0, false, true, 1));
  EXPECT_EQ(number.ShowNumber(12), 2);
  number._SetSize(SSize(30, 10));  // no slots to divide among
  EXPECT_EQ(number._GetSize(), SSize(30, 10));
}

TEST_F(NumberImageTest, ASecondInitImageReplacesTheRow) {
  CNumberImage number;
  ASSERT_TRUE(number.initImage("digits", 1, 10, 4, false, false, 0));
  // The second call replaces both the slots and the children: 4 becomes 2, not 6.
  ASSERT_TRUE(number.initImage("digits", 1, 10, 2, false, false, 1));
  EXPECT_EQ(number.GetSlotCount(), 2);
  EXPECT_EQ(number.GetChildCount(), 2u);
}

TEST_F(NumberImageTest, CopiesHaveSlotsOfTheirOwn) {
  auto source = std::make_unique<CNumberImage>();
  ASSERT_TRUE(source->initImage("digits", 1, 10, 3, false, false, 1));
  source->ShowNumber(42);
  CNumberImage copy(*source);
  ASSERT_EQ(copy.GetSlotCount(), 3);
  // The copy's slots are distinct objects, parented to the copy, and it keeps showing "- 4 2"
  // after the source is destroyed.
  EXPECT_NE(copy.GetSlot(0), source->GetSlot(0));
  EXPECT_EQ(copy.GetChildCount(), 3u);
  EXPECT_EQ(copy.GetSlot(1)->_GetParent(), &copy);
  source.reset();
  EXPECT_EQ(Shown(copy), "- 4 2");
  copy.ShowNumber(7);
  EXPECT_EQ(Shown(copy), "- - 7");

  CNumberImage assigned;
  assigned = copy;
  // Assigning twice still leaves exactly three children.
  assigned = copy;
  EXPECT_EQ(assigned.GetChildCount(), 3u);
  EXPECT_EQ(Shown(assigned), "- - 7");
}

}  // namespace

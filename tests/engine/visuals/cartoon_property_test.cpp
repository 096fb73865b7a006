// Property values of animation frames: their arithmetic (wrapping alpha and cells, truncating
// divisions, refused division by zero and foreign kinds), what each sets on an element, and lists
// that never share a value with their copies.
#include "engine/visuals/cartoon_property.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "engine/elements/element.h"
#include "engine/widgets/index_image.h"
#include "engine/widgets/number_image.h"

namespace {

using namespace NEngine;

TEST(CartoonPropertyTest, PositionsAndSizesTweenPerCoordinateInFloats) {
  // (100, 40) - (0, 10) = (100, 30), and dividing by 4 gives (25, 7.5). Floats keep the half.
  PropertyPos pos(SPoint(100, 40));
  pos.Sub(PropertyPos(SPoint(0, 10)));
  pos.Div(4);
  EXPECT_EQ(pos.m_Value, SPoint(25, 7.5f));
  pos.Add(PropertyPos(SPoint(1, 1)));
  EXPECT_EQ(pos.m_Value, SPoint(26, 8.5f));

  PropertySize size(SSize(80, 40));
  size.Sub(PropertySize(SSize(40, 20)));
  size.Div(3);
  // (80, 40) - (40, 20) = (40, 20), and dividing by 3 gives 13.33 by 6.67. The height then gains
  // 2.
  EXPECT_FLOAT_EQ(size.m_Value.width, 40.0f / 3);
  size.Add(PropertySize(SSize(1, 2)));
  EXPECT_FLOAT_EQ(size.m_Value.height, 20.0f / 3 + 2);
}

struct AlphaCase {
  unsigned char to, from;
  int div;
  unsigned char step;
};

TEST(CartoonPropertyTest, AlphaStepsWrapAtEightBitsAndDivideTowardZero) {
  const AlphaCase cases[] = {
      {0, 255, 4, 0},      // 0 - 255 wraps to 1, which divides to 0: such a tween never fades
      {255, 0, 4, 63},     // 255 / 4
      {200, 0, 3, 66},     // truncated
      {10, 20, 1, 246},    // wraps below zero
      {100, 0, -3, 223},   // 100 / -3 = -33, as a byte
  };
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.to) << " - " << int(c.from) << " / " << c.div);
    // Each step is (to - from) / div, kept as a byte.
    PropertyAlpha step(c.to);
    step.Sub(PropertyAlpha(c.from));
    step.Div(c.div);
    EXPECT_EQ(step.m_Value, c.step);
  }
  PropertyAlpha value(250);
  // 250 + 10 = 260 wraps to 4.
  value.Add(PropertyAlpha(10));
  EXPECT_EQ(value.m_Value, 4);
}

TEST(CartoonPropertyTest, CellsAndNumbersUseTheirOwnArithmetic) {
  PropertyIndexRect cell(-7);
  // -7 / 2 truncates toward zero, giving -3.
  cell.Div(2);
  EXPECT_EQ(cell.m_Value, -3);
  PropertyIndexRect big(INT_MAX);
  big.Add(PropertyIndexRect(1));
  EXPECT_EQ(big.m_Value, INT_MIN);  // 32-bit arithmetic wraps
  // INT_MIN / -1 is expected to leave INT_MIN.
  big.Div(-1);
  EXPECT_EQ(big.m_Value, INT_MIN);

  PropertyNum number(7);
  number.Sub(PropertyNum(2));
  // 7 - 2 = 5, and 5 / 2 gives 2.5 because the number is a float.
  number.Div(2);
  EXPECT_FLOAT_EQ(number.m_Value, 2.5f);
}

TEST(CartoonPropertyTest, DivisionByZeroAndValuesOfAnotherKindChangeNothing) {
  std::vector<std::unique_ptr<PropertyBase>> values;
  values.emplace_back(new PropertyPos(SPoint(3, 4)));
  values.emplace_back(new PropertySize(SSize(3, 4)));
  values.emplace_back(new PropertyAlpha(3));
  values.emplace_back(new PropertyIndexRect(3));
  values.emplace_back(new PropertyNum(3));
  // Each kind is divided by zero and then has every other kind added and subtracted. Its value
  // must come through unchanged.
  for (auto& value : values) {
    const PropertyBase& property = *value;
    SCOPED_TRACE(typeid(property).name());
    value->Div(0);
    for (auto& other : values) {
      if (other.get() == value.get()) continue;
      value->Add(*other);
      value->Sub(*other);
    }
    PropertyAlpha probe(0);
    // Only an alpha adds to an alpha probe: the alpha value gives 0 + 3 = 3, and every other kind
    // leaves the probe at 0.
    probe.Add(*value);
    EXPECT_EQ(probe.m_Value, dynamic_cast<PropertyAlpha*>(value.get()) ? 3 : 0);
  }
  EXPECT_EQ(static_cast<PropertyPos*>(values[0].get())->m_Value, SPoint(3, 4));
  EXPECT_EQ(static_cast<PropertySize*>(values[1].get())->m_Value, SSize(3, 4));
  EXPECT_EQ(static_cast<PropertyIndexRect*>(values[3].get())->m_Value, 3);
  EXPECT_EQ(static_cast<PropertyNum*>(values[4].get())->m_Value, 3);
}

TEST(CartoonPropertyTest, ApplySetsPositionSizeAndAlpha) {
  CDxElement element;
  PropertyPos(SPoint(12, 34)).Apply(&element);
  PropertySize(SSize(56, 78)).Apply(&element);
  PropertyAlpha(99).Apply(&element);
  EXPECT_EQ(element._GetPos(), SPoint(12, 34));
  EXPECT_EQ(element._GetSize(), SSize(56, 78));
  EXPECT_EQ(element._GetAlpha(), 99);
  // A null element is ignored.
  PropertyPos(SPoint(1, 1)).Apply(nullptr);  // nothing to set
}

struct BerthCase {
  BerthFlag flag;
  SPoint pos;
};

TEST(CartoonPropertyTest, BerthPlacesByItsFlagAndIgnoresOthers) {
  const BerthCase cases[] = {
      {0, SPoint(7, 9)}, {1, SPoint(170, 9)}, {2, SPoint(7, 9)}, {3, SPoint(7, 180)},
      {4, SPoint(95, 9)}, {5, SPoint(7, 100)}, {6, SPoint(7, 9)},
  };
  for (const BerthCase& c : cases) {
    SCOPED_TRACE(c.flag);
    CDxElement element;
    element._SetPos(SPoint(7, 9));
    element._SetSize(SSize(20, 10));
    // The element sits at (7, 9) and is 20 by 10. Flags 0, 2 and 6 leave it in place. Flags 1 and
    // 4 change only x, and flags 3 and 5 change only y.
    PropertyBerth(c.flag, 10, 200).Apply(&element);
    EXPECT_EQ(element._GetPos(), c.pos);
  }
}

TEST(CartoonPropertyTest, CellIndexSelectsRowAndColumnOnStripsOnly) {
  CIndexImage strip;
  strip.LoadResource("no such strip", 2, 3);  // the grid is kept even without a picture
  // Index 4 lies inside the 2 by 3 grid, so it is set. Index -1 is ignored.
  PropertyIndexRect(4).Apply(&strip);
  EXPECT_EQ(strip.GetIndexId(), 4);
  PropertyIndexRect(-1).Apply(&strip);  // no such cell
  EXPECT_EQ(strip.GetIndexId(), 4);
  CDxElement plain;
  // A plain element is not a strip, so applying a cell index to it has no effect.
  PropertyIndexRect(2).Apply(&plain);
}

class RecordingNumber : public CNumberImage {
 public:
  // Records each value before showing it, so the test can see what Apply passed in.
  int ShowNumber(int value) override {
    shown.push_back(value);
    return CNumberImage::ShowNumber(value);
  }
  std::vector<int> shown;
};

TEST(CartoonPropertyTest, NumberShowsTheValueTruncatedTowardZero) {
  RecordingNumber number;
  const float values[] = {2.9f, -2.9f, 1e20f, -1e20f};
  for (float value : values) PropertyNum(value).Apply(&number);
  // Values truncate toward zero (2.9 gives 2, -2.9 gives -2), and floats out of int range come out
  // as INT_MAX and INT_MIN.
  EXPECT_EQ(number.shown, (std::vector<int>{2, -2, INT_MAX, INT_MIN}));
  CDxElement plain;
  // An element that is not a number image is ignored.
  PropertyNum(5).Apply(&plain);
}

TEST(CartoonPropertyTest, ListCopiesHoldClonesOfTheirOwn) {
  // The copy lives on the heap so that it outlives the source list's scope.
  auto copy = std::make_unique<Propertys>();
  {
    Propertys list;
    list.Add(new PropertyPos(SPoint(1, 2)));
    list.Add(new PropertyAlpha(3));
    // A null value is not added, so the list stays at two.
    list.Add(nullptr);
    ASSERT_EQ(list.GetSize(), 2);
    *copy = list;
    ASSERT_EQ(copy->GetSize(), 2);
    // Different pointers show that the copy holds clones.
    EXPECT_NE((*copy)[0], list[0]);
    // Changing the source after the copy was made must not reach the copy.
    static_cast<PropertyPos*>(list[0])->m_Value = SPoint(9, 9);
  }
  // The source and its values are gone; the copy's are intact.
  EXPECT_EQ(static_cast<PropertyPos*>((*copy)[0])->m_Value, SPoint(1, 2));
  EXPECT_EQ(static_cast<PropertyAlpha*>((*copy)[1])->m_Value, 3);
  // A copy-constructed list gets its own clones as well, so emptying the list it came from leaves
  // it with two.
  Propertys again(*copy);
  copy->RemoveAll();
  EXPECT_TRUE(copy->IsEmpty());
  EXPECT_EQ(again.GetSize(), 2);
}

}  // namespace

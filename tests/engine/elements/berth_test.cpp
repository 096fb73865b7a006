// The placing functions: centring in a span and setting against its far end.
#include "engine/elements/berth.h"

#include <gtest/gtest.h>

namespace {

using NEngine::CDxElement;

// One table row: the function under test, the span ends a and b it is given, and the position the
// element should end at.
struct BerthCase {
  const char* what;
  void (*berth)(CDxElement*, float, float);
  float a, b;
  SPoint expected;
};

TEST(BerthTest, EachFunctionChangesOneCoordinate) {
  // The element is 11 x 7 at (3, 4).
  const BerthCase cases[] = {
      {"mid x rounds half up", NEngine::BerthMidX, 0, 100, SPoint(45, 4)},
      {"mid x of an even span", NEngine::BerthMidX, 10, 31, SPoint(15, 4)},
      {"mid x truncates toward zero", NEngine::BerthMidX, -40, 0, SPoint(-25, 4)},
      {"mid y", NEngine::BerthMidY, 0, 100, SPoint(3, 47)},
      {"mid y of a narrow span", NEngine::BerthMidY, 0, 2, SPoint(3, -2)},
      {"right", NEngine::BerthRight, 10, 100, SPoint(79, 4)},
      {"bottom", NEngine::BerthBottom, 10, 100, SPoint(3, 83)},
  };
  for (const BerthCase& c : cases) {
    SCOPED_TRACE(c.what);
    CDxElement element;
    element._SetPos(SPoint(3, 4));
    element._SetSize(SSize(11, 7));
    // With width 11, mid x over 0..100 gives 0 + 89 / 2 = 44.5, kept as 45, and over -40..0 gives
    // -25.5, kept as -25. Right and bottom fit b - size - a: 100 - 11 - 10 = 79 and 100 - 7 - 10 =
    // 83.
    c.berth(&element, c.a, c.b);
    EXPECT_EQ(element._GetPos(), c.expected);
  }
}

// Passes as long as no call crashes; nothing else is checked.
TEST(BerthTest, ANullElementIsIgnored) {
  NEngine::BerthMidX(nullptr, 0, 10);
  NEngine::BerthMidY(nullptr, 0, 10);
  NEngine::BerthRight(nullptr, 0, 10);
  NEngine::BerthBottom(nullptr, 0, 10);
}

}  // namespace

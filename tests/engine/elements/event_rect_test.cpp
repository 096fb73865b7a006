// The hit rectangle: sized from the elements it covers, and which points it catches.
#include "engine/elements/event_rect.h"

#include <gtest/gtest.h>

#include "engine/base/safe_ptr_array.h"
#include "engine/elements/container.h"

namespace {

using NEngine::CDxContainer;
using NEngine::CDxElement;
using NEngine::CEventRect;

// Sets position and size, then hands back the element so a call can pass it straight on.
CDxElement* Place(CDxElement& element, float x, float y, float width, float height) {
  element._SetPos(SPoint(x, y));
  element._SetSize(SSize(width, height));
  return &element;
}

TEST(EventRectTest, StartsAsAnEmptyMouseEnabledElementOfTypeZero) {
  CEventRect rect;
  EXPECT_EQ(rect.GetEleType(), NEngine::DX_ELE_ELEMENT);
  EXPECT_TRUE(rect._GetEnableMouse());
  EXPECT_EQ(rect.GetRect(), SRect(0, 0, 0, 0));
}

TEST(EventRectTest, FirstChildRectIsTakenAsItIsAndLaterOnesReachToTheOrigin) {
  CDxElement child;
  Place(child, 10, 10, 20, 20);
  CEventRect rect;
  // The first child fixes the rectangle to that child's own bounds, (10, 10) to (30, 30).
  EXPECT_TRUE(rect.AddChildRect(&child));
  EXPECT_EQ(rect._GetPos(), SPoint(10, 10));
  EXPECT_EQ(rect._GetSize(), SSize(20, 20));
  // A later child gives a box spanning the origin and that child: min(0, 10) = 0 and max(0, 30) =
  // 30.
  EXPECT_TRUE(rect.AddChildRect(&child));
  EXPECT_EQ(rect._GetPos(), SPoint(0, 0));
  EXPECT_EQ(rect._GetSize(), SSize(30, 30));

  // The earlier rectangle is not consulted: a child at negative coordinates alone decides.
  CDxElement other;
  Place(other, -5, -8, 3, 4);
  EXPECT_TRUE(rect.AddChildRect(&other));
  // min(0, -5) = -5 and min(0, -8) = -8, while the far edges -2 and -4 are pulled up to 0.
  EXPECT_EQ(rect.GetRect(), SRect(-5, -8, 0, 0));
}

TEST(EventRectTest, AContainersRectangleGrowsByTheBoxAroundItsChildren) {
  CDxContainer panel;
  Place(panel, 100, 50, 40, 30);
  EXPECT_EQ([&] {
    SRect r;
    CEventRect::GetElementRect(&panel, r);
    return r;
  }(), SRect(100, 50, 140, 80));

  CDxElement a, b;
  Place(a, 5, 6, 10, 10);   // (5, 6, 15, 16)
  Place(b, -2, 20, 4, 30);  // (-2, 20, 2, 50)
  panel.AddChild(&a);
  panel.AddChild(&b);
  SRect r;
  CEventRect::GetElementRect(&panel, r);
  // Box (-2, 6, 15, 50) added edge by edge to (100, 50, 140, 80).
  EXPECT_EQ(r, SRect(98, 56, 155, 130));

  // Nested containers are measured the same way.
  CDxContainer outer;
  Place(outer, 0, 0, 1, 1);
  outer.AddChild(&panel);
  CEventRect::GetElementRect(&outer, r);
  // Outer's (0, 0, 1, 1) plus panel's (98, 56, 155, 130) edge by edge gives (98, 56, 156, 131).
  EXPECT_EQ(r, SRect(98, 56, 156, 131));

  CEventRect::GetElementRect(nullptr, r);
  // A null element yields a default rectangle.
  EXPECT_EQ(r, SRect());
  // The children are unhooked before the locals go out of scope.
  panel.RemoveAllChild();
  outer.RemoveAllChild();
}

TEST(EventRectTest, SetRectPlacesAndSizesTheElement) {
  CEventRect rect;
  rect.SetRect(SRect(3, 4, 13, 24));
  EXPECT_EQ(rect._GetPos(), SPoint(3, 4));
  // 13 - 3 = 10 and 24 - 4 = 20.
  EXPECT_EQ(rect._GetSize(), SSize(10, 20));
  EXPECT_EQ(rect.GetRect(), SRect(3, 4, 13, 24));
}

TEST(EventRectTest, CatchesThePointsOfItsRectangleEdgesIncluded) {
  CEventRect rect;
  rect.SetRect(SRect(10, 20, 40, 30));
  struct Case {
    float x, y;
    bool hit;
  } cases[] = {{10, 20, true}, {40, 30, true}, {25, 25, true}, {9.5f, 25, false},
               {41, 25, false}, {25, 19, false}, {25, 30.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    CSafePtrArray<CDxElement> hits;
    EXPECT_EQ(rect.CaptureMouseEvent(SPoint(c.x, c.y), hits), c.hit);
    // A hit adds the rectangle itself once; a miss adds nothing.
    EXPECT_EQ(hits.GetSize(), c.hit ? 1 : 0);
  }
}

TEST(EventRectTest, ACopyKeepsTheFirstFlag) {
  CDxElement child;
  Place(child, 10, 10, 20, 20);
  CEventRect rect;
  rect.AddChildRect(&child);
  CEventRect copy(rect);
  copy.AddChildRect(&child);
  // The copy took the flag that a first child was already seen, so its next child reaches to the
  // origin.
  EXPECT_EQ(copy.GetRect(), SRect(0, 0, 30, 30));
  CEventRect fresh, assigned;
  assigned = fresh;
  assigned.AddChildRect(&child);
  // assigned took its flag from a fresh rectangle, so its first child is taken as it is.
  EXPECT_EQ(assigned.GetRect(), SRect(10, 10, 30, 30));
}

}  // namespace

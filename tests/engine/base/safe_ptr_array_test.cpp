/*
 * Tests CSafePtrArray, an array of pointers to items held elsewhere. Its growth step is either
 * fixed by SetGrowBy or, when set to 0, automatic: an eighth of the current size, clamped to
 * 4..1024, added on top of the size needed. Insertion outside the range is ignored, and Remove
 * returns the removed pointer or null. Walk visits the elements through a cursor that Remove
 * adjusts, so the callback may remove elements during the walk. Copies hold the same pointers in
 * their own buffer.
 */
#include "engine/base/safe_ptr_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Item {
  char name;
};

TEST(CSafePtrArray, GrowsByTheAutomaticStep) {
  CSafePtrArray<Item> a;
  Item x{'x'};
  a.Add(&x);
  // One Add from empty needs 1 and adds the minimum step of 4.
  EXPECT_EQ(a.GetCapacity(), 5);
  CSafePtrArray<Item> b;
  b.SetSize(100);
  EXPECT_EQ(b.GetCapacity(), 104);  // grown from empty: step 4
  b.SetSize(104);
  b.Add(&x);  // 104 -> 105: step 104 / 8 = 13
  EXPECT_EQ(b.GetCapacity(), 118);
  CSafePtrArray<Item> c;
  c.SetSize(9000);
  c.SetSize(c.GetCapacity());
  int count = c.GetSize();
  c.Add(&x);
  // 9004 / 8 is 1125, above the cap, so the step is clamped to 1024.
  EXPECT_EQ(c.GetCapacity(), count + 1 + 1024);
}

TEST(CSafePtrArray, HundredToHundredAndOneGivesCapacity113) {
  CSafePtrArray<Item> a;
  // A fixed step of 1 sets an exact capacity before automatic growth is restored with 0.
  a.SetGrowBy(1);
  a.SetSize(100);  // capacity 101 with a fixed step of one
  a.SetSize(101);
  a.SetGrowBy(0);
  // Switching back to automatic growth does not reallocate by itself.
  EXPECT_EQ(a.GetCapacity(), 101);
  a.SetSize(102);  // from 101 elements: 102 + 12
  EXPECT_EQ(a.GetCapacity(), 114);
  CSafePtrArray<Item> b;
  b.SetGrowBy(1);
  b.SetSize(99);  // capacity 100, count 99
  b.SetSize(100);
  b.SetGrowBy(0);
  Item x{'x'};
  b.Add(&x);
  // 101 elements are needed, plus 100 / 8 = 12, giving 113.
  EXPECT_EQ(b.GetCapacity(), 113);
}

TEST(CSafePtrArray, InsertFindRemove) {
  Item a{'a'}, b{'b'}, c{'c'}, d{'d'};
  CSafePtrArray<Item> arr;
  arr.Add(&a);
  arr.Add(&c);
  arr.InsertAt(1, &b);
  arr.InsertAt(3, &d);
  arr.InsertAt(9, &d);  // outside: ignored
  ASSERT_EQ(arr.GetSize(), 4);
  EXPECT_EQ(arr[1], &b);
  EXPECT_EQ(arr.Find(&d), 3);
  EXPECT_EQ(arr.Remove(&b), &b);
  // Removing a pointer that is no longer present returns null.
  EXPECT_EQ(arr.Remove(&b), nullptr);
  arr.RemoveAt(0);
  EXPECT_EQ(arr[0], &c);
  arr.RemoveAll();
  EXPECT_EQ(arr.GetSize(), 0);
  EXPECT_EQ(arr.GetAt(0), nullptr);
}

// Each case: the element (by name) removed while visiting another; the expected visit order.
struct WalkCase {
  char visiting;
  char removed;
  const char* visits;
};

class RemovalTolerantWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(RemovalTolerantWalk, VisitsEveryRemainingElementOnce) {
  Item items[] = {{'a'}, {'b'}, {'c'}, {'d'}, {'e'}};
  CSafePtrArray<Item> arr;
  for (Item& i : items) arr.Add(&i);
  std::string visits;
  const WalkCase& wc = GetParam();
  arr.Walk([&](Item* item) {
    visits += item->name;
    if (item->name == wc.visiting) {
      int cursor = arr.GetCursor();
      arr.Remove(&items[wc.removed - 'a']);
      // Removing an element after the cursor leaves the cursor in place. Removing the current or
      // an earlier element moves it back one, so the next step lands on the element that followed.
      if (wc.removed > wc.visiting) {
        EXPECT_EQ(arr.GetCursor(), cursor);
      } else {
        EXPECT_EQ(arr.GetCursor(), cursor - 1);
      }
    }
  });
  EXPECT_EQ(visits, wc.visits);
}

INSTANTIATE_TEST_SUITE_P(CSafePtrArray, RemovalTolerantWalk,
                         ::testing::Values(WalkCase{'c', 'c', "abcde"},   // at the cursor
                                           WalkCase{'c', 'a', "abcde"},   // before it
                                           WalkCase{'c', 'd', "abce"},    // after it
                                           WalkCase{'e', 'e', "abcde"},   // the last one
                                           WalkCase{'a', 'a', "abcde"}));

TEST(CSafePtrArray, CopyHoldsTheSamePointersInItsOwnBuffer) {
  Item a{'a'}, b{'b'};
  CSafePtrArray<Item> arr;
  arr.Add(&a);
  arr.Add(&b);
  CSafePtrArray<Item> copy(arr);
  // The copy keeps both pointers after the original loses one, so the two arrays do not share a
  // buffer.
  arr.Remove(&a);
  ASSERT_EQ(copy.GetSize(), 2);
  EXPECT_EQ(copy[0], &a);
  EXPECT_EQ(copy[1], &b);
}

}  // namespace

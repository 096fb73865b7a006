/*
 * Checks the child list of a container: adding, inserting, raising and removing children, and how
 * each step sets or clears the child's parent, then hit testing through overlapping and outlying
 * children. Child order is read back as one letter per child, so a whole order is compared as a
 * single string. Both fixtures build fresh containers for each test, so no list carries over
 * between tests.
 */
#include "engine/elements/container.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/support/element_recorder.h"

namespace {

using NEngine::CDxContainer;
using NEngine::CDxElement;

class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts with items a to d in that order, so Order() reads "abcd" before any
    // change.
    for (int i = 0; i < 4; ++i) box.AddChild(&items[i]);
  }
  std::string Order() {
    std::string out;
    // Each child becomes a letter by its offset in items, so this only reads children taken from
    // that array.
    for (DWORD i = 0; i < box.GetChildCount(); ++i) out += static_cast<char>('a' + (box.GetChildAt(i) - items));
    return out;
  }

  CDxContainer box;
  CDxElement items[4];
};

TEST_F(ContainerTest, NewContainerHasTheDocumentedDefaults) {
  CDxContainer c;
  EXPECT_EQ(c.GetEleType(), NEngine::DX_ELE_CONTAINER);
  EXPECT_TRUE(c.IsContainer());
  EXPECT_EQ(c.GetChildCount(), 0u);
  EXPECT_TRUE(c.GetMouseChildren());
  EXPECT_FALSE(c.IsModeCtrl());
  EXPECT_FALSE(c.IsDragEnable());
  // 65535 is the answer GetChildIndex gives for an element that is not a child.
  EXPECT_EQ(c.GetChildIndex(&items[0]), 65535u);
}

TEST_F(ContainerTest, AddingSetsTheParentAndKeepsOrder) {
  EXPECT_EQ(Order(), "abcd");
  for (auto& item : items) EXPECT_EQ(item._GetParent(), &box);
  CDxElement extra;
  EXPECT_TRUE(box.AddChildAt(&extra, 0));
  EXPECT_EQ(box.GetChildAt(0), &extra);
  EXPECT_EQ(extra._GetParent(), &box);
  // The list holds five children here, so index 7 lies past its end and is refused.
  EXPECT_FALSE(box.AddChildAt(&extra, 7)) << "beyond the list";
  EXPECT_FALSE(box.AddChild(nullptr));
  EXPECT_TRUE(box.RemoveChildAt(0));
  EXPECT_EQ(extra._GetParent(), nullptr);
}

struct RaiseCase {
  DWORD index;
  const char* order;
};

TEST_F(ContainerTest, RaiseMovesAChildToTheTopAndIgnoresTheLastOrAbsentOne) {
  // Raising moves the child to the end of the list, which is the top; the last child or an index
  // past the end leaves "abcd".
  const RaiseCase cases[] = {{0, "bcda"}, {1, "acdb"}, {3, "abcd"}, {4, "abcd"}, {0xFFFFFFFFu, "abcd"}};
  for (const auto& c : cases) {
    // The list is rebuilt each round so every case starts from "abcd".
    box.RemoveAllChild();
    for (auto& item : items) box.AddChild(&item);
    box.Raise(c.index);
    EXPECT_EQ(Order(), c.order) << c.index;
  }
  CDxElement stranger;
  box.Raise(&stranger);
  box.Raise(&items[2]);
  // The stranger changes nothing; only raising items[2] moves c behind d.
  EXPECT_EQ(Order(), "abdc");
}

TEST_F(ContainerTest, RemovingClearsTheParentAndStrangersChangeNothing) {
  box.RemoveChild(&items[1]);
  EXPECT_EQ(Order(), "acd");
  EXPECT_EQ(items[1]._GetParent(), nullptr);
  CDxElement stranger;
  box.RemoveChild(&stranger);
  // After one removal three children remain, so index 3 is refused.
  EXPECT_FALSE(box.RemoveChildAt(3));
  EXPECT_EQ(box.GetChildIndex(&stranger), 65535u);
  EXPECT_EQ(box.GetChildIndex(&items[3]), 2u);
  // IsElementHit answers whether the element is in this container's list.
  EXPECT_TRUE(box.IsElementHit(&items[0]));
  EXPECT_FALSE(box.IsElementHit(&items[1]));
  EXPECT_EQ(box.GetChildAt(3), nullptr);
  box.RemoveAllChild();
  EXPECT_EQ(box.GetChildCount(), 0u);
  for (auto& item : items) EXPECT_EQ(item._GetParent(), nullptr);
}

TEST_F(ContainerTest, DestroyingAContainerLeavesItsChildrenAliveWithoutParent) {
  CDxElement child;
  auto* c = new CDxContainer;
  c->AddChild(&child);
  delete c;
  EXPECT_EQ(child._GetParent(), nullptr);
  child._SetPos(SPoint(1, 1));  // still alive
}

TEST_F(ContainerTest, ReleaseDeletesTheContainer) {
  CDxElement child;
  auto* c = new CDxContainer;
  c->AddChild(&child);
  EXPECT_TRUE(c->Release());
  EXPECT_EQ(child._GetParent(), nullptr);
}

TEST_F(ContainerTest, AnElementAddedToASecondContainerStaysInBothWithTheSecondAsParent) {
  CDxContainer second;
  second.AddChild(&items[0]);
  EXPECT_TRUE(box.IsElementHit(&items[0]));
  EXPECT_TRUE(second.IsElementHit(&items[0]));
  EXPECT_EQ(items[0]._GetParent(), &second);
  // Letting go of the first list does not take the element from the second.
  box.RemoveAllChild();
  EXPECT_EQ(items[0]._GetParent(), &second);
}

TEST_F(ContainerTest, CopyTakesTheFlagsButNoChildren) {
  box.SetScissorRect(true);
  box.SetModeCtrl(true);
  box.SetMouseChildren(false);
  CDxContainer copy(box);
  EXPECT_EQ(copy.GetChildCount(), 0u);
  EXPECT_TRUE(copy.IsModeCtrl());
  EXPECT_FALSE(copy.GetMouseChildren());
  // The copy took no children, so the source stays their parent.
  EXPECT_EQ(items[0]._GetParent(), &box);
}

// Hit testing: a 100 x 100 panel at (10, 10) with two overlapping children and one lying outside.
class ContainerHitTest : public ::testing::Test {
 protected:
  // On screen low covers (10..60, 10..60), high (35..85, 35..85) and outside (160..180, 10..30),
  // past the panel's right edge at 110.
  void SetUp() override {
    panel._SetPos(SPoint(10, 10));
    panel._SetSize(SSize(100, 100));
    panel._SetEnableMouse(true);
    low._SetSize(SSize(50, 50));
    high._SetPos(SPoint(25, 25));
    high._SetSize(SSize(50, 50));
    outside._SetPos(SPoint(150, 0));
    outside._SetSize(SSize(20, 20));
    for (CDxElement* e : {&low, &high, &outside}) {
      e->_SetEnableMouse(true);
      panel.AddChild(e);
    }
  }
  CDxElement* Deepest(float x, float y) {
    hits.RemoveAll();
    panel.CaptureMouseEvent(SPoint(x, y), hits);
    // An empty list answers nullptr here, which the tests read as no hit at all.
    return hits.GetAt(0);
  }

  CDxContainer panel;
  CDxElement low, high, outside;
  CSafePtrArray<CDxElement> hits;
};

TEST_F(ContainerHitTest, HitsListTheDeepestFirstThenTheContainer) {
  EXPECT_EQ(Deepest(15, 15), &low);
  ASSERT_EQ(hits.GetSize(), 2);
  EXPECT_EQ(hits.GetAt(1), &panel);
  // (45, 45) lies in both low and high; high was added later, so it comes first.
  EXPECT_EQ(Deepest(45, 45), &high) << "the later child wins where they overlap";
  EXPECT_EQ(Deepest(100, 100), &panel);
  EXPECT_EQ(hits.GetSize(), 1);
}

TEST_F(ContainerHitTest, AChildOutsideIsReachableUnlessTheContainerClips) {
  EXPECT_EQ(Deepest(170, 20), &outside);
  EXPECT_EQ(hits.GetSize(), 1) << "the container itself is not hit there";
  panel.SetScissorRect(true);
  // With clipping on, a point outside the panel reaches none of its children.
  EXPECT_EQ(Deepest(170, 20), nullptr);
}

TEST_F(ContainerHitTest, MouseDisabledContainerHidesItsChildrenAndMouseChildrenOffHidesThemToo) {
  panel._SetEnableMouse(false);
  EXPECT_EQ(Deepest(15, 15), nullptr);
  panel._SetEnableMouse(true);
  panel.SetMouseChildren(false);
  EXPECT_EQ(Deepest(15, 15), &panel);
  panel.SetMouseChildren(true);
  panel._SetEnable(false);
  EXPECT_EQ(Deepest(15, 15), nullptr);
}

TEST_F(ContainerHitTest, ShowingADraggableContainerRaisesIt) {
  CDxContainer top, a, b;
  top.AddChild(&a);
  top.AddChild(&b);
  a._SetVisiable(true);
  EXPECT_EQ(top.GetChildIndex(&a), 0u);
  a._SetEnableDrag(true);
  a._SetVisiable(false);
  EXPECT_EQ(top.GetChildIndex(&a), 0u);
  a._SetVisiable(true);
  // Only a draggable container rises when shown; rising moves it to the last index, 1 here.
  EXPECT_EQ(top.GetChildIndex(&a), 1u);
}

}  // namespace

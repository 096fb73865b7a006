/*
 * Tests that CToylistView keeps its tree as first child, 260 high in screen modes 0 and 2, and at
 * (10, 7) sized 187 x 400 in mode 1.
 */
#include <gtest/gtest.h>

#include "parlor/views/panels/toylist_view.h"

namespace {

TEST(ToylistViewTest, TheTreeFollowsTheScreenMode) {
  CToylistView panel;
  panel.InitToylistView();
  EXPECT_EQ(panel.GetChildAt(0), &panel.GetTree());
  panel.ApplyScreenMode(2);
  EXPECT_EQ(panel.GetTree()._GetHeight(), 260);
  panel.ApplyScreenMode(0);
  EXPECT_EQ(panel.GetTree()._GetHeight(), 260);
  panel.ApplyScreenMode(1);
  EXPECT_EQ(panel.GetTree()._GetX(), 10);
  EXPECT_EQ(panel.GetTree()._GetY(), 7);
  EXPECT_EQ(panel.GetTree()._GetWidth(), 187);
  EXPECT_EQ(panel.GetTree()._GetHeight(), 400);
}

}  // namespace

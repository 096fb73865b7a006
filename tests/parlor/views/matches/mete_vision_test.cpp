// The match-kind strip: the grid for one, many and more kinds than fit, hit testing with the
// pictures' 9-pixel border, the mouse's looks and "ITEM_SELECT", kind states and level badges.
#include "parlor/views/matches/mete_vision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/events/input_events.h"

namespace {

class SelectRecorder {
 public:
  NEngine::TResult OnEvent(const NEngine::CEventArgs& args) {
    const auto* vision = dynamic_cast<const VisionEvent*>(&args);
    if (vision) selected.push_back({vision->m_nListMode, vision->m_nKindID});
    return NEngine::TR_HANDLED;
  }
  std::vector<std::pair<int32_t, int32_t>> selected;
};

// A strip as the hall has it in screen mode 1: 800 x 501 at (220, 80), margin 0, pictures 114 x 144.
class MeteVisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strip.InitMeteVision();
    strip.SetPictureSize(114, 144);
    strip.SetListMode(1);
  }
  void AddKinds(int count, int32_t value = 1) {
    for (int i = 0; i < count; ++i) {
      tagKindItem* item = strip.NewKindItem();
      ASSERT_NE(item, nullptr);
      item->nKindID = 100 + i;
      item->nValue = value;
      item->cbFlags = tagKindItem::FLAG_NORMAL_LOOK;
    }
  }
  NEngine::SMouseEvent At(float x, float y) {
    NEngine::SMouseEvent e;
    e.m_fX = x;
    e.m_fY = y;
    return e;
  }
  CMeteVision strip;
};

TEST_F(MeteVisionTest, KindsAreLaidOutInRowsOfSixAndALayoutThatDoesNotFitMovesNothing) {
  struct Case {
    int kinds;
    float height;
    bool fits;
    float cellWidth, cellHeight;  // when it fits
    int lastColumn, lastRow;
  };
  const Case cases[] = {
      {1, 501, true, 800, 144, 0, 0},   // one cell the strip's width, as high as the picture
      {6, 501, true, 133, 144, 5, 0},   // one row keeps the picture's height
      {7, 501, true, 133, 250, 0, 1},   // the seventh starts a second row: (501 - 0) / 2
      {13, 501, true, 133, 167, 0, 2},  // three rows
      {19, 501, false, 0, 0, 0, 0},     // four rows of 125 are lower than the pictures
      {13, 396, false, 0, 0, 0, 0},     // three rows of 132 in the small window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds);
    CMeteVision fresh;
    fresh.InitMeteVision();
    fresh.SetPictureSize(114, 144);
    for (int i = 0; i < c.kinds; ++i) fresh.NewKindItem()->nKindID = i;
    EXPECT_EQ(fresh.MoveVision(0, 220, 80, 800, c.height), c.fits);
    if (!c.fits) {
      EXPECT_EQ(fresh.GetCellWidth(), 0) << "nothing was laid out";
      EXPECT_EQ(fresh.ShownKinds()[0]->imgPicture._GetX(), 0);
      continue;
    }
    EXPECT_EQ(fresh.GetCellWidth(), c.cellWidth);
    EXPECT_EQ(fresh.GetCellHeight(), c.cellHeight);
    const tagKindItem& last = *fresh.ShownKinds().back();
    const float offsetX = std::trunc((c.cellWidth - 114) * 0.5f);
    const float offsetY = std::trunc((c.cellHeight - 144) * 0.5f);
    const float px = c.lastColumn * c.cellWidth + offsetX;
    const float py = c.lastRow * c.cellHeight + offsetY;
    EXPECT_EQ(last.imgPicture._GetX(), px);
    EXPECT_EQ(last.imgPicture._GetY(), py);
    EXPECT_EQ(last.imgFuture._GetX(), px + 14);
    EXPECT_EQ(last.imgFuture._GetY(), py + 35);
    EXPECT_EQ(last.Badge._GetX(), px + 10);
    EXPECT_EQ(last.Badge._GetY(), py + 140);
  }
  CMeteVision empty;
  EXPECT_FALSE(empty.ArrangeKinds(false));
  EXPECT_TRUE(empty.MoveVision(0, 220, 80, 800, 501)) << "an empty strip moves";
}

TEST_F(MeteVisionTest, TheFutureMarkShowsOnlyOnAKindNotOpenYetAndTheMarginCounts) {
  AddKinds(2);
  strip.ShownKinds()[1]->nValue = 0;
  ASSERT_TRUE(strip.MoveVision(30, 220, 80, 800, 501));
  EXPECT_FALSE(strip.ShownKinds()[0]->imgFuture._GetVisiable());
  EXPECT_TRUE(strip.ShownKinds()[1]->imgFuture._GetVisiable());
  // Two cells of (800 - 60) / 2 = 370, the picture (370 - 114) / 2 = 128 in, after the margin.
  EXPECT_EQ(strip.ShownKinds()[1]->imgPicture._GetX(), 370 + 128 + 30);
  EXPECT_EQ(strip.ShownKinds()[1]->imgPicture._GetY(), 30);
}

TEST_F(MeteVisionTest, OnlyThePictureInsetByNinePixelsIsHit) {
  AddKinds(7);
  ASSERT_TRUE(strip.MoveVision(0, 220, 80, 800, 501));
  // Cells 133 x 250; pictures 9 in and 53 down in their cells, hit from 18 to 113 and 62 to 187.
  struct Case {
    float x, y;
    uint8_t hit;
  };
  const Case cases[] = {
      {220 + 18, 80 + 62, 0},          {220 + 113, 80 + 187, 0},       {220 + 17, 80 + 62, 255},
      {220 + 114, 80 + 100, 255},      {220 + 18, 80 + 61, 255},       {220 + 50, 80 + 188, 255},       {220 + 133 + 18, 80 + 62, 1},
      {220 + 5 * 133 + 50, 80 + 100, 5}, {220 + 50, 80 + 250 + 100, 6}, {220 + 133 + 50, 80 + 250 + 100, 255},
      {200, 100, 255},                 {220 + 799, 80 + 100, 255},
  };
  for (const Case& c : cases) EXPECT_EQ(+strip.HitTestKind(c.x, c.y), +c.hit) << c.x << "," << c.y;
  CMeteVision unlaid;
  EXPECT_EQ(+unlaid.HitTestKind(10, 10), 255) << "cells without a size hit nothing";
}

TEST_F(MeteVisionTest, TheCellRuleGivesLockedKindsTheGreyCell) {
  tagKindItem item;
  struct Case {
    uint8_t flags, request;
    int cell;
  };
  const Case cases[] = {
      {1, 8, 3}, {1, 16, 3}, {5, 4, 3}, {4, 8, 1}, {4, 16, 2}, {4, 4, 0}, {0, 4, 3}, {0, 0, 0}, {4, 24, 1},
  };
  for (const Case& c : cases) {
    item.cbFlags = c.flags;
    EXPECT_EQ(CMeteVision::CellFor(item, c.request), c.cell) << +c.flags << " " << +c.request;
  }
}

TEST_F(MeteVisionTest, PressAndReleaseOnTheSameOpenKindSelectsIt) {
  AddKinds(3);
  strip.ShownKinds()[1]->nValue = 0;                       // not open yet
  strip.ShownKinds()[2]->cbFlags |= tagKindItem::FLAG_LOCKED;  // locked
  ASSERT_TRUE(strip.MoveVision(0, 220, 80, 800, 501));
  SelectRecorder recorder;
  strip.HookEvent("ITEM_SELECT", NEngine::TCallBack(&SelectRecorder::OnEvent, &recorder));
  // One row: cells 266 wide and as high as the pictures, which lie 76 in.
  const float y = 80 + 100;
  const auto middle = [](int index) { return 220 + index * 266.0f + 133; };

  strip.OnKindMove(At(middle(0), y));
  EXPECT_EQ(+strip.GetHoverIndex(), 0);
  strip.OnKindDown(At(middle(0), y));
  EXPECT_EQ(+strip.GetPressedIndex(), 0);
  strip.OnKindUp(At(middle(0), y));
  ASSERT_EQ(recorder.selected.size(), 1u);
  EXPECT_EQ(recorder.selected[0], std::make_pair(1, 100));

  // Pressed on one kind, released over another: nothing.
  strip.OnKindDown(At(middle(0), y));
  strip.OnKindMove(At(middle(1), y));
  strip.OnKindUp(At(middle(1), y));
  // A kind not open yet and a locked one fire nothing.
  strip.OnKindDown(At(middle(1), y));
  strip.OnKindUp(At(middle(1), y));
  strip.OnKindMove(At(middle(2), y));
  strip.OnKindDown(At(middle(2), y));
  strip.OnKindUp(At(middle(2), y));
  EXPECT_EQ(recorder.selected.size(), 1u);

  // A move over a picture's border hits nothing and takes the highlight away.
  strip.OnKindMove(At(middle(2), y));
  EXPECT_EQ(+strip.GetHoverIndex(), 2);
  strip.OnKindMove(At(220 + 2 * 266 + 80, y));
  EXPECT_EQ(+strip.GetHoverIndex(), 255);
  // Not a mouse event: no hit.
  strip.OnKindUp(NEngine::CEventArgs());
  EXPECT_EQ(recorder.selected.size(), 1u);
}

TEST_F(MeteVisionTest, KindStatesApplyInListModeOneOnlyAndHighlightOnAVisibleStrip) {
  AddKinds(2, 0);
  for (tagKindItem* item : strip.ShownKinds()) item->cbFlags = 5;
  ASSERT_TRUE(strip.MoveVision(0, 220, 80, 800, 501));
  strip.SetListMode(0);
  EXPECT_TRUE(strip.SetKindState(101, 42));
  EXPECT_EQ(strip.ShownKinds()[1]->nValue, 0) << "list mode 0 changes nothing";
  strip.SetListMode(1);
  EXPECT_TRUE(strip.SetKindState(999, 42));
  EXPECT_EQ(strip.ShownKinds()[1]->cbFlags, 5) << "a kind not on the strip changes nothing";
  EXPECT_TRUE(strip.SetKindState(101, 42));
  EXPECT_EQ(strip.ShownKinds()[1]->nValue, 42);
  EXPECT_EQ(strip.ShownKinds()[1]->cbFlags, 4);
  EXPECT_EQ(+strip.GetHoverIndex(), 255) << "the hidden strip highlights nothing";
  strip._SetVisiable(true);
  EXPECT_TRUE(strip.SetKindState(100, 7));
  EXPECT_EQ(+strip.GetHoverIndex(), 0);
  // The kind id is taken as 16 bits.
  EXPECT_TRUE(strip.SetKindState(static_cast<uint16_t>(0x10000 + 101), 9));
  EXPECT_EQ(strip.ShownKinds()[1]->nValue, 9);
  EXPECT_EQ(+strip.GetHoverIndex(), 1);
}

TEST_F(MeteVisionTest, EachBadgeShowsTheLevelOfItsKindsExperience) {
  struct Case {
    int32_t experience;
    int level;
  };
  const Case cases[] = {{0, 0}, {99, 0}, {100, 1}, {399, 1}, {400, 2}, {1000, 3}, {10000, 11}, {100000, 37}};
  for (const Case& c : cases) EXPECT_EQ(CMeteVision::KindLevel(c.experience), c.level) << c.experience;
  EXPECT_FALSE(strip.SetKindLevels({{100, 400}})) << "an empty strip";
  AddKinds(2);
  EXPECT_TRUE(strip.SetKindLevels({{101, 10000}, {7, 400}}));
  EXPECT_EQ(strip.ShownKinds()[1]->Badge.GetLevel(), 11);
}

TEST_F(MeteVisionTest, KindsWhosePicturesDoNotLoadLeaveTheStripAndItemsAreReused) {
  AddKinds(3);
  // No engine: no picture loads, so every kind is taken off, each tried once.
  EXPECT_FALSE(strip.ArrangeKinds(true));
  EXPECT_TRUE(strip.ShownKinds().empty());
  EXPECT_EQ(strip.RecycledCount(), 3u);
  tagKindItem* reused = strip.NewKindItem();
  EXPECT_EQ(strip.RecycledCount(), 2u);
  EXPECT_TRUE(strip.RecycleKindItem(reused));
  EXPECT_TRUE(strip.RecycleKindItem(reused)) << "an item not shown is ignored";
  EXPECT_EQ(strip.RecycledCount(), 3u);
  strip.RemoveAllKinds();
  EXPECT_EQ(strip.RecycledCount(), 0u);
  EXPECT_EQ(strip.GetChildCount(), 1u) << "only the background is left";
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/core/input_events.h"
#include "parlor/views/mete_vision.h"
#include "parlor/views/toylist_view.h"

namespace {

class Recorder {
 public:
  NEngine::TResult OnEvent(const NEngine::CEventArgs& args) {
    ++count;
    if (args.GetTypeName() == BaseString("VisionEvent")) {
      const auto& vision = static_cast<const VisionEvent&>(args);
      type = vision.m_cbType;
      value = vision.m_nValue;
    }
    return NEngine::TR_HANDLED;
  }
  int count = 0, type = -1, value = -1;
};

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

TEST(MeteVisionTest, ItemsAreRecycledStatesSetInListModeAndClicksSelect) {
  CMeteVision strip;
  EXPECT_TRUE(strip.InitMeteVision());
  EXPECT_FALSE(strip._GetVisiable());
  EXPECT_EQ(strip.GetPitch(), 30);
  CKindItem* first = strip.NewKindItem();
  first->m_wKindID = 7;
  CKindItem* second = strip.NewKindItem();
  second->m_wKindID = 8;
  EXPECT_TRUE(strip.MoveVision(10, 5, 6, 700, 150));
  // One row of two cells, each (700 - 2 x 10) / 2 = 340 wide, the picture centred in its cell:
  // (340 - 114) / 2 = 113 in, after the margin of 10.
  EXPECT_EQ(first->_GetX(), 113 + 10);
  EXPECT_EQ(second->_GetX(), 340 + 113 + 10);
  EXPECT_EQ(second->_GetY(), 10);
  strip.SetKindState(8, 42);  // not in list mode: nothing
  EXPECT_EQ(second->m_nValue, 0);
  strip.SetListMode(true);
  strip._SetVisiable(true);
  EXPECT_TRUE(strip.SetKindState(8, 42));
  EXPECT_EQ(second->m_nValue, 42);
  EXPECT_EQ(second->m_cbFlags & 1, 0);
  EXPECT_EQ(strip.GetSelected(), second);

  Recorder recorder;
  strip.HookEvent("ITEM_SELECT", NEngine::TCallBack(&Recorder::OnEvent, &recorder));
  NEngine::SMouseEvent click;
  click.m_pObject = first;
  EXPECT_EQ(strip.OnKindClick(click), NEngine::TR_HANDLED);
  EXPECT_EQ(recorder.type, VisionEvent::KIND_MATCH);
  EXPECT_EQ(recorder.value, 7);
  EXPECT_EQ(strip.OnKindClick(NEngine::CEventArgs()), NEngine::TR_UNHANDLED);

  // Each kind's badge shows the player's level in it; a kind without experience shows none.
  EXPECT_TRUE(strip.SetKindLevels({{8, 10000}, {99, 400}}));
  EXPECT_EQ(second->m_Badge.GetLevel(), 11);
  EXPECT_EQ(first->m_Badge.GetLevel(), 0);
  EXPECT_TRUE(strip.SetKindLevels({{7, 400}}));
  EXPECT_EQ(first->m_Badge.GetLevel(), 2);
  // Seven kinds do not fit: six cells a row of (700 - 2 x 10) / 6 = 113 are narrower than the
  // pictures, and nothing moves.
  for (int i = 0; i < 5; ++i) strip.NewKindItem();
  EXPECT_FALSE(strip.ArrangeKinds(false));

  strip.RecycleKinds();
  EXPECT_FALSE(strip.SetKindLevels({})) << "an empty strip";
  EXPECT_TRUE(strip.ShownKinds().empty());
  EXPECT_EQ(strip.RecycledCount(), 7u);
  EXPECT_NE(strip.NewKindItem(), nullptr);  // reused, not allocated
  EXPECT_EQ(strip.RecycledCount(), 6u);
}

}  // namespace

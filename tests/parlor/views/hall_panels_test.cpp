/*
 * Tests three hall panels: where the games tree sits in each screen mode, how the banner's face
 * follows its value and fires ListExit on back, and how the rank list clears and returns to the
 * top.
 */
#include <gtest/gtest.h>

#include "engine/core/input_events.h"
#include "parlor/views/inter_banner.h"
#include "parlor/views/rank_datum.h"
#include "parlor/views/toylist_view.h"

namespace {

// Counts each event delivered to the callback it is hooked by.
class Recorder {
 public:
  NEngine::TResult OnEvent(const NEngine::CEventArgs&) {
    ++count;
    return NEngine::TR_HANDLED;
  }
  int count = 0;
};

TEST(ToylistViewTest, TheTreeFollowsTheScreenMode) {
  CToylistView panel;
  panel.InitToylistView();
  EXPECT_EQ(panel.GetChildAt(0), &panel.GetTree());
  // Modes 2 and 0 both give the tree a height of 260. Mode 1 places it at 10,7 with a size of 187
  // by 400.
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

TEST(InterBannerTest, FacesFollowTheValueAndTheBackButtonFiresListExit) {
  CInterBanner banner;
  banner.InitInterBanner();
  // A nonzero value shows the first face. Value 0 with a null text still returns true but switches
  // to the other face.
  EXPECT_TRUE(banner.SetBannerText(3, "match help"));
  EXPECT_TRUE(banner.ShowsFirstFace());
  EXPECT_EQ(banner.GetBannerValue(), 3);
  EXPECT_STREQ(banner.GetBannerText().c_str(), "match help");
  EXPECT_TRUE(banner.SetBannerText(0, nullptr));
  EXPECT_FALSE(banner.ShowsFirstFace());
  Recorder recorder;
  banner.HookEvent("ListExit", NEngine::TCallBack(&Recorder::OnEvent, &recorder));
  // Calling OnBack directly fires ListExit exactly once.
  banner.OnBack(NEngine::CEventArgs());
  EXPECT_EQ(recorder.count, 1);
}

TEST(RankDatumTest, ClearHidesTheRowsAndReturnsToTheTop) {
  CRankDatum rank;
  rank.InitRankDatum();
  // Showing row 4 moves the list position above 0. ClearRank then hides every row below kRows and
  // puts the position back to 0.
  rank.ShowRow(4, "player");
  EXPECT_TRUE(rank.IsRowVisible(4));
  EXPECT_GT(rank.GetListPos(), 0);
  rank.ClearRank();
  for (int i = 0; i < CRankDatum::kRows; ++i) EXPECT_FALSE(rank.IsRowVisible(i));
  EXPECT_EQ(rank.GetListPos(), 0);
}

}  // namespace

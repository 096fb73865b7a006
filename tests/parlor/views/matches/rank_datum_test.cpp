/*
 * Tests CRankDatum. ShowRank turns m_nRankValue into visible marks: values 0 to 9 show that many,
 * values above 9 show eight marks plus the join button, and negatives show none. ClearRank hides
 * every mark and the button.
 */
#include <gtest/gtest.h>

#include "parlor/views/matches/rank_datum.h"

namespace {

TEST(RankDatumTest, TheRankShowsAsMarksAndTheJoinButtonBeyondNine) {
  CRankDatum rank;
  rank.InitRankDatum();
  EXPECT_EQ(rank._GetWidth(), 180);
  // Without its picture a mark has no width: the marks pile up at the left, and nothing divides.
  EXPECT_EQ(rank.GetRowPitch(), 0);
  for (int row = 0; row < CRankDatum::kRows; ++row) EXPECT_EQ(rank.GetRow(row)._GetPos(), SPoint(0, 0));
  EXPECT_FALSE(rank.GetJoinButton()._GetVisiable());
  struct Case {
    int32_t value;
    int marks;
    bool join;
  } cases[] = {{0, 0, false}, {1, 1, false}, {8, 8, false}, {9, 9, false}, {10, 8, true}, {500, 8, true}, {-5, 0, false}};
  for (const Case& c : cases) {
    rank.m_nRankValue = c.value;
    rank.ShowRank();
    int shown = 0;
    for (int row = 0; row < CRankDatum::kRows; ++row) shown += rank.IsRowVisible(row) ? 1 : 0;
    EXPECT_EQ(shown, c.marks) << c.value;
    EXPECT_EQ(rank.GetJoinButton()._GetVisiable(), c.join) << c.value;
    // The join button's position does not depend on the value shown.
    EXPECT_EQ(rank.GetJoinButton()._GetPos(), SPoint(165, 0));
  }
  rank.ClearRank();
  for (int row = 0; row < CRankDatum::kRows; ++row) EXPECT_FALSE(rank.IsRowVisible(row));
  EXPECT_FALSE(rank.GetJoinButton()._GetVisiable());
}

}  // namespace

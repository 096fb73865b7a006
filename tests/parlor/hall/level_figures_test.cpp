/*
 * Tests the level arithmetic as a table and shows it reaching the tool strip through the hall. In
 * the table, level 1 with a total of 150 gives into = 150 - 100 = 50 and span = 374 - 100 = 274.
 * UpdateLevelText is also checked to wipe the hall's account record.
 */
#include "parlor/hall/level_figures.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/elements/ui_root.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/views/strips/tool_item_view.h"

namespace {

TEST(LevelFiguresTest, ThresholdsAndFiguresAsATable) {
  EXPECT_EQ(LevelThreshold(0), 0);
  EXPECT_EQ(LevelThreshold(1), 100);
  EXPECT_EQ(LevelThreshold(2), 374);  // 2^1.9 = 3.7321: 373.21 rounds up
  struct Case {
    int32_t level;
    double total;
    int32_t into, span;
  } cases[] = {{0, 50, 50, 100}, {1, 150, 50, 274}, {0, 0, 0, 100}};
  for (const Case& c : cases) {
    // Both outputs start at -1, so an output ComputeLevelFigures leaves unwritten fails the check.
    int32_t into = -1, span = -1;
    ComputeLevelFigures(c.level, c.total, &into, &span);
    EXPECT_EQ(into, c.into) << c.level << " " << c.total;
    EXPECT_EQ(span, c.span) << c.level << " " << c.total;
  }
}

TEST(LevelFiguresTest, TheHallShowsTheFiguresOnTheToolStripAndForgetsTheAccountRecord) {
  NEngine::CUIRoot root;
  CHallViewItem hall;
  root.AddChildAt(&hall, 0);
  ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&root, "login", "caption"));
  // Every byte is filled with 0x5A, so the loop below proves UpdateLevelText zeroed the whole
  // record.
  std::memset(hall.m_cbAccountRecord, 0x5A, sizeof hall.m_cbAccountRecord);
  tagLoginUser user = {};
  std::strcpy(user.szNickName, "player");
  user.nLevel = 0;
  user.dTotalExper = 50;
  hall.UpdateLevelText(user);
  EXPECT_STREQ(hall.GetNickText().c_str(), "player");
  // The text ends in into/span, 50/100 for level 0 with 50 experience.
  EXPECT_STREQ(g_GlobalUnit.m_pToolItemView->GetExperienceText().c_str(), "\xbe\xad\xd1\xe9\xa3\xba" "50/100");
  EXPECT_EQ(g_GlobalUnit.m_nLevelInto, 50);
  EXPECT_EQ(g_GlobalUnit.m_nLevelSpan, 100);
  for (unsigned char byte : hall.m_cbAccountRecord) EXPECT_EQ(byte, 0);
  // Released by hand, since this test has no fixture to do it.
  g_GlobalUnit.ReleaseGlobalViews();
}

}  // namespace

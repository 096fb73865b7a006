/*
 * Checks that the activity strip stays waiting until SetActivityList gives it entries, then loads
 * as many items as kMaxItems allows, each with the picture that g_GlobalUnit.m_cbScreenMode
 * selects.
 */
#include "parlor/views/activity.h"

#include <gtest/gtest.h>

#include "parlor/app/global_unit.h"

namespace {

TEST(ActivityTest, WaitsUntilItsListArrivesThenShowsThePicturesOfTheScreenMode) {
  CActivity strip;
  strip.InitActivity(nullptr);
  EXPECT_TRUE(strip.IsWaiting());
  // Loading before any list has arrived leaves the strip waiting.
  strip.LoadActivityItems();
  EXPECT_TRUE(strip.IsWaiting());
  // There are twenty entries, each with a first and a second picture, and the ASSERT below expects
  // the loaded count to equal kMaxItems.
  std::vector<CActivity::ActivityEntry> entries(20);
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].strPicture[0] = "QV\\activity\\act1_1.png";
    entries[i].strPicture[1] = "QV\\activity\\act1_2.png";
  }
  strip.SetActivityList(entries);
  // The screen mode is global state, so it is saved here and put back at the end.
  const uint8_t saved = g_GlobalUnit.m_cbScreenMode;
  g_GlobalUnit.m_cbScreenMode = 2;
  strip.LoadActivityItems();
  EXPECT_FALSE(strip.IsWaiting());
  ASSERT_EQ(strip.GetItemCount(), CActivity::kMaxItems);
  // Mode 2 shows strPicture[1]. After reloading, mode 1 shows strPicture[0].
  EXPECT_STREQ(strip.GetItemPicture(0).c_str(), "QV\\activity\\act1_2.png");
  g_GlobalUnit.m_cbScreenMode = 1;
  strip.LoadActivityItems();
  EXPECT_STREQ(strip.GetItemPicture(0).c_str(), "QV\\activity\\act1_1.png");
  g_GlobalUnit.m_cbScreenMode = saved;
}

}  // namespace

#include "expand/parcel_dlg.h"

#include <gtest/gtest.h>

#include <new>

#include "engine/core/memory_manager.h"

namespace {

tagPropOption* NewItem(int32_t id, int32_t count) {
  auto* item = static_cast<tagPropOption*>(CSimpleMemoryManager::Malloc(sizeof(tagPropOption)));
  item->nItemID = id;
  item->nCount = count;
  return item;
}

// Adds a description to the bag's item table, as the item file would.
tagStoreDesc* Describe(CParcelDlg& bag, int32_t id, uint8_t type, int32_t levelLimit) {
  auto* desc = new (CSimpleMemoryManager::Malloc(sizeof(tagStoreDesc))) tagStoreDesc;
  desc->ID = id;
  desc->Type = type;
  desc->LevelLimited = levelLimit;
  desc->Describe = "description";
  (*bag.getItemTable())[id] = desc;
  return desc;
}

TEST(ParcelDlgTest, AddSetAndClearKeepTheBagList) {
  CParcelDlg bag;
  ASSERT_TRUE(bag.InitParcelDlg(nullptr));
  Describe(bag, 1, 1, 0);
  EXPECT_FALSE(bag.AddUserItem(nullptr));
  tagPropOption* empty = NewItem(1, 0);
  EXPECT_FALSE(bag.AddUserItem(empty));  // refused: still the caller's
  CSimpleMemoryManager::Free(empty);
  EXPECT_TRUE(bag.AddUserItem(NewItem(1, 3)));
  EXPECT_FALSE(bag.AddUserItem(NewItem(2, 1)));  // taken, but not described
  ASSERT_EQ(bag.getUserBagItem()->size(), 2u);
  EXPECT_TRUE(bag.SetUserItem(1, 7));
  EXPECT_EQ(bag.getUserBagItem()->at(0)->nCount, 7);
  EXPECT_TRUE(bag.SetUserItem(1, 0));
  EXPECT_EQ(bag.getUserBagItem()->size(), 1u);
  EXPECT_TRUE(bag.SetUserItem(5, 2));  // a new id with a count is added
  EXPECT_EQ(bag.getUserBagItem()->size(), 2u);
  EXPECT_TRUE(bag.SetUserItem(9, -1));  // an unknown id without a count changes nothing
  EXPECT_EQ(bag.getUserBagItem()->size(), 2u);
  EXPECT_TRUE(bag.ClearUserItem());
  EXPECT_TRUE(bag.getUserBagItem()->empty());
}

TEST(ParcelDlgTest, AGiftPackAboveTheUsersLevelTellsTheLevelNeeded) {
  CParcelDlg bag;
  bag.InitParcelDlg(nullptr);
  tagStoreDesc* pack = Describe(bag, 3, 3, 10);
  bag.SetLevel(4);
  EXPECT_STREQ(bag.CellTip(*pack).c_str(), "\xc4\xfa\xd0\xe8\xd2\xaa\xb4\xef\xb5\xbd" "10"
                                           "\xbc\xb6\xb2\xc5\xc4\xdc\xbf\xaa\xc6\xf4\xc0\xf1\xb0\xfc,"
                                           "\xc7\xeb\xbc\xd3\xd3\xcd\xc5\xb6!");
  bag.SetLevel(10);
  EXPECT_STREQ(bag.CellTip(*pack).c_str(), "description");
}

TEST(ParcelDlgTest, ScreenModesOneAndTwoOnly) {
  CParcelDlg bag;
  bag.InitParcelDlg(nullptr);
  EXPECT_TRUE(bag.ViseParcelDlg(1));
  EXPECT_TRUE(bag.ViseParcelDlg(2));
  EXPECT_FALSE(bag.ViseParcelDlg(3));
}

}  // namespace

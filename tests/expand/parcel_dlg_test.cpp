/*
 * Tests the bag window and the item file reader behind it. Each test writes an item file into a
 * fresh temporary program folder and points the sink's root there, so InitParcelDlg loads exactly
 * that text into the item table. Item records are allocated with CSimpleMemoryManager: when
 * AddUserItem keeps one the bag holds it, and otherwise the test frees it. Cells follow the order
 * of the records, and the checks read id, kind, amount and tip texts back from them.
 */
#include "expand/parcel_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/memory_manager.h"
#include "expand/expand_events.h"
#include "expand/item_descriptions.h"
#include "tests/expand/item_fixture.h"
#include "tests/expand/recording_sink.h"

namespace {

// Allocated through the engine's memory manager, the same manager the test frees with.
tagPropOption* NewItem(int32_t id, int32_t count) {
  auto* item = static_cast<tagPropOption*>(CSimpleMemoryManager::Malloc(sizeof(tagPropOption)));
  item->nItemID = id;
  item->nCount = count;
  return item;
}

class ParcelDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_.root = qvtest::ProgramFolderWith(qvtest::ItemFileText(), "bag");
    ASSERT_TRUE(bag_.InitParcelDlg(&sink_));
    ASSERT_EQ(bag_.getItemTable()->size(), 6u);
  }
  qvtest::RecordingSink sink_;
  CParcelDlg bag_;
};

TEST(ParcelDlgSetUp, ANullSinkIsRefused) {
  CParcelDlg bag;
  EXPECT_FALSE(bag.InitParcelDlg(nullptr));
}

TEST_F(ParcelDlgTest, AddUserItemAsATable) {
  struct Case {
    const char* what;
    bool null;
    int32_t id, count;
    bool result;
    bool taken;  // the bag keeps the record
  } cases[] = {
      {"null item", true, 0, 0, false, false},   {"count 0", false, 101, 0, false, false},
      {"count -2", false, 101, -2, false, false}, {"known id", false, 102, 3, true, true},
      {"unknown id", false, 999, 1, false, true},
  };
  size_t held = 0;
  // A null record, or a count of 0 or below, is refused and not kept, so the test frees it. An
  // unknown id returns false, but the bag keeps the record, so it must not be freed.
  for (const Case& c : cases) {
    tagPropOption* item = c.null ? nullptr : NewItem(c.id, c.count);
    EXPECT_EQ(bag_.AddUserItem(item), c.result) << c.what;
    if (c.taken) ++held;
    EXPECT_EQ(bag_.getUserBagItem()->size(), held) << c.what;
    if (item && !c.taken) CSimpleMemoryManager::Free(item);
  }
  // The unknown id takes a cell that stays shown and empty.
  EXPECT_TRUE(bag_.GetCell(1).GetVisiable());
  EXPECT_EQ(bag_.GetCell(1).GetItemID(), CItemLeal::kEmpty);
  EXPECT_EQ(bag_.GetCell(0).GetItemID(), 102);
  EXPECT_EQ(bag_.GetCell(0).GetKind(), 2);
  EXPECT_EQ(bag_.GetCell(0).GetAmount(), 3);
}

TEST_F(ParcelDlgTest, The26thItemIsKeptWithoutACell) {
  for (int i = 0; i < 25; ++i) EXPECT_TRUE(bag_.AddUserItem(NewItem(101, i + 1)));
  // Only 25 records get cells. The 26th returns false yet stays in the records, and lookups by id,
  // or by id and count, still find it.
  EXPECT_FALSE(bag_.AddUserItem(NewItem(104, 7)));
  EXPECT_EQ(bag_.getUserBagItem()->size(), 26u);
  EXPECT_TRUE(bag_.HaveUserItemByID(104));
  EXPECT_TRUE(bag_.HaveUserItem(104, 7));
  EXPECT_FALSE(bag_.HaveUserItem(104, 8));
}

TEST_F(ParcelDlgTest, SetUserItemRemovesReplacesAddsAndMovesTheCellsUp) {
  bag_.AddUserItem(NewItem(101, 1));
  bag_.AddUserItem(NewItem(102, 2));
  bag_.AddUserItem(NewItem(104, 4));
  // A count of 0 removes the record, and the later cells move up, hiding the cell left over at the
  // end.
  EXPECT_TRUE(bag_.SetUserItem(102, 0));
  ASSERT_EQ(bag_.getUserBagItem()->size(), 2u);
  EXPECT_EQ(bag_.GetCell(1).GetItemID(), 104);
  EXPECT_FALSE(bag_.GetCell(2).GetVisiable());
  // A new count replaces the held one in both the record and the cell.
  EXPECT_TRUE(bag_.SetUserItem(104, 9));
  EXPECT_EQ(bag_.getUserBagItem()->at(1)->nCount, 9);
  EXPECT_EQ(bag_.GetCell(1).GetAmount(), 9);
  EXPECT_TRUE(bag_.SetUserItem(103, 0));  // not held, no count: nothing added
  EXPECT_EQ(bag_.getUserBagItem()->size(), 2u);
  // An item that is not held is added when it is given a count.
  EXPECT_TRUE(bag_.SetUserItem(103, 5));
  EXPECT_EQ(bag_.getUserBagItem()->size(), 3u);
  EXPECT_EQ(bag_.GetCell(2).GetItemID(), 103);
  EXPECT_TRUE(bag_.ClearUserItem());
  EXPECT_TRUE(bag_.getUserBagItem()->empty());
}

TEST_F(ParcelDlgTest, TheGiftPackTipDependsOnTheLevel) {
  struct Case {
    int32_t level;
    const char* extra;
    uint8_t colour;
  } cases[] = {
      {9, "您需要达到10级才能开启礼包,请加油哦!", 1},
      {10, "双击鼠标左键打开包裹", 0},
  };
  // Gift pack 110 is limited to level 10. At level 9 the tip shows the level notice in colour 1,
  // and at level 10 the open hint in colour 0. In both cases the title is the description after
  // two line breaks.
  for (const Case& c : cases) {
    bag_.ClearUserItem();
    bag_.SetLevel(c.level);
    bag_.SetUserItem(110, 1);
    EXPECT_STREQ(bag_.GetCell(0).GetTipText().c_str(), c.extra) << c.level;
    EXPECT_STREQ(bag_.GetCell(0).GetTipTitle().c_str(), "\n\ndesc110") << c.level;
    EXPECT_EQ(bag_.GetCell(0).GetTipColour(), c.colour) << c.level;
  }
}

TEST_F(ParcelDlgTest, TipTitlesByKind) {
  bag_.AddUserItem(NewItem(101, 500));
  bag_.AddUserItem(NewItem(104, 500));
  bag_.AddUserItem(NewItem(102, 3));
  // For type 1 the tip title shows the amount with the gold word, for type 4 a
  // double-click-to-claim text with the amount, and for type 2 the item's description.
  EXPECT_STREQ(bag_.GetCell(0).GetTipTitle().c_str(), "500金币");
  EXPECT_STREQ(bag_.GetCell(1).GetTipTitle().c_str(), "双击领取500金币");
  EXPECT_STREQ(bag_.GetCell(2).GetTipTitle().c_str(), "desc102");
  EXPECT_STREQ(bag_.GetCell(2).GetName(), "ticket");
}

TEST_F(ParcelDlgTest, CellsSitOnTheGridAndGuestsAreRefused) {
  EXPECT_FLOAT_EQ(bag_.GetCell(13).GetLealX(), 167);
  EXPECT_FLOAT_EQ(bag_.GetCell(13).GetLealY(), 151);
  EXPECT_TRUE(bag_.ShowParcelDlg(true, 1));
  EXPECT_TRUE(bag_._GetVisiable());
  EXPECT_FLOAT_EQ(bag_._GetX(), 700);
  EXPECT_FLOAT_EQ(bag_._GetY(), 320);
  // Hiding records one cartoon request, with value 0, in the sink.
  bag_.HideParcelDlg();
  EXPECT_FALSE(bag_._GetVisiable());
  EXPECT_EQ(sink_.cartoons, std::vector<int>{0});
  // A guest is refused with one notice, and the window stays hidden.
  sink_.user.cbGuest = 1;
  bag_.ShowParcelDlg(true, 2);
  EXPECT_FALSE(bag_._GetVisiable());
  ASSERT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(sink_.boxes[0], "需注册后才能使用该功能！");
  // ViseParcelDlg(2) changes size and place, to width 256 and y 127.
  EXPECT_TRUE(bag_.ViseParcelDlg(2));
  EXPECT_FLOAT_EQ(bag_._GetWidth(), 256);
  EXPECT_FLOAT_EQ(bag_._GetY(), 127);
}

// The item file is read without trusting it.
TEST(ItemFileTest, DamagedFilesLeaveTheTableEmpty) {
  struct Case {
    const char* what;
    std::string text;
    size_t items;
  } cases[] = {
      {"not xml", "<Items><Count><Item ID=\"1\"><Name>x</Name>", 0},
      {"no Count", "<Items><Item ID=\"1\"/></Items>", 0},
      {"empty", "", 0},
      {"count above the children", "<Items><Count num=\"500\"><Item ID=\"7\"/></Count></Items>", 1},
      {"deep nesting", "<Items><Count>" + std::string(100000, '<') + "</Count></Items>", 0},
      {"nested 100000 deep", "<Items>" + [] {
         std::string s;
         for (int i = 0; i < 100000; ++i) s += "<a>";
         for (int i = 0; i < 100000; ++i) s += "</a>";
         return s;
       }() + "</Items>",
       0},
      {"other children between the items",
       "<Items><Count><Item ID=\"1\"/><Other/><Item ID=\"1\"><Name>second</Name></Item><Item ID=\"2\"/></Count></Items>",
       2},
      {"missing fields", "<Items><Count><Item ID=\"3\"></Item></Count></Items>", 1},
  };
  // Setup succeeds with no notice for every damaged file. The Count num attribute is not a limit,
  // a duplicate id keeps one entry, other children are skipped, and an item with missing fields is
  // still added.
  for (const Case& c : cases) {
    qvtest::RecordingSink sink;
    sink.root = qvtest::ProgramFolderWith(c.text, "damaged");
    CParcelDlg bag;
    ASSERT_TRUE(bag.InitParcelDlg(&sink)) << c.what;
    EXPECT_EQ(bag.getItemTable()->size(), c.items) << c.what;
    EXPECT_TRUE(sink.boxes.empty()) << c.what;
  }
}

TEST(ItemFileTest, ManyItemsAreCappedAndTheFirstOfAnIdStays) {
  // Count num is 3, yet kMaxItemDescriptions items are read, so the cap rather than the attribute
  // ends reading. The later id 0 named "late" is ignored, and the first, nameless id 0 stays.
  std::string text = "<Items><Count num=\"3\">";
  for (int i = 0; i < kMaxItemDescriptions + 50; ++i) text += "<Item ID=\"" + std::to_string(i) + "\"/>";
  text += "<Item ID=\"0\"><Name>late</Name></Item></Count></Items>";
  qvtest::RecordingSink sink;
  sink.root = qvtest::ProgramFolderWith(text, "many");
  CParcelDlg bag;
  bag.InitParcelDlg(&sink);
  EXPECT_EQ(bag.getItemTable()->size(), static_cast<size_t>(kMaxItemDescriptions));
  EXPECT_STREQ(bag.getItemTable()->at(0)->Name.c_str(), "");
}

TEST(ItemFileTest, FieldsAreReadWithTheirWidths) {
  qvtest::RecordingSink sink;
  sink.root = qvtest::ProgramFolderWith(qvtest::ItemFileText(), "fields");
  CParcelDlg bag;
  bag.InitParcelDlg(&sink);
  // MaxPileCount 9999999999 does not fit in 32 bits and is read whole. ImageIndex is 110 % 10 = 0,
  // as the fixture writes it.
  const tagStoreDesc& pack = *bag.getItemTable()->at(110);
  EXPECT_EQ(pack.ID, 110);
  EXPECT_STREQ(pack.Name.c_str(), "giftpack");
  EXPECT_EQ(pack.Type, 3);
  EXPECT_EQ(pack.LevelLimited, 10);
  EXPECT_EQ(pack.MaxPileCount, 9999999999LL);
  EXPECT_EQ(pack.IsShoping, 1);
  EXPECT_EQ(pack.ImageIndex, 0);
  EXPECT_EQ(pack.Price, 300);
  EXPECT_STREQ(pack.Useinfo.c_str(), "[[101,2]]");
  EXPECT_EQ(bag.getItemTable()->at(120)->IsShoping, 0);
}

}  // namespace

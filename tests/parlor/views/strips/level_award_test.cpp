// The level-award box: a gift pack's contents in its five item cells, described by the bag's item
// table (with the tip texts of a pack the player may or may not open yet), the get button that
// names the pack, and the lists it refuses.
#include "parlor/views/strips/level_award.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "engine/base/memory_manager.h"
#include "expand/parcel_dlg.h"
#include "parlor/app/common/event_names.h"
#include "parlor/app/global_unit.h"

namespace {

class AwardListener {
 public:
  NEngine::TResult OnUserItem(const NEngine::CEventArgs& args) {
    taken = static_cast<const UserItemEvent&>(args).m_wItemID;
    return NEngine::TR_HANDLED;
  }
  int taken = -1;
};

class LevelAwardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_GlobalUnit.m_pParcelDlg;
    g_GlobalUnit.m_pParcelDlg = &bag_;
    award_.InitLevelAward(&g_GlobalUnit);
    award_.HookEvent("UserItem", NEngine::TCallBack(&AwardListener::OnUserItem, &listener_));
  }
  void TearDown() override { g_GlobalUnit.m_pParcelDlg = saved_; }
  // An item description in the bag's table, allocated as the bag frees it.
  void Describe(int32_t id, uint8_t type, const char* name, const char* describe, int32_t levelLimit = 0) {
    void* block = CSimpleMemoryManager::Malloc(sizeof(tagStoreDesc));
    tagStoreDesc* desc = new (block) tagStoreDesc;
    desc->ID = id;
    desc->Type = type;
    desc->Name = name;
    desc->Describe = describe;
    desc->ImageIndex = static_cast<int16_t>(id % 10);
    desc->LevelLimited = levelLimit;
    (*bag_.getItemTable())[id] = desc;
  }

  CParcelDlg bag_;
  CParcelDlg* saved_ = nullptr;
  CLevelAward award_;
  AwardListener listener_;
};

TEST_F(LevelAwardTest, ThePacksItemsFillTheCellsWithTheirDescriptionsAndCounts) {
  Describe(301, 2, "gold bag", "500 gold");
  Describe(310, 3, "small pack", "three things", 5);
  Describe(311, 3, "big pack", "many things", 2);
  award_.SetLevel(3);
  ASSERT_TRUE(award_.LoadAwardItems("[[301,2],[310,1],[311,4]]", 40));
  EXPECT_EQ(award_.GetPackageID(), 40);
  EXPECT_EQ(award_.GetCellItem(0), 301);
  EXPECT_EQ(award_.GetCell(0).GetAmount(), 2);
  EXPECT_STREQ(award_.GetCell(0).GetName(), "gold bag");
  EXPECT_EQ(award_.GetCellItem(2), 311);
  EXPECT_EQ(award_.GetCellItem(3), -1) << "cells beyond the list keep what they showed";

  // A pack tells whether the player may open it yet.
  struct Tip {
    int cell;
    std::string text;
  };
  const Tip tips[] = {{0, "500 gold"}, {1, "需要5级才能打开包裹\n\nthree things"}, {2, "双击鼠标左键打开包裹\n\nmany things"}};
  for (const Tip& tip : tips) {
    const int cell = tip.cell;
    CItemLeal& leal = award_.GetCell(cell);
    EXPECT_EQ(std::string(leal.GetTipTitle().c_str()), tip.text) << cell;
  }

  // A shorter list keeps the later cells; more than five pairs show five; an unknown item leaves
  // its cell empty.
  Describe(302, 1, "coins", "100 gold");
  ASSERT_TRUE(award_.LoadAwardItems("[[302,7]]", 41));
  EXPECT_EQ(award_.GetCellItem(0), 302);
  EXPECT_EQ(award_.GetCellItem(1), 310);
  ASSERT_TRUE(award_.LoadAwardItems("[[301,1],[301,1],[301,1],[301,1],[999,1],[302,1],[302,1]]", 42));
  EXPECT_EQ(award_.GetCellItem(3), 301);
  EXPECT_EQ(award_.GetCellItem(4), -1);
}

TEST_F(LevelAwardTest, ALongDescriptionIsCutBetweenCharacters) {
  std::string longText;
  for (int i = 0; i < 400; ++i) longText += "包";
  Describe(320, 2, "pack", longText.c_str());
  ASSERT_TRUE(award_.LoadAwardItems("[[320,1]]", 43));
  const std::string tip = award_.GetCell(0).GetTipTitle().c_str();
  EXPECT_LT(tip.size(), CLevelAward::kTipSize);
  EXPECT_EQ(tip.size() % 2, 0u) << "whole double-byte characters only";
}

TEST_F(LevelAwardTest, ListsThatAreNoPairsChangeNothing) {
  Describe(301, 2, "gold bag", "500 gold");
  ASSERT_TRUE(award_.LoadAwardItems("[[301,2]]", 40));
  for (const char* text : {"not json", "{\"a\":1}", "[[301]]", "[[\"301\",1]]", "[301,2]", "", "[[1,2,3]]"}) {
    EXPECT_FALSE(award_.LoadAwardItems(text, 50)) << text;
    EXPECT_EQ(award_.GetPackageID(), 40) << text;
  }
  EXPECT_FALSE(award_.LoadAwardItems(nullptr, 50));
  EXPECT_EQ(award_.GetCellItem(0), 301);
  // Without the bag window the pack is kept but nothing is shown.
  g_GlobalUnit.m_pParcelDlg = nullptr;
  EXPECT_FALSE(award_.LoadAwardItems("[[301,2]]", 51));
  EXPECT_EQ(award_.GetPackageID(), 51);
}

// The get button names the pack (the server opens it), only once a pack was loaded, and disables
// itself until the box is shown again; the close button hides the box.
TEST_F(LevelAwardTest, TheGetButtonNamesThePackOnceAndTheCloseButtonHides) {
  award_.ShowLevelAward(true);
  award_.GetGetButton().FireEvent(lobby_events::EVT_LCLICK, NEngine::CEventArgs());
  EXPECT_EQ(listener_.taken, -1);
  EXPECT_FALSE(award_.GetGetButton()._GetEnable());
  Describe(301, 2, "gold bag", "500 gold");
  ASSERT_TRUE(award_.LoadAwardItems("[[301,2]]", 310));
  award_.ShowLevelAward(true);
  EXPECT_TRUE(award_.GetGetButton()._GetEnable());
  award_.GetGetButton().FireEvent(lobby_events::EVT_LCLICK, NEngine::CEventArgs());
  EXPECT_EQ(listener_.taken, 310);
  EXPECT_TRUE(award_._GetVisiable());
  award_.GetCloseButton().FireEvent(lobby_events::EVT_LCLICK, NEngine::CEventArgs());
  EXPECT_FALSE(award_._GetVisiable());
}

}  // namespace

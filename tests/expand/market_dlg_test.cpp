/*
 * Drives the shop window through setup, paging, tabs, hit testing, hovering and buying. A
 * temporary program folder holds the fixture item file, from which the prop table is filled. The
 * fixture points the sink's root at that folder before InitQVMarket, because setup is where the
 * table is read. Pets are handed over as an array and copied, while props are single records from
 * CSimpleMemoryManager that the shop keeps by pointer. Mouse events are fired on the goods area at
 * points given relative to the shop's corner.
 */
#include "expand/market_dlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "tests/expand/item_fixture.h"
#include "tests/expand/recording_sink.h"

namespace {

// The lobby's side: counts the requests for the player's record, which a confirmed buy makes.
class ShopSink : public qvtest::RecordingSink {
 public:
  // Forwarding to the base keeps sink_.user as the record the shop sees, so the money a case sets
  // is the money that gets checked.
  tagLoginUser* GetUserData() override {
    ++userRequests;
    return RecordingSink::GetUserData();
  }
  // Counted apart from the base sink, so the hover test sees how often the shop itself hides the
  // tip.
  bool HideTip() override {
    ++tipsHiddenByShop;
    return true;
  }
  int userRequests = 0;
  int tipsHiddenByShop = 0;
};

// Gives the shop a non-null bag sink, since setup is refused without one.
class BagStub : public IParcelSink {
 public:
  void HideParcelDlg() override {}
};

// strncpy copies at most one byte less than the name field, and the zeroed record supplies the
// terminator, so a long name is cut rather than left open.
tagPetOption Pet(uint16_t id, uint16_t price, const char* name) {
  tagPetOption pet{};
  pet.wPetID = id;
  pet.wPrice = price;
  pet.wIconIndex = id % 6;
  std::strncpy(pet.szName, name, sizeof pet.szName - 1);
  return pet;
}

// The shop keeps this very pointer, as EnumPropOption returns it unchanged.
tagPropOption* NewProp(int32_t id) {
  auto* prop = static_cast<tagPropOption*>(CSimpleMemoryManager::Malloc(sizeof(tagPropOption)));
  prop->nItemID = id;
  prop->nCount = 1;
  return prop;
}

class MarketDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_.root = qvtest::ProgramFolderWith(qvtest::ItemFileText(), "market");
    ASSERT_TRUE(shop_.InitQVMarket(&sink_, &bag_));
  }
  // Pet i gets id i, price 100 + i and the name "pet" followed by i, so cell texts can be checked
  // against the index.
  void AddPets(int n) {
    std::vector<tagPetOption> pets;
    for (int i = 0; i < n; ++i) pets.push_back(Pet(static_cast<uint16_t>(i), static_cast<uint16_t>(100 + i), ("pet" + std::to_string(i)).c_str()));
    ASSERT_TRUE(shop_.AddPetOption(pets.data(), static_cast<unsigned short>(n)));
  }
  void Click(NEngine::CEventSet& element) { element.FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs()); }
  // A mouse event over the goods at a point relative to the shop's corner.
  void Mouse(const BaseString& name, float x, float y) {
    NEngine::SMouseEvent event;
    event.m_fX = shop_._GetX() + x;
    event.m_fY = shop_._GetY() + y;
    shop_.GetGoodsArea().FireEvent(name, event);
  }
  // Counts visible cell frames, which the paging cases compare with GetCellsInUse.
  int CellsShown() {
    int shown = 0;
    for (int i = 0; i < CMarketDlg::kCellCount; ++i) shown += shop_.GetCell(i).frame._GetVisiable() ? 1 : 0;
    return shown;
  }

  ShopSink sink_;
  BagStub bag_;
  CMarketDlg shop_;
};

TEST(MarketDlgSetUp, EitherNullSinkIsRefused) {
  ShopSink sink;
  BagStub bag;
  CMarketDlg shop;
  EXPECT_FALSE(shop.InitQVMarket(nullptr, &bag));
  EXPECT_FALSE(shop.InitQVMarket(&sink, nullptr));
  // A refused setup builds no child elements.
  EXPECT_EQ(shop.GetChildCount(), 0u);
}

TEST_F(MarketDlgTest, BuiltHiddenAndPlacedByKind) {
  EXPECT_FALSE(shop_._GetVisiable());
  EXPECT_FALSE(shop_.GetBuyBox()._GetVisiable());
  EXPECT_FLOAT_EQ(shop_._GetX(), 269);
  EXPECT_FLOAT_EQ(shop_._GetY(), 189);
  EXPECT_FLOAT_EQ(shop_._GetWidth(), 486);
  EXPECT_FLOAT_EQ(shop_._GetHeight(), 360);
  // Kinds 2 and 3 place the window at y 100, and kind 1 puts it back at 189, so the position
  // follows the last kind asked for.
  shop_.UpdateMarket(2);
  EXPECT_FLOAT_EQ(shop_._GetY(), 100);
  shop_.UpdateMarket(3);
  EXPECT_FLOAT_EQ(shop_._GetY(), 100);
  shop_.UpdateMarket(1);
  EXPECT_FLOAT_EQ(shop_._GetY(), 189);
}

TEST_F(MarketDlgTest, TheItemTableIsTheBagsXmlList) {
  // All six items of the fixture file are read, including 120, which is not offered on the
  // exchange.
  ASSERT_EQ(shop_.Get_ItemTable()->size(), 6u);
  EXPECT_EQ((*shop_.Get_ItemTable())[102]->Name, "ticket");
  EXPECT_EQ((*shop_.Get_ItemTable())[102]->Price, 500);
}

TEST_F(MarketDlgTest, AMissingItemFileLeavesTheTableEmpty) {
  ShopSink sink;
  sink.root = "/nonexistent/";
  CMarketDlg shop;
  // Setup still succeeds without the file; only the table stays empty.
  ASSERT_TRUE(shop.InitQVMarket(&sink, &bag_));
  EXPECT_TRUE(shop.Get_ItemTable()->empty());
}

TEST_F(MarketDlgTest, PagingThroughFourteenPets) {
  AddPets(14);
  ASSERT_TRUE(shop_.ShowQVMarket(1));
  EXPECT_TRUE(shop_._GetVisiable());
  struct Step {
    const char* what;
    NEngine::CButton* press;
    int first, cells;
    const char* page;
    bool previous, next;
  } steps[] = {
      {"first page", nullptr, 0, 12, "1", false, true},
      {"previous on the first page", &shop_.GetPrevious(), 0, 12, "1", false, true},
      {"next", &shop_.GetNext(), 12, 2, "2", true, false},
      {"next on the last page", &shop_.GetNext(), 12, 2, "2", true, false},
      {"previous", &shop_.GetPrevious(), 0, 12, "1", false, true},
  };
  // With 12 cells a page, 14 pets give page 1 with pets 0 to 11 and page 2 with pets 12 and 13.
  // Pressing previous on the first page, or next on the last, changes nothing, and each button is
  // disabled exactly where it would do nothing.
  for (const Step& s : steps) {
    if (s.press) Click(*s.press);
    EXPECT_EQ(shop_.GetFirstShown(CMarketDlg::KIND_PET), s.first) << s.what;
    EXPECT_EQ(shop_.GetCellsInUse(), s.cells) << s.what;
    EXPECT_EQ(CellsShown(), s.cells) << s.what;
    EXPECT_EQ(shop_.GetPageText(), s.page) << s.what;
    EXPECT_EQ(shop_.GetPrevious()._GetEnable(), s.previous) << s.what;
    EXPECT_EQ(shop_.GetNext()._GetEnable(), s.next) << s.what;
  }
  EXPECT_EQ(shop_.GetCell(0).name.GetText(), "pet0");
  EXPECT_EQ(shop_.GetCell(0).priceText.GetText(), "价格:100");
  EXPECT_EQ(shop_.GetCell(0).kind, GoodsCell::KIND_PET);
  // After next, cell 1 holds pet 13, the second pet of the page that starts at 12.
  Click(shop_.GetNext());
  EXPECT_EQ(shop_.GetCell(1).name.GetText(), "pet13");
  EXPECT_EQ(shop_.GetCell(1).id, 13);
}

TEST_F(MarketDlgTest, FivePetsFillFiveCellsAndHideTheOthers) {
  AddPets(5);
  shop_.UpdateScene(CMarketDlg::KIND_PET);
  EXPECT_EQ(shop_.GetCellsInUse(), 5);
  EXPECT_EQ(CellsShown(), 5);
  EXPECT_EQ(shop_.GetCell(5).kind, GoodsCell::KIND_EMPTY);
  EXPECT_FALSE(shop_.GetNext()._GetEnable());
}

TEST_F(MarketDlgTest, TheTabsSwitchKindsAndTheCloseButtonsHide) {
  AddPets(2);
  // Prop 102 is described in the item file, and 999 is not.
  for (int32_t id : {102, 999}) shop_.AddPropOption(NewProp(id));
  shop_.ShowQVMarket(1);
  Click(shop_.GetPropTab());
  EXPECT_TRUE(shop_._GetVisiable());
  EXPECT_EQ(shop_.GetCurrentKind(), CMarketDlg::KIND_PROP);
  EXPECT_FALSE(shop_.GetPropTab()._GetEnable());
  EXPECT_TRUE(shop_.GetPetTab()._GetEnable());
  ASSERT_EQ(shop_.GetCellsInUse(), 2);
  // A described prop shows its own name and price; an undescribed one the shop's stand-in.
  EXPECT_EQ(shop_.GetCell(0).name.GetText(), "ticket");
  EXPECT_EQ(shop_.GetCell(0).priceText.GetText(), "价格:500");
  EXPECT_EQ(shop_.GetCell(1).name.GetText(), "爱爱爱");
  EXPECT_EQ(shop_.GetCell(1).priceText.GetText(), "价格:2000");
  EXPECT_EQ(shop_.GetCell(1).kind, GoodsCell::KIND_PROP);
  Click(shop_.GetPetTab());
  EXPECT_EQ(shop_.GetCurrentKind(), CMarketDlg::KIND_PET);
  EXPECT_EQ(shop_.GetCell(0).name.GetText(), "pet0");
  Click(shop_.GetPropTab());
  // Either close button hides the window and resets the current kind to pets, even though the prop
  // tab was chosen last.
  for (NEngine::CButton* close : {&shop_.GetCloseButton(), &shop_.GetCornerClose()}) {
    shop_.ShowQVMarket(1);
    Click(*close);
    EXPECT_FALSE(shop_._GetVisiable());
    EXPECT_EQ(shop_.GetCurrentKind(), CMarketDlg::KIND_PET);
  }
}

TEST_F(MarketDlgTest, RecordsAreFoundByIdAndRefusedWhenNull) {
  EXPECT_FALSE(shop_.AddPetOption(nullptr, 3));
  tagPetOption one = Pet(4, 10, "x");
  // A zero count is refused just like a null array, and neither adds a pet.
  EXPECT_FALSE(shop_.AddPetOption(&one, 0));
  EXPECT_EQ(shop_.GetPetCount(), 0);
  EXPECT_TRUE(shop_.AddPetOption(&one, 1));
  ASSERT_NE(shop_.EnumPetOption(4), nullptr);
  EXPECT_NE(shop_.EnumPetOption(4), &one);  // the shop's own copy
  EXPECT_EQ(shop_.EnumPetOption(0xFFFF), nullptr);
  EXPECT_FALSE(shop_.AddPropOption(nullptr));
  tagPropOption* prop = NewProp(7);
  shop_.AddPropOption(prop);
  EXPECT_EQ(shop_.EnumPropOption(7, 0), prop);
  // The second argument must match as well: 0xFFFF finds nothing for id 7.
  EXPECT_EQ(shop_.EnumPropOption(7, 0xFFFF), nullptr);
  EXPECT_EQ(shop_.EnumPropOption(8, 0), nullptr);
}

TEST_F(MarketDlgTest, APetNameWithoutItsEndIsCutInsideItsRecord) {
  tagPetOption pet = Pet(1, 50, "");
  // Filling the whole name with 'z' leaves no terminator, yet the cell still shows only 15 of
  // them.
  std::memset(pet.szName, 'z', sizeof pet.szName);
  ASSERT_TRUE(shop_.AddPetOption(&pet, 1));
  shop_.UpdateScene(CMarketDlg::KIND_PET);
  EXPECT_EQ(std::string(shop_.GetCell(0).name.GetText().c_str()), std::string(15, 'z'));
}

TEST_F(MarketDlgTest, ExamineItemFindsTheCellUnderAPoint) {
  struct Case {
    float x, y;
    int cell;
  } cases[] = {{20, 70, 0}, {170, 130, 4}, {13 + 154 * 3 - 1, 61 + 59 * 4 - 1, 11}, {13 + 154 * 3 + 1, 70, 255},
               {10, 70, 255}, {20, 50, 255}, {20, 61 + 59 * 4 + 1, 255}};
  // The cases fit a grid that starts at (13, 61), with cells 154 wide and 59 high, three to a row.
  // For example, (170, 130) lies in column 1, row 1, so it is cell 1 * 3 + 1 = 4. Any point off
  // the grid gives 255.
  for (const Case& c : cases) {
    EXPECT_EQ(shop_.ExamineItem(SPoint(shop_._GetX() + c.x, shop_._GetY() + c.y)), c.cell) << c.x << "," << c.y;
  }
}

TEST_F(MarketDlgTest, BuyingAPetAsksTheLobbyForThePlayersRecord) {
  AddPets(3);
  shop_.ShowQVMarket(1);
  struct Case {
    const char* what;
    float x, y;
    bool confirm;
    int32_t money;
    bool boxOpens;
    int requests;
    size_t notices;
  } cases[] = {
      {"an empty cell opens nothing", 20 + 154 * 2, 70 + 59, true, 1000, false, 0, 0},
      {"cancelled", 20, 70, false, 1000, true, 0, 0},
      {"confirmed with enough gold", 20 + 154, 70, true, 1000, true, 1, 0},
      {"confirmed without enough gold", 20 + 154 * 2, 70, true, 50, true, 2, 1},
  };
  // The cases run in order on one shop, so the counts add up. Point (328, 129) is cell 5, which is
  // empty with three pets, so no box opens. The confirmed buy of pet 1 with 1000 gold asks for the
  // user once. The buy of pet 2 (price 102) with 50 gold asks again and adds one notice.
  for (const Case& c : cases) {
    sink_.user.nMoney = c.money;
    Mouse(NEngine::EVT_LUP, c.x, c.y);
    EXPECT_EQ(shop_.GetBuyBox()._GetVisiable(), c.boxOpens) << c.what;
    if (c.boxOpens) {
      // The chosen cell index can serve as the pet id here, because pet i was added with id i.
      const tagPetOption* pet = shop_.EnumPetOption(shop_.GetChosenCell());
      ASSERT_NE(pet, nullptr);
      EXPECT_EQ(shop_.GetBuyBox().GetTitle(), "购买") << c.what;
      EXPECT_EQ(std::string(shop_.GetBuyBox().GetMessage().c_str()),
                "确定花费" + std::to_string(pet->wPrice) + "金币购买" + pet->szName + "吗?")
          << c.what;
      Click(c.confirm ? shop_.GetBuyBox().GetConfirm() : shop_.GetBuyBox().GetCancel());
      EXPECT_FALSE(shop_.GetBuyBox()._GetVisiable()) << c.what;
    }
    EXPECT_EQ(sink_.userRequests, c.requests) << c.what;
    EXPECT_EQ(sink_.boxes.size(), c.notices) << c.what;
  }
  EXPECT_EQ(sink_.boxes.back(), "您的金币不足,无法购买!");
}

TEST_F(MarketDlgTest, HoveringHighlightsACellAndLeavingHidesTheTip) {
  AddPets(2);
  shop_.ShowQVMarket(1);
  // The point (170, 70) falls in cell 1.
  Mouse(NEngine::EVT_MOVE, 170, 70);
  EXPECT_EQ(shop_.GetHoveredCell(), 1);
  Mouse(NEngine::EVT_MOVE, 330, 70);  // the third cell is empty
  EXPECT_EQ(shop_.GetHoveredCell(), CMarketDlg::kNoCell);
  Mouse(NEngine::EVT_MOVE, 20, 70);
  shop_.GetGoodsArea().FireEvent(NEngine::EVT_LEAVE, NEngine::CEventArgs());
  EXPECT_EQ(sink_.tipsHiddenByShop, 1);
  EXPECT_EQ(shop_.GetHoveredCell(), CMarketDlg::kNoCell);
  // A second leave, with nothing hovered, does not hide the tip again.
  shop_.GetGoodsArea().FireEvent(NEngine::EVT_LEAVE, NEngine::CEventArgs());
  EXPECT_EQ(sink_.tipsHiddenByShop, 1);
}

}  // namespace

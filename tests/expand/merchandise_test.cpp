/*
 * Tests the exchange window: its entry checks, list requests, paging and search, the buy rows and
 * the sell page. The fixture first sets up a real bag window from the fixture item file and hands
 * its item table and bag records to the sink. Only then does it set up the exchange and hook
 * TradeListener on BuyAndoversell, so every request the window fires is kept in order. Each
 * request's m_cbAction tells its kind: the tests expect 0 and 1 for the two list requests, 2 for a
 * page or search, 3 for a buy, 4 for a sale, 5 for a withdrawal and 6 for sorting.
 */
#include "expand/merchandise.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/events/event_names.h"
#include "expand/expand_events.h"
#include "expand/parcel_dlg.h"
#include "tests/expand/item_fixture.h"
#include "tests/expand/recording_sink.h"

namespace {

// Every "BuyAndoversell" the window fired, as the lobby receives it.
class TradeListener {
 public:
  // Keeps a copy of each event, so later checks do not depend on the window's own argument object.
  NEngine::TResult OnTrade(const NEngine::CEventArgs& args) {
    events.push_back(static_cast<const BuyAndoversellEvent&>(args));
    return NEngine::TR_HANDLED;
  }
  std::vector<BuyAndoversellEvent> events;
};

class MerchandiseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_.root = qvtest::ProgramFolderWith(qvtest::ItemFileText(), "exchange");
    // Level 5 passes the level check, which the guest test lowers to 2. The nickname "me" marks
    // offer 9003 as the player's own.
    sink_.user.nLevel = 5;
    std::strcpy(sink_.user.szNickName, "me");
    ASSERT_TRUE(bag_.InitParcelDlg(&sink_));
    // Points the sink at the bag's own table and records, which the exchange's sell page lists.
    sink_.itemTable = bag_.getItemTable();
    sink_.userBag = bag_.getUserBagItem();
    ASSERT_TRUE(market_.InitParcelDlg(&sink_));
    market_.HookEvent(BuyAndoversellEvent::BuyAndoversell, NEngine::TCallBack(&TradeListener::OnTrade, &listener_));
  }
  void Click(NEngine::CEventSet& element) { element.FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs()); }
  // Valid only after at least one request has been fired.
  const BuyAndoversellEvent& Last() { return listener_.events.back(); }

  qvtest::RecordingSink sink_;
  CParcelDlg bag_;
  CMerchandise market_;
  TradeListener listener_;
};

TEST(MerchandiseSetUp, ANullSinkIsRefused) {
  CMerchandise market;
  EXPECT_FALSE(market.InitParcelDlg(nullptr));
}

TEST_F(MerchandiseTest, GuestsAndLowLevelsAreRefusedBeforeAnythingIsAsked) {
  struct Case {
    uint8_t guest;
    int32_t level;
    const char* box;
  } cases[] = {
      {1, 5, "需注册并达到3级才能使用该功能。"},
      {0, 2, "您的等级必须达到3级时才可以使用交易所功能！"},
  };
  // Each case shows the window and expects it to stay hidden with exactly one notice; in neither
  // case does a request reach the listener.
  for (const Case& c : cases) {
    sink_.user.cbGuest = c.guest;
    sink_.user.nLevel = c.level;
    sink_.boxes.clear();
    market_.SetVisiable(true, 1);
    EXPECT_FALSE(market_.GetVisiable()) << c.box;
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes[0], c.box);
  }
  EXPECT_TRUE(listener_.events.empty());
}

TEST_F(MerchandiseTest, ShowingAsksForBothListsOnlyWhileEmpty) {
  market_.SetVisiable(true, 1);
  EXPECT_TRUE(market_.GetVisiable());
  EXPECT_FLOAT_EQ(market_._GetX(), 307);
  // The first show asks for the buy list (action 0, page 1) and then for the own-offers list
  // (action 1).
  ASSERT_EQ(listener_.events.size(), 2u);
  EXPECT_EQ(listener_.events[0].m_cbAction, 0);
  EXPECT_EQ(listener_.events[0].m_nSearch[0], 1);
  EXPECT_EQ(listener_.events[1].m_cbAction, 1);
  market_.AddBuyItem(1, 101, 1, 1, "x", "");
  market_.AddOversellItem(2, 102, 1, 1, "");
  // With both lists holding a row, showing again fires nothing, and kind 2 places the window at y
  // 75.
  market_.SetVisiable(true, 2);
  EXPECT_EQ(listener_.events.size(), 2u);
  EXPECT_FLOAT_EQ(market_._GetY(), 75);
}

TEST_F(MerchandiseTest, PagingAsksForTheNeighbouringPagesWithThePriceLimit) {
  market_.SetGold(1500);
  market_.SetPage(3, 7);
  EXPECT_STREQ(market_.GetPageText().c_str(), "3/7页");
  EXPECT_STREQ(market_.GetGoldText().c_str(), "1500");
  struct Case {
    int button;
    int32_t page;
  } cases[] = {{CMerchandise::BUTTON_UP, 2}, {CMerchandise::BUTTON_DOWN, 4}, {CMerchandise::BUTTON_END, 7},
               {CMerchandise::BUTTON_FIRST, 1}, {CMerchandise::BUTTON_REFRESH, 3}};
  // From page 3 of 7, up asks for page 2, down for 4, end for 7, first for 1, and refresh for the
  // current 3. m_nSearch[1] stays -1 while the can-buy box is off.
  for (const Case& c : cases) {
    Click(market_.GetPageButton(c.button));
    EXPECT_EQ(Last().m_cbAction, 2) << c.button;
    EXPECT_EQ(Last().m_nSearch[0], c.page) << c.button;
    EXPECT_EQ(Last().m_nSearch[1], -1) << c.button;
  }
  // With the box checked, the gold (1500) goes as the price limit.
  market_.GetCanBuyBox().SetCheck(1);
  Click(market_.GetCanBuyBox());
  EXPECT_EQ(Last().m_nSearch[1], 1500);
  // No page before the first or after the last.
  market_.SetPage(1, 1);
  const size_t asked = listener_.events.size();
  Click(market_.GetPageButton(CMerchandise::BUTTON_UP));
  Click(market_.GetPageButton(CMerchandise::BUTTON_DOWN));
  EXPECT_EQ(listener_.events.size(), asked);
  // replace asks again from page 1, with no search text.
  market_.replace();
  EXPECT_EQ(Last().m_cbAction, 2);
  EXPECT_EQ(Last().m_nSearch[0], 1);
  EXPECT_TRUE(Last().m_strSearch.empty());
}

TEST_F(MerchandiseTest, SearchingSendsTheTypedNameAndSortingAlternates) {
  market_.SetPage(2, 5);
  market_.GetBuyPage().GetSearchInput().SetContent("ticket");
  // The search sends the current page, 2, along with the typed text.
  Click(market_.GetBuyPage().GetSearchButton());
  EXPECT_EQ(Last().m_cbAction, 2);
  EXPECT_STREQ(Last().m_strSearch.c_str(), "ticket");
  EXPECT_EQ(Last().m_nSearch[0], 2);
  // Each click on the sort header flips m_bFlag, starting from true.
  Click(market_.GetBuyPage().GetSortHeader());
  EXPECT_EQ(Last().m_cbAction, 6);
  EXPECT_TRUE(Last().m_bFlag);
  Click(market_.GetBuyPage().GetSortHeader());
  EXPECT_FALSE(Last().m_bFlag);
  EXPECT_EQ(Last().m_nSearch[1], -1);
}

TEST_F(MerchandiseTest, OffersFillTheRowsAndBuyingAsksForConfirmation) {
  market_.SetGold(1000);
  market_.SetPage(1, 1);
  market_.ClearBuyData();
  // The scroll height is 52 per row, so 12 rows give 624.
  market_.ShowBuyScrollBar(true, 12);
  EXPECT_FLOAT_EQ(market_.GetBuyScrollHeight(), 624);
  market_.AddBuyItem(9001, 102, 2, 500, "seller", "cheap");  // exactly the gold
  market_.AddBuyItem(9002, 102, 1, 1001, "rich", "");        // too dear
  market_.AddBuyItem(9003, 101, 1, 1, "me", "");             // the player's own
  market_.AddBuyItem(9004, 555, 1, 1, "x", "");              // not described
  market_.ShowBuyData(0);
  buyPage& page = market_.GetBuyPage();
  // Row 0's total is count times price, 2 × 500 = 1000, which equals the gold, so its buy button
  // is enabled. Row 1 costs 1001, more than the gold, and row 2's seller "me" is the player, so
  // both are disabled. The undescribed id 555 leaves row 3 without an offer (-1).
  EXPECT_EQ(page.GetRow(0).GetOfferID(), 9001);
  EXPECT_STREQ(page.GetRow(0).GetText(buyItem::TEXT_TOTAL).c_str(), "1000");
  EXPECT_STREQ(page.GetRow(0).GetText(buyItem::TEXT_NAME).c_str(), "ticket");
  EXPECT_TRUE(page.GetRow(0).GetBuyButton()._GetEnable());
  EXPECT_FALSE(page.GetRow(1).GetBuyButton()._GetEnable());
  EXPECT_FALSE(page.GetRow(2).GetBuyButton()._GetEnable());
  EXPECT_EQ(page.GetRow(3).GetOfferID(), -1);
  // Buying fires action 3 with the offer id and a notice built from the seller, item name, count
  // and total.
  Click(page.GetRow(0).GetBuyButton());
  EXPECT_EQ(Last().m_cbAction, 3);
  EXPECT_EQ(Last().m_nValue[0], 9001);
  EXPECT_STREQ(Last().m_strNotice.c_str(), "你是否购买seller出售的ticket2个, 共1000金币");
  // Clearing empties the rows and hides their buy buttons.
  market_.ClearBuyData();
  EXPECT_EQ(page.GetRow(0).GetOfferID(), -1);
  EXPECT_FALSE(page.GetRow(0).GetBuyButton().Visiable());
}

TEST_F(MerchandiseTest, ScrollingShowsTheOffersFromTheFirstVisible) {
  market_.SetGold(100000);
  for (int i = 0; i < 7; ++i) market_.AddBuyItem(100 + i, 101, 1, 1, "s", "");
  // A scroll of -104 at 52 per row moves the first visible offer to index 2, so the rows show
  // offers 102 onward.
  market_.GetBuyPage().OnScrollChangedV(NEngine::EventScrollChanged(0, -104));
  for (int i = 0; i < buyPage::kRows; ++i) EXPECT_EQ(market_.GetBuyPage().GetRow(i).GetOfferID(), 102 + i) << i;
}

TEST_F(MerchandiseTest, SellingComputesTheTotalAndFeeClampsAndSends) {
  auto add = [this](int32_t id, int32_t count) {
    auto* item = static_cast<tagPropOption*>(CSimpleMemoryManager::Malloc(sizeof(tagPropOption)));
    item->nItemID = id;
    item->nCount = count;
    bag_.AddUserItem(item);
  };
  add(120, 5);  // not tradable: no cell
  add(102, 4);
  add(104, 9);
  // The sell tab requests the own-offers list and fills the bag cells from the bag's records,
  // skipping 120, whose IsShoping is 0.
  Click(market_.GetSellTab());
  EXPECT_EQ(Last().m_cbAction, 1);
  oversellPage& page = market_.GetSellPage();
  EXPECT_EQ(page.GetBagCell(0).GetItemID(), 102);
  EXPECT_EQ(page.GetBagCell(1).GetItemID(), 104);
  EXPECT_EQ(page.GetBagCell(2).GetItemID(), CItemLeal::kEmpty);
  Click(page.GetSellButton());  // nothing selected: nothing sent
  EXPECT_EQ(Last().m_cbAction, 1);
  // A double click (kind 1) selects nothing. A single click (kind 0) selects the item and fills in
  // count 1 and the item's price, 500.
  DBLCLKItemEvent twice(102, 4, 1);
  page.GetBagCell(0).FireEvent(DBLCLKItemEvent::DBLCLKItem, twice);
  EXPECT_EQ(page.GetSelectedID(), 0);
  DBLCLKItemEvent once(102, 4, 0);
  page.GetBagCell(0).FireEvent(DBLCLKItemEvent::DBLCLKItem, once);
  EXPECT_EQ(page.GetSelectedID(), 102);
  EXPECT_STREQ(page.GetNameText().c_str(), "ticket");
  EXPECT_STREQ(page.GetCountInput().GetContent().c_str(), "1");
  EXPECT_STREQ(page.GetPriceInput().GetContent().c_str(), "500");
  struct Case {
    const char* count;
    const char* price;
    const char* priceShown;
    const char* total;
    const char* percent;
  } cases[] = {
      {"3", "999999", "999999", "2999997", "15"},
      {"3", "1000000", "999999", "2999997", "15"},
      {"2", "-5", "999999", "1999998", "10"},
      {"2", "40", "40", "80", "10"},
  };
  // A price above 999999, or a negative one, is shown as 999999. The total is count × price, for
  // example 3 × 999999 = 2999997. The percent is 15 for that larger total and 10 for 1999998 and
  // for 80.
  for (const Case& c : cases) {
    page.GetCountInput().SetContent(c.count);
    page.GetPriceInput().SetContent(c.price);
    page.OnRecompute(NEngine::CEventArgs());
    EXPECT_STREQ(page.GetPriceInput().GetContent().c_str(), c.priceShown) << c.price;
    EXPECT_STREQ(page.GetTotalText().c_str(), c.total) << c.price;
    EXPECT_STREQ(page.GetPercentText().c_str(), c.percent) << c.price;
  }
  // A count above the 4 held is clamped down to 4.
  page.GetCountInput().SetContent("9");
  page.OnClampCount(NEngine::CEventArgs());
  EXPECT_STREQ(page.GetCountInput().GetContent().c_str(), "4");
  // The sale goes out as action 4, with item id, count and unit price in m_nValue[1] to [3].
  Click(page.GetSellButton());
  EXPECT_EQ(Last().m_cbAction, 4);
  EXPECT_EQ(Last().m_nValue[1], 102);
  EXPECT_EQ(Last().m_nValue[2], 4);
  EXPECT_EQ(Last().m_nValue[3], 40);
}

TEST_F(MerchandiseTest, OwnOffersAreListedAndWithdrawn) {
  Click(market_.GetSellTab());  // the page answers only while shown
  market_.clearStoversellData();
  market_.ShowStoversellScrollBar(true, 12);
  // The height 348 is 12 rows of 29.
  EXPECT_FLOAT_EQ(market_.GetOversellScrollHeight(), 348);
  market_.AddOversellItem(9101, 102, 3, 80, "mine");
  market_.ShowStoversellData(0);
  oversellItem& row = market_.GetSellPage().GetRow(0);
  EXPECT_EQ(row.GetOfferID(), 9101);
  // The total is 3 × 80 = 240.
  EXPECT_STREQ(row.GetText(oversellItem::TEXT_TOTAL).c_str(), "240");
  EXPECT_TRUE(row.GetCancelButton()._GetEnable());
  // Withdrawing fires action 5 with the offer id and no notice.
  Click(row.GetCancelButton());
  EXPECT_EQ(Last().m_cbAction, 5);
  EXPECT_EQ(Last().m_nValue[0], 9101);
  EXPECT_TRUE(Last().m_strNotice.empty());
}

TEST(ExpandEventsTest, NamesAreTheExportedTextsAndArgumentsKeepTheirTypeName) {
  EXPECT_STREQ(DBLCLKItemEvent::DBLCLKItem.c_str(), "DBLCLKItem");
  EXPECT_STREQ(EventOPenEmail::SelectOpenEmail.c_str(), "OpenEmail");
  EXPECT_STREQ(EventSendEmail::SelectSendEmail.c_str(), "SendEmail");
  EXPECT_STREQ(EventGetMailList::EventGetMailListAll.c_str(), "EventGetEmailList");
  EXPECT_STREQ(BuyAndoversellEvent::BuyAndoversell.c_str(), "BuyAndoversell");
  EXPECT_STREQ(DBLCLKItemEvent().GetTypeName().c_str(), "DBLCLKItemEvent");
  // By the checked fields, the four numbers after the flag fill m_nValue, the next two fill
  // m_nSearch, and the last text is the notice. The copy keeps all of these and the type name.
  BuyAndoversellEvent event(4, true, 3, 4, 5, 6, 7, 8, "one", "two");
  BuyAndoversellEvent copy(event);
  EXPECT_STREQ(copy.GetTypeName().c_str(), "BuyAndoversellEvent");
  EXPECT_EQ(copy.m_nSearch[0], 7);
  EXPECT_EQ(copy.m_nValue[3], 6);
  EXPECT_STREQ(copy.m_strNotice.c_str(), "two");
}

}  // namespace

#include "expand/merchandise.h"

#include <gtest/gtest.h>

#include "expand/expand_events.h"

namespace {

class SearchListener {
 public:
  NEngine::TResult OnSearch(const NEngine::CEventArgs& args) {
    const auto& event = static_cast<const BuyAndoversellEvent&>(args);
    action = event.m_cbAction;
    page = event.m_nValue[0];
    text = event.m_strSearch.c_str();
    return NEngine::TR_HANDLED;
  }
  int action = -1, page = -1;
  std::string text;
};

TEST(MerchandiseTest, GoldPageRowsAndScrollHeights) {
  CMerchandise market;
  ASSERT_TRUE(market.InitParcelDlg(nullptr));
  market.SetGold(1234);
  EXPECT_STREQ(market.GetGoldText().c_str(), "1234");
  market.SetPage(2, 9);
  EXPECT_STREQ(market.GetPageText().c_str(), "2/9\xd2\xb3");
  market.AddBuyItem(1, 2, 3, 4, "a", "b");
  market.AddOversellItem(5, 6, 7, 8, "c");
  EXPECT_EQ(market.GetBuyRows().size(), 1u);
  EXPECT_EQ(market.GetOversellRows().size(), 1u);
  market.ShowBuyScrollBar(true, 3);
  market.ShowStoversellScrollBar(false, 3);
  EXPECT_FLOAT_EQ(market.GetBuyScrollHeight(), 156);
  EXPECT_FLOAT_EQ(market.GetOversellScrollHeight(), 87);
  market.ClearBuyData();
  market.clearStoversellData();
  EXPECT_TRUE(market.GetBuyRows().empty());
  EXPECT_TRUE(market.GetOversellRows().empty());
}

TEST(MerchandiseTest, ReplaceSearchesTheCurrentPageAgain) {
  CMerchandise market;
  market.InitParcelDlg(nullptr);
  market.SetPage(3, 5);
  market.SetSearchText("sword");
  SearchListener listener;
  market.HookEvent(BuyAndoversellEvent::BuyAndoversell, NEngine::TCallBack(&SearchListener::OnSearch, &listener));
  market.replace();
  EXPECT_EQ(listener.action, 2);
  EXPECT_EQ(listener.page, 3);
  EXPECT_EQ(listener.text, "sword");
}

TEST(ExpandEventsTest, NamesAreTheExportedTexts) {
  EXPECT_STREQ(DBLCLKItemEvent::DBLCLKItem.c_str(), "DBLCLKItem");
  EXPECT_STREQ(EventOPenEmail::SelectOpenEmail.c_str(), "OpenEmail");
  EXPECT_STREQ(EventSendEmail::SelectSendEmail.c_str(), "SendEmail");
  EXPECT_STREQ(EventGetMailList::EventGetMailListAll.c_str(), "EventGetEmailList");
  EXPECT_STREQ(BuyAndoversellEvent::BuyAndoversell.c_str(), "BuyAndoversell");
  EXPECT_STREQ(DBLCLKItemEvent().GetTypeName().c_str(), "DBLCLKItemEvent");
}

}  // namespace

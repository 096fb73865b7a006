// The hall server's replies about items, mail, the exchange and registration, received
// in-process on the hall connection, and the window events that ask for requests.
#include "tests/parlor/hall/messages/hall_message_fixture.h"

#include <new>

#include "engine/base/memory_manager.h"
#include "expand/expand_events.h"

namespace {

// The tests feed replies through Receive and read the hall's panels and notice through the
// fixture's members.
class HallItemMessages : public qvtest::HallMessageFixture {};

TEST_F(HallItemMessages, AnItemUsedHidesTheAwardBoxAndARefusalNamesTheItem) {
  award._SetVisiable(true);
  // The arguments are the item id and the result: 1 hides the award box, and 0 shows a notice with
  // id 12.
  ASSERT_EQ(Receive(R"({"func":"usePropResult","args":[12,1]})"), 0);
  EXPECT_FALSE(award._GetVisiable());
  ASSERT_EQ(Receive(R"({"func":"usePropResult","args":[12,0]})"), 0);
  EXPECT_EQ(Notice(), "道具使用失败...(道具编号:12)");
}

TEST_F(HallItemMessages, MoreMailsThanLastTimeShowTheUnreadCountAndAsManyLeaveIt) {
  ASSERT_EQ(Receive(R"({"func":"mailListResult","args":[[[1,0,"a",0],[2,1,"b",1],[3,0,"c",2]]]})"), 0);
  EXPECT_EQ(static_cast<size_t>(mail.GetEmailCount()), 3u);
  EXPECT_EQ(CEmailDlg::m_SAllEmailCount, 3);
  // The count text is 2, matching the two entries whose second value is 0.
  EXPECT_STREQ(tools.GetEmailCountText().c_str(), "2");
  tools.SetEmailCount(0, 0);
  // The same three mails are no more than last time, so the count text stays empty and the total
  // stays 3.
  ASSERT_EQ(Receive(R"({"func":"mailListResult","args":[[[1,0,"a",0],[2,1,"b",1],[3,0,"c",2]]]})"), 0);
  EXPECT_STREQ(tools.GetEmailCountText().c_str(), "");
  EXPECT_EQ(CEmailDlg::m_SAllEmailCount, 3);
}

TEST_F(HallItemMessages, AnOpenedMailKeepsTheFirstCountOfAnItemListedTwice) {
  ASSERT_EQ(Receive(R"({"func":"mailListResult","args":[[[5,0,"a",0]]]})"), 0);
  // Item 7 is listed twice and keeps its first count, 2. The texts fill in order and skip the
  // attachment list, so body lands at index 2 and h3 at index 4; the last value, 48, is the mail's
  // value.
  ASSERT_EQ(Receive(R"({"func":"openMailResult","args":[5,"h1","h2","body",[[7,2],[7,9],[8,1]],"x","h3",48]})"), 0);
  const tagStrEmail* entry = mail.GetEmailAt(0);
  ASSERT_EQ(entry->content.nEmailID, 5);
  EXPECT_EQ(entry->content.mapAttachment.at(7), 2);
  EXPECT_EQ(entry->content.mapAttachment.at(8), 1);
  EXPECT_EQ(entry->content.nValue, 48);
  EXPECT_STREQ(entry->content.strText[2].c_str(), "body");
  EXPECT_STREQ(entry->content.strText[4].c_str(), "h3");
}

TEST_F(HallItemMessages, MailAnswersAsATable) {
  ASSERT_EQ(Receive(R"({"func":"mailListResult","args":[[[5,0,"a",0],[6,0,"b",0]]]})"), 0);
  // An id of -1 makes the handler return -1; a known id returns 0.
  EXPECT_EQ(Receive(R"({"func":"getPropMailOK","args":[-1]})"), -1);
  EXPECT_EQ(Receive(R"({"func":"getPropMailOK","args":[5]})"), 0);
  // Result 3 keeps the mail and shows nothing, result 2 keeps it with a notice, and result 1
  // removes it.
  EXPECT_EQ(Receive(R"({"func":"deleteMailOK","args":[6,3]})"), 0);
  EXPECT_EQ(static_cast<size_t>(mail.GetEmailCount()), 2u);
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(Receive(R"({"func":"deleteMailOK","args":[6,2]})"), 0);
  EXPECT_EQ(Notice(), "删除邮件失败，道具未领取。");
  EXPECT_EQ(static_cast<size_t>(mail.GetEmailCount()), 2u);
  EXPECT_EQ(Receive(R"({"func":"deleteMailOK","args":[6,1]})"), 0);
  EXPECT_EQ(static_cast<size_t>(mail.GetEmailCount()), 1u);
  HideNotice();
  // A string in place of the argument list is still taken as a success.
  EXPECT_EQ(Receive(R"({"func":"sendMailOK","args":""})"), 0);
  EXPECT_EQ(Notice(), "　　　邮件发送成功");
}

TEST_F(HallItemMessages, TheBuyPageTakesTheFifthValueBeforeTheTextsAndAnEmptyPageClears) {
  // In a row, the fourth value is the seller, the fifth (40) is the price and the sixth is the
  // text.
  ASSERT_EQ(Receive(R"({"func":"buyPanlInfo","args":[2,5,[[1,2,3,"seller",40,"text"]]]})"), 0);
  ASSERT_EQ(exchange.GetBuyPage().GetOfferCount(), 1u);
  const tagBuyOffer& row = *exchange.GetBuyPage().GetOffer(0);
  EXPECT_EQ(row.nPrice, 40);
  EXPECT_STREQ(row.strSeller.c_str(), "seller");
  EXPECT_STREQ(row.strText.c_str(), "text");
  // An empty row list clears the page and shows page 1 of 1.
  ASSERT_EQ(Receive(R"({"func":"buyPanlInfo","args":[1,1,[]]})"), 0);
  EXPECT_EQ(exchange.GetBuyPage().GetOfferCount(), 0u);
  EXPECT_STREQ(exchange.GetPageText().c_str(), "1/1页");
  // Sell rows have five values, and the text is the last.
  ASSERT_EQ(Receive(R"({"func":"sellPanlInfo","args":[[[1,2,3,4,"mine"],[5,6,7,8,"too"]]]})"), 0);
  ASSERT_EQ(exchange.GetSellPage().GetOfferCount(), 2u);
  EXPECT_STREQ(exchange.GetSellPage().GetOffer(1)->strText.c_str(), "too");
}

TEST_F(HallItemMessages, EachRefusalMarksItsRowAndKeepsTheDialogOpen) {
  const struct {
    const char* reply;
    bool accountRow;
  } refusals[] = {{R"({"func":"fastJoinResult","args":[2]})", true},
                  {R"({"func":"fastJoinResult","args":[3]})", false},
                  {R"({"func":"fastJoinResult","args":[0]})", false},
                  {R"({"func":"fastJoinResult","args":[-1]})", false},
                  {R"({"func":"fastJoinResult","args":[99]})", false}};
  for (const auto& refusal : refusals) {
    // Every round resets both rows and shows the dialog, so each reply starts from the same state.
    regedit.accountRow.SetValidState(true);
    regedit.nicknameRow.SetValidState(true);
    regedit._SetVisiable(true);
    ASSERT_EQ(Receive(refusal.reply), 0) << refusal.reply;
    COneInfoEdit& marked = refusal.accountRow ? regedit.accountRow : regedit.nicknameRow;
    COneInfoEdit& other = refusal.accountRow ? regedit.nicknameRow : regedit.accountRow;
    EXPECT_STREQ(marked.tipText.GetText().c_str(),
                 refusal.accountRow ? "账户已存在，请重新输入" : "昵称已被使用，请重新填写") << refusal.reply;
    EXPECT_TRUE(marked.tipText._GetVisiable() && marked.tipBack._GetVisiable() && marked.stateIcon._GetVisiable())
        << refusal.reply;
    // The state icon shows frame 1 on the marked row.
    EXPECT_EQ(marked.stateIcon.GetIndexId(), 1) << refusal.reply;
    EXPECT_FALSE(other.tipText._GetVisiable()) << refusal.reply;
    EXPECT_TRUE(regedit._GetVisiable()) << refusal.reply;
  }
}

TEST_F(HallItemMessages, RegisteredHidesTheDialogWithTheSuccessNotice) {
  regedit._SetVisiable(true);
  ASSERT_EQ(Receive(R"({"func":"fastJoinResult","args":[1]})"), 0);
  EXPECT_FALSE(regedit._GetVisiable());
  EXPECT_EQ(Notice(), "您已经成功注册QV游戏，请尽兴享受比赛乐趣，缤纷大奖等着您赢取。");
}

TEST_F(HallItemMessages, AMailActionWithoutAMailShowsItsNoticeAndASendWithoutArgumentsToo) {
  // With no mails listed, id 0xFFFFFFFF finds nothing and the failure notice shows; a send with
  // bare event arguments shows its own notice.
  EXPECT_EQ(hall.OnOpenEmail(EventOPenEmail(0xFFFFFFFFu, 1, 0)), 0);
  EXPECT_EQ(Notice(), "　　　获取邮件失败");
  HideNotice();
  EXPECT_EQ(hall.OnSendEmail(NEngine::CEventArgs()), 0);
  EXPECT_EQ(Notice(), "邮件发送失败，请稍候再试。");
}

// Action 3 opens the second box in its confirm layout and stores offer 4711 and the socket in the
// hall's pending fields.
TEST_F(HallItemMessages, APurchaseWaitsForTheConfirmationBox) {
  BuyAndoversellEvent buy;
  buy.m_cbAction = 3;
  buy.m_nValue[0] = 4711;
  buy.m_strNotice = "buy it?";
  hall.OnBuyAndoversell(buy);
  EXPECT_TRUE(second._GetVisiable());
  EXPECT_TRUE(second.IsConfirmLayout());
  EXPECT_EQ(hall.m_nPendingBuyOffer, 4711);
  EXPECT_EQ(hall.m_pPendingBuySocket, &socket);
}

// Handlers that carry no guard of their own are caught at the dispatch boundary: a wrongly
// typed value shows the runtime box and the lobby goes on.
TEST_F(HallItemMessages, AMalformedReplyOfAnUnguardedHandlerShowsTheRuntimeBox) {
  // Each reply has a string where a number belongs, or an object where a list belongs.
  const char* replies[] = {
      R"({"func":"getPropMailOK","args":["x"]})",     R"({"func":"deleteMailOK","args":["x",1]})",
      R"({"func":"buyPanlInfo","args":["x",1,[]]})",   R"({"func":"sellPanlInfo","args":[[["x",1,1,1,"t"]]]})",
      R"({"func":"fastJoinResult","args":["x"]})",    R"({"func":"buyPanlInfo","args":[1,1,{"a":1}]})",
      R"({"func":"mailListResult","args":[[["x",0,"t",0]]]})",
  };
  for (const char* reply : replies) {
    // Boxes are cleared each round, so the box checked belongs to this reply.
    boxes.clear();
    EXPECT_EQ(Receive(reply), 0) << reply;
    ASSERT_FALSE(boxes.empty()) << reply;
    EXPECT_EQ(boxes.back().caption, "错误") << reply;
    // The runtime box carries no Error:# code, unlike the #209 box raised for a malformed
    // timeFresh.
    EXPECT_EQ(boxes.back().text.find("Error:#"), std::string::npos) << reply;
  }
  // The malformed buyPanlInfo replies left the buy page empty.
  EXPECT_EQ(exchange.GetBuyPage().GetOfferCount(), 0u);
}

}  // namespace

namespace {

class HallBagUse : public qvtest::HallMessageFixture {
 protected:
  // An item description in the bag's table, allocated as the bag frees it.
  void Describe(int32_t id, uint8_t type, int32_t levelLimit, const char* contents) {
    void* block = CSimpleMemoryManager::Malloc(sizeof(tagStoreDesc));
    // Placement new builds the description inside the manager's block before its fields are set.
    tagStoreDesc* desc = new (block) tagStoreDesc;
    desc->ID = id;
    desc->Type = type;
    desc->LevelLimited = levelLimit;
    desc->Useinfo = contents;
    (*bag.getItemTable())[id] = desc;
  }
};

// Package 40 has a level limit of 5 and holds item 301. At level 4 neither call opens the award
// box. At level 5 the call whose last argument is 1 opens it, with 301 in cell 0.
TEST_F(HallBagUse, AnEmptyCellOrAPackageAboveTheLevelOpensNothing) {
  Describe(40, 3, 5, "[[301,2]]");
  Describe(301, 2, 0, "");
  g_GlobalUnit.m_UserData.nLevel = 4;
  EXPECT_EQ(hall.OnUseProp(DBLCLKItemEvent(40, 0, 0)), 0);
  EXPECT_EQ(hall.OnUseProp(DBLCLKItemEvent(40, 0, 1)), 0);
  EXPECT_FALSE(award._GetVisiable());
  g_GlobalUnit.m_UserData.nLevel = 5;
  EXPECT_EQ(hall.OnUseProp(DBLCLKItemEvent(40, 0, 1)), 0);
  EXPECT_TRUE(award._GetVisiable());
  EXPECT_EQ(award.GetCellItem(0), 301);
}

}  // namespace

// The hall's handlers against the test bed's hall server: the lobby logs in, takes the pushes,
// asks for what its windows ask for, and every request reaches the server in its right shape.
#include "tests/parlor/hall/messages/hall_server_fixture.h"

#include "expand/expand_events.h"
#include "parlor/views/guest/user_regedit.h"
#include "parlor/views/strips/level_award.h"

namespace {

class HallExchange : public qvtest::HallServerFixture {};

using qvtest::kPasswordDigest;

TEST_F(HallExchange, PushesFillTheHallAndEveryRequestIsAnswered) {
  // The sign-up strip comes from the depict library; if it fails to load, the pointer stays null
  // and the assert stops the test.
  hall.m_MessageViews.pSignCircus = list.LoadDepict(QV_DEPICT_DLL) ? list.GetSignCircus() : nullptr;
  ASSERT_NE(hall.m_MessageViews.pSignCircus, nullptr);
  // After login the server sends these five pushes in order, one of them a sign-up entry for match
  // 1011.
  LogIn(R"({"accounts": {"alice": {"password": "pw"}},
            "hall": {"pushes": [{"send": {"build": "timeFresh"}}, {"send": {"build": "CircusKindList"}},
                                {"send": {"build": "signUpList", "with": {"entries": [[1011, 5000000001, 0]]}}},
                                {"send": {"build": "updataUserInfo"}},
                                {"send": {"build": "sendMsg", "with": {"kind": 2}}}]}})");
  // The sign-up record asks for its match, whose row then shows.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return g_GlobalUnit.m_CircusStore.FindGroup(1011) != nullptr; }));
  // The sign-up push made the hall send a getMatchInfo request.
  EXPECT_TRUE(Received("getMatchInfo"));
  EXPECT_NE(list.FindSign(1011), nullptr);
  EXPECT_FALSE(g_GlobalUnit.m_CircusStore.Kinds().empty());
  EXPECT_TRUE(tips._GetVisiable());
  EXPECT_STRNE(title.GetClockText().c_str(), "");

  // The request carries the function name and two integers; the wait ends once the hall's view
  // mode becomes 32.
  ASSERT_TRUE(socket.Call("%s%d%d%", "groupListGet", 101, 0));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return g_GlobalUnit.m_cbViewMode == 32; }));
  EXPECT_GT(list.CardOfKind(1)->GetFieldCount() + list.CardOfKind(2)->GetFieldCount() + list.CardOfKind(4)->GetFieldCount(), 0u);

  award._SetVisiable(true);
  // Using item 301 must end, once the reply arrives, with the award box hidden.
  hall.OnUserItem(UserItemEvent(301));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !award._GetVisiable(); }));

  hall.OnGetEmailList(EventGetMailList());
  ASSERT_TRUE(qvtest::PumpUntil([&] { return mail.GetEmailCount() > 0; }));
  const uint32_t first = mail.GetEmailAt(0)->dwEmailID;
  hall.OnOpenEmail(EventOPenEmail(first, 1, 0));
  // content.nEmailID stays -1 until the opened mail's content arrives.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return mail.GetEmailAt(0)->content.nEmailID != -1; }));

  BuyAndoversellEvent search;
  // Action 6 searches the buy page, with the list of ids ending at -1. Action 1 below asks for the
  // player's own sell page.
  search.m_cbAction = 6;
  search.m_bFlag = true;
  search.m_nSearch[0] = 1;
  search.m_nSearch[1] = -1;
  hall.OnBuyAndoversell(search);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return exchange.GetBuyPage().GetOfferCount() > 0; }));
  BuyAndoversellEvent own;
  own.m_cbAction = 1;
  hall.OnBuyAndoversell(own);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return exchange.GetSellPage().GetOfferCount() > 0; }));

  EventSendEmail send;
  send.m_Buffer.strText[0] = "bob";
  // Attachments map item id to count.
  send.m_Buffer.mapAttachment = {{9, 1}, {3, 2}};
  hall.OnSendEmail(send);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Notice() == "　　　邮件发送成功"; }));
  HideNotice();

  tagRegeditInfo registration;
  registration.account = "newbie";
  registration.nickname = "nick";
  registration.password = "pw";
  registration.choice = 1;
  regedit._SetVisiable(true);
  hall.OnUserRegedit(EventUserRegedit(&registration));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !regedit._GetVisiable(); }));
  EXPECT_STREQ(hall.m_SaveAccount.szAccount, "newbie");
  EXPECT_STREQ(hall.m_SaveAccount.szPassMD5, kPasswordDigest);
  // All 33 bytes must be zero.
  EXPECT_EQ(std::string(hall.m_SaveAccount.szPassword, sizeof hall.m_SaveAccount.szPassword), std::string(33, '\0'))
      << "the typed password is kept nowhere: the saved account (and so Login) gets the digest only";

  // Leaving the list must send groupListExit.
  hall.OnListExit(NEngine::CEventArgs());
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Received("groupListExit"); }));
  std::vector<std::string> faults;
  // Every function name the server received; requests it could not read go into faults.
  const std::vector<std::string> names = Requests(&faults);
  for (const char* func : {"useProp", "getMailList", "openMail", "serchItem", "getSellPanl", "sendMail", "fastJoin"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), func), names.end()) << func;
  }
  EXPECT_TRUE(faults.empty()) << faults.front();
  // No message box was raised anywhere in the exchange.
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
}

// Two startGame pushes for the same match give two confirms, and the malformed timeFresh raises
// the #209 box.
TEST_F(HallExchange, AStartedMatchIsConfirmedEveryTimeAndAMalformedPushShowsItsBox) {
  LogIn(R"({"accounts": {"alice": {"password": "pw"}},
            "hall": {"pushes": [{"send": {"build": "startGame", "with": {"match_id": 1011}}},
                                {"send": {"build": "startGame", "with": {"match_id": 1011}}},
                                {"send": {"malformed": "wrong_type", "of": "timeFresh"}}]}})");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !boxes.empty(); }));
  EXPECT_EQ(boxes.back().text, "    网络数据错误，请重新登录错误编号（Error:#209）");
  // Unary plus turns the match id into a plain integer for the comparison and its printout.
  EXPECT_EQ(+list.GetStartBlock().nMatchID, 1011);
  // Requests is read anew on each poll, since the confirms arrive while the pump runs.
  ASSERT_TRUE(qvtest::PumpUntil([&] {
    std::vector<std::string> faults;
    const std::vector<std::string> names = Requests(&faults);
    return std::count(names.begin(), names.end(), "startGameConfirm") == 2;
  }));
}

}  // namespace

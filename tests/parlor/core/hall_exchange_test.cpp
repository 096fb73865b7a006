// The hall's handlers against the test bed's hall server: the lobby logs in, takes the pushes,
// asks for what its windows ask for, and every request reaches the server in its right shape.
#include "tests/parlor/core/hall_message_fixture.h"

#include <memory>

#include "expand/expand_events.h"
#include "parlor/core/login_reply.h"
#include "parlor/views/level_award.h"
#include "parlor/views/user_regedit.h"
#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"

namespace {

// LogIn sends this digest as alice's password, and the registration below must save it as the new
// account's szPassMD5.
const char kPasswordDigest[] = "8f455db12bc0344f63fdd22900915534";

// Extends the hall fixture with real login and hall servers. The server appends one JSON line per
// message it receives to record_, and Requests reads that record.
class HallExchange : public qvtest::HallMessageFixture {
 protected:
  // Starts the login and hall servers with the script, logs in and connects the hall.
  void LogIn(const std::string& script) {
    folder_ = qvtest::ScratchFolder();
    const std::string path = folder_ + "/lobby.json";
    record_ = folder_ + "/record.jsonl";
    qvtest::WriteText(path, script);
    // A positive port shows the server is listening. The same server answers both the login
    // connection and the hall connection its reply points to.
    servers_ = std::make_unique<qvtest::TestbedServer>("lobby", std::vector<std::string>{"--script", path, "--record", record_});
    ASSERT_GT(servers_->port(), 0);
    // The login connection is a separate socket. Watch lets Fired report those events, and
    // values.back() holds the last userLoginResult received.
    qvtest::RecordingSocket login(true, "登陆连接");
    login.Watch("SOCKET_CONNECT");
    login.Watch("userLoginResult");
    ASSERT_TRUE(login.ConnectMesh("127.0.0.1", static_cast<unsigned short>(servers_->port())));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return login.Fired("SOCKET_CONNECT"); }));
    // The format string gives the argument types in order: account, password digest, then 0.
    ASSERT_TRUE(login.Call("%s%s%s%d%", "onConnect", "alice", kPasswordDigest, 0));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return login.Fired("userLoginResult"); }));
    tagLoginReply reply;
    ASSERT_EQ(CLoginReply::Read(login.values.back(), false, reply), LoginReplyRead::kAccepted);
    // The login socket is closed before the hall connection is made, so only the fixture's socket
    // stays open for the tests.
    login.CloseSocket();
    // socket is the fixture's hall connection, whose handlers SetUp bound, so every push after
    // this reaches the hall's handlers.
    ASSERT_TRUE(socket.ConnectMesh(reply.szHallHost, reply.wHallPort));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.GetConnectState() == NEngine::SOCKET_STATE_CONNECTED; }));
    ASSERT_TRUE(socket.Call("%s%s%ld%", "onConnect", "alice", reply.nHallKey));
    // No reply is awaited here; each test pumps for the effects it needs.
    ASSERT_TRUE(socket.Call("%s%d%", "getGlobalDic", 0));
  }
  // The hall socket is closed before the server stops, and then the base TearDown clears the
  // global window pointers.
  void TearDown() override {
    socket.CloseSocket();
    if (servers_) servers_->Stop();
    HallMessageFixture::TearDown();
  }
  // The requests the hall server received, by name, and its complaints about their shapes.
  std::vector<std::string> Requests(std::vector<std::string>* faults) {
    std::vector<std::string> names;
    std::istringstream lines(qvtest::ReadText(record_));
    std::string line;
    while (std::getline(lines, line)) {
      Json::Value record;
      if (!NEngine::ParseJsonText(line.data(), line.size(), record)) continue;
      if (record["type"] == "message") names.push_back(record["func"].asString());
      if (record["type"] == "request_fault") faults->push_back(record["fault"].asString());
    }
    return names;
  }
  bool Received(const std::string& func) {
    std::vector<std::string> faults;
    for (const std::string& name : Requests(&faults)) {
      if (name == func) return true;
    }
    return false;
  }

  std::string folder_, record_;
  std::unique_ptr<qvtest::TestbedServer> servers_;
};

TEST_F(HallExchange, PushesFillTheHallAndEveryRequestIsAnswered) {
  // pSignCircus must be set before LogIn, because the pushes start arriving once the hall
  // connects.
  hall.m_MessageViews.pSignCircus = list.LoadDepict(QV_DEPICT_DLL) ? list.GetSignCircus() : nullptr;
  ASSERT_NE(hall.m_MessageViews.pSignCircus, nullptr);
  // The script sends five pushes right after the hall connects; the sign-up entry names match
  // 1011, which the first wait looks for.
  LogIn(R"({"accounts": {"alice": {"password": "pw"}},
            "hall": {"pushes": [{"send": {"build": "timeFresh"}}, {"send": {"build": "CircusKindList"}},
                                {"send": {"build": "signUpList", "with": {"entries": [[1011, 5000000001, 0]]}}},
                                {"send": {"build": "updataUserInfo"}},
                                {"send": {"build": "sendMsg", "with": {"kind": 2}}}]}})");
  // The sign-up record asks for its match, whose row then shows.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return g_GlobalUnit.m_CircusStore.FindGroup(1011) != nullptr; }));
  // Storing group 1011 depends on the getMatchInfo answer, so by then that request is in the
  // record.
  EXPECT_TRUE(Received("getMatchInfo"));
  EXPECT_NE(list.FindSign(1011), nullptr);
  EXPECT_FALSE(g_GlobalUnit.m_CircusStore.Kinds().empty());
  EXPECT_TRUE(tips._GetVisiable());
  EXPECT_STRNE(title.GetClockText().c_str(), "");

  // The reply is taken once m_cbViewMode moves from the fixture's 8 to 32; at least one of card
  // kinds 1, 2 and 4 must then hold fields.
  ASSERT_TRUE(socket.Call("%s%d%d%", "groupListGet", 101, 0));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return g_GlobalUnit.m_cbViewMode == 32; }));
  EXPECT_GT(list.CardOfKind(1)->GetFieldCount() + list.CardOfKind(2)->GetFieldCount() + list.CardOfKind(4)->GetFieldCount(), 0u);

  award._SetVisiable(true);
  // The award window is shown first because the answer to using item 301 is seen as the window
  // being hidden.
  hall.OnUserItem(UserItemEvent(301));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !award._GetVisiable(); }));

  hall.OnGetEmailList(EventGetMailList());
  ASSERT_TRUE(qvtest::PumpUntil([&] { return mail.GetEmailCount() > 0; }));
  // content.nEmailID stays -1 until the opened mail's content arrives.
  const uint32_t first = mail.GetEmailAt(0)->dwEmailID;
  hall.OnOpenEmail(EventOPenEmail(first, 1, 0));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return mail.GetEmailAt(0)->content.nEmailID != -1; }));

  // Action 6 with search terms fills the buy page, and action 1 fills the sell page; the record
  // check below expects the requests serchItem and getSellPanl.
  BuyAndoversellEvent search;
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
  send.m_Buffer.mapAttachment = {{9, 1}, {3, 2}};
  hall.OnSendEmail(send);
  // The notice text, leading full-width spaces included, must match exactly.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Notice() == "　　　邮件发送成功"; }));
  HideNotice();

  UserRegeditEvent registration;
  registration.m_strAccount = "newbie";
  registration.m_strNickName = "nick";
  registration.m_strPassword = "pw";
  registration.m_nChoice = 1;
  regedit._SetVisiable(true);
  // Success hides the registration window and saves the new account. Its saved digest must equal
  // the one LogIn sends for alice, whose script password is also "pw".
  hall.OnUserRegedit(registration);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !regedit._GetVisiable(); }));
  EXPECT_STREQ(hall.m_SaveAccount.szAccount, "newbie");
  EXPECT_STREQ(hall.m_SaveAccount.szPassMD5, kPasswordDigest);

  hall.OnListExit(NEngine::CEventArgs());
  // Waiting for groupListExit, the last request made, means every earlier request is already in
  // the record.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Received("groupListExit"); }));
  std::vector<std::string> faults;
  const std::vector<std::string> names = Requests(&faults);
  for (const char* func : {"useProp", "getMailList", "openMail", "serchItem", "getSellPanl", "sendMail", "fastJoin"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), func), names.end()) << func;
  }
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
}

// Each of the two startGame pushes for match 1011 must get its own startGameConfirm, exactly two
// in all, and the malformed timeFresh shows the Error #209 box.
TEST_F(HallExchange, AStartedMatchIsConfirmedEveryTimeAndAMalformedPushShowsItsBox) {
  LogIn(R"({"accounts": {"alice": {"password": "pw"}},
            "hall": {"pushes": [{"send": {"build": "startGame", "with": {"match_id": 1011}}},
                                {"send": {"build": "startGame", "with": {"match_id": 1011}}},
                                {"send": {"malformed": "wrong_type", "of": "timeFresh"}}]}})");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !boxes.empty(); }));
  EXPECT_EQ(boxes.back().text, "    网络数据错误，请重新登录错误编号（Error:#209）");
  // The unary plus promotes the field, so it compares and prints as an integer.
  EXPECT_EQ(+list.GetStartBlock().nMatchID, 1011);
  ASSERT_TRUE(qvtest::PumpUntil([&] {
    std::vector<std::string> faults;
    const std::vector<std::string> names = Requests(&faults);
    return std::count(names.begin(), names.end(), "startGameConfirm") == 2;
  }));
}

}  // namespace

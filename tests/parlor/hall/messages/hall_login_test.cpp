// The hall's own handlers of the channel to Login and of the local link: which blocks from Login
// it takes, and the match hall that registers on its link (the one it started) or is refused
// (anyone else), against the stand-in match hall in its own process.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/net/json_text.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/hall/matches/circus_event.h"
#include "parlor/hall/messages/hall_protocol.h"
#include "parlor/views/title/over_item_view.h"
#include "platform/test/clock.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/parlor/stand_ins/match_hall.h"

namespace {

using qvtest::MatchHall;

struct BlockCase {
  WORD main;
  WORD sub;
  int size;
  bool taken;
};

// Blocks that start nothing (no login host is reached by any of them).
TEST(HallLogin, TakesOnlyLoginsBlocks) {
  CHallViewItem hall;
  const unsigned char record[98] = {'a', 'l', 'i', 'c', 'e'};
  const BlockCase cases[] = {
      {200, 1, 97, false}, {200, 6, 0, false}, {201, 1, 98, false}, {100, 3, 98, false},
      {200, 0, 0, false},  {200, 2, 0, true},  {200, 4, 0, true},
  };
  for (const BlockCase& c : cases) {
    EXPECT_EQ(hall.OnPipeData(PipeKey(c.main, c.sub), record, c.size), c.taken) << c.main << "," << c.sub;
  }
  // An ignored account record is not copied.
  EXPECT_EQ(hall.m_cbAccountRecord[0], 0);
}

TEST(HallLogin, BindsEveryLoginReplyOnItsConnection) {
  int login = 0, hall = 0, link = 0;
  for (const tagHallBinding& row : HallLoginBindings()) {
    ++(row.connection == HallConnection::kLogin ? login : row.connection == HallConnection::kHall ? hall : link);
  }
  EXPECT_EQ(login, 5);
  EXPECT_EQ(hall, 4);
  EXPECT_EQ(link, 4) << "Register, UnRegister, ExitCircus and OpenIndexUml";
}

// The login replies handed to the hall as its connection fires them. No server is dialled: the
// hall host of the accepted replies is a closed port of the loopback address.
class HallLoginReply : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&g_GlobalUnit.m_UserData, 0, sizeof g_GlobalUnit.m_UserData);
    // Another hall's login may have fixed the login host already; these replies start from none.
    std::memcpy(savedHost_, g_GlobalUnit.m_Config.szLogCon, sizeof savedHost_);
    g_GlobalUnit.m_Config.szLogCon[0] = '\0';
    // The JSON library's box before a numbered one is checked on a whole hall (HallLoginSuccess).
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      if (std::string(caption) == "错误") boxes += text;
      return IDOK;
    });
  }
  void TearDown() override {
    qvwin::test::ClearMessageBoxHandler();
    std::memcpy(g_GlobalUnit.m_Config.szLogCon, savedHost_, sizeof savedHost_);
  }

  NEngine::TResult Reply(const char* json, bool guest) {
    Json::Value message;
    EXPECT_TRUE(NEngine::ParseJsonText(json, std::strlen(json), message)) << json;
    const NEngine::SocketEvent event(&hall_.GetLoginSocket(), message);
    return guest ? hall_.OnVisitorResult(event) : hall_.OnUserLoginResult(event);
  }

  CHallViewItem hall_;
  std::string boxes;
  char savedHost_[sizeof g_GlobalUnit.m_Config.szLogCon] = {};
};

TEST_F(HallLoginReply, AnAcceptedAccountFillsTheUserRecord) {
  const AccountOption record = {"alice", "", "8fe4c11451281c094a6578e6ddbf5eed"};
  hall_.GetLoginSocket().CloseSocket();
  hall_.ConnectLogin(record, false);
  EXPECT_EQ(Reply(R"({"func": "userLoginResult", "args": [1, "127.0.0.1", 9, 77, {"nickname": "Alice", "gender": 1,
      "money": 1200, "QVmenoy": 30, "uid": 10001, "regface": "u10001", "classexp": {"101": 300, "102": 100},
      "prop": [[1, 3]]}]})", false),
            NEngine::TR_HANDLED);
  // The record is byte-packed: its numbers are read by value (+).
  const tagLoginUser& user = g_GlobalUnit.m_UserData;
  EXPECT_STREQ(user.szNickName, "Alice");
  EXPECT_STREQ(user.szAccount, "alice");
  EXPECT_STREQ(user.szPassMD5, "8fe4c11451281c094a6578e6ddbf5eed");
  EXPECT_EQ(+user.nMoney, 1200);
  EXPECT_EQ(+user.nQVGold, 30);
  EXPECT_EQ(+user.nUid, 10001);
  EXPECT_EQ(+user.cbGuest, 0);
  EXPECT_EQ(+user.nLevel, 2) << "400 experience: (400 / 100) ^ 0.5263158 = 2.07";
  EXPECT_EQ(hall_.GetKindExperience().at(101), 300);
  EXPECT_STREQ(hall_.GetSaveAccount().szAccount, "alice");
  EXPECT_FALSE(hall_.IsGuestLogin());
  EXPECT_EQ(boxes, "");
}

TEST_F(HallLoginReply, AGuestTakesTheServersAccount) {
  hall_.ConnectLogin(AccountOption{}, true);
  EXPECT_EQ(Reply(R"({"func": "visitorResult", "args": [1, "127.0.0.1", 9, 78, {"nickname": "Guest", "classexp": {}},
      "guest123", "guestpw"]})", true),
            NEngine::TR_HANDLED);
  EXPECT_STREQ(g_GlobalUnit.m_UserData.szAccount, "guest123");
  EXPECT_EQ(+g_GlobalUnit.m_UserData.cbGuest, 1);
  EXPECT_EQ(+g_GlobalUnit.m_UserData.nLevel, 0);
  EXPECT_STREQ(hall_.GetSaveAccount().szAccount, "") << "a guest login keeps the saved account";
}

struct ReplyCase {
  const char* json;
  bool guest;
  NEngine::TResult result;
  const char* box;
};

TEST_F(HallLoginReply, RefusalsAndMalformedRepliesChangeNothing) {
  const ReplyCase cases[] = {
      {R"({"func": "userLoginResult", "args": [1105]})", false, NEngine::TR_HANDLED, ""},
      {R"({"func": "userLoginResult", "args": [1106]})", false, NEngine::TR_UNHANDLED, ""},
      {R"({"func": "userLoginResult", "args": [1107]})", false, NEngine::TR_UNHANDLED, ""},
      {R"({"func": "userLoginResult", "args": [1108]})", false, NEngine::TR_HANDLED, ""},
      {R"({"func": "visitorResult", "args": [1109]})", true, NEngine::TR_HANDLED, ""},
      {R"({"func": "userLoginResult", "args": ["1"]})", false, NEngine::TR_HANDLED,
       "    网络数据错误，请重新登录错误编号（Error:#204）"},
      {R"({"func": "userLoginResult", "args": [1, "127.0.0.1", 9, 5, {"money": "x"}]})", false, NEngine::TR_HANDLED,
       "    网络数据错误，请重新登录错误编号（Error:#204）"},
      {R"({"func": "visitorResult", "args": [1, "127.0.0.1", 9, 5, {}, 3]})", true, NEngine::TR_HANDLED, ""},
  };
  for (const ReplyCase& c : cases) {
    boxes.clear();
    EXPECT_EQ(Reply(c.json, c.guest), c.result) << c.json;
    EXPECT_EQ(boxes, c.box) << c.json;
    EXPECT_STREQ(g_GlobalUnit.m_UserData.szNickName, "") << c.json;
  }
}

// A hall that notes which of its timers fired.
class TimerNotingHall : public CHallViewItem {
 public:
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override {
    fired.push_back(id);
    return CHallViewItem::OnGameTimer(id, elapsed, fires, remaining);
  }
  // The timers that fire within the next `ms` of the test clock.
  std::set<WORD> FireWithin(DWORD ms) {
    fired.clear();
    // The timers were set on the real clock: the test clock starts that far ahead of it.
    qvwin::test::UseManualClock(timeGetTime() + ms);
    OnTimerRate(timeGetTime());
    qvwin::test::UseRealClock();
    return std::set<WORD>(fired.begin(), fired.end());
  }
  std::vector<WORD> fired;
};

class HallLocalLink : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = qvtest::ScratchFolder();
    ASSERT_TRUE(hall_.StartLocalLink());
    port_ = g_GlobalUnit.m_wLinkPort;
    ASSERT_EQ(port_, GetLinkPort(hall_.GetCycleEngine()));
    EXPECT_EQ(g_GlobalUnit.m_dwLinkAddr, 0x0100007Fu);
  }
  std::string folder_;
  TimerNotingHall hall_;
  int port_ = 0;
};

TEST_F(HallLocalLink, OnlyTheMatchHallTheLobbyStartedRegisters) {
  const std::string token = hall_.IssueLaunchToken();
  // A stranger: without the token, and with the token from another process.
  MatchHall stranger(folder_, port_, {"register", "expect-close"}, "stranger");
  MatchHall thief(folder_, port_, {"register:" + token, "expect-close"}, "thief");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return stranger.Ended() && thief.Ended(); }));
  EXPECT_TRUE(hall_.GetCycleEngine().GetLinks().empty()) << "refused links are dropped";
  EXPECT_EQ(stranger.status(), 42) << stranger.Output();
  EXPECT_EQ(thief.status(), 42) << thief.Output();
  EXPECT_EQ(stranger.Output() + thief.Output(), "") << "not even a RegisterResult";

  // The match hall started with the token registers; what it says afterwards is taken, and the
  // lobby's calls reach it.
  MatchHall real(folder_, port_, {"register:" + token, "expect:RegisterResult", "unregister:5001", "exit:5001",
                                  "expect:CloseCircus"},
                 "real");
  ASSERT_TRUE(hall_.BindLaunchToken(token, real.pid()));
  ASSERT_TRUE(qvtest::PumpUntil([&] {
    return hall_.GetCycleEngine().GetLinks().size() == 1 && hall_.GetCycleEngine().IsLinkAdmitted(hall_.GetCycleEngine().GetLinks()[0]);
  }));
  Json::Value id(Json::arrayValue);
  id.append(5001);
  EXPECT_TRUE(hall_.GetCycleEngine().CallJsonFunc("CloseCircus", id));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return real.Ended(); }));
  EXPECT_EQ(real.status(), 42);
  EXPECT_EQ(real.Output(), "recv RegisterResult [\"OK\"]\nrecv CloseCircus [5001]\n");
}

// What the match hall's messages do in the hall: registration ends the entering status and starts
// timers 19 and 20; leaving a match settles its sign-up or withdraws on the lobby's own route for
// the match with the password digest; the end of a match forgets it.
TEST_F(HallLocalLink, TheMatchHallsMessagesSettleTheSignUpAndWithdrawOnTheLobbysRoute) {
  ASSERT_TRUE(hall_.m_CircusDatum.LoadDepict(QV_DEPICT_DLL));
  tagLoginUser& user = g_GlobalUnit.m_UserData;
  const tagLoginUser savedUser = user;
  std::snprintf(user.szAccount, sizeof user.szAccount, "%s", "alice");
  std::snprintf(user.szPassMD5, sizeof user.szPassMD5, "%s", "8fe4c11451281c094a6578e6ddbf5eed");
  // Match 5001 is signed and running (flag 2); match 5002 is only signed up, on a route the hall
  // server gave (a peer of this test), while the link names another.
  IItemDepict& depict = hall_.m_CircusDatum;
  tagSignInfo running;
  running.nMatchID = 5001;
  running.nValue = 2;
  depict.AddSignInfo(&running);
  tagSignInfo signedUp;
  signedUp.nMatchID = 5002;
  signedUp.nValue = 1;
  depict.AddSignInfo(&signedUp);
  qvtest::LoopbackPeer route;
  std::atomic<bool> reached{false};
  route.Run([&](SOCKET) { reached = true; });
  tagGroupInfo group;
  group.nMatchID = 5002;
  group.wRoutePort = static_cast<uint16_t>(route.port());
  std::snprintf(group.szRouteHost, sizeof group.szRouteHost, "%s", "127.0.0.1");
  ASSERT_TRUE(g_GlobalUnit.m_CircusStore.AddGroup(&group) || g_GlobalUnit.m_CircusStore.FindGroup(5002));
  g_GlobalUnit.m_CircusStore.FindGroup(5002)->wRoutePort = static_cast<uint16_t>(route.port());
  hall_.ShowEnterStatus(true, "match");

  const std::string token = hall_.IssueLaunchToken();
  MatchHall peer(folder_, port_, {"register:" + token, "expect:RegisterResult"}, "peer");
  ASSERT_TRUE(hall_.BindLaunchToken(token, peer.pid()));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return peer.Ended(); }));
  // Timers 19 (1 s) and 20 (4 s) run while the match hall is up.
  EXPECT_EQ(hall_.FireWithin(4000), (std::set<WORD>{CHallViewItem::kTimerRegister1, CHallViewItem::kTimerRegister2}));
  EXPECT_FALSE(hall_.m_imgEntering._GetVisiable()) << "the entering status ended";
  EXPECT_TRUE(hall_._GetEnableMouse());

  const std::string second = hall_.IssueLaunchToken();
  hall_.m_mapStartedMatch[5001] = 1;
  // The serial of match 5001 as the match hall knows it: the id in its low 32 bits.
  MatchHall leaving(folder_, port_, {"register:" + second, "expect:RegisterResult", "unregister:5001",
                                     "unregister:5002", "expect:CloseCircus", "exit:4294972297"}, "leaving");
  ASSERT_TRUE(hall_.BindLaunchToken(second, leaving.pid()));
  const CCircusDatum& list = hall_.m_CircusDatum;
  ASSERT_TRUE(qvtest::PumpUntil([&] { return reached.load() && list.FindSign(5001) && list.FindSign(5001)->nValue == 3; }));
  EXPECT_EQ(list.FindSign(5001)->cbState, 7) << "the running match's sign-up is settled";
  EXPECT_EQ(hall_.FireWithin(4000), std::set<WORD>{}) << "leaving the match stops them";
  EXPECT_EQ(depict.GetSignFlag(5002), 1) << "the withdrawal went to the match's route, whose server settles it";

  Json::Value id(Json::arrayValue);
  id.append(5001);
  hall_.GetCycleEngine().CallJsonFunc("CloseCircus", id);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return leaving.Ended() && !list.FindSign(5001); }));
  EXPECT_EQ(leaving.status(), 42) << leaving.Output();
  EXPECT_EQ(hall_.m_mapStartedMatch.count(5001), 0u) << "the match is no longer running";
  user = savedUser;
}

// A match withdrawn in the match list is closed in every match hall on the link, its 64-bit id
// whole.
TEST_F(HallLocalLink, AWithdrawnMatchIsClosedInEveryMatchHall) {
  const std::string first = hall_.IssueLaunchToken(), second = hall_.IssueLaunchToken();
  MatchHall one(folder_, port_, {"register:" + first, "expect:RegisterResult", "expect:CloseCircus"}, "one");
  MatchHall two(folder_, port_, {"register:" + second, "expect:RegisterResult", "expect:CloseCircus"}, "two");
  ASSERT_TRUE(hall_.BindLaunchToken(first, one.pid()));
  ASSERT_TRUE(hall_.BindLaunchToken(second, two.pid()));
  CCycleEngine& link = hall_.GetCycleEngine();
  ASSERT_TRUE(qvtest::PumpUntil([&] {
    return link.GetLinks().size() == 2 && link.IsLinkAdmitted(link.GetLinks()[0]) && link.IsLinkAdmitted(link.GetLinks()[1]);
  }));
  // As the hall's build hooks it.
  hall_.m_CircusDatum.HookEvent("EVT_CLOSE_CIRCUS", NEngine::TCallBack(&CHallViewItem::OnCloseCircus, static_cast<CHallViewItem*>(&hall_)));
  static_cast<IItemDepict&>(hall_.m_CircusDatum).CloseCircus(5000000001);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return one.Ended() && two.Ended(); }));
  for (MatchHall* hall : {&one, &two}) {
    EXPECT_EQ(hall->status(), 42);
    EXPECT_EQ(hall->Output(), "recv RegisterResult [\"OK\"]\nrecv CloseCircus [5000000001]\n");
  }
}

// Every tick of timer 24 hands the match halls the player's figures and the title bar's clock,
// the clock as one array inside the arguments, as the match hall reads it.
TEST_F(HallLocalLink, TheFiguresTimerHandsTheMatchHallTheFiguresAndTheClock) {
  tagLoginUser& user = g_GlobalUnit.m_UserData;
  const tagLoginUser savedUser = user;
  user.nLevel = 3, user.nExper = 40, user.nNextExper = 200, user.nMoney = 1500, user.nQVGold = 7;
  COverItemView title;
  title.SetTimeFresh(21, 5, 9);
  COverItemView* const savedTitle = g_GlobalUnit.m_pOverItemView;
  g_GlobalUnit.m_pOverItemView = &title;

  const std::string token = hall_.IssueLaunchToken();
  MatchHall peer(folder_, port_, {"register:" + token, "expect:RegisterResult", "expect:UpdateUserInfo", "expect:timeFresh"},
                 "peer");
  ASSERT_TRUE(hall_.BindLaunchToken(token, peer.pid()));
  CCycleEngine& link = hall_.GetCycleEngine();
  ASSERT_TRUE(qvtest::PumpUntil([&] { return link.GetLinks().size() == 1 && link.IsLinkAdmitted(link.GetLinks()[0]); }));
  hall_.SetGameTimer(CHallViewItem::kTimerFigures, 7000, NEngine::CGameTimer::INFINITE_FIRES);
  EXPECT_EQ(hall_.FireWithin(7000).count(CHallViewItem::kTimerFigures), 1u);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return peer.Ended(); }));
  EXPECT_EQ(peer.status(), 42) << peer.Output();
  EXPECT_EQ(peer.Output(),
            "recv RegisterResult [\"OK\"]\n"
            "recv UpdateUserInfo [{\"Degree\":3,\"NextExper\":200,\"UserExper\":40,\"UserGold\":1500,\"UserQVGold\":7}]\n"
            "recv timeFresh [[21,5,9]]\n");
  g_GlobalUnit.m_pOverItemView = savedTitle;
  user = savedUser;
}

}  // namespace

// The lobby with the real sign-up component against the test bed's route server: what the
// server answers, the notice the lobby shows and the state its match row takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "depict/depict_dlg.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/hall/matches/circus_event.h"
#include "parlor/views/matches/circus_datum.h"
#include "parlor/views/panels/event_notify.h"
#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"

namespace {

constexpr char kDigest[] = "8b1a9953c4611296a827abf8c47804d7";

class CircusSignUp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lobby's groups outlive a test: each test lists a match of its own, on its own server.
    static int32_t next = 7301;
    kMatch = next++;
    record_ = qvtest::ScratchFolder() + "/route.jsonl";
    server_ = std::make_unique<qvtest::TestbedServer>("route", std::vector<std::string>{"--record", record_});
    ASSERT_NE(server_->port(), 0);
    ASSERT_TRUE(list.InitCircusDatum(&hall));
    ASSERT_TRUE(list.LoadDepict(QV_DEPICT_DLL));
    notify.InitEventNotify();
    g_GlobalUnit.m_pEventNotify = &notify;
    tagLoginUser& user = g_GlobalUnit.m_UserData;
    user = tagLoginUser();
    std::strcpy(user.szAccount, "alice");
    std::strcpy(user.szPassword, "pw");
    std::strcpy(user.szPassMD5, kDigest);
    if (!list.FindEnterFor(1)) {
      tagEnterFor* free = list.NewEnterFor();
      free->nConditionID = 1;
      free->wType = 6;
      std::strcpy(free->szContent, "免费报名");
    }
    tagGroupInfo group;
    group.nMatchID = kMatch;
    group.cbRoomKind = 1;
    group.wKindID = 101;
    group.wState = 1;
    group.wEnterKind = 3;
    std::strcpy(group.szMatchName, "周五杯");
    std::strcpy(group.szDescribe, "20:30");
    std::strcpy(group.szDescribe2, "[[1,1]]");
    std::strcpy(group.szRouteHost, "127.0.0.1");
    group.wRoutePort = static_cast<uint16_t>(server_->port());
    g_GlobalUnit.m_CircusStore.AddGroup(&group);
    list.AddGroupItem(g_GlobalUnit.m_CircusStore.FindGroup(kMatch));
  }
  void TearDown() override {
    g_GlobalUnit.m_pEventNotify = nullptr;
    if (CDepictDlg* dialog = Window()) dialog->ShowSign(SW_HIDE);
  }

  CDepictDlg* Window() { return static_cast<CDepictDlg*>(list.GetSignCircus()); }
  uint16_t RowState() { return list.CardOfKind(1)->FindFieldItem(kMatch)->GetState(); }
  // The notice the lobby shows once the reply is in; the box is closed again for the next one.
  std::string Notice() {
    EXPECT_TRUE(qvtest::PumpUntil([&] { return notify._GetVisiable(); }));
    const std::string text = notify.GetNotifyText().c_str();
    notify._SetVisiable(false);
    return text;
  }

  int32_t kMatch = 0;
  CHallViewItem hall;
  CCircusDatum& list = hall.m_CircusDatum;
  CEventNotify notify;
  std::string record_;
  std::unique_ptr<qvtest::TestbedServer> server_;
};

TEST_F(CircusSignUp, EachReplyAsTheLobbysNoticeAndRowState) {
  const uint16_t listed = RowState();
  struct Case {
    const char* command;
    const char* notice;
    bool signedUp;
  } cases[] = {
      {"route result %d 1314", "报名失败，报名人数已满         (错误编号:61314)。", false},
      {"route result %d 1318", "报名失败，此场比赛尚未对游客开放，请先注册(错误编号:61318)。", false},
      {"route mode malformed", "网络数据错误，请重新登录错误编号(Error:#214)。", false},
      {"route mode normal", "报名失败，此场比赛尚未对游客开放，请先注册(错误编号:61318)。", false},
      {"route result %d 1", "您已成功报名参加20:30的周五杯,请准时参赛！", true},
  };
  for (const Case& c : cases) {
    char command[64];
    std::snprintf(command, sizeof command, c.command, kMatch);
    ASSERT_EQ(server_->Command(command), std::string("ok ") + command);
    ASSERT_TRUE(list.ShowSignWindow(kMatch));
    Window()->SignButton().SendMessage(BM_CLICK);
    EXPECT_EQ(Notice(), c.notice) << c.command;
    EXPECT_EQ(RowState(), c.signedUp ? 6 : listed) << c.command;
  }
  EXPECT_EQ(list.GetStartBlock().nMatchID, kMatch);
  EXPECT_STREQ(list.GetStartBlock().szLoginToken, "tok-1001-abcdef");
}

TEST_F(CircusSignUp, TheRowsWithdrawalGoesToTheMatchsRouteWithTheDigest) {
  list.SetCircusState(kMatch, 6);
  EXPECT_EQ(list.OnExitCircus(CircusEvent(101, kMatch, 0)), NEngine::TR_HANDLED);
  EXPECT_EQ(Notice(), "退赛成功，您的报名费已退还。");
  EXPECT_EQ(RowState(), list.GetCircusType(kMatch)) << "back to the group's own state";
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !qvtest::RecordsOfType(record_, "message").empty(); }));
  const std::vector<Json::Value> requests = qvtest::RecordsOfType(record_, "message");
  ASSERT_EQ(requests.size(), 1u);
  const Json::Value& args = requests[0]["message"]["args"];
  EXPECT_EQ(args[0].asString(), "alice");
  EXPECT_EQ(args[1].asString(), kDigest) << "never the password";
  EXPECT_EQ(args[2].asInt(), kMatch);
  EXPECT_EQ(args[5].asInt(), 0);
}

}  // namespace

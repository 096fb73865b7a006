// The stage's end of the local link, against a stand-in lobby that listens on the loopback
// address and records what the match hall sends: "Register" with the link token, the lobby's
// messages and what they change, leaving and quitting; and the notice strip's slide and fade.
#include "tourney/stage/circus_stage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/net/json_text.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/support/test_engine.h"
#include "tests/tourney/stage/stand_in_peer.h"
#include "tourney/app/global_unit.h"
#include "tourney/views/message_dlg.h"

namespace {

using NEngine::CExpandSocket;
using NEngine::SocketEvent;
using NEngine::TResult;

const char kToken[] = "00112233445566778899aabbccddeeff";

using StandInLobby = qvtest::StandInPeer;

class CircusStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CGlobalUnit& unit = g_GlobalUnit;
    std::strcpy(unit.m_szLinkToken, kToken);
    std::strcpy(unit.m_szNickName, "Alice");
    std::strcpy(unit.m_szFieldHost, "127.0.0.1");
    unit.m_wFieldPort = 7100;
    unit.m_nMatchID = 5001;
    unit.m_lItemSerial = 900000000001;
    unit.m_nMoney = 10000;
    unit.m_nQVGold = 20;
    unit.m_nExperience = 50;
    unit.m_nLevelSpan = 119;
    unit.m_cbStartWndMode = 2;
    unit.m_dwWndMode = 2;
    ASSERT_TRUE(engine_.InitEngine(&root_));
    stage_.InitStage("u10001", 5);
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      boxes_ += std::string(caption) + "|" + text + "\n";
      return IDOK;
    });
  }
  void TearDown() override { qvwin::test::ClearMessageBoxHandler(); }

  // Connects the stage's link to the stand-in lobby and waits for its "Register".
  void Register() {
    ASSERT_TRUE(stage_.ConnectLobby("127.0.0.1", lobby_.Port()));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return !lobby_.heard.empty(); }));
  }
  // A message from the lobby as the link fires it on the stage's hooks.
  TResult FromLobby(const char* name, const char* message) {
    Json::Value value;
    EXPECT_TRUE(NEngine::ParseJsonText(message, std::strlen(message), value)) << message;
    CExpandSocket& link = stage_.GetLobbyLink();
    return link.FireEvent(name, SocketEvent(&link, value));
  }

  qvtest::TestEngine engine_;
  NEngine::CUIRoot root_;
  CCircusStage stage_;
  StandInLobby lobby_;
  std::string boxes_;
};

TEST_F(CircusStageTest, RegistersWithTheLobbysTokenOnceTheLinkConnects) {
  Register();
  EXPECT_EQ(lobby_.heard, std::string("Register [\"Start\",\"") + kToken + "\"]\n");
}

TEST_F(CircusStageTest, OnlyTheCloseOfItsOwnMatchEndsTheMatchHall) {
  Register();
  lobby_.Send("CloseCircus", "[5002]");
  lobby_.Send("CloseCircus", "[\"5001\"]");
  lobby_.Send("CloseCircus", "[5001]");
  const std::string registered = lobby_.heard;
  ASSERT_TRUE(qvtest::PumpUntil([&] { return lobby_.heard != registered; }));
  EXPECT_EQ(lobby_.heard.substr(registered.size()), "ExitCircus [{\"itemSerial\":0}]\n")
      << "before the awards the serial sent is 0";
}

TEST_F(CircusStageTest, AfterTheAwardsQuittingSendsTheMatchID) {
  Register();
  stage_.SetAwarded(true);
  const std::string registered = lobby_.heard;
  stage_.OnCloseRequest();
  ASSERT_TRUE(qvtest::PumpUntil([&] { return lobby_.heard != registered; }));
  EXPECT_EQ(lobby_.heard.substr(registered.size()), "ExitCircus [{\"itemSerial\":5001}]\n");
}

// Closing the window before the awards asks first; cancel keeps the match, OK leaves it.
TEST_F(CircusStageTest, LeavingTheMatchIsConfirmedAndUnregistersWithItsRoute) {
  Register();
  const std::string registered = lobby_.heard;
  COccludeDlg& confirm = stage_.GetCloseConfirm();
  stage_.OnCloseRequest();
  EXPECT_TRUE(confirm._GetVisiable());
  NEngine::CObjectEvent<NEngine::CDxElement> click(&confirm.GetCancelButton());
  confirm.GetCancelButton().FireEvent(NEngine::EVT_LCLICK, click);
  EXPECT_FALSE(confirm._GetVisiable());
  stage_.OnCloseRequest();
  confirm.GetOkButton().FireEvent(NEngine::EVT_LCLICK, click);
  EXPECT_FALSE(confirm._GetVisiable());
  ASSERT_TRUE(qvtest::PumpUntil([&] { return lobby_.heard != registered; }));
  EXPECT_EQ(lobby_.heard.substr(registered.size()),
            "UnRegister [{\"hallClose\":1,\"itemSerial\":900000000001,\"matchID\":5001,\"routeIP\":\"127.0.0.1\","
            "\"servPort\":7100}]\n");
}

// "RegisterResult" connects the game connection, which logs in with the player's account, login
// token, item serial and connect code.
TEST_F(CircusStageTest, TheLobbysAnswerLogsInAtTheGameServer) {
  StandInLobby gameServer({"onConnect"});
  CGlobalUnit& unit = g_GlobalUnit;
  std::strcpy(unit.m_szGameHost, "127.0.0.1");
  unit.m_wGamePort = gameServer.Port();
  std::strcpy(unit.m_szAccount, "alice");
  std::strcpy(unit.m_szLoginToken, "tok-abc");
  unit.m_wConnectCode = 7;
  Register();
  lobby_.Send("RegisterResult", "[\"OK\"]");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !gameServer.heard.empty(); }));
  EXPECT_EQ(gameServer.heard, "onConnect [\"alice\",\"tok-abc\",900000000001,7]\n");
}

// A lobby link that did not connect shows the match hall's message box.
TEST_F(CircusStageTest, ALinkThatDidNotConnectSaysSoInTheMessageBox) {
  ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&root_));
  EXPECT_EQ(FromLobby("SOCKET_CONNECT", "null"), NEngine::TR_HANDLED);
  ASSERT_NE(g_GlobalUnit.m_pMessageDlg, nullptr);
  EXPECT_TRUE(g_GlobalUnit.m_pMessageDlg->_GetVisiable());
  EXPECT_STREQ(g_GlobalUnit.m_pMessageDlg->GetCaption().GetText().c_str(), "连接错误");
  EXPECT_EQ(lobby_.heard, "") << "no \"Register\" on a link that is not connected";
  g_GlobalUnit.ReleaseGlobalViews();
}

TEST_F(CircusStageTest, TheLobbysUserInfoUpdatesTheBadge) {
  EXPECT_EQ(FromLobby("UpdateUserInfo",
                      R"({"func": "UpdateUserInfo", "args": [{"Degree": 7, "UserExper": 60, "NextExper": 0,
                          "UserGold": 12345, "UserQVGold": 33}]})"),
            NEngine::TR_HANDLED);
  const CGlobalUnit& unit = g_GlobalUnit;
  EXPECT_EQ(unit.m_nLevel, 7);
  EXPECT_EQ(unit.m_nMoney, 12345);
  EXPECT_EQ(unit.m_nQVGold, 33);
  EXPECT_EQ(unit.m_nExperience, 50) << "a span of 0 leaves the progress as it was";
  EXPECT_EQ(unit.m_nLevelSpan, 119);
  FromLobby("UpdateUserInfo", R"({"func": "UpdateUserInfo", "args": [{"Degree": 8, "UserExper": 70, "NextExper": 140,
                                 "UserGold": 1, "UserQVGold": 2}]})");
  EXPECT_EQ(unit.m_nExperience, 70);
  EXPECT_EQ(unit.m_nLevelSpan, 140);
  // Malformed updates change nothing and end nothing.
  for (const char* bad : {R"({"args": []})", R"({"args": [{"Degree": "8"}]})", R"({"args": 5})"}) {
    EXPECT_EQ(FromLobby("UpdateUserInfo", bad), NEngine::TR_UNHANDLED) << bad;
    EXPECT_EQ(unit.m_nLevel, 8) << bad;
  }
  EXPECT_EQ(boxes_, "");
}

TEST_F(CircusStageTest, ASystemNoticeShowsInTheStripOtherKindsDoNot) {
  FromLobby("sendMsg", R"({"args": [1, "不是系统消息"]})");
  EXPECT_FALSE(stage_.GetNoticeStrip()._GetVisiable());
  FromLobby("sendMsg", R"({"args": [2, "比赛即将开始"]})");
  EXPECT_TRUE(stage_.GetNoticeStrip()._GetVisiable());
  EXPECT_STREQ(stage_.GetNoticeStrip().GetText().GetContent().c_str(), "比赛即将开始");
  EXPECT_EQ(boxes_, "");
  EXPECT_EQ(FromLobby("sendMsg", R"({"args": ["2", "x"]})"), NEngine::TR_UNHANDLED);
  EXPECT_EQ(boxes_, "错误|网络数据错误，请重新登录错误编号（Error:#208）\n");
}

// The title bar's clock takes the lobby's time (its digits: StageWiring); a short time is refused.
TEST_F(CircusStageTest, TimeFreshSetsTheClock) {
  const CCaptionView& clock = stage_.GetCaptionView();
  FromLobby("timeFresh", R"({"args": [[21, 5, 9]]})");
  EXPECT_EQ(clock.GetClockHour(), 21);
  EXPECT_EQ(clock.GetClockMinute(), 5);
  EXPECT_EQ(clock.GetClockSecond(), 9);
  EXPECT_EQ(FromLobby("timeFresh", R"({"args": [[1, 2]]})"), NEngine::TR_UNHANDLED);
  EXPECT_EQ(clock.GetClockHour(), 21);
  EXPECT_EQ(clock.GetClockMinute(), 5);
}

// In the small window a notice slides from y 318 up to y 6 two pixels a tick, then fades out five
// steps of alpha a tick and hides; the next notice starts from 320 again.
TEST_F(CircusStageTest, ANoticeSlidesUpThenFadesOut) {
  CSystemTips& strip = stage_.GetNoticeStrip();
  stage_.ShowNotice("公告");
  int moves = 0;
  float lastY = strip._GetY();
  while (stage_.GetNoticeY() >= stage_.GetNoticeTop() && moves < 1000) {
    stage_.OnGameTimer(CCircusStage::kTimerNoticeSlide, 0, 0, 0);
    EXPECT_EQ(strip._GetY(), lastY - 2) << moves;
    lastY = strip._GetY();
    ++moves;
  }
  EXPECT_EQ(moves, 157);
  EXPECT_EQ(strip._GetY(), 6);
  stage_.OnGameTimer(CCircusStage::kTimerNoticeSlide, 0, 0, 0);
  EXPECT_EQ(stage_.GetNoticeY(), 320);
  int fades = 0;
  while (strip._GetVisiable() && fades < 1000) {
    stage_.OnGameTimer(CCircusStage::kTimerNoticeFade, 0, 0, 0);
    ++fades;
  }
  EXPECT_EQ(fades, 47) << "alpha 20 hides the strip";
  EXPECT_EQ(strip.GetText().GetColor() >> 24, 0xFFu);
}

TEST_F(CircusStageTest, TheSmallWindowPlacesTheBadgeHigher) {
  EXPECT_EQ(stage_.GetFace()._GetY(), 48);
  EXPECT_EQ(stage_.GetMoneyNumber()._GetY(), 125);
  EXPECT_EQ(stage_.GetNoticeTop(), 7);
  EXPECT_TRUE(stage_.ApplyWindowMode(1));
  EXPECT_EQ(stage_.GetFace()._GetY(), 87);
  EXPECT_EQ(stage_.GetMoneyNumber()._GetY(), 170);
  EXPECT_EQ(stage_.GetNoticeTop(), 71);
  EXPECT_FALSE(stage_.ApplyWindowMode(3));
  EXPECT_EQ(stage_.GetFace()._GetY(), 87);
}

}  // namespace

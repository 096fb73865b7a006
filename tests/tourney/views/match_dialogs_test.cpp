// The match hall's dialogs, flow by flow, on a stage connected to a stand-in lobby and a stand-in
// game server: what opens each dialog, the buttons the player clicks, and what then shows and
// what goes to the game server or the lobby. And the revive offer's countdown on the engine's
// clock, run out and answered.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/events/event_names.h"
#include "engine/net/json_text.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/tourney/stage/stage_fixture.h"
#include "tests/tourney/stage/stand_in_peer.h"
#include "tourney/views/message_dlg.h"

namespace {

using NEngine::CButton;

// The stage logged in at the stand-in game server, registered with the stand-in lobby.
class MatchDialogs : public qvtest::StageFixture {
 protected:
  void SetUp() override {
    SetAlicesMatch(game_.Port());
    CGlobalUnit& unit = g_GlobalUnit;
    std::strcpy(unit.m_szFieldHost, "127.0.0.1");
    unit.m_wFieldPort = 7100;
    unit.m_nMatchID = 1001;
    StartStage();
    ASSERT_TRUE(stage_.ConnectLobby("127.0.0.1", lobby_.Port()));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return !lobby_.heard.empty(); }));
    lobby_.Send("RegisterResult", "[\"OK\"]");
    ASSERT_TRUE(qvtest::PumpUntil([&] { return !game_.heard.empty(); }));
    lobby_.heard.clear();
    game_.heard.clear();
  }

  qvtest::StandInPeer lobby_{"Register", "UnRegister", "ExitCircus", "marker"};
  qvtest::StandInPeer game_{"onConnect", "revive", "marker"};

 public:
  // A game-server message as the connection fires it on the stage's hooks.
  void GameMessage(const char* name, const char* args) {
    NEngine::CExpandSocket& socket = stage_.GetGameSocket();
    Json::Value value(Json::objectValue), parsed;
    ASSERT_TRUE(NEngine::ParseJsonText(args, std::strlen(args), parsed)) << args;
    value["func"] = name;
    value["args"] = parsed;
    socket.FireEvent(name, NEngine::SocketEvent(&socket, value));
  }

 protected:
  static void Click(CButton& button) {
    NEngine::CObjectEvent<NEngine::CDxElement> click(&button);
    button.FireEvent(NEngine::EVT_LCLICK, click);
  }
  // What each peer heard up to now: a last message of the test's own on each connection comes
  // after everything the stage sent before it.
  std::string Heard(qvtest::StandInPeer& peer, NEngine::CExpandSocket& socket) {
    socket.Call("%s%", "marker");
    EXPECT_TRUE(qvtest::PumpUntil([&] { return peer.heard.find("marker") != std::string::npos; }));
    const std::string heard = peer.heard.substr(0, peer.heard.find("marker"));
    peer.heard.clear();
    return heard;
  }
  std::string HeardByGame() { return Heard(game_, stage_.GetGameSocket()); }
  std::string HeardByLobby() { return Heard(lobby_, stage_.GetLobbyLink()); }
  // The dialogs that show, in a fixed order.
  std::string Shown() {
    std::string shown;
    auto add = [&](bool visible, const char* name) {
      if (visible) shown += std::string(shown.empty() ? "" : " ") + name;
    };
    add(g_GlobalUnit.m_pMessageDlg->_GetVisiable(), "box");
    add(stage_.GetCloseConfirm()._GetVisiable(), "confirm");
    add(stage_.GetCloseCiresDlg()._GetVisiable(), "notice");
    add(stage_.GetResurrect()._GetVisiable(), "revive");
    add(stage_.GetComfortDlg()._GetVisiable(), "comfort");
    add(stage_.GetCounterDlg()._GetVisiable(), "counter");
    add(stage_.GetExitButton()._GetVisiable(), "exit");
    return shown;
  }
};

struct Flow {
  const char* name;
  std::function<void(MatchDialogs&, CCircusStage&)> open;
  const char* shownOpen;
  std::vector<std::function<CButton&(CCircusStage&)>> clicks;
  const char* shownAfter;
  const char* toGame;
  // The start of what the lobby hears ("" for nothing).
  const char* toLobby;
};

class MatchDialogFlow : public MatchDialogs, public ::testing::WithParamInterface<Flow> {};

CButton& BoxOk(CCircusStage&) { return g_GlobalUnit.m_pMessageDlg->GetOkButton(); }
CButton& BoxClose(CCircusStage&) { return g_GlobalUnit.m_pMessageDlg->GetCloseButton(); }

const Flow kFlows[] = {
    {"MessageBoxOk", [](MatchDialogs&, CCircusStage&) { g_GlobalUnit.ShowMessageBox("登陆提示", "失败", 0); }, "box",
     {BoxOk}, "", "", ""},
    {"RechargeBoxClosed", [](MatchDialogs&, CCircusStage&) { g_GlobalUnit.ShowRechargeBox("复活卡不足"); },
     "box", {BoxClose}, "", "", ""},
    {"CloseConfirmCancelled", [](MatchDialogs&, CCircusStage& s) { s.OnCloseRequest(); }, "confirm",
     {[](CCircusStage& s) -> CButton& { return s.GetCloseConfirm().GetCancelButton(); }}, "", "", ""},
    {"CloseConfirmed", [](MatchDialogs&, CCircusStage& s) { s.OnCloseRequest(); }, "confirm",
     {[](CCircusStage& s) -> CButton& { return s.GetCloseConfirm().GetOkButton(); }}, "", "",
     "UnRegister [{\"hallClose\":1,\"itemSerial\":11,\"matchID\":1001,"},
    {"LostConnection", [](MatchDialogs& t, CCircusStage&) { t.GameMessage("SOCKET_CLOSE", "null"); }, "notice",
     {[](CCircusStage& s) -> CButton& { return s.GetCloseCiresDlg().GetOkButton(); }}, "", "",
     "UnRegister [{\"hallClose\":1,\"itemSerial\":11,\"matchID\":1001,"},
    {"ReviveAnswered", [](MatchDialogs& t, CCircusStage&) { t.GameMessage("onRevive", "[15,200,3]"); }, "revive",
     {[](CCircusStage& s) -> CButton& { return s.GetResurrect().GetReviveButton(); }}, "", "revive [true]\n", ""},
    {"ReviveClosed", [](MatchDialogs& t, CCircusStage&) { t.GameMessage("onRevive", "[15,200,3]"); }, "revive",
     {[](CCircusStage& s) -> CButton& { return s.GetResurrect().GetCloseButton(); }}, "", "", ""},
    {"ConsolationOk", [](MatchDialogs& t, CCircusStage&) { t.GameMessage("certificate", "[5,0,false,[]]"); },
     "comfort", {[](CCircusStage& s) -> CButton& { return s.GetComfortDlg().GetOkButton(); }}, "exit", "", ""},
    {"ConsolationExit", [](MatchDialogs& t, CCircusStage&) { t.GameMessage("certificate", "[5,0,false,[]]"); },
     "comfort", {[](CCircusStage& s) -> CButton& { return s.GetComfortDlg().GetExitButton(); }}, "comfort", "",
     "ExitCircus [{\"itemSerial\":1001}]"},
    {"SignUpCounterSeceded", [](MatchDialogs& t, CCircusStage&) { t.GameMessage("matchWaitInfo", "[1,30,60]"); },
     "counter", {[](CCircusStage& s) -> CButton& { return s.GetCounterDlg().GetSecedeButton(); }},
     "confirm counter", "", ""},
};

TEST_P(MatchDialogFlow, OpensClicksAndSends) {
  const Flow& flow = GetParam();
  flow.open(*this, stage_);
  EXPECT_EQ(Shown(), flow.shownOpen);
  for (const auto& button : flow.clicks) Click(button(stage_));
  EXPECT_EQ(Shown(), flow.shownAfter);
  EXPECT_EQ(HeardByGame(), flow.toGame);
  const std::string lobby = HeardByLobby();
  EXPECT_EQ(lobby.substr(0, std::strlen(flow.toLobby)), flow.toLobby) << lobby;
  if (!*flow.toLobby) { EXPECT_EQ(lobby, ""); }
}

INSTANTIATE_TEST_SUITE_P(Flows, MatchDialogFlow, ::testing::ValuesIn(kFlows),
                         [](const ::testing::TestParamInfo<Flow>& info) { return std::string(info.param.name); });

// The offer counts down a second at a time on the engine's clock, shows each remaining second
// from the first tick on, and goes by itself after the last, sending nothing.
TEST_F(MatchDialogs, TheReviveCountdownRunsOutOnTheEngineClock) {
  qvwin::test::UseManualClock(timeGetTime());
  GameMessage("updateUsers", "[[],[],40]");
  GameMessage("onRevive", "[3,200,7]");
  CResurrect& offer = stage_.GetResurrect();
  EXPECT_STREQ(offer.GetCountdownText().GetText().c_str(), "") << "written at the first tick";
  EXPECT_STREQ(offer.GetCountText().GetText().c_str(), "40");
  const char* const shown[] = {"2", "1", "0"};
  for (const char* seconds : shown) {
    qvwin::test::AdvanceManualClock(999);
    engine_.TimerRate(timeGetTime());
    EXPECT_STRNE(offer.GetCountdownText().GetText().c_str(), seconds) << "not before a whole second";
    qvwin::test::AdvanceManualClock(1);
    engine_.TimerRate(timeGetTime());
    EXPECT_STREQ(offer.GetCountdownText().GetText().c_str(), seconds);
    EXPECT_TRUE(offer._GetVisiable());
  }
  qvwin::test::AdvanceManualClock(1000);
  engine_.TimerRate(timeGetTime());
  EXPECT_FALSE(offer._GetVisiable());
  EXPECT_EQ(HeardByGame(), "") << "an offer left to run out is declined without a word";
}

// Answered mid-countdown: one "revive" [true], and the countdown stops where it was.
TEST_F(MatchDialogs, TheReviveAnsweredStopsTheCountdownAndSendsOneRevive) {
  qvwin::test::UseManualClock(timeGetTime());
  GameMessage("onRevive", "[15,200,3]");
  CResurrect& offer = stage_.GetResurrect();
  for (int second = 0; second < 2; ++second) {
    qvwin::test::AdvanceManualClock(1000);
    engine_.TimerRate(timeGetTime());
  }
  EXPECT_STREQ(offer.GetCountdownText().GetText().c_str(), "13");
  Click(offer.GetReviveButton());
  EXPECT_FALSE(offer._GetVisiable());
  for (int second = 0; second < 5; ++second) {
    qvwin::test::AdvanceManualClock(1000);
    engine_.TimerRate(timeGetTime());
  }
  EXPECT_STREQ(offer.GetCountdownText().GetText().c_str(), "13");
  EXPECT_EQ(HeardByGame(), "revive [true]\n");
  // A new offer starts its own countdown, without the old number.
  GameMessage("onRevive", "[4,200,3]");
  EXPECT_STREQ(offer.GetCountdownText().GetText().c_str(), "");
  qvwin::test::AdvanceManualClock(1000);
  engine_.TimerRate(timeGetTime());
  EXPECT_STREQ(offer.GetCountdownText().GetText().c_str(), "3");
}

}  // namespace

// The stage against hostile game servers of the test bed: wrong-typed, overlong and malformed
// replies show their box (or are dropped) and the match goes on; a connection closed mid-match
// or gone silent brings up the disconnected notice. Nothing ends the match hall.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/elements/ui_root.h"
#include "platform/test/clock.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/support/test_engine.h"
#include "tests/support/testbed_server.h"
#include "tests/tourney/stage/stage_fixture.h"
#include "tests/tourney/stage/stand_in_peer.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"
#include "tourney/views/message_dlg.h"

namespace {

const char kFirstIn[] = "恭喜您率先进入比赛，请等候其他玩家进入，这可能需要大约1分钟…";

class CircusStageHostileTest : public qvtest::StageFixture {
 protected:
  void SetUp() override {
    CGlobalUnit& unit = g_GlobalUnit;
    std::strcpy(unit.m_szNickName, "Alice");
    std::strcpy(unit.m_szAccount, "alice");
    std::strcpy(unit.m_szGameHost, "127.0.0.1");
    std::strcpy(unit.m_szLoginToken, "tok");
    StartStage();
  }
  // Logs in at a game server of the variant; false when it does not start.
  bool Start(const std::string& variant) {
    const std::string script = qvtest::ScratchFolder() + "/hostile.json";
    qvtest::WriteText(script, "{\"hostile\": \"" + variant + "\"}");
    server_ = std::make_unique<qvtest::TestbedServer>("match", std::vector<std::string>{"--script", script});
    if (server_->port() == 0) return false;
    g_GlobalUnit.m_wGamePort = static_cast<uint16_t>(server_->port());
    NEngine::CExpandSocket& link = stage_.GetLobbyLink();
    Json::Value answer(Json::objectValue);
    link.FireEvent("RegisterResult", NEngine::SocketEvent(&link, answer));
    return true;
  }
  bool FirstIn() {
    return stage_.GetEconomyDlg()._GetVisiable() &&
           std::string(stage_.GetEconomyDlg().GetMessage().GetContent().c_str()) == kFirstIn;
  }
  std::string Box() {
    CMessageDlg* box = g_GlobalUnit.m_pMessageDlg;
    return box->_GetVisiable() ? box->GetMessage().GetContent().c_str() : "";
  }

  std::unique_ptr<qvtest::TestbedServer> server_;
};

std::string DataError(int number) {
  return "　网络数据错误，请重新登录错误编号（Error:#" + std::to_string(number) + "）";
}

TEST_F(CircusStageHostileTest, BrokenRepliesShowTheirBoxAndTheMatchGoesOn) {
  struct {
    const char* variant;
    std::string box;
    std::string systemBox = "";
  } const cases[] = {
      {"wrong_type:gameBewrite", DataError(215)},   {"wrong_type:certificate", DataError(216)},
      {"wrong_type:matchState", DataError(217)},    {"wrong_type:addToUserList", DataError(219)},
      {"wrong_type:onRevive", DataError(221)},      {"wrong_type:matchWaitInfo", DataError(224)},
      {"wrong_type:updateUsers", ""},               {"overlong:gameBewrite", DataError(215)},
      {"overlong:gameBewriteNote", DataError(215)}, {"overlong:addToUserList", DataError(219)},
      {"malformed:not_json", ""},                   {"malformed:not_object", ""},
      {"malformed:bad_tail", "", "数据包尾错误|数据包尾错误\n"},
  };
  for (const auto& c : cases) {
    g_GlobalUnit.m_pMessageDlg->ShowMessageDlg(false);
    stage_.GetEconomyDlg().ShowEconomyDlg(false);
    systemBoxes_.clear();
    ASSERT_TRUE(Start(c.variant)) << c.variant;
    // A broken frame's box comes from the connection's reader, which drops what it holds then.
    ASSERT_TRUE(qvtest::PumpUntil([&] { return FirstIn() || !systemBoxes_.empty(); })) << c.variant;
    EXPECT_EQ(Box(), c.box) << c.variant;
    EXPECT_EQ(systemBoxes_, c.systemBox) << c.variant;
    EXPECT_FALSE(stage_.GetCloseCiresDlg()._GetVisiable()) << c.variant;
    EXPECT_EQ(stage_.GetUserConvene().GetUserCount(), 0) << c.variant;
    stage_.GetGameSocket().CloseSocket();
  }
}

TEST_F(CircusStageHostileTest, AConnectionClosedMidMatchShowsTheDisconnectedNotice) {
  ASSERT_TRUE(Start("close"));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return stage_.GetCloseCiresDlg()._GetVisiable(); }));
  EXPECT_FALSE(stage_.GetEconomyDlg()._GetVisiable());
}

// The server answers nothing, heartbeats included: after two missed heartbeats (a minute of the
// test clock) the connection times out.
TEST_F(CircusStageHostileTest, ASilentServerTimesOut) {
  ASSERT_TRUE(Start("silence"));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return FirstIn(); }));
  qvwin::test::UseManualClock(GetTickCount());
  for (int second = 0; second < 120 && !stage_.GetCloseCiresDlg()._GetVisiable(); ++second) {
    qvwin::test::AdvanceManualClock(1000);
    qvtest::Drain();
  }
  EXPECT_TRUE(stage_.GetCloseCiresDlg()._GetVisiable());
  EXPECT_FALSE(stage_.GetEconomyDlg()._GetVisiable());
}

}  // namespace

// A connection the engine itself ends (a frame header out of step, a frame longer than any the
// reader takes) is a lost connection to the stage: the disconnected notice comes up.
TEST_F(CircusStageHostileTest, AConnectionTheEngineEndsShowsTheDisconnectedNotice) {
  for (const char* variant : {"malformed:bad_magic", "malformed:too_long"}) {
    stage_.GetCloseCiresDlg().ShowCloseCires(false);
    systemBoxes_.clear();
    ASSERT_TRUE(Start(variant)) << variant;
    EXPECT_TRUE(qvtest::PumpUntil([&] { return stage_.GetCloseCiresDlg()._GetVisiable(); })) << variant;
    EXPECT_EQ(stage_.GetGameSocket().GetConnectState(), NEngine::SOCKET_STATE_CLOSED) << variant;
    stage_.GetGameSocket().CloseSocket();
  }
}

// "changeServer" and the server's close right behind it: the stage leaves the old game server and
// connects the field server; the old server's close is not a lost match.
TEST_F(CircusStageHostileTest, AChangeServerFollowedByACloseMovesOnWithoutTheNotice) {
  qvtest::StandInPeer field({"onConnect"});
  std::strcpy(g_GlobalUnit.m_szFieldHost, "127.0.0.1");
  g_GlobalUnit.m_wFieldPort = field.Port();
  ASSERT_TRUE(Start("change_server_close"));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !field.heard.empty(); }));
  EXPECT_EQ(field.heard.rfind("onConnect [\"alice\",\"tok\"", 0), 0u) << field.heard;
  // The server closed right behind its "changeServer", before the field server's round trip.
  qvtest::Drain();
  EXPECT_FALSE(stage_.GetCloseCiresDlg()._GetVisiable());
  EXPECT_EQ(Box(), "");
}

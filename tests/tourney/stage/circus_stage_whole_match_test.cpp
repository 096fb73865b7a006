// A whole match in-process: the stage logs in at the test bed's game server, follows the match
// through its phases (the sign-up counter, the status texts, the description, the contestants,
// the wait), moves to another game server through the test bed's field server with the values it
// hands out, plays the final and gets its certificate; the other endings the game server plays
// (a consolation, a group-stage rank, a lost connection, a refused revive), each opening its
// dialog; and a first game server that closes its end right after "changeServer", which does not
// end the match.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "engine/elements/ui_root.h"
#include "engine/net/json_text.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/support/test_engine.h"
#include "tests/support/testbed_server.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"
#include "tourney/views/message_dlg.h"

namespace {

// The test bed's game and field servers playing the match the script member "match" describes,
// and the stage of a match hall logged in at them.
class WholeMatch {
 public:
  explicit WholeMatch(const std::string& match)
      : folder_(qvtest::ScratchFolder()),
        script_(WriteScript(folder_, match)),
        record(folder_ + "/match.jsonl"),
        servers_("match", {"--script", script_, "--record", record}) {}
  ~WholeMatch() { g_GlobalUnit.ReleaseGlobalViews(); }

  // Starts the stage and lets the lobby's answer start its login at the game server.
  void Start() {
    ASSERT_NE(servers_.port(), 0);
    const int fieldPort = servers_.LabelledPort("field");
    ASSERT_NE(fieldPort, 0);
    CGlobalUnit& unit = g_GlobalUnit;
    std::strcpy(unit.m_szNickName, "Alice");
    std::strcpy(unit.m_szAccount, "alice");
    std::strcpy(unit.m_szMatchName, "欢乐斗地主 第1场");
    std::strcpy(unit.m_szGameHost, "127.0.0.1");
    std::strcpy(unit.m_szFieldHost, "127.0.0.1");
    std::strcpy(unit.m_szLoginToken, "tok-1001-abcdef");
    unit.m_wGamePort = static_cast<uint16_t>(servers_.port());
    unit.m_wFieldPort = static_cast<uint16_t>(fieldPort);
    unit.m_nMatchID = 1001;
    unit.m_lItemSerial = 5000000001;
    unit.m_wConnectCode = 4660;
    unit.m_cbStageHeader = 1;
    unit.m_dwStageCounter = 1;
    ASSERT_TRUE(engine.InitEngine(&root));
    ASSERT_TRUE(unit.CreateGlobalViews(&root));
    stage.InitStage("u10001", 5);
    NEngine::CExpandSocket& link = stage.GetLobbyLink();
    Json::Value answer(Json::objectValue);
    answer["func"] = "RegisterResult";
    link.FireEvent("RegisterResult", NEngine::SocketEvent(&link, answer));
  }
  // Runs the engine's timers and the sockets until done() holds (watch() sees every turn).
  bool RunUntil(const std::function<bool()>& done, const std::function<void()>& watch = [] {}) {
    return qvtest::PumpUntil([&] {
      engine.TimerRate(GetTickCount());
      watch();
      return done();
    });
  }

 private:
  static std::string WriteScript(const std::string& folder, const std::string& match) {
    const std::string script = folder + "/match.json";
    qvtest::WriteText(script, "{\"match\": " + match + "}");
    return script;
  }
  std::string folder_;
  std::string script_;

 public:
  const std::string record;

 private:
  qvtest::TestbedServer servers_;

 public:
  qvtest::TestEngine engine;
  NEngine::CUIRoot root;
  CCircusStage stage;
};

TEST(CircusStageWholeMatch, PlaysAMatchThroughItsPhasesAndAServerChange) {
  WholeMatch match(R"({"nickname": "Alice", "pause": 0.05})");
  match.Start();
  CCircusStage& stage = match.stage;
  CGlobalUnit& unit = g_GlobalUnit;
  const std::string& record = match.record;

  std::set<std::string> statuses;
  bool counterShown = false, waitShown = false, reviveShown = false;
  int mostContestants = 0;
  ASSERT_TRUE(match.RunUntil([&] { return stage.IsAwarded(); }, [&] {
    if (stage.GetEconomyDlg()._GetVisiable()) statuses.insert(stage.GetEconomyDlg().GetMessage().GetContent().c_str());
    counterShown = counterShown || stage.GetCounterDlg()._GetVisiable();
    waitShown = waitShown || stage.GetMatchWaitInfo()._GetVisiable();
    reviveShown = reviveShown || stage.GetResurrect()._GetVisiable();
    mostContestants = std::max(mostContestants, stage.GetUserConvene().GetUserCount());
  }));

  EXPECT_TRUE(counterShown);
  EXPECT_TRUE(waitShown);
  EXPECT_TRUE(reviveShown);
  EXPECT_EQ(mostContestants, 11) << "ten contestants and a latecomer, more than the list's seven rows";
  EXPECT_TRUE(statuses.count("恭喜您率先进入比赛，请等候其他玩家进入，这可能需要大约1分钟…"));
  EXPECT_TRUE(statuses.count("恭喜，您已经成功晋级下一阶段比赛！请等待其他小组完成比赛。"));
  // The field server's values replaced the old ones, and the second login used them.
  EXPECT_STREQ(unit.m_szLoginToken, "tok-field-0002");
  EXPECT_EQ(unit.m_lItemSerial, 5000000002);
  EXPECT_EQ(unit.m_wConnectCode, 4661);
  const std::string heard = qvtest::ReadText(record);
  EXPECT_NE(heard.find(R"("args": ["alice", "tok-1001-abcdef", 1001, 5000000001, 0, 3])"), std::string::npos) << heard;
  EXPECT_NE(heard.find(R"("args": ["alice", "tok-field-0002", 5000000002, 4661])"), std::string::npos);
  // The champion's award, and both phases' headers in the result log.
  EXPECT_TRUE(stage.GetLotteryDlg()._GetVisiable());
  EXPECT_TRUE(stage.GetLotteryDlg().HasTrophy());
  std::string log;
  NEngine::CRichEdit& edit = stage.GetGameBalance().GetRichEdit();
  for (int i = 0; i < edit.GetLineCount(); ++i) {
    if (auto* line = dynamic_cast<NEngine::CDxText*>(edit.GetLineAt(i))) log += line->GetText().c_str();
  }
  EXPECT_NE(log.find("第1阶段：预赛"), std::string::npos) << log;
  EXPECT_NE(log.find("第2阶段：决赛"), std::string::npos) << log;
  EXPECT_NE(log.find("中获得冠军!"), std::string::npos) << log;
  EXPECT_FALSE(stage.GetCloseCiresDlg()._GetVisiable()) << "the server change is no disconnection";
}

// Each way the game server ends the match opens its dialog in the match hall.
TEST(CircusStageWholeMatch, EachEndingOpensItsDialog) {
  struct {
    const char* final;
    const char* opens;
  } const cases[] = {
      {R"({"ending": "consolation"})", "consolation"},
      {R"({"ending": "group"})", "award and consolation"},
      {R"({"ending": "lost_connection"})", "disconnected notice"},
      {R"({"ending": "consolation", "revive_failed": true})", "recharge box"},
  };
  for (const auto& c : cases) {
    WholeMatch match(std::string(R"({"nickname": "Alice", "pause": 0.05, "final": )") + c.final + "}");
    match.Start();
    CCircusStage& stage = match.stage;
    CMessageDlg& box = *g_GlobalUnit.m_pMessageDlg;
    bool recharge = false;
    auto opened = [&] {
      std::string shown;
      if (stage.GetLotteryDlg()._GetVisiable()) shown += "award and ";
      if (stage.GetComfortDlg()._GetVisiable()) shown += "consolation";
      if (stage.GetCloseCiresDlg()._GetVisiable()) shown += "disconnected notice";
      if (recharge) shown = "recharge box";
      return shown;
    };
    auto watch = [&] { recharge = recharge || (box._GetVisiable() && box.GetForm() == CMessageDlg::kFormRecharge); };
    ASSERT_TRUE(match.RunUntil([&] { return !opened().empty(); }, watch)) << c.final;
    EXPECT_EQ(opened(), c.opens) << c.final;
  }
}

}  // namespace

// The first game server closes its end right after sending the player on: the close is the old
// server's, not the match's end. The match hall moves on and plays the final without ever showing
// the disconnected notice.
TEST(CircusStageWholeMatch, AServerThatClosesRightAfterSendingThePlayerOnDoesNotEndTheMatch) {
  WholeMatch match(R"({"nickname": "Alice", "pause": 0.05, "first": {"close_after_change": true}})");
  match.Start();
  CCircusStage& stage = match.stage;
  bool noticeShown = false;
  ASSERT_TRUE(match.RunUntil([&] { return stage.IsAwarded(); },
                             [&] { noticeShown = noticeShown || stage.GetCloseCiresDlg()._GetVisiable(); }));
  EXPECT_FALSE(noticeShown);
  EXPECT_STREQ(g_GlobalUnit.m_szLoginToken, "tok-field-0002") << "the second login used the field server's values";
  EXPECT_TRUE(stage.GetLotteryDlg()._GetVisiable());
}

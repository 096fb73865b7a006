// A whole match in-process: the stage logs in at the test bed's game server, follows the match
// through its phases (the sign-up counter, the status texts, the description, the contestants,
// the wait), moves to another game server through the test bed's field server with the values it
// hands out, plays the final and gets its certificate.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/core/ui_root.h"
#include "engine/net/json_text.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/core/test_engine.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/support/testbed_server.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"

namespace {

TEST(CircusStageWholeMatch, PlaysAMatchThroughItsPhasesAndAServerChange) {
  const std::string folder = qvtest::ScratchFolder();
  const std::string script = folder + "/match.json";
  const std::string record = folder + "/match.jsonl";
  qvtest::WriteText(script, R"({"match": {"nickname": "Alice", "pause": 0.05}})");
  qvtest::TestbedServer servers("match", {"--script", script, "--record", record});
  ASSERT_NE(servers.port(), 0);
  const int fieldPort = servers.LabelledPort("field");
  ASSERT_NE(fieldPort, 0);

  CGlobalUnit& unit = g_GlobalUnit;
  std::strcpy(unit.m_szNickName, "Alice");
  std::strcpy(unit.m_szAccount, "alice");
  std::strcpy(unit.m_szMatchName, "欢乐斗地主 第1场");
  std::strcpy(unit.m_szGameHost, "127.0.0.1");
  std::strcpy(unit.m_szFieldHost, "127.0.0.1");
  std::strcpy(unit.m_szLoginToken, "tok-1001-abcdef");
  unit.m_wGamePort = static_cast<uint16_t>(servers.port());
  unit.m_wFieldPort = static_cast<uint16_t>(fieldPort);
  unit.m_nMatchID = 1001;
  unit.m_lItemSerial = 5000000001;
  unit.m_wConnectCode = 4660;
  unit.m_cbStageHeader = 1;
  unit.m_dwStageCounter = 1;
  qvtest::TestEngine engine;
  NEngine::CUIRoot root;
  ASSERT_TRUE(engine.InitEngine(&root));
  ASSERT_TRUE(unit.CreateGlobalViews(&root));
  CCircusStage stage;
  stage.InitStage("u10001", 5);

  // The lobby's answer to the stage's registration starts the login at the game server.
  NEngine::CExpandSocket& link = stage.GetLobbyLink();
  Json::Value answer(Json::objectValue);
  answer["func"] = "RegisterResult";
  link.FireEvent("RegisterResult", NEngine::SocketEvent(&link, answer));

  std::set<std::string> statuses;
  bool counterShown = false, waitShown = false, reviveShown = false;
  int mostContestants = 0;
  ASSERT_TRUE(qvtest::PumpUntil([&] {
    engine.TimerRate(GetTickCount());
    if (stage.GetEconomyDlg()._GetVisiable()) statuses.insert(stage.GetEconomyDlg().GetMessage().GetContent().c_str());
    counterShown = counterShown || stage.GetCounterDlg()._GetVisiable();
    waitShown = waitShown || stage.GetMatchWaitInfo()._GetVisiable();
    reviveShown = reviveShown || stage.GetResurrect()._GetVisiable();
    mostContestants = std::max(mostContestants, stage.GetUserConvene().GetUserCount());
    return stage.IsAwarded();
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
  unit.ReleaseGlobalViews();
}

}  // namespace

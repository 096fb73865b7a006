// The stage's match protocol, message by message: what each game-server (and field-server)
// message shows (the status panel's text, the waiting panel, the sign-up counter, the revive
// offer, the award and consolation dialogs, the result log) and the box of each broken one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/net/json_text.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "tests/engine/support/test_engine.h"
#include "tests/tourney/stage/stage_fixture.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"
#include "tourney/views/message_dlg.h"

namespace {

using NEngine::CExpandSocket;
using NEngine::SocketEvent;

// SetAlicesMatch(7400) sets the match before the stage starts. 7400 is the game port that the
// field-server test expects to be left in place.
class CircusStageMatchTest : public qvtest::StageFixture {
 protected:
  void SetUp() override {
    SetAlicesMatch(7400);
    StartStage();
  }

  // A message as the connection fires it on the stage's hooks.
  void Game(const char* name, const char* args) { Fire(stage_.GetGameSocket(), name, args); }
  void Field(const char* name, const char* args) { Fire(stage_.GetFieldSocket(), name, args); }
  // Fire wraps the parsed args together with their name as {"func", "args"} and fires the event
  // named after the message on the socket, as the connection would. Args that are not JSON fail
  // the test and nothing is fired.
  void Fire(CExpandSocket& socket, const char* name, const char* args) {
    Json::Value value(Json::objectValue);
    Json::Value parsed;
    ASSERT_TRUE(NEngine::ParseJsonText(args, std::strlen(args), parsed)) << args;
    value["func"] = name;
    value["args"] = parsed;
    socket.FireEvent(name, SocketEvent(&socket, value));
  }
  // The match hall's box as "caption|text" while it shows, else "".
  std::string Box() {
    CMessageDlg* box = g_GlobalUnit.m_pMessageDlg;
    if (!box->_GetVisiable()) return "";
    return std::string(box->GetCaption().GetText().c_str()) + "|" + box->GetMessage().GetContent().c_str();
  }
  // "(hidden)" tells a hidden panel apart from one showing an empty message.
  std::string Status() {
    CEconomyDlg& panel = stage_.GetEconomyDlg();
    return panel._GetVisiable() ? panel.GetMessage().GetContent().c_str() : "(hidden)";
  }
  // The log's lines, each ended by a line feed, or run together as one text (a long line wraps).
  std::string LogText(bool joined = false) {
    std::string text;
    NEngine::CRichEdit& edit = stage_.GetGameBalance().GetRichEdit();
    for (int i = 0; i < edit.GetLineCount(); ++i) {
      if (auto* line = dynamic_cast<NEngine::CDxText*>(edit.GetLineAt(i))) text += std::string(line->GetText().c_str()) + (joined ? "" : "\n");
    }
    return text;
  }

};

// This gives the caption and text of the data-error box in Box()'s "caption|text" form; each kind
// of broken message has its own number.
std::string DataError(int number) {
  return "数据错误|　网络数据错误，请重新登录错误编号（Error:#" + std::to_string(number) + "）";
}

// Each message on its own stage: the box it shows ("" for none).
TEST_F(CircusStageMatchTest, EachMessageShowsItsBox) {
  struct {
    const char* func;
    const char* args;
    std::string box;
  } const cases[] = {
      {"loginResult", "[1]", ""},
      {"loginResult", "[1406]", "登陆提示|登录游戏服务器失败，请稍候再试(错误编号：61406)。"},
      {"loginResult", "[1407]", "登陆提示|登录游戏服务器失败，无效的场号(错误编号：61407)。"},
      {"loginResult", "[1408]", "登陆提示|登录游戏服务器失败，无效的分组号(错误编号：61408)。"},
      {"loginResult", "[1500]", "登陆提示|游戏服务器登陆失败"},
      {"loginResult", "[]", "登陆提示|游戏服务器登陆失败"},
      {"loginResult", "[\"1\"]", "登陆提示|游戏服务器登陆失败"},
      {"gameBewrite", "[\"p\",\"s\",\"r\",\"x\",1,\"n\",0]", DataError(215)},
      {"gameBewrite", "[\"p\",\"s\",\"r\",1,1,\"n\",0]", ""},
      {"certificate", "[\"x\",1,false,[]]", DataError(216)},
      {"certificate", "[1,2,false,[{\"name\":5}]]", DataError(216)},
      {"matchState", "[\"x\",0,0]", DataError(217)},
      {"matchState", "{\"state\":1}", DataError(217)},
      {"addToUserList", "[[\"x\",\"n\",1,0]]", DataError(219)},
      {"addToUserList", "[5]", DataError(219)},
      {"onRevive", "[\"x\",1,1]", DataError(221)},
      {"matchWaitInfo", "[\"x\",1,1]", DataError(224)},
      {"updateUsers", "[\"x\",[],3]", ""},
      {"updateUserList", "[]", ""},
      {"changeUserList", "[]", ""},
      {"reviveFaild", "[\"您的复活卡不足，请充值\"]", "提示|您的复活卡不足，请充值"},
      {"reviveFaild", "[5]", ""},
      {"resultChangServer", "[0]", "切换游戏服务器|切换游戏服务器失败，请退到大厅点击继续比赛"},
  };
  // Every message goes to both the game socket and the field socket, so a case's box is whatever
  // either hook shows. The box is hidden before each case so that each case is judged alone.
  for (const auto& c : cases) {
    g_GlobalUnit.m_pMessageDlg->ShowMessageDlg(false);
    Game(c.func, c.args);
    Field(c.func, c.args);
    // loginResult codes 1406 to 1408 have their own texts with 60000 added to the code, giving
    // 61406 and so on. Any other code, empty args or a string code gets the generic failure;
    // wrongly typed updateUsers and reviveFaild messages are dropped without a box.
    EXPECT_EQ(Box(), c.box) << c.func << " " << c.args;
  }
  // None of these cases puts up a system box.
  EXPECT_EQ(systemBoxes_, "");
  EXPECT_TRUE(stage_.IsAwarded()) << "a broken award still counts as the awards";
}

TEST_F(CircusStageMatchTest, TheFieldServersBrokenAnswersShowSystemBoxesAndChangeNothing) {
  // The system box differs from Box(): its text has two full-width spaces, and systemBoxes_ ends
  // each entry with a line feed.
  const std::string box = "数据错误|　　网络数据错误，请重新登录错误编号（Error:#223）\n";
  const std::string longHost(300, 'h');
  const std::string longToken(40, 't');
  // These are four answers the stage must refuse: a string where the first number stands, a
  // 300-character host, a 40-character token, and port 70000, which exceeds 65535.
  const std::string answers[] = {
      "[\"x\",1,1,\"h\",1,\"t\"]",
      "[1,9,9,\"" + longHost + "\",7500,\"t\"]",
      "[1,9,9,\"127.0.0.1\",7500,\"" + longToken + "\"]",
      "[1,9,9,\"127.0.0.1\",70000,\"t\"]",
  };
  for (const std::string& answer : answers) {
    systemBoxes_.clear();
    Field("resultChangServer", answer.c_str());
    EXPECT_EQ(systemBoxes_, box) << answer;
    // A refused answer leaves the host, port, token and item serial as SetAlicesMatch set them.
    EXPECT_STREQ(g_GlobalUnit.m_szGameHost, "127.0.0.1");
    EXPECT_EQ(g_GlobalUnit.m_wGamePort, 7400);
    EXPECT_STREQ(g_GlobalUnit.m_szLoginToken, "tok-1");
    EXPECT_EQ(g_GlobalUnit.m_lItemSerial, 11);
  }
}

TEST_F(CircusStageMatchTest, EachMatchStateHasItsStatusText) {
  struct {
    const char* args;
    const char* status;
    bool scoreShown;
  } const cases[] = {
      {"[1,0,0]", "为您分配座位的时候,剩余的人数不足以组成一桌,请稍事休息,系统正努力为您配桌...", true},
      {"[2,3,12]", "打立阶段已经停止，还有 3 桌未完成，本阶段最终排名在 12 位以前的玩家将晋级下一阶段，请稍候…", true},
      {"[4,2,6]", "本轮还有 2 桌未完成比赛，本轮结束后排名在 6 位以前的玩家将晋级下一轮，请稍候…", true},
      {"[5,0,0]", "恭喜您率先进入比赛，请等候其他玩家进入，这可能需要大约1分钟…", false},
      {"[6,30,0]", "比赛将在 30 秒之后开始", true},
      {"[7,0,0]", "恭喜，您已经成功晋级下一阶段比赛！请等待其他小组完成比赛。", true},
      {"[9,1,1]", "恭喜，您已经成功晋级下一阶段比赛！请等待其他小组完成比赛。", true},
  };
  // The first array holds "alice" in lower case, which is not the nickname "Alice", so the rank
  // reads 0 out of the total of 12 given as the last value.
  Game("updateUsers", "[[[3,\"alice\",700,0],[1,\"Bob\",900,0]],[],12]");
  for (const auto& c : cases) {
    stage_.GetEconomyDlg().ShowEconomyDlg(false);
    // Each state fills its numbers into the status text: [2,3,12] reads 3 tables and rank 12, and
    // [6,30,0] reads 30 seconds. States 7 and 9 share one text, and only state 5 hides the score.
    Game("matchState", c.args);
    EXPECT_EQ(Status(), c.status) << c.args;
    EXPECT_EQ(stage_.GetEconomyDlg().GetScore()._GetVisiable(), c.scoreShown) << c.args;
  }
  EXPECT_STREQ(stage_.GetEconomyDlg().GetRank().GetText().c_str(), "排名:0/12")
      << "the own line is found by the exact nickname";
  // Now "Alice" is found with rank 3 and score 700. Carol is added from the second array, and Bob
  // is skipped there. The categories come out 0 for the own line, 1 for Bob of the first array and
  // 2 for Carol.
  Game("updateUsers", "[[[3,\"Alice\",700,0],[1,\"Bob\",900,0]],[[2,\"Carol\",800,0],[1,\"Bob\",1,0]],12]");
  EXPECT_STREQ(stage_.GetEconomyDlg().GetScore().GetText().c_str(), "积分:700");
  EXPECT_STREQ(stage_.GetEconomyDlg().GetRank().GetText().c_str(), "排名:3/12");
  CUserConvene& list = stage_.GetUserConvene();
  ASSERT_EQ(list.GetUserCount(), 3) << "an addition already listed is left out";
  EXPECT_EQ(list.GetUser(0)->nCategory, 0);
  EXPECT_EQ(list.GetUser(1)->nCategory, 1);
  EXPECT_EQ(list.GetUser(2)->nCategory, 2);
  // The last value, 1, marks Dave as out, so his score cell reads 出局.
  Game("addToUserList", "[[9,\"Dave\",0,1]]");
  EXPECT_EQ(list.GetUserCount(), 4);
  EXPECT_STREQ(list.GetRow(3).GetScoreText().GetText().c_str(), "出局");
}

TEST_F(CircusStageMatchTest, WaitingAndSignUpCountersAndTheReviveOffer) {
  Game("matchState", "[5,0,0]");
  // matchWaitInfo of kind 2 shows the start-in-seconds panel and hides the status. Kind 1 shows
  // the sign-up counter, and 30 of 60 fills half the bar, 121 units.
  Game("matchWaitInfo", "[2,10,0]");
  EXPECT_TRUE(stage_.GetMatchWaitInfo()._GetVisiable());
  EXPECT_STREQ(stage_.GetMatchWaitInfo().GetMessage().GetText().c_str(), "将于10秒后开赛！");
  EXPECT_EQ(Status(), "(hidden)");
  Game("matchWaitInfo", "[1,30,60]");
  EXPECT_TRUE(stage_.GetCounterDlg()._GetVisiable());
  EXPECT_STREQ(stage_.GetCounterDlg().GetCountText().GetText().c_str(), "30 人");
  EXPECT_EQ(stage_.GetCounterDlg().GetBarOver()._GetWidth(), 121) << "half the bar";
  // matchState 1 takes the waiting panel down.
  Game("matchState", "[1,0,0]");
  EXPECT_FALSE(stage_.GetMatchWaitInfo()._GetVisiable());
  Game("updateUsers", "[[],[],40]");
  // The revive count shows 40, the total from the updateUsers just before it, not a value of
  // onRevive. The second and third values are shown as given.
  Game("onRevive", "[15,200,3]");
  CResurrect& revive = stage_.GetResurrect();
  EXPECT_TRUE(revive._GetVisiable());
  EXPECT_STREQ(revive.GetCountText().GetText().c_str(), "40");
  EXPECT_STREQ(revive.GetSecondText().GetText().c_str(), "200");
  EXPECT_STREQ(revive.GetThirdText().GetText().c_str(), "3");
  Game("onRevive", "[0,1,1]");
  revive.OnGameTimer(CResurrect::kTimerCountdown, 1000, 1, 0);
  EXPECT_FALSE(revive._GetVisiable()) << "an offer of 0 seconds goes at the first tick";
}

TEST_F(CircusStageMatchTest, TheResultLogGetsAStageHeaderOncePerPhase) {
  // The first two messages share the phase 预赛, so only one header is written; 决赛 then starts the
  // second header, and the counter becomes 2. An empty note still gives a " " line, and the note
  // "100%s%n" appears as given.
  Game("gameBewrite", "[\"预赛\",\"打立出局\",\"第 1/2 轮\",1001,10,\"\",3661]");
  Game("gameBewrite", "[\"预赛\",\"打立出局\",\"第 2/2 轮\",1001,10,\"\",0]");
  Game("matchState", "[3,1,6]");
  Game("gameBewrite", "[\"决赛\",\"瑞士移位\",\"第 1/1 轮\",1002,6,\"100%s%n\",0]");
  EXPECT_EQ(LogText(),
            "[欢乐斗地主 第1场]开始\n\n第1阶段：预赛\n赛   制：打立出局\n\n本组参赛人数为10人\n \n"
            "==============================\n"
            "[欢乐斗地主 第1场]开始\n\n第2阶段：决赛\n赛   制：瑞士移位\n\n本组参赛人数为6人\n100%s%n\n"
            "==============================\n");
  CGameBewrite& panel = stage_.GetGameBewrite();
  EXPECT_STREQ(panel.GetMatchName().GetText().c_str(), "欢乐斗地主 第1场");
  EXPECT_STREQ(panel.GetPhase().GetText().c_str(), "决赛  瑞士移位");
  EXPECT_STREQ(panel.GetPlayers().GetText().c_str(), "6");
  EXPECT_EQ(g_GlobalUnit.m_dwStageCounter, 2u);
}

TEST_F(CircusStageMatchTest, TheAwardsByTheirBits) {
  const char* prizes = "[{\"name\":\"金币 5000\",\"num\":5000,\"isAuto\":true},{\"name\":\"经验 200\",\"num\":200,"
                       "\"isAuto\":false}]";
  struct {
    int rank, bits;
    bool lottery, trophy, comfort;
    const char* comfortText;
    const char* logLine;
  } const cases[] = {
      {1, 1, true, true, true, "很遗憾，您已经被淘汰了。不要灰心，继续努力！", "<Alice> 恭喜你在【欢乐斗地主比赛大厅 欢乐斗地主 第1场】中获得冠军!"},
      {2, 1, false, false, true, "很遗憾，您已经被淘汰了。不要灰心，继续努力！", "比赛已经结束，谢谢您的参与。您可以关闭比赛窗口继续报名参加新的比赛了。"},
      {3, 6, true, false, true, "【alice】恭喜您在“欢乐斗地主 第1场”小组赛中获得了第 3 名！", "<Alice> 恭喜你在【欢乐斗地主 第1场】小组赛中获得第3名!"},
      {2, 2, true, false, false, "", "<Alice> 恭喜你在【欢乐斗地主比赛大厅 欢乐斗地主 第1场】中获得第2名!"},
  };
  for (const auto& c : cases) {
    stage_.GetLotteryDlg().ShowLottery(false, false);
    stage_.GetComfortDlg().ShowCentred(false);
    // Args are [rank, bits, false, prizes]. Each case lists the dialogs its rank and bits bring up
    // and a line the log must contain. That line is looked for in the joined text because long
    // lines wrap.
    const std::string args = "[" + std::to_string(c.rank) + "," + std::to_string(c.bits) + ",false," + prizes + "]";
    Game("certificate", args.c_str());
    EXPECT_EQ(stage_.GetLotteryDlg()._GetVisiable(), c.lottery) << args;
    EXPECT_EQ(stage_.GetLotteryDlg().HasTrophy(), c.trophy) << args;
    EXPECT_EQ(stage_.GetComfortDlg()._GetVisiable(), c.comfort) << args;
    if (c.comfort) { EXPECT_STREQ(stage_.GetComfortDlg().GetMessage().GetText().c_str(), c.comfortText) << args; }
    EXPECT_NE(LogText(true).find(c.logLine), std::string::npos) << args << "\n" << LogText();
  }
  EXPECT_TRUE(stage_.GetComfortDlg().GetPrizes()._GetVisiable()) << "经验 200 sets the experience flag";
  EXPECT_STREQ(stage_.GetLotteryDlg().GetLink(1).GetText().c_str(), "点击领奖");
  // With isAuto false, prize 1 gets the claim link.
  EXPECT_FALSE(stage_.GetLotteryDlg().GetLink(0)._GetVisiable()) << "a prize given at once has no link";
  // With its third value true, the certificate brings up the AuricErnie panel.
  Game("certificate", "[2,2,true,[{\"name\":\"经验\",\"num\":0,\"isAuto\":true}]]");
  EXPECT_TRUE(stage_.GetAuricErnie()._GetVisiable());
}

TEST_F(CircusStageMatchTest, AClosedGameConnectionShowsTheNoticeOnlyBeforeTheAwards) {
  Game("matchState", "[5,0,0]");
  // SOCKET_TIME_OUT before any certificate brings up the disconnected notice and hides the status
  // panel. Once a certificate has arrived, SOCKET_CLOSE leaves the notice down.
  Game("SOCKET_TIME_OUT", "null");
  EXPECT_TRUE(stage_.GetCloseCiresDlg()._GetVisiable());
  EXPECT_EQ(Status(), "(hidden)");
  stage_.GetCloseCiresDlg().ShowCloseCires(false);
  Game("certificate", "[2,2,false,[]]");
  Game("SOCKET_CLOSE", "null");
  EXPECT_FALSE(stage_.GetCloseCiresDlg()._GetVisiable());
}

}  // namespace

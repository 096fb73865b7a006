// The sign-up window against the test bed's route server: each reply as the notice the player
// sees and the row state the lobby is told, withdrawal and continue, the time-out on the test
// clock, dropped and malformed replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "depict/md5_text.h"
#include "engine/net/json_text.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "support/testbed_server.h"
#include "tests/depict/depict_fixture.h"
#include "tests/engine/net/net_test_support.h"

namespace {

constexpr char kDigest[] = "8fe4c11451281c094a6578e6ddbf5eed";  // of "pw"
// The notice expected when a sign-up fails without a server code: after a cut or dropped reply, or
// when no server is there.
constexpr char kTryLater[] = "报名失败，请稍候再试！";

// Writes the value as compact JSON and drops one trailing newline, so the result compares directly
// with the raw string literals below.
std::string Compact(const Json::Value& value) {
  std::string text = NEngine::WriteCompactJson(value);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Starts the test bed's route server, which records each message it gets to a JSON-lines file in
// the scratch folder. It then points the match record's port at that server, so the window's
// sign-up talks to it.
class DepictProtocol : public depicttest::DepictTest {
 protected:
  void SetUp() override {
    DepictTest::SetUp();
    record_ = qvtest::ScratchFolder() + "/route.jsonl";
    server_ = std::make_unique<qvtest::TestbedServer>("route", std::vector<std::string>{"--record", record_});
    // A port of 0 is taken to mean that the server did not start.
    ASSERT_NE(server_->port(), 0);
    match.wServerPort = static_cast<uint16_t>(server_->port());
  }
  void TearDown() override {
    DepictTest::TearDown();
    // Switches back to the real clock so that the manual clock of the time-out test does not carry
    // into the next test.
    qvwin::test::UseRealClock();
  }
  // The server echoes each accepted command with "ok " in front.
  void Command(const std::string& line) { ASSERT_EQ(server_->Command(line), "ok " + line); }
  // Clicks the window's sign-up button and waits until the lobby hears of the outcome.
  void SignUp() {
    Show();
    dialog->SignButton().SendMessage(BM_CLICK);
    // Stops waiting at whichever outcome comes first: a notice, or the lobby being told to enter.
    ASSERT_TRUE(qvtest::PumpUntil([&] { return !lobby.boxes.empty() || !lobby.entered.empty(); }));
  }
  // The "onConnect" requests the server got.
  std::vector<Json::Value> Requests() {
    std::vector<Json::Value> out;
    // Reads the record file afresh on each call, so polling picks up requests written after the
    // notice.
    for (const Json::Value& r : qvtest::RecordsOfType(record_, "message")) out.push_back(r["message"]["args"]);
    return out;
  }

  std::string record_;
  std::unique_ptr<qvtest::TestbedServer> server_;
};

// The default reply accepts the sign-up. The lobby gets one notice, row state 6 for match 1001,
// one enter call with false, and a start block with the test bed's game host, port, token and
// kind. The request holds the account, the key's digest, the match id, then 0, 1, 1.
TEST_F(DepictProtocol, ASignUpTakenMarksTheRowAndHandsTheStartBlockOver) {
  SignUp();
  ASSERT_EQ(lobby.boxes.size(), 1u);
  EXPECT_EQ(lobby.boxes[0].caption, "比赛报名提示");
  EXPECT_EQ(lobby.boxes[0].text, "您已成功报名参加20:30的欢乐斗地主 第1场,请准时参赛！");
  EXPECT_EQ(lobby.rowStates[1001], 6);
  EXPECT_EQ(lobby.entered, std::vector<bool>{false});
  EXPECT_EQ(lobby.enterStatus, std::vector<bool>{}) << "group state 3: no entering status";
  EXPECT_EQ(lobby.startInfo.nMatchID, 1001);
  EXPECT_EQ(lobby.startInfo.llItemSerial, 5000000001);
  EXPECT_EQ(lobby.startInfo.wStartValue, 4660);
  EXPECT_STREQ(lobby.startInfo.szGameHost, "127.0.0.1");
  EXPECT_EQ(lobby.startInfo.wGamePort, 7400);
  EXPECT_STREQ(lobby.startInfo.szLoginToken, "tok-1001-abcdef");
  EXPECT_EQ(lobby.startInfo.wKindID, 101);
  EXPECT_FALSE(dialog->GetStyle() & WS_VISIBLE) << "the window hides while it signs up";
  // The record file can lag behind the lobby's notice, so the test waits for the request to
  // appear.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Requests().size() == 1; }));
  EXPECT_EQ(Compact(Requests()[0]), R"(["alice","8fe4c11451281c094a6578e6ddbf5eed",1001,0,1,1])");
}

// With the lobby's sign flag at 3, the window shows no notice and enters at once, setting row and
// sign state 4 and sign value 2.
TEST_F(DepictProtocol, ARunningOrLetInMatchIsEnteredAtOnce) {
  lobby.signFlag = 3;
  SignUp();
  EXPECT_TRUE(lobby.boxes.empty());
  EXPECT_EQ(lobby.rowStates[1001], 4);
  EXPECT_EQ(lobby.signStates[1001], 4);
  EXPECT_EQ(lobby.signValues[1001], 2);
  EXPECT_EQ(lobby.entered, std::vector<bool>{true});
}

// Each result code maps to its own caption and text, while row states and the start block stay
// untouched. Codes 1308 and 1309 leave the entering status only switched on. Every other code
// switches it on and then off.
TEST_F(DepictProtocol, EveryRefusalAsItsNoticeWithTheRowUntouched) {
  struct Case {
    int result;
    const char* caption;
    const char* text;
  } cases[] = {
      {1306, "报名失败", "报名失败，请稍候再试(错误编号:61306)。"},
      {1308, "退赛操作", "退赛失败，正在比赛中(错误编号:61308)。"},
      {1309, "退赛操作", "退赛失败，您没有报名(错误编号:61309)。"},
      {1310, "报名失败", "报名失败，您已经报过名了(错误编号:61310)。"},
      {1311, "报名失败", "报名失败，正在比赛中(错误编号:61311)"},
      {1312, "报名失败", "报名失败，未到报名时间请稍候再试(错误编号:61312)。"},
      {1313, "报名失败", "报名失败，服务器正在维护，请稍候再试(错误编号:61313)。"},
      {1314, "报名失败", "报名失败，报名人数已满         (错误编号:61314)。"},
      {1315, "报名失败", "报名失败，数据库错误！请与客服联系(错误编号:61315)。"},
      {1316, "报名失败", "报名失败，账号异常！请与客服联系(错误编号:61316)。"},
      {1317, "报名失败", "报名失败，账号异常！请与客服联系(错误编号:61317)。"},
      {1318, "报名失败", "报名失败，此场比赛尚未对游客开放，请先注册(错误编号:61318)。"},
      {1319, "报名失败", "报名失败，服务器正在维护，请稍候再试(错误编号:61319)。"},
      {1320, "报名失败", "上局比赛正在结算中，请稍候报名(错误编号:61320)。"},
      {1400, "报名失败", "报名失败，请稍候再试！         (错误编号:1400)"},
      {-5, "报名失败", "报名失败，请稍候再试！         (错误编号:-5)"},
  };
  match.wGroupState = 0;  // the entering status shows while the sign-up runs
  for (const Case& c : cases) {
    // Sets the result the server gives match 1001 next. The lobby is reset so each case counts
    // from empty.
    Command("route result 1001 " + std::to_string(c.result));
    ResetLobby();
    SignUp();
    ASSERT_EQ(lobby.boxes.size(), 1u) << c.result;
    EXPECT_EQ(lobby.boxes[0].caption, c.caption) << c.result;
    EXPECT_EQ(lobby.boxes[0].text, c.text) << c.result;
    EXPECT_TRUE(lobby.rowStates.empty()) << c.result;
    EXPECT_EQ(lobby.startInfos, 0) << c.result;
    const bool endsStatus = c.result != 1308 && c.result != 1309;
    EXPECT_EQ(lobby.enterStatus, (endsStatus ? std::vector<bool>{true, false} : std::vector<bool>{true})) << c.result;
  }
}

// Button state 7 sends 1, 2 as the last two request fields and button state 6 sends 0, 0. The
// second sign-up's notice, row state 1 and closing of match 1001 are what the test checks.
TEST_F(DepictProtocol, ContinueAndWithdrawFromTheWindowSendTheirOperations) {
  match.nButtonState = 7;
  SignUp();
  match.nButtonState = 6;
  ResetLobby();
  SignUp();
  ASSERT_EQ(lobby.boxes.size(), 1u);
  EXPECT_EQ(lobby.boxes.back().text, "退赛成功，您的报名费已退还。");
  EXPECT_EQ(lobby.rowStates[1001], 1) << "the group's type";
  EXPECT_EQ(lobby.closed, std::vector<int64_t>{1001});
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Requests().size() == 2; }));
  EXPECT_EQ(Compact(Requests()[0]), R"(["alice","8fe4c11451281c094a6578e6ddbf5eed",1001,0,1,2])");
  EXPECT_EQ(Compact(Requests()[1]), R"(["alice","8fe4c11451281c094a6578e6ddbf5eed",1001,0,0,0])");
}

// A Connect started by the lobby always sends 0, 0, and the request always carries the digest,
// whatever key was given. Flag 1 suppresses the notice, and sign flag 2 also sets sign state 7.
TEST_F(DepictProtocol, TheLobbysWithdrawalGoesWithTheDigestAndCanBeSilent) {
  struct Case {
    const char* key;
    uint8_t flag;
    uint8_t signFlag;
    uint16_t row;
    bool box;
  } cases[] = {
      {kDigest, 0, 0, 1, true},
      {"pw", 0, 2, 7, true},  // a password handed over by mistake leaves as its digest
      {kDigest, 1, 0, 1, false},
  };
  // The server keeps recording across cases, so sent is the index of the request each case
  // expects.
  size_t sent = 0;
  for (const Case& c : cases) {
    ResetLobby();
    lobby.signFlag = c.signFlag;
    ASSERT_TRUE(dialog->Connect("127.0.0.1", static_cast<uint16_t>(server_->port()), 1002, "alice", c.key, c.flag));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return !lobby.closed.empty(); }));
    EXPECT_EQ(lobby.rowStates[1002], c.row);
    EXPECT_EQ(lobby.boxes.size(), c.box ? 1u : 0u);
    if (c.signFlag == 2) { EXPECT_EQ(lobby.signStates[1002], 7); }
    ASSERT_TRUE(qvtest::PumpUntil([&] { return Requests().size() == sent + 1; }));
    EXPECT_EQ(Compact(Requests()[sent]), R"(["alice","8fe4c11451281c094a6578e6ddbf5eed",1002,0,0,0])");
    ++sent;
  }
}

// A 260-character host and a null host both make Connect fail before any request is sent. The
// lobby ends with exactly one notice, and its text carries code 61301.
TEST_F(DepictProtocol, HostsTooLongForTheStartBlockAreRefusedBeforeConnecting) {
  const std::string host(260, 'h');
  EXPECT_FALSE(dialog->Connect(host.c_str(), 1, 1002, "alice", kDigest, 0));
  EXPECT_FALSE(dialog->Connect(nullptr, 1, 1002, "alice", kDigest, 0));
  ASSERT_EQ(lobby.boxes.size(), 1u);
  EXPECT_NE(lobby.boxes[0].text.find("(错误编号：61301)"), std::string::npos);
}

// Command modes make the server reply with malformed JSON, an overlong reply, a cut reply or no
// reply. The first two give the data-error notice and the last two the try-later notice. None of
// them produces a start block or a row state.
TEST_F(DepictProtocol, MalformedCutAndOverlongRepliesEndInANoticeNotACrash) {
  struct Case {
    const char* mode;
    const char* caption;
    const char* text;
  } cases[] = {
      {"malformed", "数据错误", "网络数据错误，请重新登录错误编号(Error:#214)。"},
      {"overlong", "数据错误", "网络数据错误，请重新登录错误编号(Error:#214)。"},
      {"cut", "报名失败", kTryLater},
      {"drop", "报名失败", kTryLater},
  };
  for (const Case& c : cases) {
    Command(std::string("route mode ") + c.mode);
    ResetLobby();
    SignUp();
    ASSERT_EQ(lobby.boxes.size(), 1u) << c.mode;
    EXPECT_EQ(lobby.boxes[0].caption, c.caption) << c.mode;
    EXPECT_EQ(lobby.boxes[0].text, c.text) << c.mode;
    EXPECT_EQ(lobby.startInfos, 0) << c.mode;
    EXPECT_TRUE(lobby.rowStates.empty()) << c.mode;
  }
}

// In silent mode the server takes the request but never answers. The connection-failure notice
// must not appear within 59 seconds on the manual clock, and must appear within the next two.
TEST_F(DepictProtocol, ASilentServerTimesOutAfterAMinuteOfTheTestClock) {
  Command("route mode silent");
  Show();
  dialog->SignButton().SendMessage(BM_CLICK);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Requests().size() == 1; }));
  // The connection's heartbeat timers were set on the real clock: the test clock takes over
  // from now.
  qvwin::test::UseManualClock(qvwin::detail::NowMs());
  for (int second = 0; second < 59; ++second) {
    // Each one-second step is followed by a drain, so timers due by then get to fire.
    qvwin::test::AdvanceManualClock(1000);
    qvtest::Drain();
  }
  EXPECT_TRUE(lobby.boxes.empty()) << "59 s: not yet";
  // Stops early once the notice has arrived.
  for (int second = 0; second < 2 && lobby.boxes.empty(); ++second) {
    qvwin::test::AdvanceManualClock(1000);
    qvtest::Drain();
  }
  ASSERT_EQ(lobby.boxes.size(), 1u);
  EXPECT_EQ(lobby.boxes[0].caption, "提示");
  EXPECT_EQ(lobby.boxes[0].text,
            "连接服务器失败，请检查您的网络连接是否正常！详询（www.qvgame.example）(错误编号：61302)。");
}

// With the server stopped, the sign-up gives the try-later notice, turns the entering status on
// and then off, and leaves the sign-up button enabled for another try.
TEST_F(DepictProtocol, AServerThatIsNotThereFailsTheSignUp) {
  server_->Stop();
  match.wGroupState = 0;
  SignUp();
  ASSERT_EQ(lobby.boxes.size(), 1u);
  EXPECT_EQ(lobby.boxes[0].text, kTryLater);
  EXPECT_EQ(lobby.enterStatus, (std::vector<bool>{true, false}));
  EXPECT_TRUE(dialog->SignButton().IsWindowEnabled());
}

}  // namespace

// Starting the match hall: the lobby starts Tourney.exe of its program folder (the test bed's
// stand-in, which records its command line) with the match's command line; the match hall it
// started registers on the local link with the token of its start, and nobody else does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/net/json_text.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/views/matches/circus_datum.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/parlor/stand_ins/match_hall.h"

namespace {

// Each test writes its record to the scratch folder named by QV_TOURNEY_RECORD, and
// QV_TOURNEY_REGISTER makes the started program register on the local link; tests that unset it
// see only command lines.
class CircusLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = qvtest::ScratchFolder();
    record_ = folder_ + "/tourney.record";
    setenv("QV_TOURNEY_RECORD", record_.c_str(), 1);
    setenv("QV_TOURNEY_REGISTER", "1", 1);
    ASSERT_TRUE(hall_.StartLocalLink());
    ASSERT_TRUE(hall_.m_CircusDatum.InitCircusDatum(&hall_));
    tagLoginUser& user = g_GlobalUnit.m_UserData;
    // User data is reset before filling so nothing from an earlier test leaks into the command
    // line.
    user = tagLoginUser();
    std::strcpy(user.szAccount, "alice");
    std::strcpy(user.szNickName, "Alice");
    std::strcpy(user.szPassword, "pw");
    std::strcpy(user.szPassMD5, "8b1a9953c4611296a827abf8c47804d7");
    user.nMoney = 10000;
    // The store lives across tests, so kind 6101 and its groups 6001 and 6002 are added only once.
    if (!g_GlobalUnit.m_CircusStore.FindKind(6101)) {
      tagCircusKind* kind = g_GlobalUnit.m_CircusStore.NewKind();
      kind->wKindID = 6101;
      kind->wKindValue = 3;
      std::strcpy(kind->szModuleName, "cardgame");
      for (int32_t id : {6001, 6002}) {
        tagGroupInfo group;
        group.nMatchID = id;
        group.wKindID = 6101;
        group.cbRoomKind = 2;
        group.wRoutePort = 7100;
        std::strcpy(group.szRouteHost, "127.0.0.1");
        std::strcpy(group.szMatchName, "周五杯");
        g_GlobalUnit.m_CircusStore.AddGroup(&group);
      }
    }
  }
  void TearDown() override {
    unsetenv("QV_TOURNEY_RECORD");
    unsetenv("QV_TOURNEY_REGISTER");
  }

  // The hall server's "startGame" for the match, as the hall hands it over.
  bool Start(int32_t matchId, const char* token = "tok-abc") {
    tagStartGame start;
    start.nKindID = 6101;
    start.nMatchID = matchId;
    start.llItemSerial = 900000000001LL;
    start.nValue = 7;
    std::strcpy(start.szHost, "127.0.0.1");
    start.nPort = 7200;
    std::strncpy(start.szToken, token, sizeof start.szToken - 1);
    // Hands the start over as the hall does on the server's "startGame".
    return hall_.m_CircusDatum.StartGameCircus(&start);
  }
  // The record's lines: each start's command line, then "registered" or "refused".
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    const std::string text = qvtest::ReadText(record_);
    size_t from = 0;
    // Splits on '\n'; text after the last newline, if any, is not returned as a line.
    for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
      lines.push_back(text.substr(from, end - from));
    }
    return lines;
  }
  size_t Count(const std::string& line) {
    size_t n = 0;
    // Each comparison adds 1 or 0.
    for (const std::string& each : Lines()) n += each == line;
    return n;
  }
  // Parses the JSON array after the first '/'; the helper returns a value, so it checks with
  // EXPECT, since ASSERT only works in functions returning void.
  static Json::Value Values(const std::string& commandLine) {
    Json::Value values;
    const size_t slash = commandLine.find('/');
    EXPECT_NE(slash, std::string::npos);
    EXPECT_TRUE(NEngine::ParseJsonText(commandLine.data() + slash + 1, commandLine.size() - slash - 1, values));
    return values;
  }

  std::string folder_, record_;
  CHallViewItem hall_;
};

TEST_F(CircusLaunch, StartGameStartsTheMatchHallWhichRegistersWithItsToken) {
  ASSERT_TRUE(Start(6001));
  // The record gets the command line first, then "registered" once the program is admitted with
  // its token.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Count("registered") == 1; })) << qvtest::ReadText(record_);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // "<program>" /[...]: the program folder's Tourney.exe, then the array.
  const std::string& commandLine = lines[0];
  EXPECT_EQ(commandLine.find('"'), 0u);
  EXPECT_NE(commandLine.find("Tourney.exe\" /["), std::string::npos) << commandLine;
  const Json::Value values = Values(commandLine);
  ASSERT_EQ(values.size(), 29u);
  // Index 16 holds a fresh 32-character lowercase hex token that differs from the password digest.
  const std::string token = values[16].asString();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
  EXPECT_NE(token, "8b1a9953c4611296a827abf8c47804d7");
  const std::string expected =
      "/[0,0,3," + std::to_string(g_GlobalUnit.m_wLinkPort) + ",7200,6101,900000000001,7,0,16777343,\"127.0.0.1\","
      "\"alice\",\"tok-abc\",\"cardgame\"," + std::to_string(g_GlobalUnit.m_cbStartScreenMode) + ",\"周五杯\",\"" + token +
      "\",\"\",\"" + g_GlobalUnit.m_Config.szXml_Log + "\"," + std::to_string(g_GlobalUnit.m_nLevelInto) + "," +
      std::to_string(g_GlobalUnit.m_nLevelSpan) + ",\"127.0.0.1\",7100,6001,0,\"Alice\",10000,0,\"\"]";
  // Everything after the first '/' must match exactly, including the link port, route host and
  // port, match id, nickname and money.
  EXPECT_EQ(commandLine.substr(commandLine.find('/')), expected);
  // Waits until the link has dropped or its first connection is admitted.
  ASSERT_TRUE(qvtest::PumpUntil([&] {
    CCycleEngine& link = hall_.GetCycleEngine();
    return link.GetLinks().empty() || link.IsLinkAdmitted(link.GetLinks()[0]);
  }));
}

// A second match starts a second match hall while the first runs, each with a token of its own;
// neither token lets another process in.
TEST_F(CircusLaunch, ALaunchWhileOneMatchHallRunsHasItsOwnTokenAndAStrangerIsRefused) {
  // Without registration, the record holds only the two command lines.
  unsetenv("QV_TOURNEY_REGISTER");
  ASSERT_TRUE(Start(6001));
  ASSERT_TRUE(Start(6002));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Lines().size() == 2; })) << qvtest::ReadText(record_);
  const Json::Value first = Values(Lines()[0]), second = Values(Lines()[1]);
  EXPECT_NE(first[16].asString(), second[16].asString());
  // Index 23 holds the match id; the sum checks both starts regardless of which line comes first.
  EXPECT_EQ(first[23].asInt() + second[23].asInt(), 6001 + 6002);

  // Another local process that read the command line presents the token: closed unanswered.
  qvtest::MatchHall stranger(folder_, g_GlobalUnit.m_wLinkPort, {"register:" + first[16].asString(), "expect-close"},
                             "stranger");
  qvtest::MatchHall nobody(folder_, g_GlobalUnit.m_wLinkPort, {"register", "expect-close"}, "nobody");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return stranger.Ended() && nobody.Ended(); }));
  // Both exit with 42 after the link closes on them, and neither receives any reply.
  EXPECT_EQ(stranger.status(), 42);
  EXPECT_EQ(nobody.status(), 42);
  EXPECT_EQ(stranger.Output() + nobody.Output(), "") << "not even a RegisterResult";
}

// The sign-up component hands over the start block and lets the player in.
TEST_F(CircusLaunch, TheSignUpComponentsStartBlockStartsTheMatchHall) {
  // Registration is off here, so the single line expected is the command line.
  unsetenv("QV_TOURNEY_REGISTER");
  tagStartInfo start;
  start.wGamePort = 7201;
  start.wKindID = 6101;
  start.nMatchID = 6002;
  start.llItemSerial = 5000000002LL;
  start.wStartValue = 9;
  std::strcpy(start.szGameHost, "127.0.0.2");
  std::strcpy(start.szLoginToken, "tok-depict");
  IItemDepict& depict = hall_.m_CircusDatum;
  ASSERT_TRUE(depict.SetStartInfo(&start));
  ASSERT_TRUE(depict.EnterCircus(true));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Lines().size() == 1; })) << qvtest::ReadText(record_);
  const Json::Value values = Values(Lines()[0]);
  // The start block's port, serial, start value, host and token land at indices 4, 6, 7, 10 and
  // 12, and its match id at 23.
  EXPECT_EQ(values[4].asInt(), 7201);
  EXPECT_EQ(values[6].asInt64(), 5000000002LL);
  EXPECT_EQ(values[7].asInt(), 9);
  EXPECT_EQ(values[10].asString(), "127.0.0.2");
  EXPECT_EQ(values[12].asString(), "tok-depict");
  EXPECT_EQ(values[23].asInt(), 6002);
}

TEST_F(CircusLaunch, NothingStartsForAnUnknownGroupOrKindOrALongToken) {
  // The kind is known, so the call succeeds, yet without group 6999 no program starts.
  EXPECT_TRUE(Start(6999)) << "the kind is known: the start goes on, and finds no group";
  EXPECT_TRUE(hall_.m_CircusDatum.EnterCircus(true)) << "the same, from the sign-up component";
  EXPECT_TRUE(hall_.m_CircusDatum.EnterCircus(false));
  // An empty token refuses the start.
  EXPECT_FALSE(hall_.m_CircusDatum.RunCircus("cardgame", "", 3));
  tagStartGame start;
  start.nKindID = 6199;
  start.nMatchID = 6001;
  EXPECT_FALSE(hall_.m_CircusDatum.StartGameCircus(&start)) << "no kind";
  EXPECT_FALSE(hall_.m_CircusDatum.EnterCircus(true)) << "no kind";
  // A 34-character token refuses the start.
  EXPECT_FALSE(Start(6001, "0123456789012345678901234567890123")) << "a token over 32 characters";
  // After draining pending work, the empty record shows that none of these calls started a
  // program.
  qvtest::Drain();
  EXPECT_TRUE(Lines().empty());
}

}  // namespace

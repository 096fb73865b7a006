// The signed links of the player's web pages: the time they are signed with, the sign from a
// known account, password digest and time, https only, and the page opened through the shell,
// from the hall's own controls and from the match hall's "OpenIndexUml" on the local link.
#include "parlor/link/index_page_link.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "depict/sign_circus.h"
#include "engine/events/input_events.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/parlor/hall/messages/hall_message_fixture.h"
#include "tests/parlor/stand_ins/match_hall.h"
#include "tests/platform/win32/child_process.h"

namespace {

const char kAccount[] = "alice";
const char kPasswordDigest[] = "8fe4c11451281c094a6578e6ddbf5eed";  // MD5 of "pw"

ISignCircus* LoadedSignCircus(CCircusDatum& list) {
  EXPECT_TRUE(list.LoadDepict(QV_DEPICT_DLL));
  return list.GetSignCircus();
}

TEST(IndexPageLinkTest, TheTimeIsRoundedDownToThirtySeconds) {
  const uint16_t noon[7] = {2026, 12, 0, 13, 12, 0, 0};
  const int64_t base = index_page::SignTime(noon, 0);
  EXPECT_EQ(base % 30, 0);
  EXPECT_EQ(index_page::SignTime(noon, 29), base);
  EXPECT_EQ(index_page::SignTime(noon, 30), base + 30);
  EXPECT_EQ(index_page::SignTime(noon, 3600 + 59), base + 3630);
  const uint16_t later[7] = {2026, 12, 0, 13, 12, 0, 29};
  EXPECT_EQ(index_page::SignTime(later, 0), base);
}

TEST(IndexPageLinkTest, TheSignOfAKnownAccountPasswordAndTime) {
  CCircusDatum list;
  ISignCircus* digest = LoadedSignCircus(list);
  ASSERT_NE(digest, nullptr);
  char sign[33];
  // MD5 of "alice8fe4c11451281c094a6578e6ddbf5eed1765600230".
  ASSERT_TRUE(index_page::MakeSign(digest, kAccount, kPasswordDigest, 1765600230, sign));
  EXPECT_STREQ(sign, "6cb0478e326248f0897ef1be39fb785a");
  EXPECT_FALSE(index_page::MakeSign(nullptr, kAccount, kPasswordDigest, 1765600230, sign));
}

TEST(IndexPageLinkTest, OnlyHttpsAddressesMakeALink) {
  struct Case {
    const char* base;
    bool made;
  } cases[] = {{"https://web.example/award?a=1", true},
               {"HTTPS://web.example/x", true},
               {"http://web.example/award?a=1", false},
               {"ftp://web.example/", false},
               {"", false},
               {"javascript:alert(1)", false},
               {nullptr, false}};
  for (const Case& c : cases) {
    std::string link;
    EXPECT_EQ(index_page::BuildLink(c.base, 7, "abc", &link), c.made) << (c.base ? c.base : "null");
    EXPECT_EQ(link.empty(), !c.made);
  }
  std::string link;
  ASSERT_TRUE(index_page::BuildLink("https://web.example/award?a=1", 7, "abc", &link));
  EXPECT_EQ(link, "https://web.example/award?a=1&uid=7&sign=abc");
}

class IndexPageChild : public qvtest::HallMessageFixture {
 protected:
  // Player 7, signed in with its account and password digest, and the digest maker loaded.
  void SignIn() {
    hall.m_MessageViews.pSignCircus = LoadedSignCircus(list);
    std::strcpy(g_GlobalUnit.m_UserData.szAccount, kAccount);
    std::strcpy(g_GlobalUnit.m_UserData.szPassMD5, kPasswordDigest);
    g_GlobalUnit.m_UserData.nUid = 7;
  }
};

// In a child whose shell calls are written to a file instead of opening a browser.
TEST_F(IndexPageChild, OpensTheAwardPageOnlyAndRefusesThePlainOne) {
  if (qvtest::ChildRole("QV_SHELL_LOG").empty()) GTEST_SKIP() << "runs as a child only";
  SignIn();
  std::strcpy(g_GlobalUnit.m_Config.web_AwardLink, "https://web.example/award?a=1");
  std::strcpy(g_GlobalUnit.m_Config.web_duihuan, "http://web.example/exchange?a=1");
  Receive(R"({"func":"timeFresh","args":[[12,0,0,2026,12,13]]})");
  bool ok = hall.OpenIndexPage(EventOPenAward(0)) == 0;
  ok = ok && hall.OpenIndexPage(EventOPenAward(1)) == -1;
  ok = ok && hall.OpenIndexPage(EventOPenAward(9)) == -1;
  hall.m_cbOnline = 0;
  ok = ok && hall.OpenIndexPage(EventOPenAward(0)) == 0;
  ok = ok && Notice() == "你的账号已在其他地方登录，你被迫下线！";
  TearDown();  // the global object must not free the fixture's windows at exit
  std::exit(ok ? qvtest::kChildPassed : 1);
}

TEST(IndexPageLinkTest, TheHallOpensTheSignedHttpsPageThroughTheShell) {
  const std::string log = ::testing::TempDir() + "index_page_shell.log";
  std::remove(log.c_str());
  pid_t child = qvtest::StartChildTest("IndexPageChild.OpensTheAwardPageOnlyAndRefusesThePlainOne",
                                       {"QV_SHELL_LOG=" + log});
  ASSERT_EQ(qvtest::WaitChildTest(child), qvtest::kChildPassed);
  std::ifstream in(log);
  std::stringstream all;
  all << in.rdbuf();
  const std::string lines = all.str();
  const std::string prefix = "ShellExecuteA|Open|https://web.example/award?a=1&uid=7&sign=";
  ASSERT_EQ(lines.compare(0, prefix.size(), prefix), 0) << lines;
  const std::string sign = lines.substr(prefix.size(), 32);
  EXPECT_EQ(sign.find_first_not_of("0123456789abcdef"), std::string::npos) << lines;
  EXPECT_EQ(lines.find('\n'), lines.rfind('\n')) << "one page only: " << lines;
}

// The face picture opens the face page and the exchange button the exchange page; a click that
// does not come from the face opens nothing.
TEST_F(IndexPageChild, TheFaceAndTheExchangeButtonOpenTheirPages) {
  if (qvtest::ChildRole("QV_SHELL_LOG").empty()) GTEST_SKIP() << "runs as a child only";
  SignIn();
  std::strcpy(g_GlobalUnit.m_Config.web_LoadFace, "https://web.example/face?a=1");
  std::strcpy(g_GlobalUnit.m_Config.web_duihuan, "https://web.example/exchange?a=1");
  NEngine::SMouseEvent elsewhere, onFace;
  elsewhere.m_pObject = &hall.m_btnExchange;
  onFace.m_pObject = &hall.m_HeadImage;
  bool ok = hall.OnFaceClick(elsewhere) == 0;
  ok = ok && hall.OnFaceClick(onFace) == 0;
  ok = ok && hall.OnOpenExchangePage(NEngine::SMouseEvent()) == 0;
  TearDown();
  std::exit(ok ? qvtest::kChildPassed : 1);
}

TEST(IndexPageLinkTest, TheFaceAndTheExchangeButtonOpenTheirPagesThroughTheShell) {
  const std::string log = ::testing::TempDir() + "face_exchange_shell.log";
  std::remove(log.c_str());
  pid_t child = qvtest::StartChildTest("IndexPageChild.TheFaceAndTheExchangeButtonOpenTheirPages", {"QV_SHELL_LOG=" + log});
  ASSERT_EQ(qvtest::WaitChildTest(child), qvtest::kChildPassed);
  std::ifstream in(log);
  std::vector<std::string> links;
  for (std::string line; std::getline(in, line);) links.push_back(line);
  ASSERT_EQ(links.size(), 2u);
  const char* const prefixes[] = {"ShellExecuteA|Open|https://web.example/face?a=1&uid=7&sign=",
                                  "ShellExecuteA|Open|https://web.example/exchange?a=1&uid=7&sign="};
  for (size_t i = 0; i < links.size(); ++i) EXPECT_EQ(links[i].rfind(prefixes[i], 0), 0u) << links[i];
}

// The match hall the lobby started asks for the award, exchange and face pages ("OpenIndexUml"
// 0, 1, 2) on the local link, each opened signed; a program that did not register asks in vain.
TEST_F(IndexPageChild, TheMatchHallOpensThePagesOnTheLocalLink) {
  if (qvtest::ChildRole("QV_SHELL_LOG").empty()) GTEST_SKIP() << "runs as a child only";
  SignIn();
  std::strcpy(g_GlobalUnit.m_Config.web_AwardLink, "https://web.example/award?a=1");
  std::strcpy(g_GlobalUnit.m_Config.web_duihuan, "https://web.example/exchange?a=1");
  std::strcpy(g_GlobalUnit.m_Config.web_LoadFace, "https://web.example/face?a=1");
  bool ok = hall.StartLocalLink();
  const std::string folder = qvtest::ScratchFolder();
  const int port = g_GlobalUnit.m_wLinkPort;
  qvtest::MatchHall stranger(folder, port, {"open:0"}, "stranger");
  ok = ok && qvtest::PumpUntil([&] { return stranger.Ended(); }) && stranger.status() == 42;
  const std::string token = hall.IssueLaunchToken();
  qvtest::MatchHall started(folder, port, {"register:" + token, "expect:RegisterResult", "open:0", "open:1", "open:2"},
                            "started");
  ok = ok && hall.BindLaunchToken(token, started.pid());
  // Its link goes once it has said all: every message before the close has been handled.
  ok = ok && qvtest::PumpUntil([&] { return started.Ended() && hall.GetCycleEngine().GetLinks().empty(); });
  ok = ok && started.status() == 42;
  hall.GetCycleEngine().StopListen();
  TearDown();
  std::exit(ok ? qvtest::kChildPassed : 1);
}

TEST(IndexPageLinkTest, TheMatchHallOpensThePagesThroughTheLobby) {
  const std::string log = ::testing::TempDir() + "match_hall_pages_shell.log";
  std::remove(log.c_str());
  pid_t child = qvtest::StartChildTest("IndexPageChild.TheMatchHallOpensThePagesOnTheLocalLink", {"QV_SHELL_LOG=" + log});
  ASSERT_EQ(qvtest::WaitChildTest(child), qvtest::kChildPassed);
  std::ifstream in(log);
  std::vector<std::string> links;
  for (std::string line; std::getline(in, line);) links.push_back(line);
  const char* const prefixes[] = {"ShellExecuteA|Open|https://web.example/award?a=1&uid=7&sign=",
                                  "ShellExecuteA|Open|https://web.example/exchange?a=1&uid=7&sign=",
                                  "ShellExecuteA|Open|https://web.example/face?a=1&uid=7&sign="};
  ASSERT_EQ(links.size(), 3u) << "the started match hall's three pages, none for the stranger";
  for (size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(links[i].rfind(prefixes[i], 0), 0u) << links[i];
    const std::string sign = links[i].substr(std::strlen(prefixes[i]), 32);
    EXPECT_EQ(sign.find_first_not_of("0123456789abcdef"), std::string::npos) << links[i];
  }
}

}  // namespace

// The match hall's reading of its command line: the lobby's own output for several matches is
// taken whole; each malformed value, and a lobby of another version, is refused (with the box the
// refusal has, or silently).
#include "tourney/app/circus_param.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/scratch_folder.h"
#include "support/small_elf.h"
#include "tests/tourney/app/lobby_command_line.h"
#include "tourney/app/circus_log.h"
#include "tourney/app/global_unit.h"

namespace {

using qvtest::LobbyCommandLine;
using qvtest::LobbyValues;
using qvtest::SmallElf;

// Caption of the only box a refusal shows: the one for a value of the wrong JSON type.
const char kJsonBox[] = "Json解析错误-Framework";

class CircusParamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteVersions(SmallElf::Versioned(1, 0, 0, 1), SmallElf::Versioned(1, 0, 0, 1));
    // ReadCircusParam takes the two programs' versions from the current folder; the test that
    // removes Parlor.exe relies on this.
    std::filesystem::current_path(folder_.Host());
    // Every box is recorded twice: as "caption|text" in boxes_ and as its caption alone in
    // captions_. The handler answers IDOK.
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      boxes_ += std::string(caption) + "|" + text + "\n";
      captions_ += std::string(caption) + "\n";
      return IDOK;
    });
  }
  void TearDown() override { qvwin::test::ClearMessageBoxHandler(); }

  void WriteVersions(const SmallElf& tourney, const SmallElf& parlor) {
    folder_.Write("Tourney.exe", tourney.Text());
    folder_.Write("Parlor.exe", parlor.Text());
  }
  // Read clears the boxes and the record first, so each call's checks see only what that call
  // produced.
  bool Read(const std::string& line) {
    boxes_.clear();
    captions_.clear();
    std::memset(&param_, 0xCC, sizeof param_);
    std::memset(&param_, 0, sizeof param_);
    return ReadCircusParam(line.c_str(), param_);
  }

  qvtest::ScratchFolder folder_;
  qvtest::CurrentDirectoryGuard directory_;
  tagCircusParam param_;
  std::string boxes_, captions_;
};

// The default lobby line must be accepted without any box, filling both param_ and the global
// g_GlobalUnit.
TEST_F(CircusParamTest, TheLobbysCommandLineFillsTheRecordAndTheGlobalState) {
  ASSERT_TRUE(Read(LobbyCommandLine(LobbyValues())));
  EXPECT_EQ(boxes_, "");
  // The unary + promotes each narrow field before it is compared.
  EXPECT_EQ(+param_.wKindValue, 1);
  EXPECT_EQ(+param_.wLinkPort, 50123);
  EXPECT_EQ(+param_.wGamePort, 7200);
  EXPECT_EQ(+param_.wKindID, 101);
  // 900000000001 is above 2^32, so this passes only if the field keeps all 64 bits.
  EXPECT_EQ(+param_.lItemSerial, 900000000001) << "all 64 bits of the serial";
  EXPECT_EQ(+param_.wConnectCode, 7);
  EXPECT_EQ(+param_.nLevel, 5);
  // Value 9 of LobbyValues, 16777343, is 0x0100007F and arrives unchanged.
  EXPECT_EQ(+param_.dwLinkAddr, 0x0100007Fu) << "127.0.0.1 in network byte order";
  EXPECT_STREQ(param_.szGameHost, "127.0.0.1");
  EXPECT_STREQ(param_.szAccount, "alice");
  EXPECT_STREQ(param_.szLoginToken, "tok-abc");
  EXPECT_STREQ(param_.szGameName, "cardgame");
  EXPECT_STREQ(param_.szFaceSpec, "u10001");
  const CGlobalUnit& unit = g_GlobalUnit;
  EXPECT_STREQ(unit.m_szGameName, "cardgame");
  // Value 14 is 1, which gives window mode 1 in both of these fields.
  EXPECT_EQ(+unit.m_cbStartWndMode, 1);
  EXPECT_EQ(unit.m_dwWndMode, 1u);
  EXPECT_STREQ(unit.m_szMatchName, "周五杯");
  EXPECT_STREQ(unit.m_szLinkToken, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(unit.m_nExperience, 50);
  EXPECT_EQ(unit.m_nLevelSpan, 119);
  EXPECT_STREQ(unit.m_szFieldHost, "127.0.0.1");
  EXPECT_EQ(+unit.m_wFieldPort, 7100);
  EXPECT_EQ(unit.m_nMatchID, 5001);
  EXPECT_STREQ(unit.m_szNickName, "Alice");
  EXPECT_EQ(unit.m_nMoney, 10000);
  EXPECT_EQ(unit.m_nQVGold, 20);
  EXPECT_STREQ(unit.m_szCaption, "比赛大厅");
}

// what names the case in failure output; index selects the LobbyValues entry that value replaces.
struct MatchCase {
  const char* what;
  unsigned index;
  Json::Value value;
};

// Other matches as the lobby writes them: every one is taken and its value arrives unchanged.
TEST_F(CircusParamTest, OtherMatchesAreTakenWhole) {
  // Each case sits at an edge: a 259-character host is taken while 260 is refused below, and
  // quotes and backslashes must survive the JSON escaping.
  const MatchCase cases[] = {
      {"a nickname with a double quote and a GBK name", 25, "王\"五\\"},
      {"a match name with a quote", 15, "\"周末\"杯"},
      {"an empty caption", 28, ""},
      {"a serial above 2^32", 6, Json::Int64(0x7FFFFFFF12345678)},
      {"the small screen", 14, 2},
      {"a long game host", 10, std::string(259, 'h')},
      {"a long field host", 21, std::string(259, 'f')},
      {"an upper-case token", 16, "0123456789ABCDEF0123456789ABCDEF"},
  };
  for (const MatchCase& c : cases) {
    Json::Value values = LobbyValues();
    values[c.index] = c.value;
    ASSERT_TRUE(Read(LobbyCommandLine(values))) << c.what;
    EXPECT_EQ(boxes_, "") << c.what;
  }
  // g_GlobalUnit holds the last read, and the last case set the upper-case token, so upper-case
  // hexadecimal is accepted as well.
  EXPECT_STREQ(g_GlobalUnit.m_szLinkToken, "0123456789ABCDEF0123456789ABCDEF");
}

TEST_F(CircusParamTest, OnlyWindowModeOneGivesTheNormalWindow) {
  for (int mode : {0, 1, 2, 7}) {
    Json::Value values = LobbyValues();
    values[14] = mode;
    ASSERT_TRUE(Read(LobbyCommandLine(values))) << mode;
    // Every mode other than 1 (here 0, 2 and 7) becomes 2 in both fields.
    EXPECT_EQ(+g_GlobalUnit.m_cbStartWndMode, mode == 1 ? 1 : 2) << mode;
    EXPECT_EQ(g_GlobalUnit.m_dwWndMode, mode == 1 ? 1u : 2u) << mode;
  }
}

// text, when not null, is the whole command line; otherwise value replaces entry index, and index
// -1 means the values are cut to 28.
struct RefusalCase {
  const char* what;
  int index;  // -1: the text itself is given
  Json::Value value;
  const char* text;
  const char* box;  // the caption of the box shown, "" for none
};

TEST_F(CircusParamTest, EveryMalformedValueIsRefused) {
  // The cases mark the length limits: an account or game name of 32 characters is refused, a login
  // token of 33, and a host, face, match name, nickname or caption of 260. The link token must be
  // exactly 32 hexadecimal characters. Only a value of the wrong type shows kJsonBox; zero,
  // out-of-range and overlong values are refused silently.
  const RefusalCase cases[] = {
      {"no slash", -1, Json::Value(), "\"Z:\\opt\\qv\\Tourney.exe\" [0]", ""},
      {"not JSON", -1, Json::Value(), "\"Z:\\opt\\qv\\Tourney.exe\" /not json", ""},
      {"an object", -1, Json::Value(), "\"Z:\\opt\\qv\\Tourney.exe\" /{\"a\":1}", ""},
      {"28 values", -1, Json::Value(), nullptr, ""},
      {"kind value 0", 2, 0, nullptr, ""},
      {"link port 0", 3, 0, nullptr, ""},
      {"game port 0", 4, 0, nullptr, ""},
      {"kind id 0", 5, 0, nullptr, ""},
      {"link address 0", 9, 0u, nullptr, ""},
      {"empty account", 11, "", nullptr, ""},
      {"empty login token", 12, "", nullptr, ""},
      {"empty game name", 13, "", nullptr, ""},
      {"a non-numeric link port", 3, "50123", nullptr, kJsonBox},
      {"a non-numeric game port", 4, "x", nullptr, kJsonBox},
      {"a non-numeric field port", 22, "7100", nullptr, kJsonBox},
      {"a port above 65535", 4, 70000, nullptr, ""},
      {"a negative port", 22, -1, nullptr, ""},
      {"a number for the account", 11, 7, nullptr, kJsonBox},
      {"a negative level", 8, -5, nullptr, kJsonBox},
      {"a text for the serial", 6, "900000000001", nullptr, kJsonBox},
      {"an overlong game host", 10, std::string(260, 'h'), nullptr, ""},
      {"an overlong account", 11, std::string(32, 'a'), nullptr, ""},
      {"an overlong login token", 12, std::string(33, 't'), nullptr, ""},
      {"an overlong game name", 13, std::string(32, 'g'), nullptr, ""},
      {"an overlong face", 17, std::string(260, 'u'), nullptr, ""},
      {"an overlong match name", 15, std::string(260, 'm'), nullptr, ""},
      {"an overlong field host", 21, std::string(260, 'f'), nullptr, ""},
      {"an overlong nickname", 25, std::string(260, 'n'), nullptr, ""},
      {"an overlong caption", 28, std::string(260, 'c'), nullptr, ""},
      {"an empty link token", 16, "", nullptr, ""},
      {"a short link token", 16, "0123456789abcdef", nullptr, ""},
      {"a password digest-length text that is not hexadecimal", 16, "0123456789abcdef0123456789abcdeg", nullptr, ""},
      {"a long link token", 16, std::string(40, 'a'), nullptr, ""},
      {"a number for the link token", 16, 12, nullptr, kJsonBox},
  };
  // Each line is built one of three ways: given text, a single value replaced, or the array
  // truncated to 28 entries.
  for (const RefusalCase& c : cases) {
    std::string line;
    if (c.text) {
      line = c.text;
    } else {
      Json::Value values = LobbyValues();
      if (c.index >= 0) {
        values[c.index] = c.value;
      } else {
        values.resize(28);
      }
      line = LobbyCommandLine(values);
    }
    EXPECT_FALSE(Read(line)) << c.what;
    // An empty box field means no box may appear; otherwise exactly one box with that caption must
    // appear.
    EXPECT_EQ(captions_, *c.box ? std::string(c.box) + "\n" : "") << c.what;
  }
}

// Four-part versions of Tourney.exe and Parlor.exe, and whether reading succeeds with them.
struct VersionCase {
  DWORD tourney[4];
  DWORD parlor[4];
  bool accepted;
};

TEST_F(CircusParamTest, TheLobbyMustCarryTheMatchHallsVersion) {
  // In these cases, a pair is accepted when the first three parts are equal and Parlor's fourth
  // part is at least Tourney's. A Tourney ahead in any part is refused.
  const VersionCase cases[] = {
      {{1, 2, 3, 5}, {1, 2, 3, 4}, false}, {{1, 2, 3, 4}, {1, 2, 3, 9}, true}, {{1, 2, 4, 0}, {1, 2, 3, 9}, false},
      {{1, 2, 3, 4}, {1, 2, 3, 4}, true},  {{2, 2, 3, 4}, {1, 2, 3, 4}, false}, {{1, 3, 3, 4}, {1, 2, 3, 4}, false},
  };
  for (const VersionCase& c : cases) {
    WriteVersions(SmallElf::Versioned(c.tourney[0], c.tourney[1], c.tourney[2], c.tourney[3]),
                  SmallElf::Versioned(c.parlor[0], c.parlor[1], c.parlor[2], c.parlor[3]));
    // A refused version shows its own box, separate from the JSON one, and the expected text is
    // built from the case's two versions.
    const bool read = Read(LobbyCommandLine(LobbyValues()));
    EXPECT_EQ(read, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(boxes_, "");
      continue;
    }
    // The box text gives the match hall's version first, then the game DLL's (Parlor.exe's)
    // version.
    char expected[300];
    std::snprintf(expected, sizeof expected,
                  "游戏版本验证|游戏版本过低...请更新\n\n当前比赛大厅版本:%d.%d.%d.%d\n当前游戏DLL版本:%d.%d.%d.%d\n",
                  static_cast<int>(c.tourney[0]), static_cast<int>(c.tourney[1]), static_cast<int>(c.tourney[2]),
                  static_cast<int>(c.tourney[3]), static_cast<int>(c.parlor[0]), static_cast<int>(c.parlor[1]),
                  static_cast<int>(c.parlor[2]), static_cast<int>(c.parlor[3]));
    EXPECT_EQ(boxes_, expected);
  }
}

TEST_F(CircusParamTest, AFolderWithoutTheLobbyReadsAsVersionZeroAndIsRefused) {
  std::filesystem::remove(folder_.Host("Parlor.exe"));
  EXPECT_FALSE(Read(LobbyCommandLine(LobbyValues())));
  EXPECT_EQ(boxes_, "游戏版本验证|游戏版本过低...请更新\n\n当前比赛大厅版本:1.0.0.1\n当前游戏DLL版本:0.0.0.0\n");
}

// The programs the build puts in the program folder carry the same version.
TEST_F(CircusParamTest, TheBuiltProgramsPassTheVersionCheck) {
  // QV_DIST_DIR is supplied by the build; the real Tourney.exe and Parlor.exe there must pass the
  // check against each other.
  std::filesystem::current_path(QV_DIST_DIR);
  EXPECT_TRUE(Read(LobbyCommandLine(LobbyValues())));
  EXPECT_EQ(boxes_, "");
}

// A newer lobby may write values past the 29 the reader takes: they are left alone.
TEST_F(CircusParamTest, ValuesBeyondTheTwentyNinthAreLeftAlone) {
  for (unsigned count : {30u, 31u, 40u}) {
    Json::Value values = LobbyValues();
    // The extras alternate between text and numbers, showing that neither type past the 29th value
    // is looked at.
    for (unsigned i = 29; i < count; ++i) values[i] = i % 2 ? Json::Value("extra") : Json::Value(i);
    ASSERT_TRUE(Read(LobbyCommandLine(values))) << count;
    EXPECT_EQ(boxes_, "") << count;
    // The 29th value, index 28, and the earlier ones still arrive as in the default line.
    EXPECT_STREQ(g_GlobalUnit.m_szCaption, "比赛大厅") << count;
    EXPECT_EQ(+param_.wLinkPort, 50123) << count;
  }
}

// Every refusal leaves one line in the match hall's log that says why (the match hall shows no
// window then, so the log is all there is to read).
TEST_F(CircusParamTest, EveryRefusalSaysWhyInTheLog) {
  // The process id in the name keeps concurrent test runs from writing to one log.
  const std::string name = "circus_param_test_" + std::to_string(getpid()) + ".txt";
  ASSERT_TRUE(g_CircusLog.CreateLogLocal(name.c_str()));
  std::string path = g_CircusLog.GetLogPath().c_str();
  // GetLogPath returns a Windows-form path. Turning backslashes into slashes and dropping a drive
  // prefix such as "Z:" lets std::ifstream open it.
  for (char& c : path) c = c == '\\' ? '/' : c;
  if (path.size() > 2 && path[1] == ':') path = path.substr(2);
  auto logText = [&] {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  };
  auto withValue = [](int index, const Json::Value& value) {
    Json::Value values = LobbyValues();
    values[index] = value;
    return LobbyCommandLine(values);
  };
  // Truncating the array to 28 entries triggers the "at least 29 needed" refusal.
  Json::Value fewer = LobbyValues();
  fewer.resize(28);
  const struct {
    std::string line;
    const char* why;
  } cases[] = {
      {"\"Z:\\opt\\qv\\Tourney.exe\" [0]", "no '/' before the values"},
      {"\"Z:\\opt\\qv\\Tourney.exe\" /not json", "the values are not a JSON array"},
      // The values quoted as one argument with their quotes escaped.
      {"\"Z:\\opt\\qv\\Tourney.exe\" \"/[\\\"alice\\\", 1]\"", "the values are not a JSON array"},
      {"\"Z:\\opt\\qv\\Tourney.exe\" /{\"a\":1}", "the values are not a JSON array"},
      {LobbyCommandLine(fewer), "28 values, at least 29 needed"},
      {withValue(4, "x"), "a value of the wrong type"},
      {withValue(11, std::string(32, 'a')), "text too long"},
      {withValue(2, 0), "a required value is empty or 0"},
      {withValue(12, ""), "a required value is empty or 0"},
  };
  for (const auto& c : cases) {
    // Only the text appended by this Read is searched, so a line left by an earlier case cannot
    // satisfy a later one.
    const size_t before = logText().size();
    EXPECT_FALSE(Read(c.line)) << c.line;
    const std::string added = logText().substr(before);
    EXPECT_NE(added.find(std::string("命令行无效: ") + c.why), std::string::npos) << c.line << "\n" << added;
  }
  WriteVersions(SmallElf::Versioned(1, 0, 0, 2), SmallElf::Versioned(1, 0, 0, 1));
  const size_t before = logText().size();
  EXPECT_FALSE(Read(LobbyCommandLine(LobbyValues())));
  EXPECT_NE(logText().substr(before).find("命令行无效: the versions of Tourney.exe and Parlor.exe differ"),
            std::string::npos);
  // The log file is removed so repeated runs do not pile up files.
  std::filesystem::remove(path);
}

}  // namespace

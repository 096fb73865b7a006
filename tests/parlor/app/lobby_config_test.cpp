// Reading config.ini: the scrambled values, the plain ones, the numbers and the cursor keys.
#include "parlor/app/lobby_config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/content_generator.h"
#include "tests/engine/net/net_test_support.h"

namespace {

// Each test gets a fresh scratch folder from SetUp, and WriteIni puts config.ini there and returns
// the path that ReadHallConfig and ReadCursorTable take.
class LobbyConfig : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = qvtest::ScratchFolder(); }
  // Every call overwrites the same config.ini, so in a loop ReadHallConfig sees only the text of
  // the current case.
  std::string WriteIni(const std::string& text) {
    const std::string path = folder_ + "/config.ini";
    qvtest::WriteText(path, text);
    return path;
  }
  std::string folder_;
};

// Fields the generated config leaves unset read back as empty strings and 0 floats, as szXml_Log,
// szUnused and pslks_y show below.
TEST_F(LobbyConfig, DecodesTheTestBedsGeneratedConfig) {
  const Json::Value listing = qvtest::GenerateLobbyContent(folder_ + "/lobby", "http://127.0.0.1:8080/", "127.0.0.7");
  ASSERT_FALSE(listing.isNull());
  CLobbyConfig config;
  // The listing's "config" entry is the path of the file the content generator wrote, so this
  // exercises the same file-reading path the lobby uses.
  config.ReadHallConfig(listing["config"].asCString());
  EXPECT_STREQ(config.szLogCon, "127.0.0.7");
  EXPECT_STREQ(config.szXml_buf, "http://127.0.0.1:8080/update/%s");
  EXPECT_STREQ(config.szXml_hall, "http://127.0.0.1:8080/update/hall.xml");
  EXPECT_STREQ(config.activity, "http://127.0.0.1:8080/activity/");
  EXPECT_STREQ(config.web_help, "http://127.0.0.1:8080/web/help.html");
  EXPECT_STREQ(config.szBtGameHelpLink, "http://127.0.0.1:8080/web/help%d.html");
  EXPECT_STREQ(config.web_AwardLink, "http://127.0.0.1:8080/web/award.html?a=1");
  EXPECT_STREQ(config.web_duihuan, "http://127.0.0.1:8080/web/duihuan.html?a=1");
  EXPECT_STREQ(config.szXml_Log, "");
  EXPECT_STREQ(config.szUnused, "");
  EXPECT_EQ(config.pstlb_y, 671.0f);
  EXPECT_EQ(config.psblb_x, 560.0f);
  EXPECT_EQ(config.pslks_y, 0.0f);
}

struct ValueCase {
  const char* line;
  const char* expected;
};

// A well-formed scrambled value decodes to its text, and a truncated or plain one in a scrambled
// field reads as empty. web_LoadFace is not scrambled, so its text is kept as written, and an
// empty value stays empty.
TEST_F(LobbyConfig, ScrambledValuesDecodeOrReadEmptyAndPlainValuesStayAsTheyAre) {
  const ValueCase cases[] = {
      {"szLogCon=09385260f2c52608655509275262f2dc261765c3", "127.0.0.1"},
      {"szXml_buf=1a720c781266d2a289b31a350c231223d2e089be1a340c3c123cd2e289a71a2b0c36122ad2e289b11a2a0c231267d2fd89ac"
       "1a690c14124fd2478987",
       "http://127.0.0.1:8080/u/%s"},
      {"web_help=04b0e81b814d36ca091f", "大厅"},
      // Four digits short of the length the first pair announces.
      {"szLogCon=09385260f2c52608655509275262f2dc261765", ""},
      // A plain text where a scrambled one belongs.
      {"activity=http://127.0.0.1/activity/", ""},
      {"web_LoadFace=http://h/face.html?a=1", "http://h/face.html?a=1"},
      {"web_LoadFace=", ""},
  };
  for (const ValueCase& c : cases) {
    // The key is the text before the first '=', so every case line must hold one;
    // "szLogCon=0938..." gives "szLogCon".
    const std::string key(c.line, std::strchr(c.line, '=') - c.line);
    CLobbyConfig config;
    // This case uses CRLF line endings while the numbers test uses LF, so both endings are read.
    config.ReadHallConfig(WriteIni("[hall_config]\r\n" + std::string(c.line) + "\r\n").c_str());
    // Any key not listed here falls through to web_LoadFace, so a new case with another key needs
    // its own branch or it is checked against the wrong field.
    const char* field = key == "szLogCon"   ? config.szLogCon
                        : key == "szXml_buf" ? config.szXml_buf
                        : key == "web_help"  ? config.web_help
                        : key == "activity"  ? config.activity
                                             : config.web_LoadFace;
    EXPECT_STREQ(field, c.expected) << c.line;
  }
}

// Numbers keep their leading numeric part: "170" and "-5" read as written, "12px" reads 12 and
// "abc" reads 0. A missing file leaves every text empty and every number 0.
TEST_F(LobbyConfig, NumbersBecomeFloatsAndAMissingFileLeavesEverythingEmpty) {
  CLobbyConfig config;
  config.ReadHallConfig(WriteIni("[hall_config]\npsrb_y=170\npsrs_y=-5\npstlb_y=abc\npslks_y=12px\n").c_str());
  EXPECT_EQ(config.psrb_y, 170.0f);
  EXPECT_EQ(config.psrs_y, -5.0f);
  EXPECT_EQ(config.pstlb_y, 0.0f);
  EXPECT_EQ(config.pslks_y, 12.0f);

  CLobbyConfig missing;
  missing.ReadHallConfig((folder_ + "/none.ini").c_str());
  EXPECT_STREQ(missing.szXml_buf, "");
  EXPECT_STREQ(missing.szLogCon, "");
  EXPECT_EQ(missing.psbis_y, 0.0f);
}

struct UrlCase {
  const char* pattern;
  const char* url;
};

// Only the first %s becomes "Games.xml"; any other % sequence, including a second %s, %d or %n, is
// copied as it stands and is never handed to a printf-style formatter.
TEST_F(LobbyConfig, TheGamesXmlUrlReplacesTheFirstPercentSAndNeverFormatsTheRest) {
  const UrlCase cases[] = {
      {"http://h/update/%s", "http://h/update/Games.xml"},
      {"http://h/list.xml", "http://h/list.xml"},
      {"http://h/%s?x=%d%n", "http://h/Games.xml?x=%d%n"},
      {"http://h/%s/%s", "http://h/Games.xml/%s"},
  };
  for (const UrlCase& c : cases) {
    CLobbyConfig config;
    // A non-empty pattern survives UseBuiltInGamesXmlUrl, as the expected URLs show, while an
    // empty one is replaced by kBuiltInGamesXmlUrl below.
    std::strcpy(config.szXml_buf, c.pattern);
    config.UseBuiltInGamesXmlUrl();
    char url[CLobbyConfig::kTextSize];
    ASSERT_TRUE(config.FormatGamesXmlUrl(url, sizeof url)) << c.pattern;
    EXPECT_STREQ(url, c.url);
  }
  CLobbyConfig empty;
  empty.UseBuiltInGamesXmlUrl();
  EXPECT_STREQ(empty.szXml_buf, CLobbyConfig::kBuiltInGamesXmlUrl);
  char url[CLobbyConfig::kTextSize];
  ASSERT_TRUE(empty.FormatGamesXmlUrl(url, sizeof url));
  // Only the tail is checked: the built-in URL must expand to something ending in "/Games.xml".
  EXPECT_EQ(std::string(url).substr(std::string(url).size() - 10), "/Games.xml");

  // memset leaves the 255 'a's unterminated; strcpy then appends "%s" and the terminating NUL.
  // Expanded, that is 255 + 9 = 264 characters, which do not fit in url, so the call returns false
  // and leaves url empty.
  CLobbyConfig tooLong;
  std::memset(tooLong.szXml_buf, 'a', 255);
  std::strcpy(tooLong.szXml_buf + 255, "%s");
  EXPECT_FALSE(tooLong.FormatGamesXmlUrl(url, sizeof url));
  EXPECT_STREQ(url, "");
}

// UseLoginHost stores kBuiltInLoginHost in szLogCon when it is empty and returns it; a host
// already set is returned unchanged.
TEST_F(LobbyConfig, AnEmptyLoginHostBecomesTheBuiltInOne) {
  CLobbyConfig config;
  EXPECT_STREQ(config.UseLoginHost(), CLobbyConfig::kBuiltInLoginHost);
  EXPECT_STREQ(config.szLogCon, CLobbyConfig::kBuiltInLoginHost) << "stored in the setting";
  std::strcpy(config.szLogCon, "127.0.0.9");
  EXPECT_STREQ(config.UseLoginHost(), "127.0.0.9");
}

// The table always holds keys 1 to 18 in order, and any key missing from [flag_cusor] gets cursor
// 0. The file's "3=105" lands at index 2.
TEST_F(LobbyConfig, TheCursorTableHoldsEighteenKeysInOrder) {
  const std::vector<tagCursorEntry> table = CLobbyConfig::ReadCursorTable(WriteIni("[flag_cusor]\n3=105\n").c_str());
  ASSERT_EQ(table.size(), 18u);
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].wKey, i + 1);
    EXPECT_EQ(table[i].wCursorID, i == 2 ? 105 : 0) << i;
  }
}

// ConfigPath appends "config.ini" to the folder as given. 255 'f's plus those 10 characters do not
// fit, so it returns false and empties the output. ReadProgramFolder returns a folder ending in
// '\\', and a 2-byte buffer is refused.
TEST_F(LobbyConfig, ThePathsFailCleanlyWhenTheyDoNotFit) {
  char path[CLobbyConfig::kTextSize];
  ASSERT_TRUE(CLobbyConfig::ConfigPath("C:\\QV\\", path, sizeof path));
  EXPECT_STREQ(path, "C:\\QV\\config.ini");
  const std::string longFolder(255, 'f');
  EXPECT_FALSE(CLobbyConfig::ConfigPath(longFolder.c_str(), path, sizeof path));
  EXPECT_STREQ(path, "");
  char folder[CLobbyConfig::kTextSize];
  ASSERT_TRUE(CLobbyConfig::ReadProgramFolder(folder, sizeof folder));
  EXPECT_EQ(folder[std::strlen(folder) - 1], '\\');
  EXPECT_FALSE(CLobbyConfig::ReadProgramFolder(folder, 2));
}

}  // namespace

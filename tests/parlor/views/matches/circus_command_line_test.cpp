// The match hall's command line written from the match records, against the exact text.
#include "parlor/views/matches/circus_command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Copies text and its terminator into a fixed field, failing the test if they would not fit.
// Because the function is void, the ASSERT returns from Put only and leaves the field unchanged.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  ASSERT_LT(text.size(), N);
  std::memcpy(field, text.data(), text.size());
  field[text.size()] = '\0';
}

// Holds the five records MakeCircusCommandLine reads, plus the strings whose c_str pointers Write
// stores in host. user is value-initialised and configUrl starts empty.
struct Records {
  tagStartInfo start;
  tagCircusKind kind;
  tagGroupInfo group;
  tagLoginUser user = {};
  tagCircusHost host;
  std::string configUrl;
  std::string token = "5f0c3a9e1b7d4c2a8e6f0b1d3c5a7e9f";
};

// The journey's player alice entering match 5001 of kind 101.
Records Alice() {
  // The expected texts put link port 50123 fourth, then game port 7200, kind 101, the serial,
  // start value 7, level 5 and link address 16777343, followed by the quoted texts.
  Records r;
  r.start.wGamePort = 7200;
  r.start.wKindID = 101;
  r.start.nMatchID = 5001;
  r.start.llItemSerial = 900000000001LL;
  r.start.wStartValue = 7;
  Put(r.start.szGameHost, "127.0.0.1");
  Put(r.start.szLoginToken, "tok-abc");
  r.kind.wKindValue = 1;
  Put(r.kind.szModuleName, "cardgame");
  Put(r.kind.szCaption, "周五杯比赛大厅");
  Put(r.group.szMatchName, "周五杯");
  Put(r.group.szRouteHost, "127.0.0.1");
  r.group.wRoutePort = 7100;
  r.user.cbGender = 1;
  r.user.nLevel = 5;
  Put(r.user.szAccount, "alice");
  Put(r.user.szFaceUrl, "u10001");
  Put(r.user.szNickName, "Alice");
  Put(r.user.szPassword, "pw");
  Put(r.user.szPassMD5, "8b1a9953c4611296a827abf8c47804d7");
  r.user.nMoney = 10000;
  r.user.nQVGold = 20;
  r.host.wLinkPort = 50123;
  r.host.dwLinkAddr = 16777343;  // 127.0.0.1
  r.host.cbScreenMode = 1;
  r.host.dwLevelInto = 50;
  r.host.dwLevelSpan = 119;
  return r;
}

std::string Write(Records& r) {
  // The pointers are taken here, after a case has made its changes, so a case that reassigns
  // configUrl is seen.
  r.host.pszConfigUrl = r.configUrl.c_str();
  r.host.pszLinkToken = r.token.c_str();
  return MakeCircusCommandLine(r.start, r.kind, r.group, r.user, r.host);
}

TEST(CircusCommandLineTest, TheTwentyNineValuesAsATableOfMatchRecords) {
  const std::string host259(259, 'h'), face259(259, 'f'), route259(259, 'r'), url259(259, 'u');
  const std::string account63(63, 'a'), nick63(63, 'n'), module63(63, 'm'), caption63(63, 'c');
  const std::string name127(127, 'x'), token32(32, 't');
  struct Case {
    const char* what;
    void (*change)(Records&);
    std::string expected;
  } cases[] = {
      {"the journey's match", [](Records&) {},
       "/[1,0,1,50123,7200,101,900000000001,7,5,16777343,\"127.0.0.1\",\"alice\",\"tok-abc\",\"cardgame\",1,"
       "\"周五杯\",\"5f0c3a9e1b7d4c2a8e6f0b1d3c5a7e9f\",\"u10001\",\"\",50,119,\"127.0.0.1\",7100,5001,0,\"Alice\","
       "10000,20,\"周五杯比赛大厅\"]\n"},
      {"a quote and a backslash in the names, a GBK trail byte 0x5C, no caption, the small screen",
       [](Records& r) {
         // Quotes and backslashes get a backslash before them, and a two-byte character whose
         // trail byte is 0x5C is followed by one more 0x5C. The empty caption prints as "", and
         // screen mode 2 replaces 1.
         Put(r.user.szNickName, "Al\"i\\ce乗");
         Put(r.group.szMatchName, "杯\"乗\\");
         r.kind.szCaption[0] = '\0';
         r.host.cbScreenMode = 2;
         r.configUrl = "http://127.0.0.1:8080/web/login.html";
       },
       "/[1,0,1,50123,7200,101,900000000001,7,5,16777343,\"127.0.0.1\",\"alice\",\"tok-abc\",\"cardgame\",2,"
       "\"杯\\\"\x81\x5c\x5c\\\\\",\"5f0c3a9e1b7d4c2a8e6f0b1d3c5a7e9f\",\"u10001\","
       "\"http://127.0.0.1:8080/web/login.html\",50,119,\"127.0.0.1\",7100,5001,0,\"Al\\\"i\\\\ce\x81\x5c\x5c\","
       "10000,20,\"\"]\n"},
      {"the largest numbers: a serial above 2^32, money and gold as unsigned, the highest port",
       [](Records& r) {
         // Level -1 and money -1 print as 4294967295 and gold -2 as 4294967294, while match id -5
         // stays signed. The serial, which is above 2^32, prints whole.
         r.start.llItemSerial = 9007199254740993LL;
         r.start.wStartValue = 65535;
         r.start.wGamePort = 65535;
         r.user.nMoney = -1;
         r.user.nQVGold = -2;
         r.user.nLevel = -1;
         r.user.cbTigerTime = 255;
         r.host.wLinkPort = 65535;
         r.host.dwLinkAddr = 0xFFFFFFFFu;
         r.start.nMatchID = -5;
       },
       "/[1,0,1,65535,65535,101,9007199254740993,65535,4294967295,4294967295,\"127.0.0.1\",\"alice\",\"tok-abc\","
       "\"cardgame\",1,\"周五杯\",\"5f0c3a9e1b7d4c2a8e6f0b1d3c5a7e9f\",\"u10001\",\"\",50,119,\"127.0.0.1\",7100,-5,"
       "255,\"Alice\",4294967295,4294967294,\"周五杯比赛大厅\"]\n"},
  };
  // Each case starts from a fresh Alice record.
  for (const Case& c : cases) {
    Records r = Alice();
    c.change(r);
    EXPECT_EQ(Write(r), c.expected) << c.what;
  }

  // The longest text every field holds, whole and unterminated where the field is full.
  Records r = Alice();
  // Every text field is filled to the length Put accepts. The account and the nickname are written
  // by hand so that their last byte can differ.
  Put(r.start.szGameHost, host259);
  Put(r.start.szLoginToken, token32);
  std::memcpy(r.user.szAccount, account63.data(), 63);
  r.user.szAccount[63] = 'z';  // a full field without its zero stops at the field's end
  Put(r.user.szFaceUrl, face259);
  std::memcpy(r.user.szNickName, nick63.data(), 63);
  r.user.szNickName[63] = '\0';
  Put(r.kind.szModuleName, module63);
  Put(r.kind.szCaption, caption63);
  Put(r.group.szMatchName, name127);
  Put(r.group.szRouteHost, route259);
  r.configUrl = url259;
  // A quote character used to build the expected text.
  const std::string q = "\"";
  EXPECT_EQ(Write(r), "/[1,0,1,50123,7200,101,900000000001,7,5,16777343," + q + host259 + q + "," + q + account63 + "z" + q +
                          "," + q + token32 + q + "," + q + module63 + q + ",1," + q + name127 + q + "," + q + r.token + q +
                          "," + q + face259 + q + "," + q + url259 + q + ",50,119," + q + route259 + q + ",7100,5001,0," +
                          q + nick63 + q + ",10000,20," + q + caption63 + q + "]\n");
}

// Neither the password nor its digest is on the command line, which other processes can read.
TEST(CircusCommandLineTest, NoPasswordAndNoDigestOnTheCommandLine) {
  // Neither the digest nor the quoted password appears, but the link token does.
  Records r = Alice();
  const std::string text = Write(r);
  EXPECT_EQ(text.find("8b1a9953c4611296a827abf8c47804d7"), std::string::npos);
  EXPECT_EQ(text.find("\"pw\""), std::string::npos);
  EXPECT_NE(text.find(r.token), std::string::npos);
}

}  // namespace

// Reading the login replies into a record, the level of an experience total and the channel
// codes a reply code leads to.
#include "parlor/link/login_reply.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/net/json_text.h"

namespace {

Json::Value Parse(const std::string& text) {
  Json::Value value;
  EXPECT_TRUE(NEngine::ParseJsonText(text.data(), text.size(), value)) << text;
  return value;
}

const char kUser[] =
    R"({"nickname":"Alice","gender":1,"money":10000,"QVmenoy":20,"uid":10001,"enthrallment":1,)"
    R"("tigertime":3,"regface":"u10001","classexp":{"101":300,"7":100},"prop":[[1,3],[9,1]]})";

TEST(LoginReply, AnAcceptedAccountReplyFillsEveryField) {
  tagLoginReply reply;
  ASSERT_EQ(CLoginReply::Read(Parse(std::string(R"({"func":"userLoginResult","args":[1,"127.0.0.1",7000,424242,)") +
                                    kUser + "]}"),
                              false, reply),
            LoginReplyRead::kAccepted);
  EXPECT_EQ(reply.nCode, 1);
  EXPECT_STREQ(reply.szHallHost, "127.0.0.1");
  EXPECT_EQ(reply.wHallPort, 7000);
  EXPECT_EQ(reply.nHallKey, 424242);
  EXPECT_STREQ(reply.szNickName, "Alice");
  EXPECT_EQ(reply.cbGender, 1);
  EXPECT_EQ(reply.nMoney, 10000);
  EXPECT_EQ(reply.nSecondCurrency, 20);
  EXPECT_EQ(reply.nUid, 10001);
  EXPECT_EQ(reply.cbEnthrallment, 1);
  EXPECT_EQ(reply.cbTigerTime, 3);
  EXPECT_STREQ(reply.szFaceUrl, "u10001");
  EXPECT_EQ(reply.dTotalExperience, 400.0);
  EXPECT_EQ(reply.KindExperience, (std::map<int32_t, int32_t>{{7, 100}, {101, 300}}));
  EXPECT_EQ(reply.Props, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {9, 1}}));
  EXPECT_STREQ(reply.szGuestAccount, "");
}

TEST(LoginReply, AGuestReplyCarriesTheGuestsAccountAndPassword) {
  tagLoginReply reply;
  ASSERT_EQ(CLoginReply::Read(Parse(R"({"args":[1,"h",7000,5,{},"guest123","guestpw"]})"), true, reply),
            LoginReplyRead::kAccepted);
  EXPECT_STREQ(reply.szGuestAccount, "guest123");
  EXPECT_STREQ(reply.szGuestPassword, "guestpw");
  EXPECT_EQ(reply.dTotalExperience, 0.0);
  EXPECT_TRUE(reply.Props.empty());
}

TEST(LoginReply, RefusalsAndMissingValues) {
  tagLoginReply reply;
  EXPECT_EQ(CLoginReply::Read(Parse(R"({"args":[1105]})"), false, reply), LoginReplyRead::kRefused);
  EXPECT_EQ(reply.nCode, 1105);
  // Missing values read as 0 and empty, as the message library gives them.
  EXPECT_EQ(CLoginReply::Read(Parse(R"({"args":[1]})"), false, reply), LoginReplyRead::kAccepted);
  EXPECT_STREQ(reply.szHallHost, "");
  EXPECT_EQ(reply.wHallPort, 0);
  // A long nickname is cut to its field.
  EXPECT_EQ(CLoginReply::Read(Parse(R"({"args":[1,"h",1,1,{"nickname":")" + std::string(100, 'n') + R"("}]})"), false,
                              reply),
            LoginReplyRead::kAccepted);
  EXPECT_EQ(std::string(reply.szNickName), std::string(63, 'n'));
}

TEST(LoginReply, EveryMalformedReplyIsRefusedWhole) {
  const std::string host300(300, 'h');
  const std::string cases[] = {
      R"({"args":["x"]})",
      R"({"args":""})",
      R"({"args":{"0":1}})",
      R"([1,"h",1,1,{}])",
      R"({"args":[1,"h","port",1,{}]})",
      R"({"args":[1,"h",1,"key",{}]})",
      R"({"args":[1,"h",1,1,"user"]})",
      R"({"args":[1,"h",1,1,{"money":"lots"}]})",
      R"({"args":[1,"h",1,1,{"money":1e20}]})",
      R"({"args":[1,"h",1,1,{"classexp":[1,2]}]})",
      R"({"args":[1,"h",1,1,{"classexp":{"abc":1}}]})",
      R"({"args":[1,"h",1,1,{"classexp":{"101":"x"}}]})",
      R"({"args":[1,"h",1,1,{"prop":{"a":1}}]})",
      R"({"args":[1,"h",1,1,{"prop":[5]}]})",
      R"({"args":[1,"h",1,1,{"prop":[["x",1]]}]})",
      R"({"args":[1,")" + host300 + R"(",1,1,{}]})",
      // A number where a text belongs: the message library would give its digits.
      R"({"args":[1,5]})",
      R"({"args":[1,"h",1,1,{"nickname":7}]})",
      R"({"args":[1,"h",1,1,{"regface":7}]})",
  };
  for (const std::string& text : cases) {
    tagLoginReply reply;
    std::string error;
    EXPECT_EQ(CLoginReply::Read(Parse(text), false, reply, &error), LoginReplyRead::kMalformed) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_STREQ(reply.szHallHost, "") << text;
    EXPECT_TRUE(reply.KindExperience.empty()) << text;
  }
  const std::string guestCases[] = {
      R"({"args":[1,"h",1,1,{},")" + std::string(32, 'a') + R"(","pw"]})",
      R"({"args":[1,"h",1,1,{},"a",")" + std::string(33, 'p') + R"("]})",
      R"({"args":[1,"h",1,1,{},7,[1]]})",
      R"({"args":[1,5]})",
      R"({"args":[1,"h",1,1,{},7,"pw"]})",
      R"({"args":[1,"h",1,1,{},"a",7]})",
  };
  for (const std::string& text : guestCases) {
    tagLoginReply reply;
    EXPECT_EQ(CLoginReply::Read(Parse(text), true, reply), LoginReplyRead::kMalformed) << text;
  }
}

TEST(LoginReply, TheHallsLoginResult) {
  int32_t code = -5;
  EXPECT_TRUE(CLoginReply::ReadHallLoginResult(Parse(R"({"args":[1206]})"), code));
  EXPECT_EQ(code, 1206);
  EXPECT_FALSE(CLoginReply::ReadHallLoginResult(Parse(R"({"args":""})"), code));
  EXPECT_FALSE(CLoginReply::ReadHallLoginResult(Parse(R"({"args":["x"]})"), code));
}

struct LevelCase {
  double total;
  int32_t level;
};

TEST(LoginReply, LevelFromExperience) {
  const LevelCase cases[] = {{-5, 0}, {0, 0}, {50, 0}, {100, 1}, {400, 2}, {10000, 11}, {1e300, INT32_MAX}};
  for (const LevelCase& c : cases) EXPECT_EQ(CLoginReply::LevelFromExperience(c.total), c.level) << c.total;
}

struct CodeCase {
  int32_t code;
  uint16_t accountSub;
  uint16_t guestSub;
  int32_t result;
};

TEST(LoginReply, ChannelCodesAndResultsOfEveryReplyCode) {
  const CodeCase cases[] = {{1, 3, 3, 0},        {1105, 32, 32, 0}, {1106, 5, 5, -1}, {1107, 32, 32, -1},
                            {1108, 4, 4, 0},     {1109, 35, 4, 0},  {1110, 0, 0, 0},  {0, 0, 0, 0}};
  for (const CodeCase& c : cases) {
    EXPECT_EQ(CLoginReply::PipeSubForCode(c.code, false), c.accountSub) << c.code;
    EXPECT_EQ(CLoginReply::PipeSubForCode(c.code, true), c.guestSub) << c.code;
    EXPECT_EQ(CLoginReply::ResultForCode(c.code), c.result) << c.code;
  }
}

}  // namespace

// What a successful login reply shows in a hall with its global views: the money and the second
// currency, the face, the played games, the level in the level-award box, and the faces of an
// account and of a guest (register button, total-level picture, registration hint panel). No
// server is dialled: the hall host of the replies is a closed port of the loopback address.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/net/json_text.h"
#include "parlor/support/hall_fixture.h"
#include "parlor/views/strips/level_award.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"

namespace {

class HallLoginSuccess : public qvtest::HallGamesTest {
 protected:
  void SetUp() override {
    HallGamesTest::SetUp();
    std::memcpy(savedHost_, g_GlobalUnit.m_Config.szLogCon, sizeof savedHost_);
    g_GlobalUnit.m_Config.szLogCon[0] = '\0';
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      boxes_.push_back(std::string(caption) + " | " + text);
      return IDOK;
    });
  }
  void TearDown() override {
    qvwin::test::ClearMessageBoxHandler();
    std::memcpy(g_GlobalUnit.m_Config.szLogCon, savedHost_, sizeof savedHost_);
    HallGamesTest::TearDown();
  }
  NEngine::TResult Reply(const char* json, bool guest) {
    Json::Value message;
    EXPECT_TRUE(NEngine::ParseJsonText(json, std::strlen(json), message)) << json;
    const NEngine::SocketEvent event(&hall_->GetLoginSocket(), message);
    return guest ? hall_->OnVisitorResult(event) : hall_->OnUserLoginResult(event);
  }
  void LogIn(const char* account) {
    const AccountOption record = {"", "", "8fe4c11451281c094a6578e6ddbf5eed"};
    AccountOption named = record;
    std::snprintf(named.szAccount, sizeof named.szAccount, "%s", account);
    hall_->GetLoginSocket().CloseSocket();
    hall_->ConnectLogin(named, false);
  }

  std::vector<std::string> boxes_;
  char savedHost_[sizeof g_GlobalUnit.m_Config.szLogCon] = {};
};

TEST_F(HallLoginSuccess, AnAccountSeesItsMoneyFaceLevelAndPlayedGames) {
  std::filesystem::create_directories(folder_.path() / "log");
  std::ofstream(folder_.path() / "log" / "alice.xml")
      << "<config amount=\"1\"><single type=\"1\" kind=\"10\" cout=\"3\"/></config>";
  LogIn("alice");
  ASSERT_EQ(Reply(R"({"func": "userLoginResult", "args": [1, "127.0.0.1", 9, 77, {"nickname": "Alice",
      "money": 10000, "QVmenoy": 20, "uid": 10001, "regface": "i5", "classexp": {"101": 400}}]})", false),
            NEngine::TR_HANDLED);
  EXPECT_EQ(Shown(hall_->GetMoneyNumber()), "10000");
  EXPECT_EQ(Shown(hall_->GetSecondMoneyNumber()), "20");
  EXPECT_EQ(hall_->m_HeadImage.GetFaceSheet().GetIndexId(), 5) << "the face the reply names";
  ASSERT_NE(g_GlobalUnit.m_pLevelAward, nullptr);
  EXPECT_EQ(g_GlobalUnit.m_pLevelAward->GetLevel(), 2);
  EXPECT_EQ(hall_->m_RankDatum.m_nRankValue, 3) << "the rank list takes the level + 1";
  uint16_t kind = 0, game = 0, count = 0;
  ASSERT_TRUE(attemper().GetTopGame(0, &kind, &game, &count)) << "the account's played games are read";
  EXPECT_EQ(game, 10);
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(hall_->m_btnRegister._GetVisiable());
  EXPECT_TRUE(hall_->m_imgLevel._GetVisiable());
  EXPECT_FALSE(hall_->m_UserRegeditTips._GetVisiable());
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(HallLoginSuccess, AGuestSeesTheRegisterButtonAndTheHintPanel) {
  hall_->ConnectLogin(AccountOption{}, true);
  ASSERT_EQ(Reply(R"({"func": "visitorResult", "args": [1, "127.0.0.1", 9, 78, {"nickname": "Guest",
      "money": 300, "QVmenoy": 0, "uid": 20002, "classexp": {}}, "guest123", "guestpw"]})", true),
            NEngine::TR_HANDLED);
  EXPECT_EQ(Shown(hall_->GetMoneyNumber()), "300");
  EXPECT_TRUE(hall_->m_btnRegister._GetVisiable());
  EXPECT_FALSE(hall_->m_imgLevel._GetVisiable());
  EXPECT_TRUE(hall_->m_UserRegeditTips._GetVisiable());
  // An account login afterwards turns the faces back.
  LogIn("alice");
  ASSERT_EQ(Reply(R"({"func": "userLoginResult", "args": [1, "127.0.0.1", 9, 77, {"uid": 10001}]})", false),
            NEngine::TR_HANDLED);
  EXPECT_FALSE(hall_->m_btnRegister._GetVisiable());
  EXPECT_TRUE(hall_->m_imgLevel._GetVisiable());
}

TEST_F(HallLoginSuccess, AWronglyTypedReplyShowsTheJsonBoxThenItsNumber) {
  LogIn("alice");
  EXPECT_EQ(Reply(R"({"func": "userLoginResult", "args": [1, "127.0.0.1", 9, 5, {"money": "x"}]})", false),
            NEngine::TR_HANDLED);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].rfind("Json解析错误-Framework | 函数:OnUserLoginResult()", 0), 0u) << boxes_[0];
  // The source file as it lies in the tree, not the folder of the machine that built the lobby.
  EXPECT_NE(boxes_[0].find("\n文件:parlor/hall/messages/hall_login.cpp\n"), std::string::npos) << boxes_[0];
  EXPECT_EQ(boxes_[1], "错误 |     网络数据错误，请重新登录错误编号（Error:#204）");
}

}  // namespace

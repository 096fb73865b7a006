// The lobby's start takes Login's account and asks the login server before it builds the hall, so
// the server's answer may be taken before the hall's figures exist. Here it always is: the stand-in
// Login hands the account over, the test bed's login server answers at once, and the hall is built
// only once the login connection has handed the answer to the hall. The hall must show the
// answer's figures all the same, and go on to the hall server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/elements/ui_root.h"
#include "engine/net/piping_socket.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/support/game_room_feed.h"
#include "parlor/support/hall_fixture.h"
#include "parlor/views/strips/level_award.h"
#include "platform/win32/user/messages.h"
#include "support/child_process.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/parlor/support/hall_servers.h"

namespace {

constexpr UINT kPeerReady = WM_USER + 100;
// The stand-in Login looks for the lobby window "QV游戏大厅_9".
const char kLobbyCaption[] = "QV游戏大厅_9";
const char kAliceDigest[] = "8fe4c11451281c094a6578e6ddbf5eed";

// alice and the guest, each with figures of its own; the hall server lists one match kind.
const char kScript[] = R"({
  "accounts": {"alice": {"password": "pw", "user": {"nickname": "Alice", "gender": 1, "money": 10000,
      "QVmenoy": 20, "uid": 10001, "regface": "i5", "classexp": {"101": 400}, "prop": [[1, 3]]}}},
  "guest": {"account": "guest123", "password": "guestpw", "user": {"nickname": "Guest", "gender": 0,
      "money": 300, "QVmenoy": 7, "uid": 20002, "regface": "i3", "classexp": {}}},
  "hall": {"pushes": [{"send": {"build": "CircusKindList",
      "with": {"kinds": [[7301, 1, "sample", "kind 7301", 1]]}}}]}
})";

bool g_peerReady = false;

LRESULT CALLBACK LobbyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPeerReady) g_peerReady = true;
  return DefWindowProcA(window, message, wParam, lParam);
}

class HallLoginBeforeBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    g_peerReady = false;
    scratch_ = qvtest::ScratchFolder();
    servers_ = std::make_unique<qvtest::HallServers>(scratch_, kScript, 23);
    ASSERT_TRUE(servers_->started());
    savedUser_ = g_GlobalUnit.m_UserData;
    g_GlobalUnit.m_UserData = tagLoginUser();
    g_GlobalUnit.m_cbScreenMode = 1;
    g_GlobalUnit.m_cbViewMode = 2;
    WNDCLASSA lobbyClass{};
    lobbyClass.lpfnWndProc = &LobbyProc;
    lobbyClass.lpszClassName = kLobbyCaption;
    RegisterClassA(&lobbyClass);
    lobby_ = CreateWindowExA(0, kLobbyCaption, kLobbyCaption, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(lobby_, nullptr);
    // The start's order up to the hall's build: the hall, then the global views.
    root_ = std::make_unique<NEngine::CUIRoot>();
    hall_ = std::make_unique<CHallViewItem>();
    root_->AddChildAt(hall_.get(), 0);
    ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(root_.get(), "QV游戏登录_1", "caption"));
  }
  void TearDown() override {
    if (peer_ > 0) {
      kill(peer_, SIGKILL);
      waitpid(peer_, nullptr, 0);
    }
    if (hall_) {
      hall_->GetHallSocket().CloseSocket();
      hall_->GetLoginSocket().CloseSocket();
      hall_->GetPipingSocket().PipeDestory("IPC_QV");
    }
    g_GlobalUnit.ReleaseGlobalViews();
    hall_.reset();
    root_.reset();
    servers_.reset();
    DestroyWindow(lobby_);
    UnregisterClassA(kLobbyCaption, nullptr);
    g_GlobalUnit.m_UserData = savedUser_;
    g_GlobalUnit.m_cbViewMode = 2;
  }

  // Login hands the account (or asks for a guest) over the channel the start opens; the start
  // takes it and asks the login server. The login connection alone is then served until it has
  // handed the server's answer to the hall, and only then is the hall built.
  void LogInBeforeTheBuild(bool guest) {
    output_ = scratch_ + "/login.out";
    peer_ = qvtest::SpawnWithOutput({QV_LOGIN_PEER, "9", guest ? "guest" : "account", "--account", "alice", "--digest",
                                     kAliceDigest, "--expect", "3", "--then", "none"},
                                    output_);
    ASSERT_GT(peer_, 0);
    ASSERT_TRUE(qvtest::PumpUntil([] { return g_peerReady; }));
    HWND login = FindWindowA(nullptr, "QV游戏登录_1");
    ASSERT_NE(login, nullptr);
    // Without the engine the global views open no channel: it is opened here as they would.
    CPipingSocket& channel = hall_->GetPipingSocket();
    ASSERT_TRUE(channel.SetPipeSink(static_cast<IPipeSink*>(hall_.get())));
    ASSERT_TRUE(channel.PipeCreate("IPC_QV", login, lobby_));

    // The answer goes to the hall's own handler, as the connection's binding sends it; the test
    // notes that it came. Hooked before the account is taken: on a loaded machine the answer may
    // come while the start still serves the connection, in the same look as its opening.
    bool answered = false;
    const char* name = guest ? "visitorResult" : "userLoginResult";
    auto handler = guest ? &CHallViewItem::OnVisitorResult : &CHallViewItem::OnUserLoginResult;
    CHallViewItem* hall = hall_.get();
    NEngine::CExpandSocket& connection = hall_->GetLoginSocket();
    struct Forward {
      bool* answered;
      CHallViewItem* hall;
      NEngine::TResult (CHallViewItem::*handler)(const NEngine::SocketEvent&);
      NEngine::TResult OnAnswer(const NEngine::SocketEvent& event) {
        *answered = true;
        return (hall->*handler)(event);
      }
    } forward{&answered, hall, handler};
    connection.HookEvent(name, NEngine::TCallBack(&Forward::OnAnswer, &forward));
    hall_->TakeLoginAccount(60000);
    ASSERT_EQ(connection.GetConnectState(), NEngine::SOCKET_STATE_CONNECTED);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
      connection.TakeNotifications();
      if (!answered) MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    }
    connection.HookEvent(name, NEngine::TCallBack(handler, hall));
    ASSERT_TRUE(answered) << "the login server did not answer";

    ASSERT_TRUE(hall_->InitHallView(1));
    // Login heard that the hall was entered, the hall was logged in and its match kinds came.
    EXPECT_TRUE(qvtest::PumpUntil([&] {
      return qvtest::ReadText(output_).find("code 100 3") != std::string::npos &&
             !servers_->Received("getGlobalDic").empty() && g_GlobalUnit.m_CircusStore.FindKind(7301) != nullptr;
    })) << qvtest::ReadText(output_);
  }

  std::string scratch_;
  std::unique_ptr<qvtest::HallServers> servers_;
  qvtest::ProgramFolder folder_;
  std::unique_ptr<NEngine::CUIRoot> root_;
  std::unique_ptr<CHallViewItem> hall_;
  HWND lobby_ = nullptr;
  pid_t peer_ = -1;
  std::string output_;
  tagLoginUser savedUser_{};
};

TEST_F(HallLoginBeforeBuild, AnAccountSeesTheAnswersFiguresAndTheMatchKindStrip) {
  LogInBeforeTheBuild(false);
  EXPECT_EQ(qvtest::ShownDigits(hall_->GetMoneyNumber()), "10000");
  EXPECT_EQ(qvtest::ShownDigits(hall_->GetSecondMoneyNumber()), "20");
  EXPECT_EQ(qvtest::ShownDigits(hall_->m_numLevel), "2") << "400 experience";
  EXPECT_STREQ(hall_->GetNickText().c_str(), "Alice");
  EXPECT_EQ(hall_->m_HeadImage.GetFaceSheet().GetIndexId(), 5) << "the face the answer names";
  EXPECT_EQ(hall_->m_RankDatum.m_nRankValue, 3) << "the rank list takes the level + 1";
  ASSERT_NE(g_GlobalUnit.m_pLevelAward, nullptr);
  EXPECT_EQ(g_GlobalUnit.m_pLevelAward->GetLevel(), 2);
  EXPECT_TRUE(hall_->m_imgLevel._GetVisiable());
  EXPECT_FALSE(hall_->m_btnRegister._GetVisiable());
  EXPECT_FALSE(hall_->m_UserRegeditTips._GetVisiable());
  // The match home with its kind strip, which lists match kinds.
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 8);
  EXPECT_TRUE(hall_->m_MeteVision._GetVisiable());
  EXPECT_TRUE(hall_->m_MeteVision.IsListMode());
  EXPECT_EQ(servers_->Received("getGlobalDic").size(), 1u);
}

TEST_F(HallLoginBeforeBuild, AGuestSeesTheAnswersFiguresAndTheRegisterButton) {
  LogInBeforeTheBuild(true);
  EXPECT_EQ(qvtest::ShownDigits(hall_->GetMoneyNumber()), "300");
  EXPECT_EQ(qvtest::ShownDigits(hall_->GetSecondMoneyNumber()), "7");
  EXPECT_STREQ(hall_->GetNickText().c_str(), "Guest");
  EXPECT_EQ(hall_->m_HeadImage.GetFaceSheet().GetIndexId(), 3);
  EXPECT_FALSE(hall_->m_imgLevel._GetVisiable());
  EXPECT_TRUE(hall_->m_btnRegister._GetVisiable());
  EXPECT_TRUE(hall_->m_UserRegeditTips._GetVisiable());
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 8);
  EXPECT_TRUE(hall_->m_MeteVision._GetVisiable());
  EXPECT_EQ(servers_->Received("getGlobalDic").size(), 1u);
}

}  // namespace

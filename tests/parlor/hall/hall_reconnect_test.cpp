// The hall's reconnection cycle against the test bed's login and hall servers: the hall link goes
// dead, the heartbeat gives up, and the hall logs in again with the saved account every 21 s,
// six times at most, before it shows the disconnected notice. The servers are changed while the
// test runs (testbed/qvtestbed/lobby_control.py); every timed step follows the manual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/elements/ui_root.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/parlor/support/connected_hall.h"
#include "tests/parlor/support/hall_servers.h"

namespace {

// The MD5 hex of "pw", alice's password on the test bed's login server.
const char kAliceDigest[] = "8fe4c11451281c094a6578e6ddbf5eed";
const char kDisconnected[] = "与服务器链接断开，请重新登录!";

// Runs the message loop until done() holds; false when a minute of real time passed first (a bound
// for a hang). The manual clock holds the loop's own timers still, so a helper thread wakes the
// loop every 20 ms to ask again (for the servers' record file, which changes outside the loop).
bool LoopUntil(const std::function<bool()>& done) {
  std::mutex mutex;
  std::condition_variable changed;
  bool stop = false;
  const DWORD loop = GetCurrentThreadId();
  std::thread waker([&] {
    std::unique_lock<std::mutex> lock(mutex);
    while (!changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return stop; })) {
      PostThreadMessageA(loop, WM_NULL, 0, 0);
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  bool reached = done();
  MSG msg;
  while (!reached && std::chrono::steady_clock::now() < deadline && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    DispatchMessageA(&msg);
    reached = done();
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;
  }
  changed.notify_all();
  waker.join();
  return reached;
}

class HallReconnect : public ::testing::Test {
 protected:
  void SetUp() override {
    qvwin::test::UseManualClock(1000000);
    folder_ = qvtest::ScratchFolder();
    // The hall's last message after its login is the clock: once it is read, nothing more comes.
    servers_ = std::make_unique<qvtest::HallServers>(
        folder_, R"({"hall": {"pushes": [{"func": "timeFresh", "args": [[20, 0, 0, 2024, 6, 7]]}]}})", 21);
    ASSERT_TRUE(servers_->started());
    savedUser_ = g_GlobalUnit.m_UserData;
    ASSERT_NO_FATAL_FAILURE(built_.Build());
    hall_ = built_.hall();
  }
  void TearDown() override {
    built_.Release();
    servers_.reset();
    g_GlobalUnit.m_UserData = savedUser_;
    qvwin::test::UseRealClock();
  }

  // The arguments of every message of that name the servers received; the login server's
  // "onConnect" has three (account, digest, guest flag), the hall server's two (account, key).
  std::vector<Json::Value> Received(const std::string& func, Json::ArrayIndex arguments) const {
    std::vector<Json::Value> found;
    for (const Json::Value& record : qvtest::RecordsOfType(servers_->record(), "message")) {
      const Json::Value& args = record["message"]["args"];
      if (record["func"].asString() == func && args.size() == arguments) found.push_back(args);
    }
    return found;
  }
  size_t LoginTries() const { return Received("onConnect", 3).size(); }
  size_t HallLogins() const { return Received("getGlobalDic", 1).size(); }

  // Login hands the account over; the hall is logged in and working once the server's clock,
  // its last message after the login, was read.
  void LogIn() {
    const AccountOption alice = {"alice", "", "8fe4c11451281c094a6578e6ddbf5eed"};
    ASSERT_TRUE(hall_->ConnectLogin(alice, false));
    ASSERT_TRUE(HallWorks());
  }
  bool HallWorks() {
    return LoopUntil([&] { return hall_->m_wServerTime[0] == 2024; }) &&
           hall_->GetHallSocket().GetConnectState() == NEngine::SOCKET_STATE_CONNECTED;
  }
  // The clock moves in steps of a second; the loop handles what fell due (the connections'
  // heartbeat timers) and the engine's tick runs the hall's timers.
  void Pass(DWORD ms) {
    for (DWORD passed = 0; passed < ms; passed += 1000) {
      qvwin::test::AdvanceManualClock(1000);
      qvtest::Drain();
      hall_->OnTimerRate(timeGetTime());
    }
  }
  // The dead hall link: seconds until the heartbeat closes it, at most 70.
  int SecondsUntilTheHeartbeatGivesUp() {
    int seconds = 0;
    while (hall_->GetHallSocket().GetConnectState() == NEngine::SOCKET_STATE_CONNECTED && seconds < 70) {
      Pass(1000);
      ++seconds;
    }
    return seconds;
  }
  // Waits until the login try has ended: refused, or dropped by the server.
  bool LoginTryEnded() {
    return LoopUntil([&] { return hall_->GetLoginSocket().GetConnectState() == NEngine::SOCKET_STATE_CLOSED; });
  }
  bool NoticeShown() const {
    return hall_->m_imgNoticeGround._GetVisiable() && hall_->m_txtNotice._GetVisiable() &&
           hall_->m_btnNotice._GetVisiable();
  }

  std::string folder_;
  std::unique_ptr<qvtest::HallServers> servers_;
  qvtest::ConnectedHall built_;
  CHallViewItem* hall_ = nullptr;
  tagLoginUser savedUser_{};
};

TEST_F(HallReconnect, AHallThatDropsAndComesBackIsLoggedInAgain) {
  LogIn();
  ASSERT_EQ(servers_->server().Command("hall mute"), "ok hall mute");
  ASSERT_EQ(servers_->server().Command("login down"), "ok login down");
  // Two heartbeats 30 s apart go unanswered: the link is closed at the 60th second.
  EXPECT_EQ(SecondsUntilTheHeartbeatGivesUp(), 60);
  EXPECT_FALSE(NoticeShown());
  // 2 s later the first try, refused; 21 s later the second.
  Pass(1000);
  EXPECT_EQ(hall_->m_wReconnectCount, 0);
  Pass(1000);
  EXPECT_EQ(hall_->m_wReconnectCount, 1);
  ASSERT_TRUE(LoginTryEnded());
  Pass(20000);
  EXPECT_EQ(hall_->m_wReconnectCount, 1);
  Pass(1000);
  EXPECT_EQ(hall_->m_wReconnectCount, 2);
  ASSERT_TRUE(LoginTryEnded());

  // The servers are back: the third try logs in with the saved account and the hall again.
  ASSERT_EQ(servers_->server().Command("login up"), "ok login up");
  hall_->m_wServerTime[0] = 0;
  Pass(21000);
  ASSERT_TRUE(HallWorks());
  EXPECT_EQ(HallLogins(), 2u);
  EXPECT_EQ(hall_->m_wReconnectCount, 0) << "a login sets the count back";
  const std::vector<Json::Value> tries = Received("onConnect", 3);
  ASSERT_EQ(tries.size(), 2u) << "the refused tries never reached the server";
  EXPECT_EQ(tries[1][0u].asString(), "alice");
  EXPECT_EQ(tries[1][1u].asString(), kAliceDigest);
  EXPECT_EQ(tries[1][2u].asInt(), 0);
  EXPECT_EQ(Received("onConnect", 2).size(), 2u) << "the hall login with the new key";
  // Both retry timers stopped: no further try within a whole cycle, and the link lives on.
  Pass(25000);
  EXPECT_EQ(hall_->GetHallSocket().GetConnectState(), NEngine::SOCKET_STATE_CONNECTED);
  EXPECT_EQ(LoginTries(), 2u);
  EXPECT_EQ(hall_->m_wReconnectCount, 0);
  EXPECT_FALSE(NoticeShown());
}

// The login server answers every try, but the hall takes each connection and says nothing: its
// silence is what the tries count, so the sixth ends in the notice as when the servers are down.
TEST_F(HallReconnect, AHallThatNeverAnswersEndsInTheNoticeAfterSixTries) {
  LogIn();
  ASSERT_EQ(servers_->server().Command("hall mode mute"), "ok hall mode mute");
  ASSERT_EQ(servers_->server().Command("hall mute"), "ok hall mute");
  auto hallTaken = [&] {
    return LoopUntil([&] {
      return hall_->GetLoginSocket().GetConnectState() == NEngine::SOCKET_STATE_CLOSED &&
             hall_->GetHallSocket().GetConnectState() == NEngine::SOCKET_STATE_CONNECTED;
    });
  };
  for (uint16_t tries = 1; tries <= 6; ++tries) {
    EXPECT_EQ(SecondsUntilTheHeartbeatGivesUp(), 60) << tries;
    Pass(2000);
    ASSERT_TRUE(hallTaken()) << tries;
    EXPECT_EQ(hall_->m_wReconnectCount, tries) << "the login reply does not set the count back";
    EXPECT_EQ(LoginTries(), 1u + tries);
    EXPECT_FALSE(NoticeShown()) << tries;
  }
  EXPECT_EQ(SecondsUntilTheHeartbeatGivesUp(), 60);
  Pass(2000);
  EXPECT_TRUE(NoticeShown());
  EXPECT_STREQ(hall_->m_txtNotice.GetText().c_str(), kDisconnected);
  Pass(120000);
  EXPECT_EQ(LoginTries(), 7u) << "no try after the notice";
}

// How the servers stay down: refusing connects, or closing each login without an answer.
struct DownCase {
  const char* name;
  const char* command;
  size_t triesReceived;  // the login tries that reached the server, beside the first login
};

void PrintTo(const DownCase& c, std::ostream* out) { *out << c.name; }

class HallStaysDown : public HallReconnect, public ::testing::WithParamInterface<DownCase> {};

TEST_P(HallStaysDown, SixTriesThenTheDisconnectedNotice) {
  LogIn();
  ASSERT_EQ(servers_->server().Command("hall mute"), "ok hall mute");
  ASSERT_EQ(servers_->server().Command(GetParam().command), std::string("ok ") + GetParam().command);
  EXPECT_EQ(SecondsUntilTheHeartbeatGivesUp(), 60);
  Pass(2000);
  ASSERT_TRUE(LoginTryEnded());
  EXPECT_EQ(hall_->m_wReconnectCount, 1);
  for (uint16_t tries = 2; tries <= 6; ++tries) {
    Pass(21000);
    ASSERT_TRUE(LoginTryEnded());
    EXPECT_EQ(hall_->m_wReconnectCount, tries);
    EXPECT_FALSE(NoticeShown()) << tries;
  }
  // The seventh firing gives up.
  Pass(21000);
  EXPECT_EQ(hall_->m_wReconnectCount, 6);
  EXPECT_TRUE(NoticeShown());
  EXPECT_STREQ(hall_->m_txtNotice.GetText().c_str(), kDisconnected);
  EXPECT_EQ(LoginTries(), 1 + GetParam().triesReceived);
  for (const Json::Value& tried : Received("onConnect", 3)) {
    EXPECT_EQ(tried[0u].asString(), "alice");
    EXPECT_EQ(tried[1u].asString(), kAliceDigest);
  }
  // Nothing runs on: no try, no second notice, in two more minutes.
  hall_->m_imgNoticeGround._SetVisiable(false);
  Pass(120000);
  EXPECT_FALSE(hall_->m_imgNoticeGround._GetVisiable());
  EXPECT_EQ(hall_->GetLoginSocket().GetConnectState(), NEngine::SOCKET_STATE_CLOSED);
  EXPECT_EQ(LoginTries(), 1 + GetParam().triesReceived);
  EXPECT_EQ(HallLogins(), 1u);
}

const DownCase kDownCases[] = {
    {"ConnectsRefused", "login down", 0},
    {"LoginsDropped", "login mode drop", 6},
};

INSTANTIATE_TEST_SUITE_P(Servers, HallStaysDown, ::testing::ValuesIn(kDownCases),
                         [](const ::testing::TestParamInfo<DownCase>& info) { return info.param.name; });

}  // namespace

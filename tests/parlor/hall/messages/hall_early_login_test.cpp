// The lobby's start takes Login's account before it builds the hall: the login server is asked
// at once, against the stand-in Login in its own process and a login server of the test's own,
// and nothing but the channel's and the login connection's notifications is handled meanwhile.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/piping_socket.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "support/child_process.h"
#include "tests/engine/net/net_test_support.h"

namespace {

constexpr UINT kPeerReady = WM_USER + 100;
constexpr UINT kUnrelated = WM_USER + 200;

bool g_peerReady = false;

LRESULT CALLBACK LobbyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPeerReady) g_peerReady = true;
  return DefWindowProcA(window, message, wParam, lParam);
}

// The login server: a listening socket on a loopback address of this process's own, at the
// login port the hall dials; what its first connection sends is kept, on a thread of its own.
class LoginServer {
 public:
  LoginServer() {
    host_ = "127.91." + std::to_string(getpid() % 250 + 1) + ".1";
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(CHallViewItem::kLoginPort);
    local.sin_addr.s_addr = inet_addr(host_.c_str());
    listening_ = bind(listener_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 && listen(listener_, 1) == 0;
    if (!listening_) return;
    thread_ = std::thread([this] {
      const SOCKET connection = accept(listener_, nullptr, nullptr);
      if (connection == INVALID_SOCKET) return;
      connection_ = connection;
      dialled_ = true;
      char bytes[512];
      for (int got; (got = recv(connection, bytes, sizeof bytes, 0)) > 0;) {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(bytes, static_cast<size_t>(got));
      }
    });
  }
  ~LoginServer() {
    shutdown(listener_, SD_BOTH);
    if (connection_ != INVALID_SOCKET) shutdown(connection_, SD_BOTH);
    if (thread_.joinable()) thread_.join();
    if (connection_ != INVALID_SOCKET) closesocket(connection_);
    closesocket(listener_);
  }
  bool listening() const { return listening_; }
  const std::string& host() const { return host_; }
  bool Dialled() const { return dialled_; }
  // What the connection sent, once it holds `until` (waiting at most 30 s for it).
  std::string Received(const std::string& until) {
    for (int i = 0; i < 3000; ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (received_.find(until) != std::string::npos) return received_;
      }
      usleep(10000);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  std::string host_;
  SOCKET listener_ = INVALID_SOCKET;
  std::atomic<SOCKET> connection_{INVALID_SOCKET};
  std::atomic<bool> dialled_{false};
  bool listening_ = false;
  std::mutex mutex_;
  std::string received_;
  std::thread thread_;
};

class HallEarlyLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(savedHost_, g_GlobalUnit.m_Config.szLogCon, sizeof savedHost_);
    ASSERT_TRUE(server_.listening());
    std::snprintf(g_GlobalUnit.m_Config.szLogCon, sizeof g_GlobalUnit.m_Config.szLogCon, "%s", server_.host().c_str());
    WNDCLASSA lobbyClass{};
    lobbyClass.lpfnWndProc = &LobbyProc;
    lobbyClass.lpszClassName = "QV游戏大厅_8";
    RegisterClassA(&lobbyClass);
    lobby_ = CreateWindowExA(0, "QV游戏大厅_8", "QV游戏大厅_8", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(lobby_, nullptr);
  }
  void TearDown() override {
    if (peer_ > 0) {
      kill(peer_, SIGKILL);
      waitpid(peer_, nullptr, 0);
    }
    hall_.GetLoginSocket().CloseSocket();
    hall_.GetPipingSocket().PipeDestory("IPC_QV");
    DestroyWindow(lobby_);
    UnregisterClassA("QV游戏大厅_8", nullptr);
    std::memcpy(g_GlobalUnit.m_Config.szLogCon, savedHost_, sizeof savedHost_);
  }

  // Binds the hall's replies and opens its channel to `login`, as the start does once the global
  // views are built (a hall without the engine binds the replies only).
  bool OpenChannel(HWND login) {
    return hall_.BindServerProtocol("QV游戏登录_1") &&
           hall_.GetPipingSocket().SetPipeSink(static_cast<IPipeSink*>(&hall_)) &&
           hall_.GetPipingSocket().PipeCreate("IPC_QV", login, lobby_);
  }

  LoginServer server_;
  CHallViewItem hall_;
  HWND lobby_ = nullptr;
  pid_t peer_ = -1;
  char savedHost_[sizeof g_GlobalUnit.m_Config.szLogCon] = {};
};

TEST_F(HallEarlyLogin, LoginsAccountIsTakenAndTheLoginServerAskedBeforeTheLoopRuns) {
  const std::string output = qvtest::ScratchFolder() + "/login.out";
  peer_ = qvtest::SpawnWithOutput({QV_LOGIN_PEER, "8", "account", "--account", "alice", "--expect", "3", "--then", "none"},
                                  output);
  ASSERT_GT(peer_, 0);
  ASSERT_TRUE(qvtest::PumpUntil([] { return g_peerReady; }));
  HWND login = FindWindowA(nullptr, "QV游戏登录_1");
  ASSERT_NE(login, nullptr);
  PostMessageA(lobby_, kUnrelated, 0, 0);
  ASSERT_TRUE(OpenChannel(login));

  // The patience is a guard here: the call returns as soon as the request is out.
  hall_.TakeLoginAccount(60000);
  EXPECT_EQ(hall_.GetLoginSocket().GetConnectState(), NEngine::SOCKET_STATE_CONNECTED);
  const std::string request = server_.Received("onConnect");
  EXPECT_NE(request.find("onConnect"), std::string::npos) << request;
  EXPECT_NE(request.find("alice"), std::string::npos) << request;
  // Everything else waits for the loop.
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, lobby_, kUnrelated, kUnrelated, PM_REMOVE));
}

TEST_F(HallEarlyLogin, WithoutLoginsAnswerTheStartGoesOnAndDialsNothing) {
  // A channel with no peer (the lobby started without Login), and a peer that never answers.
  hall_.TakeLoginAccount(60000);
  HWND silent = CreateWindowExA(0, "QV游戏大厅_8", "silent", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(silent, nullptr);
  ASSERT_TRUE(OpenChannel(silent));
  hall_.TakeLoginAccount(30);
  EXPECT_EQ(hall_.GetLoginSocket().GetConnectState(), NEngine::SOCKET_STATE_CLOSED);
  EXPECT_FALSE(server_.Dialled());
  // The channel's announcement to the silent peer is still queued: only the hall's own
  // notifications were handled.
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, silent, WM_PIPE_CREATED, WM_PIPE_CREATED, PM_REMOVE));
  DestroyWindow(silent);
}

}  // namespace

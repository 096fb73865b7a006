// The blocks Login sends, as the lobby decodes them.
#include "parlor/link/login_channel.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/net/piping_socket.h"
#include "support/child_process.h"
#include "tests/engine/net/net_test_support.h"

namespace {

// One decoding case: main and sub codes, block size and the command expected.
struct CommandCase {
  WORD main;
  WORD sub;
  int size;
  LoginCommand command;
};

// Only main code 200 decodes. Sub 1 is the account only with a 98-byte block, while 97 or 0 bytes
// are ignored; subs 2 to 5 carry no data; sub 0, sub 6 and other main codes are ignored.
TEST(LoginChannel, DecodesEveryCodeFromLogin) {
  const CommandCase cases[] = {
      {200, 1, 98, LoginCommand::kAccount}, {200, 1, 97, LoginCommand::kIgnored}, {200, 1, 0, LoginCommand::kIgnored},
      {200, 2, 0, LoginCommand::kShow},     {200, 3, 0, LoginCommand::kQuit},     {200, 4, 0, LoginCommand::kSwap},
      {200, 5, 0, LoginCommand::kGuest},    {200, 6, 0, LoginCommand::kIgnored},  {200, 0, 0, LoginCommand::kIgnored},
      {201, 1, 98, LoginCommand::kIgnored}, {100, 3, 98, LoginCommand::kIgnored},
  };
  for (const CommandCase& c : cases) {
    // PipeKey packs the main and sub codes into the one command word that the pipe hands to its
    // sink.
    EXPECT_EQ(DecodeLoginCommand(PipeKey(c.main, c.sub), c.size), c.command) << c.main << "," << c.sub << "," << c.size;
  }
}

}  // namespace

// The codes to Login as a table, against the stand-in Login in its own process: it hands over
// the account (or asks for a guest), the lobby's side answers with one code, and Login reads it
// and, as the real one does after a failure, cancels.
namespace {

constexpr UINT kPeerReady = WM_USER + 100;

bool g_peerReady = false;

LRESULT CALLBACK LobbyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the ready flag is recorded; every message still goes to the default handler.
  if (message == kPeerReady) g_peerReady = true;
  return DefWindowProcA(window, message, wParam, lParam);
}

// The lobby's end of the pipe: it decodes and records each block from Login and answers an account
// or guest request with one code.
class LobbyEnd : public IPipeSink {
 public:
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  // The same object serves as the pipe sink and as the base interface.
  void* QueryInterface(const GUID& id, DWORD version) override {
    if (InterfaceMatches(id, version, IID_IPipeSink) || InterfaceMatches(id, version, IID_IUnknownEx)) {
      return static_cast<IPipeSink*>(this);
    }
    return nullptr;
  }
  bool OnPipeData(DWORD command, const void* data, int size) override {
    const LoginCommand decoded = DecodeLoginCommand(command, size);
    commands.push_back(decoded);
    // The account block is copied only when the block decoded as an account, which needs exactly
    // sizeof account bytes.
    if (decoded == LoginCommand::kAccount) std::memcpy(&account, data, sizeof account);
    if ((decoded == LoginCommand::kAccount || decoded == LoginCommand::kGuest) && answer) {
      // Code 3 goes back with the account block as its data, any other nonzero code goes alone,
      // and zero sends nothing.
      if (answer == 3) {
        socket->SendData(kPipeMainHall, 3, &account, sizeof account);
      } else {
        socket->SendData(kPipeMainHall, answer);
      }
    }
    // Ignored blocks report false to the pipe.
    return decoded != LoginCommand::kIgnored;
  }

  CPipingSocket* socket = nullptr;
  WORD answer = 0;
  AccountOption account{};
  std::vector<LoginCommand> commands;
};

struct ExchangeResult {
  int exitCode = -1;
  std::string output;
  std::vector<LoginCommand> commands;
  AccountOption account{};
};

ExchangeResult Exchange(bool guest, WORD answer, const std::string& expect, const std::string& then) {
  ExchangeResult result;
  const std::string folder = qvtest::ScratchFolder();
  const std::string output = folder + "/login.out";
  WNDCLASSA lobbyClass{};
  lobbyClass.lpfnWndProc = &LobbyProc;
  lobbyClass.lpszClassName = "QV游戏大厅_7";
  RegisterClassA(&lobbyClass);
  HWND lobby = CreateWindowExA(0, "QV游戏大厅_7", "QV游戏大厅_7", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(lobby, nullptr);
  std::vector<std::string> words = {QV_LOGIN_PEER, "7",       guest ? "guest" : "account", "--account", "alice",
                                    "--expect",    expect,    "--then",                    then};
  const pid_t peer = qvtest::SpawnWithOutput(words, output);
  EXPECT_GT(peer, 0);

  CPipingSocket socket;
  LobbyEnd end;
  end.socket = &socket;
  end.answer = answer;
  bool opened = false;
  int status = 0;
  g_peerReady = false;
  // The pipe opens once, after the peer reports ready and its window is found; the loop ends when
  // the peer process exits.
  const bool ended = qvtest::PumpUntil([&] {
    if (!opened && g_peerReady) {
      HWND login = FindWindowA(nullptr, "QV游戏登录_1");
      opened = login && socket.SetPipeSink(&end) && socket.PipeCreate("IPC_QV", login, lobby);
    }
    return waitpid(peer, &status, WNOHANG) == peer;
  });
  // A peer still running after the pump is killed and reaped.
  if (!ended) {
    kill(peer, SIGKILL);
    waitpid(peer, &status, 0);
  }
  // Blocks sent just before exit may still be queued, so this waits for the request and the
  // follow-up.
  qvtest::PumpUntil([&] { return end.commands.size() >= 2; });
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = qvtest::ReadText(output);
  result.commands = end.commands;
  result.account = end.account;
  // Removes the pipe, window and class so the next case can register them again.
  socket.PipeDestory("IPC_QV");
  DestroyWindow(lobby);
  UnregisterClassA("QV游戏大厅_7", nullptr);
  return result;
}

struct ChannelCase {
  bool guest;
  WORD answer;
  const char* printed;
};

TEST(LoginChannelExchange, LoginReadsEveryCodeOfTheLobby) {
  // Each printed line is main code 100, the code answered, the data size and, for code 3, the
  // account name, which is empty for a guest.
  const ChannelCase cases[] = {
      {false, 3, "code 100 3 98 alice\n"}, {true, 3, "code 100 3 98 \n"},  {false, 2, "code 100 2 0\n"},
      {false, 4, "code 100 4 0\n"},        {false, 5, "code 100 5 0\n"},   {false, 32, "code 100 32 0\n"},
      {false, 35, "code 100 35 0\n"},      {false, 36, "code 100 36 0\n"}, {true, 4, "code 100 4 0\n"},
  };
  for (const ChannelCase& c : cases) {
    // Login expects exactly the code answered and then sends its quit.
    const ExchangeResult result = Exchange(c.guest, c.answer, std::to_string(c.answer), "quit");
    EXPECT_EQ(result.exitCode, 42) << c.answer << (c.guest ? " guest" : "");
    EXPECT_EQ(result.output, c.printed);
    const std::vector<LoginCommand> expected = {c.guest ? LoginCommand::kGuest : LoginCommand::kAccount,
                                                LoginCommand::kQuit};
    EXPECT_EQ(result.commands, expected) << c.answer;
  }
}

TEST(LoginChannelExchange, TheAccountArrivesWithItsDigestAndNoPassword) {
  const ExchangeResult result = Exchange(false, 3, "3", "swap");
  EXPECT_EQ(result.exitCode, 42);
  EXPECT_EQ(result.commands, (std::vector<LoginCommand>{LoginCommand::kAccount, LoginCommand::kSwap}));
  EXPECT_STREQ(result.account.szAccount, "alice");
  // The password field arrives as 33 zero bytes; only the account and its digest are filled in.
  EXPECT_EQ(std::string(result.account.szPassword, sizeof result.account.szPassword), std::string(33, '\0'));
  EXPECT_STREQ(result.account.szPassMD5, "5ebe2294ecd0e0f08eab7690d2a6ee69");
}

}  // namespace

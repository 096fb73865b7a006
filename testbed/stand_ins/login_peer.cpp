// Plays Login's end of the shared-memory channel for the channel's and the lobby's tests, with
// nothing but the platform's Windows functions, as a second process (a stand-in Login):
//
//   login_peer <lobby number> account|guest [small-first] [--account NAME] [--digest HEX]
//              [--expect SUB[,SUB...]] [--then show|quit|swap|none] [--start PROGRAM]
//              [--linger MS] [--timing]
//
// It makes Login's window "QV游戏登录_1", tells the lobby window "QV游戏大厅_<number>" that it is
// there (message kPeerReady, a test convenience: the real Login starts the lobby instead), and
// then follows Login's side: on WM_PIPE_CREATED it finds the lobby's "PIPEINFO" child, opens
// "IPC_QV" (creating 2046 bytes when none exists) and sends the account record (200, 1) or a
// guest request (200, 5); on WM_PIPE_NOTIFY it reads the lobby's answer through a 2046-byte view.
// "small-first" makes the 2046-byte mapping before the lobby does, as when Login comes first.
// With --start, it starts the lobby program itself as Login does, with the command line
// "QV游戏登录_1|<lobby number>" (printing "started <pid>"), and waits for the lobby's
// WM_PIPE_CREATED instead of announcing itself; at the end it waits (at most 30 s) for the lobby
// it started to end and prints "lobby ended <status>".
// Every block from the lobby is printed as "code <main> <sub> <size>" (and the account for a
// (100, 3)) on standard output; with --timing an expected code also prints the time since the
// hand-over ("answered after 12.3 ms": for (100, 3), from the account's arrival to the lobby's
// shown window). The exchange ends when a code of --expect arrives (default: 3
// for an account, 2 for a guest): Login then sends the --then block, (200, 2) show, (200, 3)
// quit or (200, 4) swap (default: swap after an account, quit after a guest), --linger
// milliseconds after the code arrived (0 by default), so the lobby's window can be seen first.
//
// Exit codes: 42 when the exchange went as expected; other values say where it stopped.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/windows.h"

extern char** environ;

namespace {

constexpr UINT kPeerReady = WM_USER + 100;
constexpr UINT WM_PIPE_CREATED = 1073;
constexpr UINT WM_PIPE_NOTIFY = 1074;
constexpr DWORD kViewSize = 2046;
constexpr UINT_PTR kSafetyTimer = 9;
constexpr UINT_PTR kLingerTimer = 10;
constexpr unsigned kLobbyEndSeconds = 30;
constexpr UINT kSafetyMs = 60000;

enum Exit { kPassed = 42, kNoLobby = 3, kTimedOut = 4, kNoPipeWindow = 5, kNoChannel = 6, kBadAnswer = 7 };

// The 98-byte account record.
struct AccountOption {
  char szAccount[32];
  char szPassword[33];
  char szPassMD5[33];
};
static_assert(sizeof(AccountOption) == 98, "the account record is 98 bytes");

std::string g_lobbyTitle;
bool g_guest = false;
std::string g_account = "player01";
std::string g_digest = "5ebe2294ecd0e0f08eab7690d2a6ee69";
std::vector<int> g_expected;
int g_then = 0;  // the sub code sent at the end; 0 sends nothing
UINT g_lingerMs = 0;
HWND g_loginWindow = nullptr;
std::chrono::steady_clock::time_point g_handedOver;  // when the account or guest request went
bool g_timing = false;
HWND g_pipeWindow = nullptr;
HANDLE g_mapping = nullptr;
int g_result = kTimedOut;

void Finish(int result) {
  g_result = result;
  PostQuitMessage(0);
}

bool OpenChannel() {
  if (!g_mapping) g_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kViewSize, "IPC_QV");
  if (!g_mapping) g_mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "IPC_QV");
  return g_mapping != nullptr;
}

void Send(WORD main, WORD sub, const void* data, WORD size) {
  auto* view = static_cast<unsigned char*>(MapViewOfFile(g_mapping, FILE_MAP_ALL_ACCESS, 0, 0, kViewSize));
  if (!view) return Finish(kNoChannel);
  const WORD head[4] = {static_cast<WORD>(size + 8), 0, main, sub};
  std::memcpy(view, head, sizeof head);
  if (size) std::memcpy(view + 8, data, size);
  UnmapViewOfFile(view);
  PostMessageA(g_pipeWindow, WM_PIPE_NOTIFY, 0, 0);
}

void OnPipeCreated() {
  HWND lobby = FindWindowA(g_lobbyTitle.c_str(), g_lobbyTitle.c_str());
  g_pipeWindow = lobby ? FindWindowExA(lobby, nullptr, "PIPEINFO", "PIPEINFO") : nullptr;
  if (!g_pipeWindow) return Finish(kNoPipeWindow);
  if (!OpenChannel()) return Finish(kNoChannel);
  g_handedOver = std::chrono::steady_clock::now();
  if (g_guest) return Send(200, 5, nullptr, 0);
  // The hand-over carries the digest, never the password itself.
  AccountOption account{};
  std::snprintf(account.szAccount, sizeof account.szAccount, "%s", g_account.c_str());
  std::snprintf(account.szPassMD5, sizeof account.szPassMD5, "%s", g_digest.c_str());
  Send(200, 1, &account, sizeof account);
}

void EndExchange() {
  if (g_then) Send(200, static_cast<WORD>(g_then), nullptr, 0);
  Finish(kPassed);
}

void OnPipeNotify() {
  auto* view = static_cast<const unsigned char*>(MapViewOfFile(g_mapping, FILE_MAP_ALL_ACCESS, 0, 0, kViewSize));
  if (!view) return Finish(kNoChannel);
  WORD head[4];
  std::memcpy(head, view, sizeof head);
  unsigned char data[kViewSize];
  const bool sane = head[0] >= 8 && head[0] <= kViewSize;
  if (sane) std::memcpy(data, view + 8, head[0] - 8u);
  UnmapViewOfFile(view);
  if (!sane || head[2] != 100) return Finish(kBadAnswer);
  const int size = head[0] - 8;
  std::printf("code %d %d %d", head[2], head[3], size);
  if (head[3] == 3) {
    // The lobby hands back the account it logged in with.
    if (size != static_cast<int>(sizeof(AccountOption))) return Finish(kBadAnswer);
    AccountOption account;
    std::memcpy(&account, data, sizeof account);
    account.szAccount[sizeof account.szAccount - 1] = '\0';
    std::printf(" %s", account.szAccount);
    if (!g_guest && g_account != account.szAccount) return Finish(kBadAnswer);
  } else if (size != 0) {
    return Finish(kBadAnswer);
  }
  std::printf("\n");
  std::fflush(stdout);
  for (int expected : g_expected) {
    if (head[3] != expected) continue;
    if (g_timing) {
      const auto answered = std::chrono::steady_clock::now() - g_handedOver;
      std::printf("answered after %.1f ms\n", std::chrono::duration<double, std::milli>(answered).count());
      std::fflush(stdout);
    }
    if (g_lingerMs) {
      SetTimer(g_loginWindow, kLingerTimer, g_lingerMs, nullptr);
      return;
    }
    return EndExchange();
  }
  Finish(kBadAnswer);
}

LRESULT CALLBACK LoginProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PIPE_CREATED:
      OnPipeCreated();
      return 0;
    case WM_PIPE_NOTIFY:
      OnPipeNotify();
      return 0;
    case WM_TIMER:
      if (wParam == kSafetyTimer) Finish(kTimedOut);
      if (wParam == kLingerTimer) {
        KillTimer(window, kLingerTimer);
        EndExchange();
      }
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: login_peer <lobby number> account|guest [small-first] [--account NAME] "
                         "[--digest HEX] [--expect SUB[,SUB...]] [--then show|quit|swap|none] [--start PROGRAM] "
                         "[--linger MS] [--timing]\n");
    return 2;
  }
  g_lobbyTitle = std::string("QV游戏大厅_") + argv[1];
  g_guest = std::strcmp(argv[2], "guest") == 0;
  g_expected = {g_guest ? 2 : 3};
  g_then = g_guest ? 3 : 4;
  bool smallFirst = false;
  std::string start;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (option == "small-first" || option == "--timing") {
      (option == "small-first" ? smallFirst : g_timing) = true;
      continue;
    }
    ++i;
    if (option == "--account") {
      g_account = value;
    } else if (option == "--digest") {
      g_digest = value;
    } else if (option == "--expect") {
      g_expected.clear();
      for (const char* p = value; *p; ++p) {
        g_expected.push_back(std::atoi(p));
        while (p[1] && *p != ',') ++p;
      }
    } else if (option == "--linger") {
      g_lingerMs = static_cast<UINT>(std::atoi(value));
    } else if (option == "--start") {
      start = value;
    } else if (option == "--then") {
      const std::string then = value;
      g_then = then == "show" ? 2 : then == "quit" ? 3 : then == "swap" ? 4 : 0;
    } else {
      std::fprintf(stderr, "login_peer: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  const char* title = "QV游戏登录_1";
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &LoginProc;
  windowClass.lpszClassName = title;
  RegisterClassA(&windowClass);
  HWND login = CreateWindowExA(0, title, title, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  g_loginWindow = login;
  if (smallFirst && !OpenChannel()) return kNoChannel;
  if (!login) return kNoLobby;
  pid_t lobbyProcess = -1;
  if (!start.empty()) {
    // The lobby finds Login's window by this title and numbers its own after the '|'. Login's
    // command line is the whole of the lobby's (what CreateProcessA hands over).
    std::string commandLine = std::string(title) + "|" + argv[1];
    std::vector<std::string> variables = {"QV_COMMAND_LINE=" + commandLine};
    for (char** variable = environ; *variable; ++variable) {
      if (std::strncmp(*variable, "QV_COMMAND_LINE=", 16) != 0) variables.push_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(&variable[0]);
    envp.push_back(nullptr);
    char* lobbyArgv[] = {&start[0], nullptr};
    if (posix_spawn(&lobbyProcess, start.c_str(), nullptr, nullptr, lobbyArgv, envp.data()) != 0) return kNoLobby;
    std::printf("started %d\n", static_cast<int>(lobbyProcess));
    std::fflush(stdout);
  } else {
    HWND lobby = FindWindowA(nullptr, g_lobbyTitle.c_str());
    if (!lobby || !PostMessageA(lobby, kPeerReady, 0, 0)) return kNoLobby;
  }
  // A lingering exchange gets its linger on top of the usual time-out.
  SetTimer(login, kSafetyTimer, kSafetyMs + g_lingerMs, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  DestroyWindow(login);
  if (g_mapping) CloseHandle(g_mapping);
  if (lobbyProcess > 0) {
    // A lobby that does not end in time is ended, so no caller waits for ever.
    struct sigaction interrupt {};
    interrupt.sa_handler = [](int) {};  // no SA_RESTART: the alarm ends the wait
    sigaction(SIGALRM, &interrupt, nullptr);
    alarm(kLobbyEndSeconds);
    int status = 0;
    if (waitpid(lobbyProcess, &status, 0) != lobbyProcess) {
      kill(lobbyProcess, SIGKILL);
      waitpid(lobbyProcess, &status, 0);
    }
    alarm(0);
    std::printf("lobby ended %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    std::fflush(stdout);
  }
  return g_result;
}

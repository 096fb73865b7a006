// Plays the lobby's end of the channel to Login for Login's tests, as a second process that
// Login itself starts as "Parlor.exe" (the test puts this program there under that name).
//
// From its command line "<Login's caption>|<number>" it makes the window "QV游戏大厅_<number>"
// with its "PIPEINFO" child, makes the mapping "IPC_QV" and posts WM_PIPE_CREATED to Login's
// window. Every block from Login is appended to the file named by QV_LOBBY_PEER_OUT as a line
// "<main> <sub> <size>" (for an account record also "<account> <password field bytes> <digest>").
// It answers the first block with (100, QV_LOBBY_PEER_REPLY), handing back the account for 3.
// With QV_LOBBY_PEER_IMPOSTOR set it instead starts a copy of itself, which makes the windows
// and talks to Login as if it were the lobby Login started, and waits for it.
// It ends when Login sends (200, 3) or (200, 4), after a successful answer (unless
// QV_LOBBY_PEER_WAIT_SWAP is set), when Login's window is gone, or after a minute.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/windows.h"

extern char** environ;

namespace {

constexpr UINT WM_PIPE_CREATED = 1073;
constexpr UINT WM_PIPE_NOTIFY = 1074;
constexpr DWORD kMappingSize = 153600;
constexpr UINT_PTR kSafetyTimer = 9;
constexpr UINT_PTR kLoginGoneTimer = 10;

struct AccountOption {
  char szAccount[32];
  char szPassword[33];
  char szPassMD5[33];
};

HWND g_login = nullptr;
HANDLE g_mapping = nullptr;
int g_reply = 3;
bool g_answered = false;
std::string g_out;

void Record(const std::string& line) {
  if (FILE* out = std::fopen(g_out.c_str(), "a")) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
  }
}

void Send(WORD main, WORD sub, const void* data, WORD size) {
  auto* view = static_cast<unsigned char*>(MapViewOfFile(g_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (!view) return;
  const WORD head[4] = {static_cast<WORD>(8 + size), 0, main, sub};
  std::memcpy(view, head, sizeof head);
  if (size) std::memcpy(view + 8, data, size);
  UnmapViewOfFile(view);
  PostMessageA(g_login, WM_PIPE_NOTIFY, 0, 0);
}

void OnNotify() {
  auto* view = static_cast<const unsigned char*>(MapViewOfFile(g_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (!view) return;
  WORD head[4];
  std::memcpy(head, view, sizeof head);
  AccountOption account{};
  const int size = head[0] >= 8 ? head[0] - 8 : -1;
  if (size == static_cast<int>(sizeof account)) std::memcpy(&account, view + 8, sizeof account);
  UnmapViewOfFile(view);
  char line[256];
  std::snprintf(line, sizeof line, "%d %d %d", head[2], head[3], size);
  std::string text = line;
  if (head[2] == 200 && head[3] == 1 && size == static_cast<int>(sizeof account)) {
    account.szAccount[31] = '\0';
    account.szPassMD5[32] = '\0';
    int passwordBytes = 0;
    for (char c : account.szPassword) passwordBytes += c != 0;
    text += std::string(" ") + account.szAccount + " " + std::to_string(passwordBytes) + " " + account.szPassMD5;
  }
  Record(text);
  if (!g_answered && head[2] == 200 && (head[3] == 1 || head[3] == 5)) {
    g_answered = true;
    if (g_reply == 3) {
      // Logged in: Login hides and ends, and so does this stand-in (nothing more comes unless a
      // swap is due, which a test that wants it waits for with QV_LOBBY_PEER_WAIT_SWAP).
      Send(100, 3, &account, sizeof account);
      if (!std::getenv("QV_LOBBY_PEER_WAIT_SWAP")) PostQuitMessage(0);
    } else {
      Send(100, static_cast<WORD>(g_reply), nullptr, 0);
    }
  } else if (head[2] == 200 && (head[3] == 3 || head[3] == 4)) {
    PostQuitMessage(0);
  }
}

LRESULT CALLBACK PipeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PIPE_NOTIFY) {
    OnNotify();
    return 0;
  }
  if (message == WM_TIMER && wParam == kSafetyTimer) PostQuitMessage(1);
  // A lobby whose Login has gone is not left behind for the next test to find.
  if (message == WM_TIMER && wParam == kLoginGoneTimer && !IsWindow(g_login)) PostQuitMessage(0);
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char**) {
  const char* out = std::getenv("QV_LOBBY_PEER_OUT");
  g_out = out ? out : "/dev/null";
  if (const char* reply = std::getenv("QV_LOBBY_PEER_REPLY")) g_reply = std::atoi(reply);
  const std::string commandLine = GetCommandLineA();
  if (std::getenv("QV_LOBBY_PEER_IMPOSTOR") && argc < 2) {
    // The windows come from another process than the one Login started.
    Record("impostor");
    std::string self = "/proc/self/exe", marker = "child";
    char* childArgv[] = {&self[0], &marker[0], nullptr};
    std::string variable = "QV_COMMAND_LINE=" + commandLine;
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
    environment.push_back(&variable[0]);
    environment.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, childArgv, environment.data()) != 0) return 3;
    int status = 0;
    waitpid(child, &status, 0);
    return 0;
  }
  const size_t bar = commandLine.find('|');
  if (bar == std::string::npos) return 2;
  const std::string caption = commandLine.substr(0, bar);
  const std::string title = "QV\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc_" + commandLine.substr(bar + 1);
  WNDCLASSA frameClass{};
  frameClass.lpfnWndProc = DefWindowProcA;
  frameClass.lpszClassName = title.c_str();
  RegisterClassA(&frameClass);
  WNDCLASSA pipeClass{};
  pipeClass.lpfnWndProc = PipeProc;
  pipeClass.lpszClassName = "PIPEINFO";
  RegisterClassA(&pipeClass);
  HWND frame = CreateWindowExA(0, title.c_str(), title.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  HWND pipe = CreateWindowExA(0, "PIPEINFO", "PIPEINFO", WS_CHILD, 0, 0, 0, 0, frame, nullptr, nullptr, nullptr);
  g_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMappingSize, "IPC_QV");
  g_login = FindWindowA(nullptr, caption.c_str());
  if (!frame || !pipe || !g_mapping || !g_login) {
    Record("no login window " + caption);
    return 4;
  }
  Record("ready " + title.substr(title.find('_') + 1));
  PostMessageA(g_login, WM_PIPE_CREATED, 0, 0);
  SetTimer(pipe, kSafetyTimer, 60000, nullptr);
  SetTimer(pipe, kLoginGoneTimer, 100, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  DestroyWindow(frame);
  CloseHandle(g_mapping);
  return 0;
}

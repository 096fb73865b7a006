// Plays Login's end of the shared-memory channel for the channel's tests, with nothing but the
// platform's Windows functions, as a second process:
//
//   login_peer <lobby number> account|guest [small-first]
//
// It makes Login's window "QV游戏登录_1", tells the lobby window "QV游戏大厅_<number>" that it is
// there (message kPeerReady, a test convenience: the real Login starts the lobby instead), and
// then follows Login's side: on WM_PIPE_CREATED it finds the lobby's "PIPEINFO" child, opens
// "IPC_QV" (creating 2046 bytes when none exists) and sends the account record (200, 1) or a
// guest request (200, 5); on WM_PIPE_NOTIFY it reads the lobby's answer through a 2046-byte view.
// "small-first" makes the 2046-byte mapping before the lobby does, as when Login comes first.
//
// Exit codes: 42 when the exchange went as expected; other values say where it stopped.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/windows.h"

namespace {

constexpr UINT kPeerReady = WM_USER + 100;
constexpr UINT WM_PIPE_CREATED = 1073;
constexpr UINT WM_PIPE_NOTIFY = 1074;
constexpr DWORD kViewSize = 2046;
constexpr UINT_PTR kSafetyTimer = 9;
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
  if (g_guest) return Send(200, 5, nullptr, 0);
  // The hand-over carries the digest, never the password itself.
  AccountOption account{};
  std::strcpy(account.szAccount, "player01");
  std::strcpy(account.szPassMD5, "5ebe2294ecd0e0f08eab7690d2a6ee69");
  Send(200, 1, &account, sizeof account);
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
  if (!g_guest && head[3] == 3 && size == static_cast<int>(sizeof(AccountOption))) {
    AccountOption account;
    std::memcpy(&account, data, sizeof account);
    if (std::strcmp(account.szAccount, "player01") != 0) return Finish(kBadAnswer);
    Send(200, 4, nullptr, 0);  // the login program was replaced: the lobby finishes the swap
    return Finish(kPassed);
  }
  if (g_guest && head[3] == 2 && size == 0) {
    Send(200, 3, nullptr, 0);
    return Finish(kPassed);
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
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: login_peer <lobby number> account|guest [small-first]\n");
    return 2;
  }
  g_lobbyTitle = std::string("QV游戏大厅_") + argv[1];
  g_guest = std::strcmp(argv[2], "guest") == 0;
  const char* title = "QV游戏登录_1";
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &LoginProc;
  windowClass.lpszClassName = title;
  RegisterClassA(&windowClass);
  HWND login = CreateWindowExA(0, title, title, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (argc > 3 && std::strcmp(argv[3], "small-first") == 0 && !OpenChannel()) return kNoChannel;
  HWND lobby = FindWindowA(nullptr, g_lobbyTitle.c_str());
  if (!login || !lobby || !PostMessageA(lobby, kPeerReady, 0, 0)) return kNoLobby;
  SetTimer(login, kSafetyTimer, kSafetyMs, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  DestroyWindow(login);
  if (g_mapping) CloseHandle(g_mapping);
  return g_result;
}

// Starting the real lobby program in the end-to-end tests as Login starts it: a program folder of
// its own (Parlor.exe copied there, since config.ini and the hall's packs are read beside the
// program; its libraries linked; the generated pictures), Login's window and its end of the
// channel in the test process, and the test's message loop.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/windows.h"
#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/support/content_generator.h"

extern char** environ;

namespace qvtest {

// Login's window caption (GBK bytes), which the lobby's command line names.
inline constexpr char kLoginCaption[] = "QV\xd3\xce\xcf\xb7\xb5\xc7\xc2\xbc_1";

// The caption of lobby number n: "QV游戏大厅_<n>".
inline std::string LobbyCaption(int number) {
  return "QV\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc_" + std::to_string(number);
}

inline std::string ReadAll(const std::filesystem::path& path) { return ReadText(path); }

// The message loop of the test, ticking every 20 ms until `done` says so or a minute passed (a
// lobby that hangs fails its test instead of holding it).
template <class Done>
bool TickUntil(Done done) {
  constexpr DWORD kTickMs = 20;
  constexpr int kPatienceTicks = 3000;
  UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, nullptr);
  bool reached = done();
  MSG msg;
  for (int ticks = 0; ticks < kPatienceTicks && !reached && GetMessageA(&msg, nullptr, 0, 0) > 0;) {
    if (msg.message == WM_TIMER && msg.wParam == timer) {
      ++ticks;
      reached = done();
    }
    DispatchMessageA(&msg);
  }
  KillTimer(nullptr, timer);
  return reached;
}

// Copies the built Parlor.exe into `program` (made when missing) and links its libraries there.
inline void InstallLobbyProgram(const std::filesystem::path& program) {
  namespace fs = std::filesystem;
  fs::create_directories(program);
  fs::copy_file(QV_PARLOR_EXE, program / "Parlor.exe", fs::copy_options::overwrite_existing);
  for (const auto& entry : fs::directory_iterator(fs::path(QV_PARLOR_EXE).parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".so") != std::string::npos || name.find(".dll") != std::string::npos) {
      fs::create_symlink(entry.path(), program / name);
    }
  }
}

// A program folder of the lobby's own with the generated pictures, sounds and packs; false when
// the content generator failed.
inline bool MakeLobbyFolder(const std::filesystem::path& program) {
  InstallLobbyProgram(program);
  return !GenerateContent(program.string()).isNull();
}

// A lobby of the test's own under `folder` (made anew): the program folder `folder`/program with
// the lobby's content generated for the test bed, whose web files an HTTP server of the test serves
// from `folder`/lobby/web, and whose login server is named at `loginHost` (the test's own loopback
// address, since the login server's port is fixed: 2020). activity names another activity folder
// or breaks the test server's.
inline void MakeLobbyProgram(const std::filesystem::path& folder, const std::string& loginHost,
                             std::unique_ptr<TestbedServer>* web, const ActivitySource& activity = {}) {
  namespace fs = std::filesystem;
  fs::remove_all(folder);
  ASSERT_TRUE(MakeLobbyFolder(folder / "program"));
  fs::create_directories(folder / "lobby" / "web");
  *web = std::make_unique<TestbedServer>("http", std::vector<std::string>{"--root", (folder / "lobby" / "web").string()});
  ASSERT_GT((*web)->port(), 0);
  const std::string base = "http://127.0.0.1:" + std::to_string((*web)->port()) + "/";
  ASSERT_FALSE(GenerateLobbyContent((folder / "lobby").string(), base, loginHost, "", false, {}, activity).isNull());
  fs::copy(folder / "lobby" / "program", folder / "program",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Starts the program in `folder` with the extra environment; -1 when it cannot start.
inline pid_t StartLobby(const std::string& program, const std::filesystem::path& folder,
                        std::vector<std::string> variables) {
  // The toolkit's libraries lose a few blocks once per process.
  variables.push_back(std::string("LSAN_OPTIONS=suppressions=") + QV_SOURCE_DIR + "/tests/e2e/lsan.supp");
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(&variable[0]);
  for (char** variable = environ; *variable; ++variable) envp.push_back(*variable);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t lobby = -1;
  if (posix_spawn(&lobby, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) lobby = -1;
  posix_spawn_file_actions_destroy(&actions);
  return lobby;
}

// The lobby's command line as Login writes it: its caption and the lobby's number.
inline std::string LoginCommandLine(int number) {
  return std::string("QV_COMMAND_LINE=") + kLoginCaption + "|" + std::to_string(number);
}

// Login's end of the channel in the test process: its window, and on the lobby's announcement the
// mapping "IPC_QV" and the hand-over (the account with the digest, a guest request, or nothing).
class LoginEnd {
 public:
  enum class HandOver { kNothing, kAccount, kGuest };

  struct AccountOption {
    char szAccount[32];
    char szPassword[33];
    char szPassMD5[33];
  };
  static_assert(sizeof(AccountOption) == 98, "the account record is 98 bytes");

  LoginEnd(HandOver handOver, std::string account, std::string digest, int lobby)
      : handOver_(handOver), account_(std::move(account)), digest_(std::move(digest)), lobbyCaption_(LobbyCaption(lobby)) {
    current_ = this;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &LoginEnd::Proc;
    windowClass.lpszClassName = kLoginCaption;
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, kLoginCaption, kLoginCaption, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  }
  ~LoginEnd() {
    if (mapping_) CloseHandle(mapping_);
    DestroyWindow(window_);
    UnregisterClassA(kLoginCaption, nullptr);
    current_ = nullptr;
  }
  LoginEnd(const LoginEnd&) = delete;
  LoginEnd& operator=(const LoginEnd&) = delete;

  // Writes one block for the lobby; false before the lobby announced its end.
  bool Send(WORD main, WORD sub, const void* data = nullptr, WORD size = 0) {
    auto* view = mapping_ ? static_cast<unsigned char*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, kViewSize))
                          : nullptr;
    if (!view) return false;
    const WORD head[4] = {static_cast<WORD>(size + 8), 0, main, sub};
    std::memcpy(view, head, sizeof head);
    if (size) std::memcpy(view + 8, data, size);
    UnmapViewOfFile(view);
    return PostMessageA(lobbyPipe_, kPipeNotify, 0, 0) != FALSE;
  }

  bool announced = false;  // the lobby opened its end
  std::vector<int> codes;  // the sub codes of main 100, in order
  std::string loggedInAccount;

 private:
  static constexpr UINT kPipeCreated = 1073;
  static constexpr UINT kPipeNotify = 1074;
  static constexpr DWORD kViewSize = 2046;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (current_ && message == kPipeCreated) current_->OnCreated();
    if (current_ && message == kPipeNotify) current_->OnNotify();
    return DefWindowProcA(window, message, wParam, lParam);
  }

  void OnCreated() {
    HWND lobby = FindWindowA(lobbyCaption_.c_str(), lobbyCaption_.c_str());
    lobbyPipe_ = lobby ? FindWindowExA(lobby, nullptr, "PIPEINFO", "PIPEINFO") : nullptr;
    if (!mapping_) mapping_ = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "IPC_QV");
    if (!lobbyPipe_ || !mapping_) return;
    announced = true;
    if (handOver_ == HandOver::kGuest) {
      Send(200, 5);
    } else if (handOver_ == HandOver::kAccount) {
      AccountOption account{};
      std::snprintf(account.szAccount, sizeof account.szAccount, "%s", account_.c_str());
      std::snprintf(account.szPassMD5, sizeof account.szPassMD5, "%s", digest_.c_str());
      Send(200, 1, &account, sizeof account);
    }
  }

  void OnNotify() {
    auto* view = static_cast<const unsigned char*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, kViewSize));
    if (!view) return;
    WORD head[4];
    std::memcpy(head, view, sizeof head);
    if (head[2] == 100 && head[3] == 3 && head[0] == 8 + sizeof(AccountOption)) {
      AccountOption account;
      std::memcpy(&account, view + 8, sizeof account);
      account.szAccount[sizeof account.szAccount - 1] = '\0';
      loggedInAccount = account.szAccount;
    }
    if (head[2] == 100) codes.push_back(head[3]);
    UnmapViewOfFile(view);
  }

  static inline LoginEnd* current_ = nullptr;
  HandOver handOver_;
  std::string account_;
  std::string digest_;
  std::string lobbyCaption_;
  HWND window_ = nullptr;
  HWND lobbyPipe_ = nullptr;
  HANDLE mapping_ = nullptr;
};

}  // namespace qvtest

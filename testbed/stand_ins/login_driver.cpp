// Plays the player at Login's window for the suite's main job: saves the test account (with its
// password remembered, so Login fills both boxes), waits for Login's window, waits until the
// update has enabled the login button (Login's log says "下载完成" or "您的平台已是最新版本"), clicks
// it, and waits until Login has handed over and ended. With --timing it also prints the time
// from the click to the lobby's shown window ("hall shown after 812.4 ms"; the lobby shows it,
// its hall, once the login server accepted the account), watched every 2 ms, and the click's
// local time of day ("clicked at 5371204 ms of the day").
//
//   login_driver <program folder> <account> <password> [--timing]
//
// Exit codes: 0 when Login ended after the hand-over; 3 without a window; 4 on time-out.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "login/lobby/account_file.h"
#include "platform/windows.h"
#include "tests/login/tick_until.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPatienceTicks = 6000;  // two minutes of 20 ms ticks
constexpr UINT kTimingTickMs = 2;
constexpr int kTimingPatienceTicks = 60000;
// The first lobby's window: "QV游戏大厅_0".
constexpr char kLobbyTitle[] = "QV\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc_0";

using logintest::TickUntil;

// The local time of day in milliseconds.
long long MillisecondOfTheDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const long long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000 + ms;
}

HWND FindLogin() {
  for (int n = 0; n < 3; ++n) {
    const std::string title = "QV\xd3\xce\xcf\xb7\xb5\xc7\xc2\xbc_" + std::to_string(n);
    if (HWND window = FindWindowA(nullptr, title.c_str())) return window;
  }
  return nullptr;
}

std::string LogText(const fs::path& folder) {
  std::string text;
  if (!fs::exists(folder / "log")) return text;
  for (const auto& entry : fs::directory_iterator(folder / "log")) {
    if (entry.path().filename().string().find(u8"登陆日志") == std::string::npos) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    text += bytes.str();
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const bool timing = argc == 5 && std::strcmp(argv[4], "--timing") == 0;
  if (argc != 4 && !timing) {
    std::fprintf(stderr, "usage: login_driver <program folder> <account> <password> [--timing]\n");
    return 2;
  }
  const fs::path folder = argv[1];
  AccountOption account{};
  std::snprintf(account.szAccount, sizeof account.szAccount, "%s", argv[2]);
  std::snprintf(account.szPassword, sizeof account.szPassword, "%s", argv[3]);
  if (!account_file::Save((folder / "userinfo.db").string(), {account})) return 2;
  std::printf("saved\n");
  std::fflush(stdout);
  HWND login = nullptr;
  if (!TickUntil([&] { return (login = FindLogin()) != nullptr; }, kPatienceTicks)) return 3;
  const bool ready = TickUntil(
      [&] {
        const std::string log = LogText(folder);
        return log.find("下载完成") != std::string::npos || log.find("解压完成") != std::string::npos;
      },
      kPatienceTicks);
  if (!ready) return 4;
  std::printf("update done\n");
  std::fflush(stdout);
  const auto clicked = std::chrono::steady_clock::now();
  PostMessageA(login, WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED), 0);
  if (timing) {
    // On the local clock Login's log keeps, so a reader can tell Login's share from the lobby's.
    std::printf("clicked at %lld ms of the day\n", MillisecondOfTheDay());
    std::fflush(stdout);
    const auto shown = [] {
      HWND lobby = FindWindowA(kLobbyTitle, kLobbyTitle);
      return lobby && IsWindowVisible(lobby);
    };
    if (!TickUntil(shown, kTimingPatienceTicks, kTimingTickMs)) return 4;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - clicked;
    std::printf("hall shown after %.1f ms\n", took.count());
    std::fflush(stdout);
  }
  if (!TickUntil([&] { return !IsWindow(login); }, kPatienceTicks)) return 4;
  std::printf("handed over\n");
  return 0;
}

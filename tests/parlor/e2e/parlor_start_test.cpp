// The lobby program end to end: started as Login starts it, it shows its frame with the global
// dialogs, writes its log, and shuts down in order when the user leaves from its exit window.
// The test plays Login's end: its window, the command line; it finds the lobby window by its
// caption and sends it the user's commands and clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "parlor/views/title/exit_extend.h"
#include "platform/backend/renderer.h"
#include "tests/parlor/e2e/lobby_launch.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kMenuAbout = 1128;
using qvtest::ReadAll;
using qvtest::StartLobby;
using qvtest::TickUntil;

void Click(HWND window, int x, int y) {
  PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

TEST(ParlorStartTest, StartsFromLoginsCommandLineShowsItsFrameLogsAndShutsDownInOrder) {
  const fs::path folder = fs::temp_directory_path() / ("qv-parlor-e2e-" + std::to_string(getpid()));
  fs::remove_all(folder);
  ASSERT_TRUE(qvtest::MakeLobbyFolder(folder));
  const fs::path screenshot = folder / "lobby.png", boxes = folder / "msgbox.log";

  // Login's "%s|%d": its window caption (GBK bytes) and the number of lobbies already running.
  // Login is there (its window) but hands nothing over.
  qvtest::LoginEnd login(qvtest::LoginEnd::HandOver::kNothing, "", "", 0);
  std::vector<std::string> variables = {qvtest::LoginCommandLine(0), "QV_LAST_FRAME_PNG=" + screenshot.string(),
                                        "QV_MSGBOX_LOG=" + boxes.string()};
  const pid_t lobby = StartLobby((folder / "Parlor.exe").string(), folder, variables);
  ASSERT_GT(lobby, 0);

  // The lobby window's caption is "QV游戏大厅_0".
  const char* caption = "QV\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc_0";
  HWND window = nullptr;
  int status = 0;
  bool exited = false;
  EXPECT_TRUE(TickUntil([&] {
    window = FindWindowA(caption, caption);
    exited = waitpid(lobby, &status, WNOHANG) == lobby;
    return window != nullptr || exited;
  }));
  ASSERT_FALSE(exited) << ReadAll(boxes);
  ASSERT_NE(window, nullptr);

  // The tray menu's about command shows the about box; closing the window (what the menu's exit
  // command posts) shows the exit window over it; its quit button ends the lobby.
  PostMessageA(window, WM_COMMAND, kMenuAbout, 0);
  PostMessageA(window, WM_CLOSE, 0, 0);
  // The lobby stays hidden until it is logged in; closing shows it, and its first frame is
  // awaited before the click, so the picture holds the dialogs.
  EXPECT_TRUE(TickUntil([&] { return fs::exists(screenshot) && fs::file_size(screenshot) > 0; }));
  const int exitX = static_cast<int>((1024 - CExitExtend::kWidth) / 2) + 110;
  const int exitY = static_cast<int>((738 - CExitExtend::kHeight) / 2);
  Click(window, exitX + static_cast<int>(CExitExtend::kQuitX) + 10, exitY + static_cast<int>(CExitExtend::kButtonsY) + 10);
  EXPECT_TRUE(TickUntil([&] { return exited = waitpid(lobby, &status, WNOHANG) == lobby; }));
  if (!exited) {
    kill(lobby, SIGKILL);
    waitpid(lobby, &status, 0);
  }
  ASSERT_TRUE(exited);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadAll(boxes), "");

  // Its log: the two start-up lines, each in the lobby's line format, in the folder's log of the
  // day ("<date>-大厅日志.txt"; the lobby's day, which is not the test's if midnight passed).
  const std::string logSuffix = "-\xe5\xa4\xa7\xe5\x8e\x85\xe6\x97\xa5\xe5\xbf\x97.txt";
  std::vector<fs::path> logs;
  if (fs::exists(folder / "log")) {
    for (const auto& entry : fs::directory_iterator(folder / "log")) logs.push_back(entry.path());
  }
  std::sort(logs.begin(), logs.end());
  std::string text;
  for (const fs::path& log : logs) {
    const std::string name = log.filename().string();
    const bool daily = name.size() > logSuffix.size() &&
                       name.compare(name.size() - logSuffix.size(), logSuffix.size(), logSuffix) == 0;
    EXPECT_TRUE(daily) << name;
    text += ReadAll(log);
  }
  const std::string starting = "] \xd5\xfd\xd4\xda\xc6\xf4\xb6\xaf\xb4\xf3\xcc\xfc\xd6\xd0......;\r\n[";
  EXPECT_NE(text.find(starting), std::string::npos) << text;
  EXPECT_NE(text.find("] _____________________________;\r\n"), std::string::npos);

  // Its last frame: the title bar across the top, from the generated pictures.
  ASSERT_TRUE(fs::exists(screenshot));
  if (const char* keep = std::getenv("QV_KEEP_SCREENSHOTS")) {
    fs::copy_file(screenshot, fs::path(keep) / "parlor_start.png", fs::copy_options::overwrite_existing);
  }
  qvwin::backend::Image image;
  ASSERT_TRUE(qvwin::backend::DecodeImageFile(screenshot.string(), &image, nullptr));
  ASSERT_EQ(image.width, 1024);
  ASSERT_EQ(image.height, 738);
  auto pixel = [&](int x, int y) { return image.pixels[static_cast<size_t>(y) * image.width + x]; };
  EXPECT_NE(pixel(300, 40), pixel(300, 600));  // the title bar
  fs::remove_all(folder);
}

// An installation path longer than the path buffers: the lobby refuses to start, says so in its
// two boxes and ends with 0, instead of cutting paths into other files' names.
TEST(ParlorStartTest, ALongInstallPathFailsCleanly) {
  const fs::path base = fs::temp_directory_path() / ("qv-parlor-deep-" + std::to_string(getpid()));
  fs::path deep = base;
  while (deep.string().size() < 300) deep /= "installation-folder";
  fs::create_directories(deep);
  // The program itself is copied, so its own path is the long one; its libraries are linked.
  qvtest::InstallLobbyProgram(deep);
  const fs::path boxes = base / "msgbox.log";
  const pid_t lobby = StartLobby((deep / "Parlor.exe").string(), base,
                                 {"QV_COMMAND_LINE=login|0", "QV_MSGBOX_LOG=" + boxes.string()});
  ASSERT_GT(lobby, 0);
  int status = 0;
  ASSERT_EQ(waitpid(lobby, &status, 0), lobby);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string shown = ReadAll(boxes);  // the boxes are logged in UTF-8
  const size_t first = shown.find(u8"初始化大厅界面失败，请重新登陆");
  EXPECT_NE(first, std::string::npos) << shown;
  EXPECT_NE(shown.find(u8"大厅初始化失败", first), std::string::npos) << shown;
  fs::remove_all(base);
}

}  // namespace

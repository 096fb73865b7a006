// The whole desktop's hot key and the system tray on a real X11 server (Xvfb, with SDL's X11
// driver): a key pressed through XTest (xdotool) reaches the program as WM_HOTKEY while its
// window is hidden, and the tray icon is docked in a stand-in system tray whose click comes back
// as the icon's callback message, on which the program's menu opens and is clicked. Skipped
// where Xvfb or xdotool is not installed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/desktop.h"
#include "platform/windows.h"
#include "tests/platform/win32/child_process.h"

namespace {

constexpr UINT kTrayMessage = WM_APP + 1;

std::string Found(const char* program) {
  for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
    const std::string path = std::string(folder) + program;
    if (std::filesystem::exists(path)) return path;
  }
  return {};
}

pid_t Spawn(const std::vector<std::string>& args, posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

std::vector<MSG>& Received() {
  static std::vector<MSG> received;
  return received;
}

pid_t& MenuClicker() {
  static pid_t clicker = -1;
  return clicker;
}

// Leaves a menu still open a second after the clicking program ended, so a click that went
// astray fails the test instead of holding it.
VOID CALLBACK CloseStrayMenu(HWND, UINT, UINT_PTR, DWORD) {
  static int ticksSinceClicker = 0;
  if (MenuClicker() > 0 && waitpid(MenuClicker(), nullptr, WNOHANG) == MenuClicker()) {
    MenuClicker() = 0;
    ticksSinceClicker = 0;
  }
  HWND menu = FindWindowA("#32768", nullptr);
  if (MenuClicker() == 0 && menu && ++ticksSinceClicker > 20) PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
}

// What a program does on a right click of its icon: its menu at the pointer.
void OpenTrayMenu(HWND window) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 201, u"关于");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, 202, u"退出");
  SetForegroundWindow(window);
  // The second item lies 30 to 50 pixels down the menu; the click waits for the menu to show.
  MenuClicker() = Spawn({Found("xdotool"), "search", "--sync", "--onlyvisible", "--name", "#32768", "mousemove",
                         "--window", "%1", "30", "40", "click", "1"});
  const UINT_PTR guard = SetTimer(nullptr, 0, 50, CloseStrayMenu);
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, 100, 100, 0, window, nullptr);
  KillTimer(nullptr, guard);
  if (MenuClicker() > 0) {
    // The menu went without the click: the clicking program waits for it no more.
    kill(MenuClicker(), SIGTERM);
    waitpid(MenuClicker(), nullptr, 0);
  }
  DestroyMenu(menu);
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HOTKEY || message == kTrayMessage || message == WM_COMMAND) {
    Received().push_back(MSG{window, message, wParam, lParam, 0, {}});
  }
  if (message == kTrayMessage && lParam == WM_RBUTTONUP) OpenTrayMenu(window);
  return DefWindowProcW(window, message, wParam, lParam);
}

// Runs the message loop until `done` says so, for at most about ten seconds (a thread timer
// wakes the loop every 10 ms while the X server and the stand-in tray answer).
template <typename Done>
bool PumpUntil(Done done) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  for (int round = 0; round < 1000 && !done(); ++round) {
    MSG msg;
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  KillTimer(nullptr, timer);
  return done();
}

bool HasMessage(UINT message, LPARAM lParam) {
  for (const MSG& m : Received()) {
    if (m.message == message && (message == WM_HOTKEY || m.lParam == lParam)) return true;
  }
  return false;
}

bool HasCommand(WPARAM id) {
  for (const MSG& m : Received()) {
    if (m.message == WM_COMMAND && m.wParam == id) return true;
  }
  return false;
}

TEST(DesktopX11Child, PlaysTheProgramOnTheXServer) {
  if (qvtest::ChildRole("QV_DESKTOP_ROLE").empty()) GTEST_SKIP() << "runs only as the child of DesktopX11";
  ASSERT_TRUE(qvwin::backend::StartStandInTray());
  WNDCLASSW wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = u"QvDesktopX11";
  ASSERT_NE(RegisterClassW(&wc), 0);
  HWND window = CreateWindowExW(0, u"QvDesktopX11", u"boss key", WS_POPUP, 10, 10, 120, 80, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);

  ASSERT_TRUE(RegisterHotKey(window, 7, MOD_CONTROL | MOD_ALT, 'X'));
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = window;
  icon.uID = 3;
  icon.uFlags = NIF_MESSAGE | NIF_TIP;
  icon.uCallbackMessage = kTrayMessage;
  std::u16string tip = u"QV 游戏";
  std::copy(tip.begin(), tip.end(), icon.szTip);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &icon));
  EXPECT_TRUE(PumpUntil([] { return qvwin::backend::StandInTrayDocked() == 1; })) << "the tray docks the icon";

  // With a desktop key and a docked icon, hiding strands nothing: the window goes.
  ShowWindow(window, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(window));
  qvwin::backend::StandInTrayFocusDesktop();

  // The key pressed on the desktop while no window of ours is shown.
  const pid_t press = Spawn({Found("xdotool"), "key", "ctrl+alt+x"});
  ASSERT_GT(press, 0);
  int status = 0;
  bool ended = false;
  EXPECT_TRUE(PumpUntil([&] { return ended = ended || waitpid(press, &status, WNOHANG) == press; }));
  EXPECT_TRUE(PumpUntil([] { return HasMessage(WM_HOTKEY, 0); })) << "WM_HOTKEY from the desktop";
  for (const MSG& m : Received()) {
    if (m.message != WM_HOTKEY) continue;
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_EQ(m.lParam, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'X'));
  }

  // A right click on the docked icon comes back as the callback message; the menu the program
  // opens on it shows, and a click on its second item is the program's command.
  ASSERT_TRUE(qvwin::backend::StandInTrayClick(2));
  EXPECT_TRUE(PumpUntil([] { return HasMessage(kTrayMessage, WM_RBUTTONUP); }));
  EXPECT_TRUE(HasMessage(kTrayMessage, WM_RBUTTONDOWN));
  EXPECT_TRUE(PumpUntil([] { return HasCommand(202); })) << "the tray menu's second item";
  EXPECT_FALSE(HasCommand(201));

  // The layered shape goes to the X server without trouble.
  SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
  ShowWindow(window, SW_SHOW);
  EXPECT_TRUE(SetLayeredWindowAttributes(window, RGB(255, 0, 0), 0, LWA_COLORKEY));
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);

  Shell_NotifyIconW(NIM_DELETE, &icon);
  UnregisterHotKey(window, 7);
  DestroyWindow(window);
  qvwin::backend::StopStandInTray();
  exit(HasFailure() ? 1 : qvtest::kChildPassed);
}

TEST(DesktopX11, HotKeyAndTrayIconWorkOnARealXServer) {
  const std::string xvfb = Found("Xvfb");
  if (xvfb.empty() || Found("xdotool").empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  // Xvfb picks a free display and writes its number on descriptor 3.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  const pid_t server = Spawn({xvfb, "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp"}, &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  ASSERT_GT(server, 0);
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char buffer[16];
  while (poll(&ready, 1, 20000) == 1) {
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<size_t>(got));
    if (number.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    FAIL() << "Xvfb did not start";
  }
  const int result = qvtest::WaitChildTest(qvtest::StartChildTest(
      "DesktopX11Child.PlaysTheProgramOnTheXServer",
      {"QV_DESKTOP_ROLE=child", "DISPLAY=:" + number, "SDL_VIDEODRIVER=x11"}));
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  EXPECT_EQ(result, qvtest::kChildPassed);
}

}  // namespace

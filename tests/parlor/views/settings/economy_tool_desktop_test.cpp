// The settings dialog's keys on a real X server (tools/login-xvfb runs it on Xvfb with SDL's X11
// driver): a hot key typed with xdotool on the focused lobby window sends its command, and the
// boss key typed on the desktop hides the lobby window and brings it back, as does a click on
// its icon in the (stand-in) system tray. Skipped headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/elements/root_container.h"
#include "engine/events/game_timer.h"
#include "parlor/app/global_unit.h"
#include "parlor/views/settings/economy_tool.h"
#include "platform/backend/backend.h"
#include "platform/backend/desktop.h"
#include "platform/windows.h"
#include "tests/engine/support/test_engine.h"
#include "tests/parlor/views/settings/mission_recorder.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

using Commands = qvtest::MissionRecorder;

// Ends the engine's loop once a condition holds, or after its last check (about ten seconds of
// the loop's clock).
class LoopUntil : public NEngine::CGameTimer {
 public:
  explicit LoopUntil(std::function<bool()> done) : done_(std::move(done)) { SetGameTimer(1, 20, 500); }
  bool OnGameTimer(WORD, DWORD, DWORD, DWORD remaining) override {
    if (!ended_ && (done_() || remaining == 0)) {
      ended_ = true;
      PostQuitMessage(0);
    }
    return true;
  }

 private:
  std::function<bool()> done_;
  bool ended_ = false;
};

void Xdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
}

TEST(DesktopSettingsKeys, HotKeyAndBossKeyFromRealXKeyEvents) {
  if (qvwin::backend::IsHeadless()) GTEST_SKIP() << "needs an X display: tools/login-xvfb runs it on Xvfb";
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_FAIL() << "xdotool is missing (Debian xdotool)";
  ASSERT_TRUE(qvwin::backend::StartStandInTray());
  setenv("SDL_RENDER_DRIVER", "software", 1);
  qvtest::ScratchFolder folder;
  folder.Write("log/.keep", "");
  const uint8_t savedMode = g_GlobalUnit.m_cbScreenMode;
  g_GlobalUnit.m_cbScreenMode = 1;

  qvtest::TestEngine engine;
  NEngine::CDxRootContainer root;
  ASSERT_TRUE(engine.InitEngine(&root));
  HWND window = engine.GetWindowsHdwd();
  Commands commands;
  {
    CEconomyTool tool((folder.Windows() + "\\").c_str());
    tool.m_pMissionSink = &commands;
    tool.InitEconomyTool();
    root.AddChild(&tool);
    // The account's file puts the boss key Ctrl+Alt+X in force.
    tool.GetOptionStore().LoadOptionFile(nullptr);
    tagHotKeyOption hotKey = tool.GetOptionStore().DefaultHotKey();
    tagBasisOption basis = tool.GetOptionStore().DefaultBasis();
    basis.bossKeyOn = 1;
    std::string file(reinterpret_cast<const char*>(&hotKey), sizeof hotKey);
    file.append(reinterpret_cast<const char*>(&basis), sizeof basis);
    folder.Write("log/optionplayer.udb", file);
    ASSERT_TRUE(tool.ApplyOption("player", false)) << "the desktop took the boss key";

    engine.ShowWindow(SW_SHOW);
    engine.AddNotifyIcon();
    SetForegroundWindow(window);
    {
      LoopUntil shown([&] { return IsWindowVisible(window) && GetFocus() == window && qvwin::backend::StandInTrayDocked() == 1; });
      engine.StartupEnginePtr();
    }
    ASSERT_EQ(GetFocus(), window);

    // F2 on the focused window: the trading exchange's command.
    Xdotool("key F2");
    {
      LoopUntil sent([&] { return !commands.sent.empty(); });
      engine.StartupEnginePtr();
    }
    EXPECT_EQ(commands.sent, std::vector<uint16_t>{103});

    // The boss key hides the lobby window, which has the focus...
    Xdotool("key ctrl+alt+x");
    {
      LoopUntil hidden([&] { return !IsWindowVisible(window); });
      engine.StartupEnginePtr();
    }
    EXPECT_FALSE(IsWindowVisible(window));
    // ...and, pressed on the desktop, brings it back.
    qvwin::backend::StandInTrayFocusDesktop();
    Xdotool("key ctrl+alt+x");
    {
      LoopUntil shown([&] { return IsWindowVisible(window) != FALSE; });
      engine.StartupEnginePtr();
    }
    EXPECT_TRUE(IsWindowVisible(window));
    // A hidden lobby also comes back by a click on its tray icon.
    Xdotool("key ctrl+alt+x");
    {
      LoopUntil hidden([&] { return !IsWindowVisible(window); });
      engine.StartupEnginePtr();
    }
    ASSERT_FALSE(IsWindowVisible(window));
    qvwin::backend::StandInTrayFocusDesktop();
    ASSERT_TRUE(qvwin::backend::StandInTrayClick(1));
    {
      LoopUntil shown([&] { return IsWindowVisible(window) != FALSE; });
      engine.StartupEnginePtr();
    }
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(commands.sent, std::vector<uint16_t>{103}) << "the boss key sends no command";
  }
  g_GlobalUnit.m_cbScreenMode = savedMode;
  qvwin::backend::StopStandInTray();
}

}  // namespace

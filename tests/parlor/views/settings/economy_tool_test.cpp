// The settings dialog: capturing keys on both pages, the per-account option file read and
// written through the dialog, the hot keys sending the title bar's commands and the boss key
// hiding and showing the lobby window. Keys come through the platform: pressed on the engine's
// window, and the boss key on the (headless) desktop.
#include "parlor/views/settings/economy_tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/elements/root_container.h"
#include "parlor/app/global_unit.h"
#include "platform/test/input.h"
#include "platform/windows.h"
#include "tests/engine/support/test_engine.h"
#include "tests/parlor/views/settings/mission_recorder.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

using Commands = qvtest::MissionRecorder;

// A file of 152 bytes: the given hot-key and basis blocks.
std::string OptionFile(const tagHotKeyOption& hotKey, const tagBasisOption& basis) {
  std::string data(reinterpret_cast<const char*>(&hotKey), sizeof hotKey);
  data.append(reinterpret_cast<const char*>(&basis), sizeof basis);
  return data;
}

// The engine's window with the dialog in its scene, in the normal screen mode; keys are pressed
// on the window and run through the engine's loop.
class EconomyToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    folder_.Write("log/.keep", "");
    savedMode_ = g_GlobalUnit.m_cbScreenMode;
    g_GlobalUnit.m_cbScreenMode = 1;
    ASSERT_TRUE(engine_.InitEngine(&root_));
    tool_.m_pMissionSink = &commands_;
    tool_.InitEconomyTool();
    root_.AddChild(&tool_);
  }
  void TearDown() override { g_GlobalUnit.m_cbScreenMode = savedMode_; }

  std::string Folder() const { return folder_.Windows() + "\\"; }
  HWND Window() { return engine_.GetWindowsHdwd(); }

  // The defaults with a few fields changed, as an account's file holds them.
  void WriteAccountFile(const char* account, uint16_t command0, const char* key0, int32_t bossOn, uint16_t bossModifiers,
                        uint16_t bossKey, const char* bossName) {
    tool_.GetOptionStore().LoadOptionFile(nullptr);
    tagHotKeyOption hotKey = tool_.GetOptionStore().DefaultHotKey();
    hotKey.commands[0] = command0;
    std::memset(hotKey.keyNames[0], 0, sizeof hotKey.keyNames[0]);
    std::strncpy(hotKey.keyNames[0], key0, sizeof hotKey.keyNames[0] - 1);
    WriteAccountFile(account, hotKey, bossOn, bossModifiers, bossKey, bossName);
  }
  void WriteAccountFile(const char* account, const tagHotKeyOption& hotKey, int32_t bossOn, uint16_t bossModifiers,
                        uint16_t bossKey, const char* bossName) {
    tagBasisOption basis = tool_.GetOptionStore().DefaultBasis();
    basis.bossKeyOn = bossOn;
    basis.bossModifiers = bossModifiers;
    basis.bossKey = bossKey;
    std::memset(basis.bossName, 0, sizeof basis.bossName);
    std::strncpy(basis.bossName, bossName, sizeof basis.bossName - 1);
    basis.secondOff = 1;
    basis.firstLevel = 40;
    folder_.Write(std::string("log/option") + account + ".udb", OptionFile(hotKey, basis));
  }

  // Keys pressed (positive) and released (negative) on the window, then the loop runs them.
  void Keys(std::initializer_list<int> keys) {
    for (int key : keys) ASSERT_TRUE(qvwin::test::InjectKey(Window(), key > 0 ? key : -key, key > 0));
    RunLoop();
  }
  void RunLoop() {
    PostQuitMessage(0);
    engine_.StartupEnginePtr();
  }
  void ShowLobby() {
    engine_.ShowWindow(SW_SHOW);
    SetForegroundWindow(Window());
    RunLoop();
  }

  qvtest::ScratchFolder folder_;
  uint8_t savedMode_ = 1;
  qvtest::TestEngine engine_;
  NEngine::CDxRootContainer root_;
  Commands commands_;
  CEconomyTool tool_{Folder().c_str()};
};

TEST_F(EconomyToolTest, StartsHiddenOnTheBasicPageWithTheDefaults) {
  EXPECT_FALSE(tool_._GetVisiable());
  EXPECT_EQ(tool_.GetPage(), CEconomyTool::PAGE_BASIC);
  EXPECT_STREQ(tool_.GetBossText(), "Ctrl+Alt+X");
  EXPECT_EQ(tool_.HotKeyCommand("F10"), 107);
  EXPECT_EQ(tool_.HotKeyCommand("f2"), 103);
  EXPECT_EQ(tool_.HotKeyCommand("F4"), 112);
  EXPECT_EQ(tool_.GetSwitch(1).GetCheck(), 1);
  EXPECT_EQ(tool_.GetLevel(1).GetValue(), 75);
  EXPECT_EQ(tool_.GetModeBox(1).GetCheck(), 1);
  // The start-up defaults register nothing and switch no screen mode.
  EXPECT_TRUE(commands_.sent.empty());
  EXPECT_FALSE(qvwin::test::PressDesktopKey('X', MOD_CONTROL | MOD_ALT));
}

struct CaptureCase {
  uint8_t page;
  std::vector<int> keys;  // pressed (positive), released (negative)
  const char* field;      // the key field afterwards
  uint16_t modifiers;     // the dialog's boss combination afterwards
  uint16_t key;
};

TEST_F(EconomyToolTest, CapturingAsATable) {
  const CaptureCase cases[] = {
      {CEconomyTool::PAGE_BASIC, {VK_CONTROL, VK_MENU, 'S', -'S', -VK_MENU, -VK_CONTROL}, "Ctrl+Alt+S", 6, 'S'},
      {CEconomyTool::PAGE_BASIC, {'S', -'S'}, "S", 6, 'S'},
      {CEconomyTool::PAGE_BASIC, {VK_SHIFT, 'S', -'S', -VK_SHIFT}, "Shift+S", 1, 'S'},
      {CEconomyTool::PAGE_BASIC, {VK_CONTROL, 'Q', -'Q', -VK_CONTROL}, "Ctrl+Q", 2, 'Q'},
      {CEconomyTool::PAGE_BASIC, {VK_BACK, -VK_BACK}, "无", 6, 'X'},
      {CEconomyTool::PAGE_BASIC, {VK_ESCAPE, -VK_ESCAPE}, "Esc", 6, 'X'},
      // Refused on the basic page: function keys, digits of the main row, space.
      {CEconomyTool::PAGE_BASIC, {VK_F5, -VK_F5, '1', -'1', VK_SPACE, -VK_SPACE}, "Ctrl+Alt+X", 6, 'X'},
      // The hot-key page takes function keys only, without modifiers.
      {CEconomyTool::PAGE_HOT_KEYS, {VK_F6, -VK_F6}, "F6", 6, 'X'},
      {CEconomyTool::PAGE_HOT_KEYS, {VK_CONTROL, VK_F7, -VK_F7, -VK_CONTROL}, "F7", 6, 'X'},
      {CEconomyTool::PAGE_HOT_KEYS, {'A', -'A', VK_BACK, -VK_BACK}, "F10", 6, 'X'},
  };
  for (const CaptureCase& c : cases) {
    tool_.ApplyOption(nullptr, true);
    if (c.page == CEconomyTool::PAGE_BASIC) tool_.OnBasisTab(NEngine::CEventArgs());
    else tool_.OnHotKeyTab(NEngine::CEventArgs());
    tool_.OnKeyFieldClick(NEngine::CEventArgs());
    ASSERT_TRUE(tool_.IsEditing());
    for (int key : c.keys) ASSERT_TRUE(qvwin::test::InjectKey(Window(), key > 0 ? key : -key, key > 0));
    RunLoop();
    EXPECT_STREQ(tool_.GetKeyFieldText(), c.field) << c.field;
    EXPECT_EQ(tool_.GetBossModifiers(), c.modifiers) << c.field;
    EXPECT_EQ(tool_.GetBossKey(), c.key) << c.field;
    // While capturing, no key sent a command.
    EXPECT_TRUE(commands_.sent.empty()) << c.field;
    tool_.ShowEconomyTool(2);
    EXPECT_FALSE(tool_.IsEditing());
  }
}

TEST_F(EconomyToolTest, AKeyAlreadyUsedMovesToTheSelectedRowAndTheOtherRowShowsNone) {
  tool_.OnHotKeyTab(NEngine::CEventArgs());
  EXPECT_STREQ(tool_.GetKeyFieldText(), "F10");  // row 0 selected
  tool_.OnKeyFieldClick(NEngine::CEventArgs());
  Keys({VK_F1, -VK_F1});
  tool_.OnModify(NEngine::CEventArgs());
  char key[28];
  ASSERT_TRUE(tool_.GetHotKeyList().GetKeyText(0, key));
  EXPECT_STREQ(key, "F1");
  ASSERT_TRUE(tool_.GetHotKeyList().GetKeyText(1, key));
  EXPECT_STREQ(key, "无");
  EXPECT_FALSE(tool_.GetHotKeyList().GetKeyText(5, key));
  // The hot keys change with the next store.
  EXPECT_EQ(tool_.HotKeyCommand("F1"), 106);
  tool_.StoreOption("");
  EXPECT_EQ(tool_.HotKeyCommand("F1"), 107);
}

TEST_F(EconomyToolTest, HotKeysSendTheirCommandsAndModifiersCountOnTheBasicPage) {
  Keys({VK_F2, -VK_F2});
  EXPECT_EQ(commands_.sent, std::vector<uint16_t>{103});
  // On the basic page Ctrl+F2 is another combination.
  Keys({VK_CONTROL, VK_F2, -VK_F2, -VK_CONTROL});
  EXPECT_EQ(commands_.sent, std::vector<uint16_t>{103});
  tool_.OnHotKeyTab(NEngine::CEventArgs());
  tool_.ShowEconomyTool(2);
  Keys({VK_CONTROL, VK_F2, -VK_F2, -VK_CONTROL, VK_F10, -VK_F10});
  EXPECT_EQ(commands_.sent, (std::vector<uint16_t>{103, 103, 107}));
  tool_.m_pMissionSink = nullptr;
  Keys({VK_F2, -VK_F2});
  EXPECT_EQ(commands_.sent.size(), 3u);
}

// Every command of the title bar runs from a hot key: those of the default block, and the
// others as an account's file may place them.
TEST_F(EconomyToolTest, EachTitleBarCommandRunsFromItsHotKey) {
  struct Row {
    uint16_t command;
    int key;
  };
  const Row defaults[] = {{107, VK_F10}, {106, VK_F1}, {103, VK_F2}, {111, VK_F3}, {112, VK_F4}};
  for (const Row& row : defaults) {
    commands_.sent.clear();
    Keys({row.key, -row.key});
    EXPECT_EQ(commands_.sent, std::vector<uint16_t>{row.command});
  }
  const Row others[] = {{101, VK_F5}, {102, VK_F6}, {104, VK_F7}, {105, VK_F8}, {108, VK_F9}};
  tool_.GetOptionStore().LoadOptionFile(nullptr);
  tagHotKeyOption hotKey = tool_.GetOptionStore().DefaultHotKey();
  for (int i = 0; i < 5; ++i) {
    hotKey.commands[i] = others[i].command;
    std::snprintf(hotKey.keyNames[i], sizeof hotKey.keyNames[i], "F%d",
                  static_cast<unsigned char>(others[i].key - VK_F1 + 1));  // F5 to F9: fits
  }
  WriteAccountFile("player", hotKey, 0, 6, 'X', "Ctrl+Alt+X");
  ASSERT_TRUE(tool_.ApplyOption("player", false));
  for (const Row& row : others) {
    commands_.sent.clear();
    Keys({row.key, -row.key});
    EXPECT_EQ(commands_.sent, std::vector<uint16_t>{row.command});
  }
}

TEST_F(EconomyToolTest, TheOptionFileGoesThroughTheDialogAndBack) {
  WriteAccountFile("player", 107, "F11", 1, 5, 'B', "Shift+Alt+B");
  ASSERT_TRUE(tool_.ApplyOption("player", false));
  EXPECT_STREQ(tool_.GetBossText(), "Shift+Alt+B");
  EXPECT_EQ(tool_.GetBossSwitch().GetCheck(), 1);
  EXPECT_EQ(tool_.GetSwitch(2).GetCheck(), 0);
  EXPECT_EQ(tool_.GetLevel(1).GetValue(), 40);
  EXPECT_EQ(tool_.HotKeyCommand("F11"), 107);
  tool_.GetSwitch(1).SetCheck(0);
  ASSERT_TRUE(tool_.StoreOption("player"));
  const std::string saved = folder_.Read("log/optionplayer.udb");
  ASSERT_EQ(saved.size(), 152u);
  tagHotKeyOption hotKey;
  tagBasisOption basis;
  std::memcpy(&hotKey, saved.data(), sizeof hotKey);
  std::memcpy(&basis, saved.data() + 100, sizeof basis);
  EXPECT_EQ(hotKey.commands[0], 107);
  EXPECT_EQ(hotKey.commands[4], 112);
  EXPECT_STREQ(hotKey.keyNames[0], "F11");
  EXPECT_STREQ(hotKey.labels[2], "交易所");
  EXPECT_EQ(basis.firstOff, 1);
  EXPECT_EQ(basis.secondOff, 1);
  EXPECT_EQ(basis.bossKeyOn, 1);
  EXPECT_EQ(basis.bossModifiers, 5);
  EXPECT_EQ(basis.bossKey, 'B');
  EXPECT_STREQ(basis.bossName, "Shift+Alt+B");
  EXPECT_EQ(basis.firstLevel, 40);
  EXPECT_EQ(basis.windowMode, 0);
}

TEST_F(EconomyToolTest, AShortFileOrAnotherAccountsFileChangesNothing) {
  WriteAccountFile("short", 101, "F9", 1, 5, 'B', "Shift+Alt+B");
  folder_.Write("log/optionshort.udb", folder_.Read("log/optionshort.udb").substr(0, 151));
  EXPECT_FALSE(tool_.ApplyOption("short", false));
  EXPECT_STREQ(tool_.GetBossText(), "Ctrl+Alt+X");
  EXPECT_EQ(tool_.HotKeyCommand("F9"), 0);
  EXPECT_FALSE(qvwin::test::PressDesktopKey('B', MOD_SHIFT | MOD_ALT));

  // Only bob has a file: alice's login reads nothing of it, and her store never writes it.
  WriteAccountFile("bob", 101, "F9", 1, 5, 'B', "Shift+Alt+B");
  const std::string bobs = folder_.Read("log/optionbob.udb");
  EXPECT_FALSE(tool_.ApplyOption("alice", false));
  EXPECT_EQ(tool_.HotKeyCommand("F9"), 0);
  tool_.StoreOption("bob");
  EXPECT_EQ(folder_.Read("log/optionbob.udb"), bobs);
  tool_.StoreOption("alice");
  EXPECT_EQ(folder_.Read("log/optionalice.udb").size(), 152u);
}

TEST_F(EconomyToolTest, AnAccountWithPathCharactersKeepsItsFileInTheLogFolder) {
  EXPECT_FALSE(tool_.ApplyOption("..\\..\\evil", false));
  tool_.StoreOption("..\\..\\evil");
  EXPECT_TRUE(folder_.Exists("log/option~2e2e5c2e2e5c6576696c.udb"));
  EXPECT_FALSE(folder_.Exists("../evil.udb"));
  EXPECT_FALSE(folder_.Exists("evil.udb"));
}

TEST_F(EconomyToolTest, TheBossKeyHidesTheLobbyAndShowsItAgain) {
  WriteAccountFile("player", 107, "F10", 1, 6, 'X', "Ctrl+Alt+X");
  ASSERT_TRUE(tool_.ApplyOption("player", false));
  ShowLobby();
  ASSERT_TRUE(IsWindowVisible(Window()));
  ASSERT_TRUE(qvwin::test::PressDesktopKey('X', MOD_CONTROL | MOD_ALT));
  RunLoop();
  EXPECT_FALSE(IsWindowVisible(Window()));
  ASSERT_TRUE(qvwin::test::PressDesktopKey('X', MOD_CONTROL | MOD_ALT));
  RunLoop();
  EXPECT_TRUE(IsWindowVisible(Window()));

  // Unticking the boss switch takes the key out of force.
  tool_.GetBossSwitch().SetCheck(0);
  NEngine::CObjectEvent<NEngine::CDxElement> click(&tool_.GetBossSwitch());
  tool_.OnCheck(click);
  ASSERT_TRUE(qvwin::test::PressDesktopKey('X', MOD_CONTROL | MOD_ALT));
  RunLoop();
  EXPECT_TRUE(IsWindowVisible(Window()));
}

TEST_F(EconomyToolTest, ABossKeyCapturedAndModifiedIsTheOneRegistered) {
  WriteAccountFile("player", 107, "F10", 1, 6, 'X', "Ctrl+Alt+X");
  ASSERT_TRUE(tool_.ApplyOption("player", false));
  ShowLobby();
  tool_.ShowEconomyTool(1);
  tool_.OnKeyFieldClick(NEngine::CEventArgs());
  Keys({VK_SHIFT, 'K', -'K', -VK_SHIFT});
  tool_.OnModify(NEngine::CEventArgs());
  EXPECT_STREQ(tool_.GetBossText(), "Shift+K");
  EXPECT_FALSE(qvwin::test::PressDesktopKey('X', MOD_CONTROL | MOD_ALT));
  ASSERT_TRUE(qvwin::test::PressDesktopKey('K', MOD_SHIFT));
  RunLoop();
  EXPECT_FALSE(IsWindowVisible(Window()));
  // Closing the dialog stores the new key under its name for the logged-in account.
  std::strcpy(g_GlobalUnit.m_UserData.szAccount, "player");
  tool_.OnClose(NEngine::CEventArgs());
  g_GlobalUnit.m_UserData.szAccount[0] = '\0';
  tagBasisOption basis;
  std::memcpy(&basis, folder_.Read("log/optionplayer.udb").data() + 100, sizeof basis);
  EXPECT_EQ(basis.bossModifiers, 1);
  EXPECT_EQ(basis.bossKey, 'K');
  EXPECT_STREQ(basis.bossName, "Shift+K");
}

}  // namespace


// What the match hall and the lobby's views rely on of the lobby's core, checked on the real
// classes: the file-version reader, the per-account option file, the item tip's refusal of an
// empty title, the process check, the crash dump's name and the interface-id compare.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/net/unknown_ex.h"
#include "parlor/app/crash_handler.h"
#include "parlor/app/file_version.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/option_store.h"
#include "platform/win32/scratch_folder.h"
#include "support/small_elf.h"

namespace {

TEST(LobbyCoreContract, FileVersionsSplitIntoFourNumbersAndAFileWithoutOneIsLeftAlone) {
  qvtest::ScratchFolder folder;
  folder.Write("Tourney.exe", qvtest::SmallElf::Versioned(1, 2, 3, 65535).Text());
  folder.Write("readme.txt", "no version");
  DWORD version[4] = {};
  ASSERT_TRUE(GetFileVersion(folder.Windows("Tourney.exe").c_str(), version));
  EXPECT_EQ(version[0], 1u);
  EXPECT_EQ(version[1], 2u);
  EXPECT_EQ(version[2], 3u);
  EXPECT_EQ(version[3], 65535u);
  DWORD untouched[4] = {0, 0, 0, 0};
  EXPECT_FALSE(GetFileVersion(folder.Windows("readme.txt").c_str(), untouched));
  EXPECT_EQ(untouched[0] | untouched[1] | untouched[2] | untouched[3], 0u);
}

TEST(LobbyCoreContract, WithoutAnAccountTheOptionsAreTheDefaults) {
  COptionStore store("Z:\\nowhere\\");
  ASSERT_TRUE(store.LoadOptionFile(nullptr));
  const tagHotKeyOption& keys = store.DefaultHotKey();
  const unsigned short commands[] = {107, 106, 103, 111, 112};
  const char* const labels[] = {"设置", "帮助", "交易所", "物品箱", "邮箱"};
  const char* const names[] = {"F10", "F1", "F2", "F3", "F4"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(keys.commands[i], commands[i]);
    EXPECT_STREQ(keys.labels[i], labels[i]);
    EXPECT_STREQ(keys.keyNames[i], names[i]);
  }
  const tagBasisOption& basis = store.DefaultBasis();
  EXPECT_EQ(basis.firstOff | basis.secondOff | basis.bossKeyOn | basis.thirdOff, 0);
  EXPECT_EQ(basis.firstLevel, 75);
  EXPECT_EQ(basis.secondLevel, 75);
  EXPECT_EQ(basis.thirdLevel, 75);
  EXPECT_EQ(basis.windowMode, 0);
  EXPECT_EQ(basis.bossModifiers, 6);
  EXPECT_EQ(basis.bossKey, 88);
  EXPECT_STREQ(basis.bossName, "Ctrl+Alt+X");
}

// The options are saved to the file of the account given, a first-time account's too; never with
// another account's options.
TEST(LobbyCoreContract, OptionsAreSavedToTheGivenAccountsFile) {
  qvtest::ScratchFolder folder;
  folder.Write("log/keep", "");
  COptionStore store((folder.Windows() + "\\").c_str());
  EXPECT_FALSE(store.LoadOptionFile("newbie")) << "no file yet";
  tagBasisOption basis = {};
  basis.bossKey = 77;
  store.CopyBasisOption(&basis);
  ASSERT_TRUE(store.SaveOptionFile("newbie"));
  EXPECT_EQ(folder.Read("log/optionnewbie.udb").size(), 152u);
  EXPECT_FALSE(store.SaveOptionFile("bob")) << "newbie's options are not bob's";
  EXPECT_FALSE(folder.Exists("log/optionbob.udb"));
  EXPECT_FALSE(store.SaveOptionFile("")) << "nothing for an empty account";
  COptionStore again((folder.Windows() + "\\").c_str());
  ASSERT_TRUE(again.LoadOptionFile("newbie"));
  EXPECT_EQ(again.CurrentBasis().bossKey, 77);
}

TEST(LobbyCoreContract, AnItemTipWithoutATitleShowsNothing) {
  IGlobalSink& sink = g_GlobalUnit;
  EXPECT_FALSE(sink.ShowItemTip("金币", "", "", 0));
  EXPECT_FALSE(sink.ShowItemTip("金币", nullptr, "", 0));
}

TEST(LobbyCoreContract, TheProcessCheckFindsARunningProgramWhateverTheCase) {
  IGlobalSink& sink = g_GlobalUnit;
  EXPECT_TRUE(sink.IsProcessRunning("tourney_lobby_tests"));
  EXPECT_TRUE(sink.IsProcessRunning("TOURNEY_LOBBY_TESTS"));
  EXPECT_FALSE(sink.IsProcessRunning("no_such_program.exe"));
}

TEST(LobbyCoreContract, TheLobbysDumpIsNamedAfterTheLocalTime) {
  SYSTEMTIME time = {};
  time.wYear = 2012, time.wMonth = 9, time.wDay = 5, time.wHour = 8, time.wMinute = 7, time.wSecond = 6;
  EXPECT_STREQ(crash_handler::DumpFileName(time).c_str(), "dt2012-09-05-08-07-06.dmp");
}

// Equal when the four 32-bit words are equal; answered only for a version word whose bytes 3, 2
// and 1 are all 1.
TEST(LobbyCoreContract, InterfaceIdsCompareByTheirWordsAndTheVersionWordsUpperBytes) {
  const GUID id = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  GUID other = id;
  EXPECT_TRUE(InterfaceMatches(id, 0x01010100, other));
  EXPECT_TRUE(InterfaceMatches(id, 0x010101FF, other)) << "byte 0 is not compared";
  EXPECT_FALSE(InterfaceMatches(id, 0x01020100, other));
  other.Data4[7] = 9;
  EXPECT_FALSE(InterfaceMatches(id, 0x01010100, other));
}

}  // namespace

// The match hall's global state: the game library's path and folder under the program folder, the
// web links unscrambled from config.ini of the current folder, and the global tip window.
#include "tourney/app/global_unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/or_encrypt.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/scratch_folder.h"

namespace {

// Returns the running program's path up to and including its last backslash, the form m_szRootPath
// is compared with.
std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  *(std::strrchr(path, '\\') + 1) = '\0';
  return path;
}

// Scrambles text with OREncryptData into a 600-byte buffer. config.ini holds its web links in this
// form, and InitGlobalUnit must turn them back into the plain links checked below.
std::string Scrambled(const char* text) {
  char out[600] = {};
  COREncrypt::OREncryptData(text, out, sizeof out);
  return out;
}

TEST(CircusGlobalUnit, PathsAndWebLinksFollowTheGameAndConfigIni) {
  qvtest::ScratchFolder folder;
  qvtest::CurrentDirectoryGuard directory;
  folder.Write("config.ini", "[hall_config]\r\nweb_match=" + Scrambled("http://127.0.0.1/match") +
                                 "\r\nweb_help=" + Scrambled("http://127.0.0.1/help") + "\r\n");
  std::filesystem::current_path(folder.Host());
  CGlobalUnit unit;
  // An empty or null game name is refused before a valid one is given.
  EXPECT_FALSE(unit.InitGlobalUnit(""));
  EXPECT_FALSE(unit.InitGlobalUnit(nullptr));
  ASSERT_TRUE(unit.InitGlobalUnit("cardgame"));
  const std::string root = ProgramFolder();
  EXPECT_EQ(unit.m_szRootPath, root);
  // Both paths sit under the program folder: the library as games\<name>\<name>.dll, the folder as
  // games\<name> with no trailing backslash.
  EXPECT_EQ(unit.m_szGameLibrary, root + "games\\cardgame\\cardgame.dll");
  EXPECT_EQ(unit.m_szGameFolder, root + "games\\cardgame");
  // web_adequate, web_match, web_personage, web_objective, web_help.
  EXPECT_STREQ(unit.m_szWebLinks[0], "");
  EXPECT_STREQ(unit.m_szWebLinks[1], "http://127.0.0.1/match");
  EXPECT_STREQ(unit.m_szWebLinks[4], "http://127.0.0.1/help");
}

TEST(CircusGlobalUnit, ATooLongGameNameIsRefused) {
  CGlobalUnit unit;
  // A 200-character name is refused and leaves the library path empty.
  EXPECT_FALSE(unit.InitGlobalUnit(std::string(200, 'g').c_str()));
  EXPECT_STREQ(unit.m_szGameLibrary, "");
}

TEST(CircusGlobalUnit, StartsWithTheGameServerPortUnsetAndTheFirstStage) {
  CGlobalUnit unit;
  // A fresh unit has port 0xFFFF and stage counter and header both 1. ShowTip and HideTip fail
  // before any tip window exists.
  EXPECT_EQ(unit.m_wGamePort, 0xFFFF);
  EXPECT_EQ(unit.m_dwStageCounter, 1u);
  EXPECT_EQ(unit.m_cbStageHeader, 1);
  EXPECT_FALSE(unit.ShowTip("title", nullptr));
  EXPECT_FALSE(unit.HideTip()) << "no tip window to hide";
}

}  // namespace

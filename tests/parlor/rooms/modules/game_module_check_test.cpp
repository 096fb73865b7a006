/*
 * Judges the installed files of a game module against the digests in Games.xml. CheckGameFile
 * rates one file under <root>/games/<stem>/ as missing, outdated or current, and
 * CHallViewItem::CheckGameModule folds a module's files into stale flags, with 0 when all are
 * current. The fixture generates test-bed content, points the global root path at its program
 * folder and loads that Games.xml into the global unit; TearDown restores the root. ListFiles
 * swaps in a list whose every entry carries the digest of "x", so any file written as "x" counts
 * as current.
 */
#include "parlor/rooms/modules/game_module_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/net/md5_64.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "support/content_generator.h"

namespace {

namespace fs = std::filesystem;

// The test bed's program folder with the module cardgame (.dll, .mfd, .aud) and its Games.xml.
class GameModuleCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = fs::temp_directory_path() / ("qv-module-check-" + std::to_string(getpid()));
    fs::remove_all(out_);
    ASSERT_FALSE(qvtest::GenerateLobbyContent(out_.string(), "http://127.0.0.1:1/", "127.0.0.1").isNull());
    program_ = out_ / "program";
    std::memcpy(savedRoot_, g_GlobalUnit.m_szRootPath, sizeof savedRoot_);
    // The trailing slash lets module paths be appended straight onto the root.
    std::snprintf(g_GlobalUnit.m_szRootPath, sizeof g_GlobalUnit.m_szRootPath, "%s/", program_.c_str());
    ASSERT_TRUE(g_GlobalUnit.m_GamesXml.LoadFile((out_ / "web" / "update" / "Games.xml").c_str()));
  }
  void TearDown() override {
    std::memcpy(g_GlobalUnit.m_szRootPath, savedRoot_, sizeof savedRoot_);
    fs::remove_all(out_);
  }
  fs::path Module(const std::string& file) { return program_ / "games" / "cardgame" / file; }
  // A games list that carries exactly these files, each with the digest of the text "x".
  static void ListFiles(const std::vector<std::string>& names) {
    // The digest of the one byte "x", matching what Write stores in the tests that use ListFiles.
    MD5_64 digest("x", 1);
    std::string text = "<games><RELEASE><Info count=\"" + std::to_string(names.size()) + "\">";
    for (const std::string& name : names) text += "<SETUP name=\"" + name + "\"><MD5>" + digest.toString() + "</MD5></SETUP>";
    ASSERT_TRUE(g_GlobalUnit.m_GamesXml.LoadText(text + "</Info></RELEASE></games>"));
  }
  void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path out_, program_;
  // Sized from the global field itself, so the save and restore copies match it exactly.
  char savedRoot_[sizeof g_GlobalUnit.m_szRootPath];
};

TEST_F(GameModuleCheck, FilesAreMissingOutdatedOrCurrentByTheirDigests) {
  EXPECT_EQ(CheckGameFile("cardgame.dll"), kGameFileCurrent);
  EXPECT_EQ(CheckGameFile("cardgame.mfd"), kGameFileCurrent);
  EXPECT_EQ(CheckGameFile("cardgame.enc"), kGameFileMissing);
  // A null or empty name is treated as missing, not as an error.
  EXPECT_EQ(CheckGameFile(nullptr), kGameFileMissing);
  EXPECT_EQ(CheckGameFile(""), kGameFileMissing);
  // Zero means no flag is set: every file of the generated module matches its digest.
  EXPECT_EQ(CHallViewItem::CheckGameModule("cardgame.dll"), 0);
  Write(Module("cardgame.mfd"), "changed");
  EXPECT_EQ(CheckGameFile("cardgame.mfd"), kGameFileOutdated);
  // Only the .mfd changed, so only its flag is raised.
  EXPECT_EQ(CHallViewItem::CheckGameModule("cardgame.dll"), kModuleMfdStale);
}

TEST_F(GameModuleCheck, ModuleFlagsAsATable) {
  struct Case {
    const char* name;
    const char* removed;
    uint8_t flags;
  } cases[] = {
      {"cardgame.dll", "cardgame.dll", 9},  // the .dll missing, both packs current
      {"cardgame.dll", "cardgame.aud", 4},
      {"other.dll", nullptr, 13},           // nothing of it installed
  };
  for (const Case& c : cases) {
    std::string kept;
    if (c.removed) {
      // The removed file's bytes are kept and written back after the check, so each case starts
      // from the whole module.
      std::ifstream in(Module(c.removed), std::ios::binary);
      kept.assign(std::istreambuf_iterator<char>(in), {});
      fs::remove(Module(c.removed));
    }
    EXPECT_EQ(CHallViewItem::CheckGameModule(c.name), c.flags) << c.name << " without " << (c.removed ? c.removed : "-");
    if (c.removed) Write(Module(c.removed), kept);
  }
}

TEST_F(GameModuleCheck, FilesAreFoundWithoutRegardToLetterCase) {
  // Installed under other letter cases than the server's records name them.
  fs::rename(program_ / "games" / "cardgame", program_ / "games" / "CardGame");
  for (const char* extension : {".dll", ".mfd", ".aud"}) {
    fs::rename(program_ / "games" / "CardGame" / (std::string("cardgame") + extension),
               program_ / "games" / "CardGame" / (std::string("CARDGAME") + extension));
  }
  // The lookup on disk ignores letter case in both the folder and the file names.
  EXPECT_EQ(CheckGameFile("cardgame.dll"), kGameFileCurrent);
  EXPECT_EQ(CHallViewItem::CheckGameModule("cardgame.dll"), 0);
  // Games.xml names its files exactly: another spelling is not listed, and so not current.
  EXPECT_EQ(CHallViewItem::CheckGameModule("CardGame.DLL"), kModuleDllStale | kModuleMfdStale | kModuleAudStale);
}

TEST_F(GameModuleCheck, MatchGamesUseTheEncPictures) {
  ASSERT_TRUE(IsMatchGameModule("CircusLand.dll"));
  EXPECT_FALSE(IsMatchGameModule("circusland.dll")) << "the list is compared exactly";
  ListFiles({"CircusLand.dll", "CircusLand.aud", "CircusLand.enc"});
  for (const char* extension : {".dll", ".aud"}) Write(program_ / "games" / "CircusLand" / (std::string("CircusLand") + extension), "x");
  // The .enc is listed but not written, so only its flag is raised; the .mfd, neither listed nor
  // written, adds none.
  EXPECT_EQ(CHallViewItem::CheckGameModule("CircusLand.dll"), kModuleEncStale);
  Write(program_ / "games" / "CircusLand" / "CircusLand.enc", "x");
  EXPECT_EQ(CHallViewItem::CheckGameModule("CircusLand.dll"), 0);
}

TEST_F(GameModuleCheck, ANameWithoutADotIsRefusedAndAFileNameWithoutOneIsItsOwnFolder) {
  // A null name or one without a dot reports only the library as stale.
  EXPECT_EQ(CHallViewItem::CheckGameModule("cardgame"), kModuleDllStale);
  EXPECT_EQ(CHallViewItem::CheckGameModule(nullptr), kModuleDllStale);
  Write(program_ / "games" / "readme" / "readme", "x");
  // The file exists but is not in the list, so it counts as outdated, not missing.
  EXPECT_EQ(CheckGameFile("readme"), kGameFileOutdated) << "found, but not listed";
  ListFiles({"readme"});
  EXPECT_EQ(CheckGameFile("readme"), kGameFileCurrent);
}

TEST_F(GameModuleCheck, NamesThatAreNotPlainFileNamesNeverBecomePaths) {
  // "..\x.dll" would name games\..\x\..\x.dll, that is <program>\x.dll, outside the games folder.
  fs::create_directories(program_ / "x");
  Write(program_ / "x.dll", "x");
  Write(program_ / "games" / "x" / "x.dll", "x");
  ListFiles({"x.dll"});
  // The plain name resolves under games/x, not to the copy placed directly in the program folder.
  EXPECT_EQ(CheckGameFile("x.dll"), kGameFileCurrent);
  // Each name has a path part, a drive, a space or an empty stem, so none is ever looked up on
  // disk.
  for (const char* name : {"..\\x.dll", "../x.dll", "games\\x.dll", "c:x.dll", "x y.dll", "..dll"}) {
    EXPECT_FALSE(IsPlainModuleName(name)) << name;
    EXPECT_EQ(CheckGameFile(name), kGameFileMissing) << name;
  }
  // The cut-off sits between 63 and 64 characters.
  EXPECT_FALSE(IsPlainModuleName(std::string(64, 'a').c_str()));
  EXPECT_TRUE(IsPlainModuleName(std::string(63, 'a').c_str()));
}

}  // namespace

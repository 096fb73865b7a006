// The files of a game module: plain names only, every file under games\<module>\, staged and
// installed only when Games.xml vouches for all of them.
#include "parlor/rooms/modules/module_install.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/md5_64.h"
#include "gadgets/games_xml.h"

namespace {

namespace fs = std::filesystem;

// The stem is the name before its last dot, so "x.y.dll" gives "x.y". Letters, digits, '_' and '-'
// pass, while bytes outside ASCII, spaces, empty stems and stems of 32 characters or more are
// refused.
TEST(ModuleInstall, OnlyPlainModuleNamesHaveAStem) {
  struct Case {
    const char* name;
    const char* stem;  // null: refused
  } cases[] = {
      {"cardgame.dll", "cardgame"}, {"x.y.dll", "x.y"}, {"Card_Game-2.dll", "Card_Game-2"},
      {"..\\..\\Parlor.dll", nullptr}, {"../x.dll", nullptr}, {"a/b.dll", nullptr}, {"a\\b.dll", nullptr},
      {"c:x.dll", nullptr}, {"nodot", nullptr}, {".dll", nullptr}, {"a..dll", nullptr}, {"", nullptr},
      {"\xc5\xc6.dll", nullptr}, {"a b.dll", nullptr},
      {"abcdefghijklmnopqrstuvwxyz01234.dll", "abcdefghijklmnopqrstuvwxyz01234"},
      {"abcdefghijklmnopqrstuvwxyz012345.dll", nullptr},  // a stem of 32 does not fit its field
  };
  for (const Case& c : cases) {
    std::string stem;
    // The result is true exactly when a stem is expected, and the stem is compared only in those
    // cases.
    EXPECT_EQ(module_install::ModuleStem(c.name, &stem), c.stem != nullptr) << c.name;
    if (c.stem) {
      EXPECT_EQ(stem, c.stem);
    }
  }
  EXPECT_FALSE(module_install::ModuleStem(nullptr, nullptr));
}

TEST(ModuleInstall, PartsPlanTheirUrlsAndTargetsLibraryFirst) {
  std::vector<tagModuleFile> files;
  // Parts 5 is 1 | 4, the library and the .aud.
  ASSERT_TRUE(module_install::PlanModuleFiles("C:\\qv\\", "http://h/m/", "card.bin", 5, &files));
  ASSERT_EQ(files.size(), 2u);
  // The library's URL keeps the module name as given, while its target is always <stem>.dll inside
  // games\<stem>\.
  EXPECT_EQ(files[0].strUrl, "http://h/m/games/card.bin");
  EXPECT_EQ(files[0].strTarget, "C:\\qv\\games\\card\\card.dll");
  // Each file is first written to its target plus ".new".
  EXPECT_EQ(files[0].strStaging, "C:\\qv\\games\\card\\card.dll.new");
  EXPECT_EQ(files[0].strListName, "card.bin");
  EXPECT_EQ(files[1].strUrl, "http://h/m/data/card.aud");
  EXPECT_EQ(files[1].strTarget, "C:\\qv\\games\\card\\card.aud");
  EXPECT_EQ(files[1].strListName, "card.aud");
  // Parts 15 plans four files, library first, then .enc, .aud and .mfd. The size of 4, not 6,
  // shows a new plan replaces the old one.
  ASSERT_TRUE(module_install::PlanModuleFiles("P\\", "B/", "g.dll", 15, &files));
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[1].strUrl, "B/data/g.enc");
  EXPECT_EQ(files[3].strUrl, "B/data/g.mfd");
}

TEST(ModuleInstall, LongPathsAnEmptyBaseAndUnsafeNamesPlanNothing) {
  std::vector<tagModuleFile> files;
  const std::string deep(250, 'd');
  // A 250-character root makes the paths too long, and a refused plan leaves the vector empty.
  EXPECT_FALSE(module_install::PlanModuleFiles(deep.c_str(), "B/", "game.dll", 1, &files));
  EXPECT_TRUE(files.empty());
  EXPECT_FALSE(module_install::PlanModuleFiles("P\\", ("http://" + deep + "/").c_str(), "game.dll", 1, &files));
  // An empty download base is refused, just like an over-long one.
  EXPECT_FALSE(module_install::PlanModuleFiles("P\\", "", "game.dll", 1, &files));
  EXPECT_FALSE(module_install::PlanModuleFiles("P\\", "B/", "..\\..\\Login.dll", 1, &files));
  EXPECT_TRUE(files.empty());
}

class StagedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qv-module-install-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "games" / "g");
    // This plans g.dll and g.aud under games\g\, each with its .new staging file.
    ASSERT_TRUE(module_install::PlanModuleFiles((folder_.string() + "/").c_str(), "B/", "g.dll", 1 | 4, &files_));
  }
  void TearDown() override { fs::remove_all(folder_); }

  static void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string Digest(const std::string& bytes) {
    MD5_64 digest;
    digest.update(bytes.data(), static_cast<int64_t>(bytes.size()));
    // The digest's string form is what the MD5 element of the list carries.
    return digest.toString().c_str();
  }
  // Games.xml listing the two files with the digests of the given contents.
  void List(const std::string& library, const std::string& sound, bool listSound = true) {
    std::string text = "<games><RELEASE><Info count=\"2\"><M name=\"g.dll\"><MD5>" + Digest(library) + "</MD5></M>";
    if (listSound) text += "<M name=\"g.aud\"><MD5>" + Digest(sound) + "</MD5></M>";
    text += "</Info></RELEASE></games>";
    ASSERT_TRUE(list_.LoadText(text));
  }
  fs::path Target(const char* name) { return folder_ / "games" / "g" / name; }

  fs::path folder_;
  std::vector<tagModuleFile> files_;
  CGamesXml list_;
};

TEST_F(StagedFilesTest, VerifiedFilesReplaceTheOldModule) {
  Write(Target("g.dll"), "old library");
  Write(Target("g.dll.new"), "new library");
  Write(Target("g.aud.new"), "new sound");
  List("new library", "new sound");
  // Each staged file is moved over its target, so no .new file remains.
  EXPECT_TRUE(module_install::InstallStagedFiles(files_, list_));
  EXPECT_EQ(Read(Target("g.dll")), "new library");
  EXPECT_EQ(Read(Target("g.aud")), "new sound");
  EXPECT_FALSE(fs::exists(Target("g.dll.new")));
  EXPECT_FALSE(fs::exists(Target("g.aud.new")));
}

// The files are installed all or nothing. One bad file keeps both old files, and the staged
// copies, even the verified library, are deleted.
TEST_F(StagedFilesTest, OneWrongMissingOrUnlistedFileLeavesTheOldModuleWhole) {
  struct Case {
    const char* name;
    bool writeSound;
    const char* listedSound;
    bool listSound;
  } cases[] = {
      {"a wrong digest", true, "other sound", true},
      {"a missing file", false, "new sound", true},
      {"an unlisted file", true, "new sound", false},
  };
  for (const Case& c : cases) {
    // The files are rewritten in every case because a failed install deletes the staged copies.
    Write(Target("g.dll"), "old library");
    Write(Target("g.aud"), "old sound");
    Write(Target("g.dll.new"), "new library");
    if (c.writeSound) Write(Target("g.aud.new"), "new sound");
    // With listSound false, g.aud has no entry in the list, so it cannot be verified.
    List("new library", c.listedSound, c.listSound);
    EXPECT_FALSE(module_install::InstallStagedFiles(files_, list_)) << c.name;
    EXPECT_EQ(Read(Target("g.dll")), "old library") << c.name;
    EXPECT_EQ(Read(Target("g.aud")), "old sound") << c.name;
    EXPECT_FALSE(fs::exists(Target("g.dll.new"))) << c.name;
    EXPECT_FALSE(fs::exists(Target("g.aud.new"))) << c.name;
  }
}

}  // namespace

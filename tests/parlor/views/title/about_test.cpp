// The about box's module list against a program folder of files with known versions: the suite's
// fixed modules in their order (a missing file and one without version information both read as
// not found), then each game library found under "games" by its sub-folder's name; and its first
// lines, caption and close button.
#include "parlor/views/title/about.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/platform/win32/scratch_folder.h"
#include "tests/support/small_elf.h"

namespace {

struct Version {
  unsigned found, major, minor, build, revision;
  bool operator==(const Version& other) const {
    return found == other.found && major == other.major && minor == other.minor && build == other.build &&
           revision == other.revision;
  }
};

std::ostream& operator<<(std::ostream& out, const Version& v) {
  return out << (v.found ? "found " : "missing ") << v.major << "." << v.minor << "." << v.build << "." << v.revision;
}

Version Of(const tagModuleVersion& module) {
  return {module.bFound, module.dwVersion[0], module.dwVersion[1], module.dwVersion[2], module.dwVersion[3]};
}

class AboutListTest : public ::testing::Test {
 protected:
  void Write(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = folder_.Host(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Versioned(DWORD a, DWORD b, DWORD c, DWORD d) { return qvtest::SmallElf::Versioned(a, b, c, d).Text(); }

  qvtest::ScratchFolder folder_;
  CAbout about_;
};

TEST_F(AboutListTest, ListsTheFixedModulesThenEachGameLibraryWithTheVersionsOnDisk) {
  Write("Parlor.exe", Versioned(3, 1, 4, 1));
  Write("Engine.dll", Versioned(1, 2, 3, 4));
  Write("Tourney.exe", Versioned(65535, 0, 7, 65535));
  Write("Login.exe", "not a module");  // no version information
  Write("games/chess/chess.dll", Versioned(5, 6, 7, 8));
  Write("games/cards/readme.txt", "a game folder without its library");
  Write("games/loose.dll", Versioned(9, 9, 9, 9));  // a file, not a game folder
  about_.InitAbout();
  about_.LoadModuleVersionsOf(BaseString((folder_.Windows() + "\\").c_str()));

  const std::vector<tagModuleVersion>& modules = about_.GetModuleVersions();
  ASSERT_EQ(modules.size(), CAbout::kFixedModules + 2u);
  struct Fixed {
    const char* file;
    Version version;
  } fixed[CAbout::kFixedModules] = {
      {"Parlor.exe", {1, 3, 1, 4, 1}},       {"Login.exe", {0, 0, 0, 0, 0}},  {"Tourney.exe", {1, 65535, 0, 7, 65535}},
      {"Engine.dll", {1, 1, 2, 3, 4}},       {"Gadgets.dll", {0, 0, 0, 0, 0}}, {"Expand.dll", {0, 0, 0, 0, 0}},
      {"Arbor.dll", {0, 0, 0, 0, 0}},        {"Depict.dll", {0, 0, 0, 0, 0}}, {"results.exe", {0, 0, 0, 0, 0}},
  };
  for (int i = 0; i < CAbout::kFixedModules; ++i) {
    EXPECT_STREQ(modules[i].szFileName, fixed[i].file) << i;
    EXPECT_EQ(Of(modules[i]), fixed[i].version) << fixed[i].file;
    EXPECT_STREQ(modules[i].szFilePath, "");
  }
  // The game folders in the order of the folder scan.
  std::map<std::string, Version> games;
  for (size_t i = CAbout::kFixedModules; i < modules.size(); ++i) games[modules[i].szFileName] = Of(modules[i]);
  EXPECT_EQ(games, (std::map<std::string, Version>{{"chess.dll", {1, 5, 6, 7, 8}}, {"cards.dll", {0, 0, 0, 0, 0}}}));

  // The box shows the first lines; the list is built anew on every opening.
  EXPECT_STREQ(about_.GetVersionLine(0).c_str(), "Parlor.exe 3.1.4.1");
  EXPECT_STREQ(about_.GetVersionLine(1).c_str(), "Login.exe 0.0.0.0");
  EXPECT_STREQ(about_.GetVersionLine(3).c_str(), "Engine.dll 1.2.3.4");
  Write("Parlor.exe", Versioned(3, 1, 4, 2));
  std::filesystem::remove_all(folder_.Host("games"));
  about_.LoadModuleVersionsOf(BaseString((folder_.Windows() + "\\").c_str()));
  EXPECT_EQ(about_.GetModuleVersions().size(), static_cast<size_t>(CAbout::kFixedModules));
  EXPECT_STREQ(about_.GetVersionLine(0).c_str(), "Parlor.exe 3.1.4.2");
}

// Nine fixed modules and three games: twelve entries for seven lines. The wheel moves the lines
// a notch at a time and stops at either end; the list opens at its top again.
TEST_F(AboutListTest, AListLongerThanTheBoxMovesWithTheWheel) {
  for (const char* game : {"chess", "go", "xiangqi"}) {
    Write(std::string("games/") + game + "/" + game + ".dll", Versioned(1, 0, 0, 0));
  }
  about_.InitAbout();
  about_.LoadModuleVersionsOf(BaseString((folder_.Windows() + "\\").c_str()));
  const std::vector<tagModuleVersion>& modules = about_.GetModuleVersions();
  ASSERT_EQ(modules.size(), CAbout::kFixedModules + 3u);
  auto shownFirst = [&] { return std::string(about_.GetVersionLine(0).c_str()); };
  auto shownLast = [&] { return std::string(about_.GetVersionLine(CAbout::kShownLines - 1).c_str()); };
  auto lineOf = [&](size_t entry) { return std::string(modules[entry].szFileName) + " "; };
  NEngine::SMouseEvent wheel;
  struct Step {
    int delta;  // a notch is 120; negative turns the wheel towards the user
    int first;  // the entry on the first line after it
  } steps[] = {{-120, 1}, {-240, 3}, {-1200, 5}, {-120, 5}, {120, 4}, {600, 0}, {120, 0}, {60, 0}};
  for (const Step& step : steps) {
    wheel.m_nWheel = step.delta;
    EXPECT_FALSE(about_.OnMouseWheeled(wheel));
    EXPECT_EQ(about_.GetFirstShown(), step.first) << step.delta;
    EXPECT_EQ(shownFirst().rfind(lineOf(static_cast<size_t>(step.first)), 0), 0u) << shownFirst();
    EXPECT_EQ(shownLast().rfind(lineOf(static_cast<size_t>(step.first + CAbout::kShownLines - 1)), 0), 0u)
        << shownLast();
  }
  wheel.m_nWheel = -1200;
  about_.OnMouseWheeled(wheel);
  about_.LoadModuleVersionsOf(BaseString((folder_.Windows() + "\\").c_str()));
  EXPECT_EQ(about_.GetFirstShown(), 0);
  EXPECT_EQ(shownFirst().rfind("Parlor.exe ", 0), 0u);
}

TEST_F(AboutListTest, AGameFolderWhoseLibraryNameDoesNotFitTheRecordIsLeftOut) {
  const std::string longName(70, 'g');
  Write("games/" + longName + "/" + longName + ".dll", Versioned(1, 0, 0, 0));
  Write("games/go/go.dll", Versioned(2, 0, 0, 0));
  about_.LoadModuleVersionsOf(BaseString((folder_.Windows() + "\\").c_str()));
  ASSERT_EQ(about_.GetModuleVersions().size(), CAbout::kFixedModules + 1u);
  EXPECT_STREQ(about_.GetModuleVersions().back().szFileName, "go.dll");
}

TEST_F(AboutListTest, TheBoxIsHiddenModalCaptionedAndItsCloseButtonHidesIt) {
  about_.InitAbout();
  EXPECT_FALSE(about_._GetVisiable());
  EXPECT_TRUE(about_.IsModeCtrl());
  EXPECT_STREQ(about_.GetCaption().c_str(), "测试用");
  about_._SetVisiable(true);
  about_.GetCloseButton().FireEvent("EVT_LCLICK", NEngine::CEventArgs());
  EXPECT_FALSE(about_._GetVisiable());
}

}  // namespace

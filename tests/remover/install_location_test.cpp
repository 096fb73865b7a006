// Which install folders Remover empties, and how it reads the folder from the record.
#include <gtest/gtest.h>

#include "remover/install_location.h"
#include "throwaway_installation.h"

namespace {

using qvtest::ThrowawayInstallation;
namespace fs = std::filesystem;

// Each test gets its own throw-away installation, tagged with the test's name, so tests share no
// folders. SetUp lays it out before every test, and that layout already writes an install record;
// the record-reading tests below write over it.
class InstallLocation : public ::testing::Test {
 protected:
  InstallLocation() : installation(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
  void SetUp() override { installation.LayOut(); }
  // IsRemovableInstallFolder and the record take Windows-form paths, so every host path from the
  // installation is turned into that form before it is checked.
  std::string Windows(const fs::path& path) { return ThrowawayInstallation::WindowsPath(path); }
  ThrowawayInstallation installation;
};

TEST_F(InstallLocation, TheInstallFolderIsRemovable) {
  EXPECT_TRUE(remover::IsRemovableInstallFolder(Windows(installation.install)));
  // One trailing backslash names the same folder and must be accepted too.
  EXPECT_TRUE(remover::IsRemovableInstallFolder(Windows(installation.install) + "\\"));
}

// The links are made here, so that two cases in the table exist: one link points at the install
// folder itself, and the other points at its parent, so the install folder is also reached through
// a link.
TEST_F(InstallLocation, EachUnsafeFolderIsRefused) {
  fs::create_symlink(installation.install, installation.root / "link to QV");
  fs::create_symlink(installation.root / "games", installation.root / "link to games");
  fs::create_directories(installation.home / "Desktop");
  // Each case pairs a reason with a location. The reason is printed with any location that is
  // wrongly accepted, so a failure shows which rule let it through.
  const struct {
    const char* why;
    std::string location;
  } refused[] = {
      {"empty", ""},
      {"a drive", "C:"},
      {"a drive's root", "Z:\\"},
      {"the root by slashes", "Z:\\\\\\"},
      {"too short", "Z:\\q"},
      {"right under the root", "Z:\\opt"},
      {"the temporary folder", "Z:\\tmp"},
      {"a system folder", "Z:\\usr"},
      {"inside a system folder", "Z:\\usr\\share\\qv"},
      {"Windows' folder", "C:\\Windows\\System32"},
      {"the home folder", Windows(installation.home)},
      {"a folder holding the home folder", Windows(installation.root)},
      {"another user's home", "Z:\\home\\someone"},
      {"the desktop", Windows(installation.home / "Desktop")},
      {"the menu folder", Windows(installation.home / ".local/share/applications")},
      {"the settings folder", Windows(installation.home / ".config")},
      {"~/.local", Windows(installation.home / ".local")},
      {"a link to the install folder", Windows(installation.root / "link to QV")},
      {"a path through a link", Windows(installation.root / "link to games" / "QV")},
      {"a file", Windows(installation.install / "config.ini")},
      {"a missing folder", Windows(installation.root / "nothing here")},
      {"up and out by dots", Windows(installation.install) + "\\..\\..\\..\\.."},
  };
  for (const auto& [why, location] : refused) {
    EXPECT_FALSE(remover::IsRemovableInstallFolder(location)) << why << ": " << location;
  }
}

// The record is written with three trailing backslashes. ReadInstallLocation must strip all of
// them and return the same string that WindowsPath gives for the folder.
TEST_F(InstallLocation, TheRecordIsReadWithoutTrailingBackslashes) {
  installation.Record(Windows(installation.install) + "\\\\\\");
  HKEY key = nullptr;
  // ASSERT stops the test on a failed open, so ReadInstallLocation is never handed a null key.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, remover::kProgramsListKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(remover::ReadInstallLocation(key), Windows(installation.install));
  RegCloseKey(key);
}

// "Z:\" plus 300 letters makes a 303-character value. It must come back empty, not cut short. An
// empty location is the first case EachUnsafeFolderIsRefused refuses.
TEST_F(InstallLocation, AValueTooLongForItsBufferReadsAsNone) {
  installation.Record("Z:\\" + std::string(300, 'a'));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, remover::kProgramsListKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(remover::ReadInstallLocation(key), "");
  RegCloseKey(key);
}

}  // namespace

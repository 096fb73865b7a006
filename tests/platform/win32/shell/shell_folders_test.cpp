// The shell's folders as XDG folders, the temporary folder, and the priority class.
#include "platform/win32/shell/shell_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/kernel/processes/process_priority.h"
#include "platform/win32/kernel/files/temp_path.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/scratch_folder.h"

namespace {

class ShellFolders : public ::testing::Test {
 protected:
  // Saves the four variables so TearDown can restore them. A variable that was unset is saved as
  // empty and unset again, and so is one that was set to the empty string.
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"}) {
      const char* value = std::getenv(name);
      saved.emplace_back(name, value ? value : "");
    }
    // Points HOME at the scratch folder and unsets the XDG variables, so every folder derives from
    // HOME unless a test sets one.
    setenv("HOME", folder.Host("home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
  }
  // Returns "<failed>" when the call fails, so a comparison shows the failure in its message.
  // FALSE asks that no folder be created.
  std::string Folder(int csidl) {
    char path[MAX_PATH] = {};
    return SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE) ? path : "<failed>";
  }

  qvtest::ScratchFolder folder;
  std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(ShellFolders, TheSuitesFoldersAreTheXdgFolders) {
  // The common (all-users) ids map to the same folders under the user's home as the per-user ones.
  EXPECT_EQ(Folder(CSIDL_COMMON_DESKTOPDIRECTORY), folder.Windows("home\\Desktop"));
  EXPECT_EQ(Folder(CSIDL_COMMON_PROGRAMS), folder.Windows("home\\.local\\share\\applications"));
  EXPECT_EQ(Folder(CSIDL_APPDATA), folder.Windows("home\\.config"));
  EXPECT_EQ(Folder(CSIDL_PROFILE), folder.Windows("home"));
  EXPECT_EQ(Folder(0x0005), "<failed>");  // my documents: not offered
}

TEST_F(ShellFolders, TheDesktopFollowsTheUsersDirectoryList) {
  // The desktop path is taken from user-dirs.dirs with $HOME expanded; the comment line in the
  // file is passed over.
  folder.Write("home/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  EXPECT_EQ(Folder(CSIDL_DESKTOPDIRECTORY), folder.Windows("home\\Schreibtisch"));
  // A set XDG_DATA_HOME replaces home/.local/share as the parent of applications.
  setenv("XDG_DATA_HOME", folder.Host("data").c_str(), 1);
  EXPECT_EQ(Folder(CSIDL_PROGRAMS), folder.Windows("data\\applications"));
}

TEST_F(ShellFolders, CreateMakesAMissingFolder) {
  char path[MAX_PATH] = {};
  // TRUE asks that the missing folder be created.
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_COMMON_PROGRAMS, TRUE));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Host("home/.local/share/applications")));
}

TEST_F(ShellFolders, TheTemporaryFolderEndsWithABackslash) {
  setenv("TMPDIR", folder.Host().c_str(), 1);
  char path[MAX_PATH] = {};
  // On success the return value is the length without the NUL: the folder plus its trailing
  // backslash.
  EXPECT_EQ(GetTempPathA(MAX_PATH, path), folder.Windows().size() + 1);
  EXPECT_EQ(std::string(path), folder.Windows() + "\\");
  // A 3-byte buffer is too short, so the call returns the size needed including the NUL, which is
  // the length plus 2.
  EXPECT_EQ(GetTempPathA(3, path), folder.Windows().size() + 2);
  setenv("TMPDIR", folder.Host("missing").c_str(), 1);
  GetTempPathA(MAX_PATH, path);
  // When TMPDIR names a folder that does not exist, the path falls back to Z:\tmp\.
  EXPECT_EQ(std::string(path), "Z:\\tmp\\");
}

TEST(ProcessPriority, OnlyTheCallersClassIsSetAndAFailedRaiseChangesNothing) {
  // 42 is not the caller's handle, so the call is refused.
  EXPECT_FALSE(SetPriorityClass(reinterpret_cast<HANDLE>(42), NORMAL_PRIORITY_CLASS));
  const BOOL raised = SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  // Raising to realtime may be refused. Either way the class read back matches the outcome, so a
  // failed raise leaves NORMAL_PRIORITY_CLASS.
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), raised ? REALTIME_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS);
  // Puts the class back to normal.
  SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
}

}  // namespace

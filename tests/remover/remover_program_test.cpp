// Remover.exe itself in a throw-away installation: the question, the removal, and the batch file
// that removes the program and its folder after it has ended.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include "remover/self_delete.h"
#include "support/child_process.h"
#include "support/idle_child.h"
#include "throwaway_installation.h"

extern char** environ;

namespace {

using qvtest::ThrowawayInstallation;
namespace fs = std::filesystem;

class RemoverProgram : public ::testing::Test {
 protected:
  RemoverProgram() : installation(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  // Copies Remover.exe with the platform library into the install folder, as installed, runs it
  // there headless (every question takes its default answer, Yes, and is logged) and waits.
  int Run() {
    const fs::path built = fs::path(QV_REMOVER_EXE).parent_path();
    fs::create_directories(installation.install);
    fs::copy_file(QV_REMOVER_EXE, installation.install / "Remover.exe", fs::copy_options::overwrite_existing);
    fs::copy_file(built / "libqvplatform.so", installation.install / "libqvplatform.so",
                  fs::copy_options::overwrite_existing);
    boxes = installation.root / "boxes.txt";
    setenv("QV_MSGBOX_LOG", boxes.c_str(), 1);
    const std::string program = (installation.install / "Remover.exe").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = -1;
    const int started = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ);
    unsetenv("QV_MSGBOX_LOG");
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  std::string Boxes() {
    std::ifstream file(boxes);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // The batch runs detached once Remover has ended and waits a second first: wait for its
  // result (at most half a minute).
  bool GoneSoon(const fs::path& path) {
    for (int i = 0; i < 300 && fs::exists(path); ++i) usleep(100 * 1000);
    return !fs::exists(path);
  }

  ThrowawayInstallation installation;
  fs::path boxes;
};

TEST_F(RemoverProgram, RemovesTheInstallationAndThenItself) {
  installation.LayOut();
  installation.LeaveRunLeftovers();
  fs::remove(installation.install / "my notes.txt");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Boxes(), "\xE5\x8D\xB8\xE8\xBD\xBDQV \xE6\xB8\xB8\xE6\x88\x8F | \xE5\x8D\xB8\xE8\xBD\xBDQV "
                     "\xE6\xB8\xB8\xE6\x88\x8F? | Yes/No\n");
  EXPECT_FALSE(ThrowawayInstallation::HasKey(HKEY_LOCAL_MACHINE, remover::kProgramsListKey));
  EXPECT_FALSE(fs::exists(installation.menu));
  EXPECT_TRUE(GoneSoon(installation.install));
  EXPECT_TRUE(fs::exists(installation.root / "games" / "decoy.txt"));
  EXPECT_TRUE(fs::exists(installation.outside / "target.txt"));
  EXPECT_TRUE(fs::exists(installation.outside / "folder" / "kept.txt"));
  // The batch file names the program and its folder in Windows form.
  std::ifstream batch(installation.root / "tmp" / "remover.bat", std::ios::binary);
  std::stringstream text;
  text << batch.rdbuf();
  const std::string folder = ThrowawayInstallation::WindowsPath(installation.install);
  EXPECT_EQ(text.str(), CSelfDelete::BatchText(folder + "\\Remover.exe", folder));
  EXPECT_EQ(text.str(), "@ echo off\r\nping 127.0.0.1 -n 2\r\ndel \"" + folder + "\\Remover.exe\"\r\nrmdir \"" +
                            folder + "\"\r\n");
}

TEST_F(RemoverProgram, ARunningLobbyIsRefusedAndNothingIsDeleted) {
  installation.LayOut();
  fs::remove(installation.install / "Parlor.exe");
  ASSERT_TRUE(qvtest::MakeIdleProgram((installation.install / "Parlor.exe").string()));
  const pid_t lobby = qvtest::StartIdleChild((installation.install / "Parlor.exe").string());
  ASSERT_GT(lobby, 0);
  const std::vector<std::string> before = ThrowawayInstallation::Entries(installation.install);
  // Headless, the question about the running lobby takes its default answer, Cancel.
  EXPECT_EQ(Run(), 255);
  kill(lobby, SIGKILL);
  qvtest::ReapChild(lobby);
  EXPECT_NE(Boxes().find("\xE6\xA3\x80\xE6\xB5\x8B\xE5\x88\xB0QV \xE6\xB8\xB8\xE6\x88\x8F\xE6\xAD\xA3\xE5\x9C\xA8"
                         "\xE8\xBF\x90\xE8\xA1\x8C!"),
            std::string::npos)
      << Boxes();
  std::vector<std::string> after = ThrowawayInstallation::Entries(installation.install);
  after.erase(std::remove(after.begin(), after.end(), "Remover.exe"), after.end());
  after.erase(std::remove(after.begin(), after.end(), "libqvplatform.so"), after.end());
  EXPECT_EQ(after, before);
  EXPECT_TRUE(ThrowawayInstallation::HasKey(HKEY_LOCAL_MACHINE, remover::kProgramsListKey));
  EXPECT_TRUE(fs::exists(installation.menu));
  EXPECT_FALSE(fs::exists(installation.root / "tmp" / "remover.bat"));
}

TEST_F(RemoverProgram, WithoutAnInstallRecordEndsWithoutAWord) {
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Boxes(), "");
  EXPECT_TRUE(fs::exists(installation.install / "Remover.exe"));
  EXPECT_FALSE(fs::exists(installation.root / "tmp" / "remover.bat"));
}

}  // namespace

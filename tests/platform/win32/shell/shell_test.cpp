/*
 * Checks ShellExecuteA three ways. With QV_SHELL_LOG set, it appends one line per call to that log
 * and starts nothing. Otherwise it starts a program found in the current folder without regard to
 * letter case and hands it a Windows command line through QV_COMMAND_LINE. It also refuses missing
 * files and unknown verbs with SE_ERR codes. The logging test reruns this test binary as a child
 * that runs only ShellChild.RecordsTheCall with the variable set, judges it by its exit code, then
 * reads the log. Each ShellTest works in a folder named by process id and restores the working
 * folder, which some tests change.
 */
#include "platform/win32/shell/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/platform/win32/child_process.h"

namespace {

namespace fs = std::filesystem;

// The HINSTANCE ShellExecuteA returns is a status number, where a value above 32 means success.
intptr_t Code(HINSTANCE result) { return reinterpret_cast<intptr_t>(result); }

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time apart.
    folder_ = fs::temp_directory_path() / ("qv-shell-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    saved_ = fs::current_path();
  }
  void TearDown() override {
    // Restores the working folder before removing the test's folder, since tests may have moved
    // into it.
    fs::current_path(saved_);
    fs::remove_all(folder_);
  }
  fs::path folder_, saved_;
};

// Runs in a child started with QV_SHELL_LOG: records instead of starting.
TEST(ShellChild, RecordsTheCall) {
  // Run normally this test is skipped; it only acts in the child that StartChildTest launches with
  // QV_SHELL_LOG set.
  if (qvtest::ChildRole("QV_SHELL_LOG").empty()) GTEST_SKIP() << "runs as a child only";
  HINSTANCE result = ShellExecuteA(nullptr, "Open", "results.exe", "dt2011-03-07-09-05-02.dmp", nullptr, 5);
  HINSTANCE link = ShellExecuteA(nullptr, "open", "https://example.org/a?b=1", nullptr, nullptr, 1);
  // Exits with kChildPassed only when both calls report success, which is what the parent waits
  // for.
  std::exit(Code(result) > 32 && Code(link) > 32 ? qvtest::kChildPassed : 1);
}

TEST_F(ShellTest, TheTestSwitchRecordsEachCallInsteadOfStartingIt) {
  fs::path log = folder_ / "shell.log";
  pid_t child = qvtest::StartChildTest("ShellChild.RecordsTheCall", {"QV_SHELL_LOG=" + log.string()});
  ASSERT_EQ(qvtest::WaitChildTest(child), qvtest::kChildPassed);
  // Each log line holds the function, verb, file, parameters, folder and show value, split by '|',
  // with an empty field for each null argument.
  EXPECT_EQ(ReadAll(log),
            "ShellExecuteA|Open|results.exe|dt2011-03-07-09-05-02.dmp||5\n"
            "ShellExecuteA|open|https://example.org/a?b=1|||1\n");
}

TEST_F(ShellTest, StartsAProgramOfTheCurrentFolderWithItsWindowsCommandLine) {
  fs::path program = folder_ / "Probe.exe";
  {
    std::ofstream script(program);
    // The probe script writes QV_COMMAND_LINE to line.txt beside itself. printf '%s' adds no line
    // feed, so the file holds the command line exactly.
    script << "#!/bin/sh\nprintf '%s' \"$QV_COMMAND_LINE\" > \"$(dirname \"$0\")/line.txt\"\n";
  }
  // owner_all includes execute, so the script can be started.
  fs::permissions(program, fs::perms::owner_all);
  fs::current_path(folder_);
  // Found without regard to letter case, as on Windows.
  ASSERT_GT(Code(ShellExecuteA(nullptr, "Open", "probe.exe", "dt 1.dmp", nullptr, 5)), 32);
  int status = 0;
  // Waits for the started program so that line.txt is complete before it is read.
  ASSERT_GT(wait(&status), 0);
  // The expected line quotes the program's Windows path, the host path with a Z: prefix and
  // backslashes, and appends the parameters unchanged.
  std::string windowsPath = "Z:" + program.string();
  for (char& c : windowsPath) c = c == '/' ? '\\' : c;
  EXPECT_EQ(ReadAll(folder_ / "line.txt"), "\"" + windowsPath + "\" dt 1.dmp");
}

// The lobby starts the match hall with "/" and a JSON text that holds blanks, quotes, slashes and
// a line feed: the program's path has no '/', so all after the first '/' is that text, whole.
TEST_F(ShellTest, AParameterTextReachesTheProgramWholeAfterThePathsOnlyFreeOfSlashes) {
  fs::path program = folder_ / "Probe.exe";
  {
    std::ofstream script(program);
    script << "#!/bin/sh\nprintf '%s' \"$QV_COMMAND_LINE\" > \"$(dirname \"$0\")/line.txt\"\n";
  }
  fs::permissions(program, fs::perms::owner_all);
  fs::current_path(folder_);
  const std::string json = "[0,\"a b\",\"say \\\"hi\\\"\",\"http://h/p\",\"c:\\\\x\"]\n";
  ASSERT_GT(Code(ShellExecuteA(nullptr, "Open", "Probe.exe", ("/" + json).c_str(), nullptr, 5)), 32);
  int status = 0;
  ASSERT_GT(wait(&status), 0);
  const std::string line = ReadAll(folder_ / "line.txt");
  const size_t slash = line.find('/');
  ASSERT_NE(slash, std::string::npos);
  // The JSON text arrives whole, with its closing line feed.
  EXPECT_EQ(line.substr(slash + 1), json);
}

TEST_F(ShellTest, RefusalsAsATable) {
  fs::current_path(folder_);
  struct Case {
    const char* verb;
    const char* file;
    intptr_t code;
  } cases[] = {
      {"Open", "no-such-program.exe", SE_ERR_FNF},
      {"Open", nullptr, SE_ERR_FNF},
      {"Open", "", SE_ERR_FNF},
      {"print", "results.exe", SE_ERR_NOASSOC},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Code(ShellExecuteA(nullptr, c.verb, c.file, nullptr, nullptr, 5)), c.code) << (c.file ? c.file : "(null)");
  }
}

}  // namespace

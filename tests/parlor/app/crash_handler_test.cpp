#include "parlor/app/crash_handler.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// "dt" YYYY-MM-DD-HH-MM-SS ".dmp".
bool IsDumpName(const std::string& name) {
  const std::string shape = "dt0000-00-00-00-00-00.dmp";
  if (name.size() != shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != shape[i]) return false;
  }
  return true;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CrashHandlerTest, DumpNameIsTheLocalTimeOfTheCrash) {
  SYSTEMTIME time = {};
  time.wYear = 2011, time.wMonth = 3, time.wDay = 7, time.wHour = 9, time.wMinute = 5, time.wSecond = 2;
  EXPECT_STREQ(crash_handler::DumpFileName(time).c_str(), "dt2011-03-07-09-05-02.dmp");
}

TEST(CrashHandlerTest, ACrashLeavesADumpNamingTheFunctionAndStartsResultsWithItsName) {
  const fs::path folder = fs::temp_directory_path() / ("qv-lobby-crash-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path shellLog = folder / "shell.log", output = folder / "stdout.txt";
  std::string logVariable = "QV_SHELL_LOG=" + shellLog.string();
  std::vector<char*> envp = {&logVariable[0]};
  for (char** variable = environ; *variable; ++variable) envp.push_back(*variable);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* argv[] = {const_cast<char*>(QV_LOBBY_CRASH_CHILD), nullptr};
  pid_t child = -1;
  ASSERT_EQ(posix_spawn(&child, QV_LOBBY_CRASH_CHILD, &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);

  std::string dumpName;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (IsDumpName(name)) dumpName = name;
  }
  ASSERT_FALSE(dumpName.empty());
  const std::string dump = ReadAll(folder / dumpName);
  EXPECT_NE(dump.find("signal 11 SIGSEGV"), std::string::npos);
  EXPECT_NE(dump.find("faulting address 0x10\n"), std::string::npos);
  EXPECT_NE(dump.find("LobbyCrashesHere"), std::string::npos) << dump.substr(0, 2000);
  EXPECT_EQ(ReadAll(shellLog), "ShellExecuteA|Open|results.exe|" + dumpName + "||5\n");
  EXPECT_EQ(ReadAll(output), "Create Dump File Success!\n");
  fs::remove_all(folder);
}

}  // namespace

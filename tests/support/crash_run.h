// Runs a program that crashes on purpose in a scratch folder of its own (its current folder), with
// the shell's starts recorded instead of made, and collects what its crash handler left.
#pragma once

#include <fcntl.h>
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

namespace qvtest {

struct CrashRun {
  bool started = false;
  int signal = 0;             // the signal that ended the program, 0 when it exited
  std::string dumpName;       // the file whose name has the shape given to RunCrashingProgram
  std::string dump;           // its content
  std::string shellStarts;    // what ShellExecuteA would have started, one line each
  std::string standardOutput;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether name has the shape of dumpShape, each '0' of which stands for a digit.
inline bool HasDumpShape(const std::string& name, const std::string& dumpShape) {
  if (name.size() != dumpShape.size()) return false;
  for (size_t i = 0; i < dumpShape.size(); ++i) {
    if (dumpShape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != dumpShape[i]) {
      return false;
    }
  }
  return true;
}

inline CrashRun RunCrashingProgram(const char* program, const std::string& tag, const std::string& dumpShape) {
  namespace fs = std::filesystem;
  CrashRun run;
  const fs::path folder = fs::temp_directory_path() / (tag + "-" + std::to_string(getpid()));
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
  char* argv[] = {const_cast<char*>(program), nullptr};
  pid_t child = -1;
  run.started = posix_spawn(&child, program, &actions, nullptr, argv, envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (run.started && waitpid(child, &status, 0) == child && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (HasDumpShape(name, dumpShape)) run.dumpName = name;
  }
  if (!run.dumpName.empty()) run.dump = ReadWholeFile(folder / run.dumpName);
  run.shellStarts = ReadWholeFile(shellLog);
  run.standardOutput = ReadWholeFile(output);
  fs::remove_all(folder);
  return run;
}

}  // namespace qvtest

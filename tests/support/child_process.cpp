/*
 * Starts helper programs as child processes: SpawnWithOutput runs a program by its path, with no
 * PATH search, sends its standard output to a file and returns at once without waiting, while
 * CommandOutput runs a shell command through popen and collects everything it printed.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>

#include <cstdio>

extern char** environ;

namespace qvtest {

pid_t SpawnWithOutput(std::vector<std::string> words, const std::string& stdoutPath) {
  if (words.empty()) return -1;
  std::vector<char*> argv;
  // words is taken by value so its strings can lend writable pointers to argv, and they stay valid
  // until posix_spawn has copied them.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

std::string CommandOutput(const std::string& command) {
  std::string output;
  // When popen fails the result is an empty string, the same as a command that printed nothing.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char piece[4096];
    size_t got = 0;
    while ((got = std::fread(piece, 1, sizeof piece, pipe)) > 0) output.append(piece, got);
    pclose(pipe);
  }
  return output;
}

}  // namespace qvtest

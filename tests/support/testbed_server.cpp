#include "testbed_server.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qvtest {

std::string TestbedFolder() { return std::string(QV_SOURCE_DIR) + "/testbed"; }

TestbedServer::TestbedServer(const std::string& kind, const std::vector<std::string>& arguments) {
  int toServer[2], fromServer[2];
  if (pipe(toServer) != 0) return;
  if (pipe(fromServer) != 0) {
    close(toServer[0]);
    close(toServer[1]);
    return;
  }
  std::vector<std::string> words = {"python3", "-m", "qvtestbed", kind, "--port", "0"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
  posix_spawn_file_actions_addclose(&actions, toServer[1]);
  posix_spawn_file_actions_addclose(&actions, fromServer[0]);
  posix_spawn_file_actions_addchdir_np(&actions, TestbedFolder().c_str());
  int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toServer[0]);
  close(fromServer[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(toServer[1]);
    close(fromServer[0]);
    return;
  }
  // The server keeps running while its standard input stays open.
  stdinPipe_ = toServer[1];

  FILE* output = fdopen(fromServer[0], "r");
  char line[128] = {};
  if (output != nullptr && std::fgets(line, sizeof(line), output) != nullptr &&
      std::strncmp(line, "listening ", 10) == 0) {
    port_ = std::atoi(line + 10);
  }
  if (output != nullptr) std::fclose(output);
  if (port_ == 0) Stop();
}

TestbedServer::~TestbedServer() { Stop(); }

void TestbedServer::Stop() {
  if (stdinPipe_ >= 0) close(stdinPipe_);
  stdinPipe_ = -1;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

}  // namespace qvtest

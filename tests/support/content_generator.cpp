#include "content_generator.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <vector>

#include "testbed_server.h"

extern char** environ;

namespace qvtest {

Json::Value GenerateContent(const std::string& out, const std::string& malformedSub) {
  std::vector<std::string> words = {"python3", "-m", "qvtestbed", "content", "--out", out};
  if (!malformedSub.empty()) {
    words.push_back("--malformed");
    words.push_back(malformedSub);
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, TestbedFolder().c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return Json::Value();
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return Json::Value();
  std::ifstream listing(out + "/testbed-content.json");
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string errors;
  if (!Json::parseFromStream(builder, listing, &root, &errors)) return Json::Value();
  return root;
}

}  // namespace qvtest

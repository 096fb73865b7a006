/*
 * Runs the test bed's Python generator as a child process and reads back the JSON listing it
 * writes. Each public function builds the generator's command words, adding an optional flag only
 * when its argument is non-empty or true, then calls RunTestbed. Any failure returns a null
 * Json::Value: a spawn that failed, a nonzero exit or a signal, or a listing that does not parse.
 * Pet, content and hall generation throw the generator's standard output away and read their
 * listings from inside the output folder. Lobby and activity generation keep the standard output
 * itself as the listing, in a file beside the output folder.
 */
#include "content_generator.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <vector>

#include "testbed_server.h"

extern char** environ;

namespace qvtest {

namespace {

// Runs "<python> -m qvtestbed <words...>" in the test bed's folder with its standard output in
// the file stdoutPath; true when it exited 0.
bool RunTestbed(std::vector<std::string> words, const std::string& stdoutPath) {
  // The interpreter words go first, so argv[0] is the interpreter and the caller's words become
  // the module's arguments.
  words.insert(words.begin(), {TestbedPython(), "-m", "qvtestbed"});
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With -m the module is looked up from the current folder, so the child must start in the test
  // bed's folder.
  posix_spawn_file_actions_addchdir_np(&actions, TestbedFolder().c_str());
  posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawnp searches PATH, which lets TestbedPython be a bare command name as well as a path.
  int spawned = posix_spawnp(&pid, TestbedPython(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  // A failed waitpid, an end by signal or any nonzero exit code all count as failure.
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Json::Value ReadJson(const std::string& path) {
  std::ifstream listing(path);
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string errors;
  // A missing or unreadable file also ends here, because parsing an empty stream fails.
  if (!Json::parseFromStream(builder, listing, &root, &errors)) return Json::Value();
  return root;
}

}  // namespace

Json::Value GeneratePetFiles(const std::string& out) {
  if (!RunTestbed({"pet-files", "--out", out}, "/dev/null")) return Json::Value();
  return ReadJson(out + "/pet-files.json");
}

bool WriteHallForms(const std::string& out) { return RunTestbed({"hall-forms", "--out", out}, "/dev/null"); }

Json::Value GenerateContent(const std::string& out, const std::string& malformedSub) {
  std::vector<std::string> words = {"content", "--out", out};
  if (!malformedSub.empty()) {
    words.push_back("--malformed");
    words.push_back(malformedSub);
  }
  if (!RunTestbed(words, "/dev/null")) return Json::Value();
  return ReadJson(out + "/testbed-content.json");
}

Json::Value GenerateLobbyContent(const std::string& out, const std::string& httpBase, const std::string& loginHost,
                                 const std::string& fault, bool moduleVariants,
                                 const std::vector<std::string>& gameFiles, const ActivitySource& activity) {
  std::vector<std::string> words = {"lobby-content", "--out", out, "--http-base", httpBase, "--login-host", loginHost};
  if (!fault.empty()) {
    words.push_back("--fault");
    words.push_back(fault);
  }
  if (moduleVariants) words.push_back("--module-variants");
  for (const std::string& file : gameFiles) {
    words.push_back("--game-file");
    words.push_back(file);
  }
  if (!activity.url.empty()) {
    words.push_back("--activity-url");
    words.push_back(activity.url);
  }
  if (!activity.fault.empty()) {
    words.push_back("--activity-fault");
    words.push_back(activity.fault);
  }
  // The listing is a sibling file, not one inside out: for out "/tmp/lobby" it is
  // "/tmp/lobby.listing.json".
  const std::string listing = out + ".listing.json";
  if (!RunTestbed(words, listing)) return Json::Value();
  return ReadJson(listing);
}

Json::Value GenerateActivityFolder(const std::string& web, const std::string& httpBase, const std::string& fault,
                                   bool gbkNames) {
  std::vector<std::string> words = {"activity-content", "--out", web, "--http-base", httpBase};
  if (!fault.empty()) {
    words.push_back("--fault");
    words.push_back(fault);
  }
  if (gbkNames) words.push_back("--gbk-names");
  const std::string listing = web + ".activity.json";
  if (!RunTestbed(words, listing)) return Json::Value();
  return ReadJson(listing);
}

}  // namespace qvtest

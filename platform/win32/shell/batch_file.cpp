// Batch files as detached shell scripts.
#include "platform/win32/shell/batch_file.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "platform/win32/kernel/files/paths.h"

// Handed to execve so the script runs with this process's environment.
extern char** environ;

namespace qvwin::detail {
namespace {

constexpr size_t kLargestBatch = 64 * 1024;

// Wraps text in single quotes for sh; an embedded quote becomes '\'' so that "it's" turns into
// 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The word, in any case, must be followed by a space, so a bare "ping" or "pingx" does not match.
bool StartsWithWord(const std::string& line, const char* word, std::string* rest) {
  const size_t length = strlen(word);
  if (line.size() <= length || strncasecmp(line.c_str(), word, length) != 0 || line[length] != ' ') return false;
  *rest = Trimmed(line.substr(length));
  return true;
}

// A quoted Windows path as its quoted host path.
bool HostArgument(const std::string& argument, std::string* out) {
  // Needs quotes at both ends with at least one character between them and no quote inside.
  if (argument.size() < 3 || argument.front() != '"' || argument.back() != '"') return false;
  const std::string windows = argument.substr(1, argument.size() - 2);
  if (windows.find('"') != std::string::npos) return false;
  const std::string host = HostPath(windows.c_str());
  if (host.empty()) return false;
  *out = Quoted(host);
  return true;
}

bool TranslateLine(const std::string& raw, std::string* script) {
  const std::string line = Trimmed(raw);
  std::string rest, host;
  if (line.empty() || strcasecmp(line.c_str(), "@echo off") == 0 || strcasecmp(line.c_str(), "@ echo off") == 0) {
    return true;
  }
  if (StartsWithWord(line, "ping", &rest)) {
    int count = 0;
    char host[64] = {};
    char tail = 0;
    if (sscanf(rest.c_str(), "%63s -n %d %c", host, &count, &tail) != 2 || count < 1 || count > 60) return false;
    *script += "sleep " + std::to_string(count - 1) + "\n";
    return true;
  }
  // A del or rmdir line whose argument is not accepted falls through to the final false.
  if (StartsWithWord(line, "del", &rest) && HostArgument(rest, &host)) {
    *script += "rm -f -- " + host + "\n";
    return true;
  }
  if (StartsWithWord(line, "rmdir", &rest) && HostArgument(rest, &host)) {
    *script += "rmdir -- " + host + " 2>/dev/null\n";
    return true;
  }
  return false;
}

}  // namespace

bool TranslateBatchFile(const char* windowsPath, std::string* script) {
  FILE* file = qv_fopen(windowsPath, "rb");
  if (!file) return false;
  std::string text;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= kLargestBatch) text.append(buffer, got);
  fclose(file);
  if (text.size() > kLargestBatch) return false;
  script->clear();
  size_t start = 0;
  // "<=" also handles the piece after the last newline, which is empty when the file ends with one
  // and is then skipped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!TranslateLine(line, script)) return false;
    start = end + 1;
  }
  return true;
}

bool RunBatchFile(const char* windowsPath) {
  std::string script;
  if (!TranslateBatchFile(windowsPath, &script)) return false;
  char shell[] = "/bin/sh", dashC[] = "-c";
  std::vector<char> body(script.begin(), script.end());
  body.push_back('\0');
  char* arguments[] = {shell, dashC, body.data(), nullptr};
  // Twice forked, so the batch belongs to no one and runs on after its starter has ended;
  // between fork and exec only calls that are safe in a child of a threaded process.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // The intermediate child starts a new session and exits right after forking, leaving the batch
    // process parentless.
    setsid();
    const pid_t batch = fork();
    if (batch == 0) {
      execve(shell, arguments, environ);
      // Only the batch process sees an exec failure; its starter never learns of it.
      _exit(127);
    }
    // An exit status of 1 reports that the second fork failed.
    _exit(batch < 0 ? 1 : 0);
  }
  int status = 0;
  // Success means only that the intermediate child exited with 0, that is, that the batch process
  // was forked.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace qvwin::detail

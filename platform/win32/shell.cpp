// ShellExecuteA, GetCommandLineW and CommandLineToArgvW.
#include "platform/win32/shell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/handles.h"
#include "platform/win32/module.h"
#include "platform/win32/paths.h"
#include "platform/win32/window_state.h"

// The parent's environment, which Spawn copies into every child before adding or replacing
// variables.
extern char** environ;

namespace {

// ShellExecuteA reports through a pseudo-handle: values above 32 mean success, and 33 is the
// smallest of them.
HINSTANCE Result(intptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

bool IsAddress(const std::string& text) {
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// Compares ASCII letters without case; the final test requires both strings to end together, so
// "OPEN" matches "open" but "opener" does not.
bool EqualsNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

// Runs `arguments` detached; true when it started (its process id in *started).
bool Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
           const std::string& folder, pid_t* started = nullptr) {
  // An inherited entry is dropped when its text up to and including '=' matches an extra entry, so
  // "QV_COMMAND_LINE=" replaces that variable but leaves "QV_COMMAND_LINE2" alone.
  std::vector<std::string> environment;
  for (char** at = environ; at && *at; ++at) {
    bool replaced = false;
    for (const std::string& extra : extraEnvironment) {
      const size_t name = extra.find('=');
      if (std::strncmp(*at, extra.c_str(), name + 1) == 0) replaced = true;
    }
    if (!replaced) environment.emplace_back(*at);
  }
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<char*> argv, envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  // The working folder is the child's to change: the parent's stays as it is.
  std::vector<std::string> wrapped;
  if (!folder.empty()) {
    // The folder goes in as $0 and the program as "$@", so neither is parsed by the shell; exec
    // makes the started process id the program's own.
    wrapped = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", folder};
    wrapped.insert(wrapped.end(), arguments.begin(), arguments.end());
    argv.clear();
    for (const std::string& a : wrapped) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
  }
  pid_t child = 0;
  // argv[0] is taken as a path, with no PATH search, and the child is never waited for.
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
  if (started) *started = child;
  return true;
}

HINSTANCE OpenAddress(const std::string& address) {
  // With QV_SHELL_LOG set, nothing is opened: the address is appended as one line, and a log that
  // cannot be opened reports access denied.
  if (const char* log = std::getenv("QV_SHELL_LOG"); log && *log) {
    FILE* file = std::fopen(log, "a");
    if (!file) return Result(SE_ERR_ACCESSDENIED);
    std::fprintf(file, "%s\n", address.c_str());
    std::fclose(file);
    return Result(33);
  }
  return Spawn({"/usr/bin/xdg-open", address}, {}, "") ? Result(33) : Result(SE_ERR_ACCESSDENIED);
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int) {
  // A null or empty verb counts as "open".
  if (verb && *verb && !EqualsNoCase(verb, "open")) return Result(SE_ERR_ACCESSDENIED);
  if (!file || !*file) return Result(SE_ERR_FNF);
  if (IsAddress(file)) return OpenAddress(file);
  qvwin::detail::TranslatedPath path;
  if (!qvwin::detail::TranslatePath(file, &path) || !path.exists) return Result(SE_ERR_FNF);
  struct stat info {};
  // Folders and other non-regular entries report the file as not found, just as a missing one
  // does.
  if (stat(path.host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return Result(SE_ERR_FNF);
  std::string windowsPath;
  if (!qvwin::detail::FullWindowsPath(file, &windowsPath)) return Result(SE_ERR_FNF);
  // The child reads its command line, byte for byte, from this variable.
  const std::string commandLine = "QV_COMMAND_LINE=\"" + windowsPath + "\" " + (parameters ? parameters : "");
  std::string folder;
  if (directory && *directory) {
    folder = qvwin::HostPath(directory);
    if (folder.empty()) return Result(SE_ERR_FNF);
  }
  pid_t child = 0;
  if (!Spawn({path.host}, {commandLine}, folder, &child)) return Result(SE_ERR_ACCESSDENIED);
  // The record keeps the command line without the variable's name.
  qvwin::detail::NoteProgramStart(path.host, commandLine.substr(std::strlen("QV_COMMAND_LINE=")), child);
  return Result(33);
}

namespace qvwin::detail {

namespace {
// Null while no one watches, so NoteProgramStart drops records.
std::mutex watchMutex;
std::vector<ProgramStartRecord>* watched = nullptr;
}  // namespace

// Turning watching on discards any earlier records and starts an empty list.
void WatchProgramStarts(bool on) {
  std::lock_guard<std::mutex> lock(watchMutex);
  delete watched;
  watched = on ? new std::vector<ProgramStartRecord> : nullptr;
}

void NoteProgramStart(const std::string& hostPath, const std::string& commandLine, int processId) {
  std::lock_guard<std::mutex> lock(watchMutex);
  if (watched) watched->push_back({hostPath, commandLine, processId});
}

// The swap empties the list but leaves watching on.
std::vector<ProgramStartRecord> TakeProgramStarts() {
  std::lock_guard<std::mutex> lock(watchMutex);
  std::vector<ProgramStartRecord> out;
  if (watched) out.swap(*watched);
  return out;
}

}  // namespace qvwin::detail

#include "platform/win32/kernel/processes/process_start.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/processes/process_access.h"

extern char** environ;

namespace {

constexpr char kCommandLineVariable[] = "QV_COMMAND_LINE=";

// The first word of a command line: quoted, or up to the first blank.
std::string FirstWord(const char* line) {
  while (*line == ' ' || *line == '\t') ++line;
  if (*line == '"') {
    const char* end = std::strchr(line + 1, '"');
    return end ? std::string(line + 1, end) : std::string(line + 1);
  }
  const char* end = line;
  while (*end && *end != ' ' && *end != '\t') ++end;
  return std::string(line, end);
}

// Windows knows no execute permission: a program file the user owns that arrived without it (a
// download) is given it for the user; other people's files are taken as they are.
bool IsProgram(const std::string& hostPath) {
  if (hostPath.empty()) return false;
  if (access(hostPath.c_str(), X_OK) == 0) return true;
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) return false;
  return chmod(hostPath.c_str(), info.st_mode | S_IXUSR) == 0 && access(hostPath.c_str(), X_OK) == 0;
}

// The host path of the program: a name with a folder or an application name as it stands (from
// the current directory), a bare name of the command line first in the program's folder.
std::string ResolveProgram(const std::string& name, bool searchProgramFolder) {
  const bool bare = name.find_first_of("\\/:") == std::string::npos;
  if (searchProgramFolder && bare) {
    char own[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, own, sizeof own);
    if (length > 0 && length < sizeof own) {
      std::string folder(own, length);
      folder.erase(folder.find_last_of('\\') + 1);
      const std::string inProgramFolder = qvwin::HostPath((folder + name).c_str());
      if (IsProgram(inProgramFolder)) return inProgramFolder;
    }
  }
  const std::string here = qvwin::HostPath(name.c_str());
  return IsProgram(here) ? here : std::string();
}

}  // namespace

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCSTR currentDirectory, LPSTARTUPINFOA, LPPROCESS_INFORMATION information) {
  const bool named = applicationName && *applicationName;
  if (!information || (!named && !(commandLine && *commandLine))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string program = ResolveProgram(named ? applicationName : FirstWord(commandLine), !named);
  if (program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::string folder;
  if (currentDirectory && *currentDirectory) {
    folder = qvwin::HostPath(currentDirectory);
    if (folder.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
  }
  // The child reads its command line from the environment; our own hand-over is not passed on.
  std::string variable = std::string(kCommandLineVariable) + (commandLine ? commandLine : applicationName);
  std::vector<char*> environment;
  for (char** entry = environ; entry && *entry; ++entry) {
    if (std::strncmp(*entry, kCommandLineVariable, sizeof kCommandLineVariable - 1) != 0) environment.push_back(*entry);
  }
  environment.push_back(&variable[0]);
  environment.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::string path = program;
  char* arguments[] = {&path[0], nullptr};
  pid_t child = -1;
  const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  information->hProcess = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(child));
  information->hThread = nullptr;
  information->dwProcessId = static_cast<DWORD>(child);
  information->dwThreadId = static_cast<DWORD>(child);
  return TRUE;
}

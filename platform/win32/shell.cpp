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

extern char** environ;

namespace {

HINSTANCE Result(intptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

bool IsAddress(const std::string& text) {
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

bool EqualsNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

// Runs `arguments` detached; true when it started (its process id in *started).
bool Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
           const std::string& folder, pid_t* started = nullptr) {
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
    wrapped = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", folder};
    wrapped.insert(wrapped.end(), arguments.begin(), arguments.end());
    argv.clear();
    for (const std::string& a : wrapped) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
  }
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
  if (started) *started = child;
  return true;
}

HINSTANCE OpenAddress(const std::string& address) {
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
  if (verb && *verb && !EqualsNoCase(verb, "open")) return Result(SE_ERR_ACCESSDENIED);
  if (!file || !*file) return Result(SE_ERR_FNF);
  if (IsAddress(file)) return OpenAddress(file);
  qvwin::detail::TranslatedPath path;
  if (!qvwin::detail::TranslatePath(file, &path) || !path.exists) return Result(SE_ERR_FNF);
  struct stat info {};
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
  qvwin::detail::NoteProgramStart(path.host, commandLine.substr(std::strlen("QV_COMMAND_LINE=")), child);
  return Result(33);
}

namespace qvwin::detail {

namespace {
std::mutex watchMutex;
std::vector<ProgramStartRecord>* watched = nullptr;
}  // namespace

void WatchProgramStarts(bool on) {
  std::lock_guard<std::mutex> lock(watchMutex);
  delete watched;
  watched = on ? new std::vector<ProgramStartRecord> : nullptr;
}

void NoteProgramStart(const std::string& hostPath, const std::string& commandLine, int processId) {
  std::lock_guard<std::mutex> lock(watchMutex);
  if (watched) watched->push_back({hostPath, commandLine, processId});
}

std::vector<ProgramStartRecord> TakeProgramStarts() {
  std::lock_guard<std::mutex> lock(watchMutex);
  std::vector<ProgramStartRecord> out;
  if (watched) out.swap(*watched);
  return out;
}

}  // namespace qvwin::detail

LPWSTR GetCommandLineW() {
  // Made once, as the command line never changes.
  static std::u16string* line = new std::u16string(qvwin::detail::AnsiToUtf16(GetCommandLineA()));
  return line->data();
}

LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count) {
  if (!count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<std::u16string> arguments;
  const char16_t* at = commandLine ? commandLine : u"";
  // The program name: up to its closing quote, or the first blank; backslashes are literal.
  std::u16string first;
  if (*at == u'"') {
    for (++at; *at && *at != u'"'; ++at) first.push_back(*at);
    if (*at == u'"') ++at;
  } else {
    for (; *at && *at != u' ' && *at != u'\t'; ++at) first.push_back(*at);
  }
  arguments.push_back(first);
  for (;;) {
    while (*at == u' ' || *at == u'\t') ++at;
    if (!*at) break;
    std::u16string argument;
    bool quoted = false;
    while (*at && (quoted || (*at != u' ' && *at != u'\t'))) {
      size_t slashes = 0;
      while (*at == u'\\') {
        ++slashes;
        ++at;
      }
      if (*at == u'"') {
        argument.append(slashes / 2, u'\\');
        if (slashes % 2) {
          argument.push_back(u'"');
        } else if (quoted && at[1] == u'"') {
          // A doubled quote inside quotes is one quote.
          argument.push_back(u'"');
          ++at;
        } else {
          quoted = !quoted;
        }
        ++at;
      } else {
        argument.append(slashes, u'\\');
        if (*at && (quoted || (*at != u' ' && *at != u'\t'))) argument.push_back(*at++);
      }
    }
    arguments.push_back(argument);
  }
  // One block, as Windows gives it: the pointers, then the texts; LocalFree frees it.
  size_t bytes = (arguments.size() + 1) * sizeof(LPWSTR);
  for (const auto& a : arguments) bytes += (a.size() + 1) * sizeof(char16_t);
  auto* block = static_cast<uint8_t*>(std::malloc(bytes));
  if (!block) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto** pointers = reinterpret_cast<LPWSTR*>(block);
  auto* text = reinterpret_cast<char16_t*>(block + (arguments.size() + 1) * sizeof(LPWSTR));
  for (size_t i = 0; i < arguments.size(); ++i) {
    pointers[i] = text;
    std::memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(char16_t));
    text += arguments[i].size() + 1;
  }
  pointers[arguments.size()] = nullptr;
  *count = static_cast<int>(arguments.size());
  return pointers;
}

HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

#include "platform/win32/kernel/processes/module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/handles.h"

namespace qvwin::detail {
namespace {

constexpr char kCommandLineVariable[] = "QV_COMMAND_LINE";

std::string ProgramHostPath() {
  // The program never moves while it runs: read once.
  static const std::string* path = [] {
    std::string buffer(PATH_MAX, '\0');
    ssize_t length = readlink("/proc/self/exe", &buffer[0], buffer.size());
    buffer.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return new std::string(buffer);
  }();
  return *path;
}

HMODULE ProgramHandle() {
  static HMODULE handle = reinterpret_cast<HMODULE>(dlopen(nullptr, RTLD_NOW));
  return handle;
}

// The paths of the loaded shared objects, as the loader knows them; the program itself and
// the kernel's virtual object have none and are left out.
std::vector<std::string> LoadedObjectPaths() {
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](struct dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
          static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
        }
        return 0;
      },
      &paths);
  return paths;
}

// The loader's handle of a loaded object, without keeping a reference (the loader is not
// called from inside dl_iterate_phdr, which holds its lock).
HMODULE HandleOfLoaded(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return reinterpret_cast<HMODULE>(handle);
}

std::string CanonicalPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Quotes an argument so that the Windows command-line splitter gives it back unchanged.
std::string QuoteArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, '\\');
  quoted.push_back('"');
  return quoted;
}

// The starter's text, taken out of the environment once.
std::string* g_starterLine = nullptr;
bool g_starterLineTaken = false;

void TakeStarterLine() {
  if (g_starterLineTaken) return;
  g_starterLineTaken = true;
  if (const char* given = getenv(kCommandLineVariable)) {
    g_starterLine = new std::string(given);  // stays for the process
    unsetenv(kCommandLineVariable);
  }
}

std::string ComposeCommandLine() {
  TakeStarterLine();
  if (g_starterLine != nullptr) return *g_starterLine;
  std::vector<std::string> arguments;
  int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    std::string raw;
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0) raw.append(chunk, static_cast<size_t>(got));
    close(fd);
    for (size_t at = 0; at < raw.size();) {
      size_t end = raw.find('\0', at);
      if (end == std::string::npos) end = raw.size();
      arguments.push_back(raw.substr(at, end - at));
      at = end + 1;
    }
  }
  std::string program;
  if (!WindowsPathOf(ProgramHostPath(), &program)) {
    // Still a Windows path: programs take the text after the first '/' as their arguments.
    program = arguments.empty() ? std::string() : arguments[0];
    for (char& c : program) {
      if (c == '/') c = '\\';
    }
  }
  std::string text = "\"" + program + "\"";
  // One argument is the text its starter (a shell, a launcher, a script) meant as the whole
  // command line: it follows the path as it stands, quotes and spaces and all.
  if (arguments.size() == 2) {
    std::optional<std::string> gbk = Utf8ToGbk(arguments[1]);
    return text + " " + (gbk ? *gbk : arguments[1]);
  }
  for (size_t i = 1; i < arguments.size(); ++i) {
    std::optional<std::string> gbk = Utf8ToGbk(arguments[i]);
    text += " " + QuoteArgument(gbk ? *gbk : arguments[i]);
  }
  return text;
}

std::string& CommandLine() {
  static std::string* text = new std::string(ComposeCommandLine());  // stays for the process
  return *text;
}

// Taken while the process is still single-threaded, before any static object of the program
// runs, so that the variable is gone from the environment before anything starts a child.
// The line built from the arguments waits for the first caller.
__attribute__((constructor)) void CaptureCommandLine() { TakeStarterLine(); }

}  // namespace

bool ModuleHostPath(HMODULE module, std::string* hostPath) {
  if (module == nullptr || module == ProgramHandle()) {
    *hostPath = ProgramHostPath();
    if (hostPath->empty()) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return false;
    }
    return true;
  }
  // Only handles of objects that are loaded are looked into: any other value fails.
  for (const std::string& path : LoadedObjectPaths()) {
    if (HandleOfLoaded(path) == module) {
      *hostPath = CanonicalPath(path);
      return true;
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return false;
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName == nullptr) return ProgramHandle();
  std::string given = moduleName;
  bool hasFolder = false;
  for (size_t i = 0; i < given.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(given[i]);
    if (IsLeadByte(c)) ++i;
    else if (c == '\\' || c == '/') hasFolder = true;
  }
  std::string program = ProgramHostPath();
  std::vector<std::string> loaded = LoadedObjectPaths();

  if (hasFolder) {
    std::string host = qvwin::HostPath(moduleName);
    if (!host.empty()) {
      std::string wanted = CanonicalPath(host);
      if (wanted == CanonicalPath(program)) return ProgramHandle();
      for (const std::string& path : loaded) {
        if (CanonicalPath(path) == wanted) {
          if (HMODULE handle = HandleOfLoaded(path)) return handle;
        }
      }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }

  // Windows adds ".dll" to a bare name; a trailing dot says the name has no extension.
  if (!given.empty() && given.back() == '.') {
    given.pop_back();
  } else if (given.find('.') == std::string::npos) {
    given += ".dll";
  }
  std::optional<std::string> wanted = GbkToUtf8(given);
  if (wanted) {
    if (EqualsIgnoringAsciiCase(BaseName(program), *wanted)) return ProgramHandle();
    for (const std::string& path : loaded) {
      if (EqualsIgnoringAsciiCase(BaseName(path), *wanted)) {
        if (HMODULE handle = HandleOfLoaded(path)) return handle;
      }
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* module) {
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = nullptr;
  if ((flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0) {
    *module = GetModuleHandleA(moduleName);
    return *module != nullptr;
  }
  Dl_info info;
  struct link_map* holder = nullptr;
  if (moduleName == nullptr || dladdr1(moduleName, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) == 0 ||
      holder == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  // The program's own object is the one the loader lists without a name.
  if (holder->l_name == nullptr || holder->l_name[0] == '\0') {
    *module = ProgramHandle();
    return TRUE;
  }
  *module = HandleOfLoaded(holder->l_name);
  if (*module == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
  return *module != nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  std::string host, windows;
  if (!ModuleHostPath(module, &host)) return 0;
  if (!WindowsPathOf(host, &windows)) return 0;
  if (fileName == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (windows.size() < size) {
    memcpy(fileName, windows.c_str(), windows.size() + 1);
    return static_cast<DWORD>(windows.size());
  }
  memcpy(fileName, windows.data(), size - 1);
  fileName[size - 1] = '\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

LPSTR GetCommandLineA() { return &CommandLine()[0]; }

// The shell's special folders as XDG folders.
#include "platform/win32/shell/shell_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/win32/kernel/files/paths.h"

namespace {

// Falls back to "/" when HOME is unset or empty, so every folder built on it is still an absolute
// path.
std::string Home() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

// Only an absolute value, one starting with '/', is taken. An empty or relative value yields
// `fallback`, so a bad XDG variable never leads to a relative folder.
std::string FromEnvironment(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value == '/' ? value : fallback;
}

// XDG_DESKTOP_DIR of user-dirs.dirs: a line XDG_DESKTOP_DIR="$HOME/Desktop".
std::string DesktopFolder() {
  std::ifstream dirs(FromEnvironment("XDG_CONFIG_HOME", Home() + "/.config") + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DESKTOP_DIR=\"";
  while (std::getline(dirs, line)) {
    // A usable line starts with the key and ends with a closing quote. The length test skips a
    // line that is only `XDG_DESKTOP_DIR="`, whose last quote is the opening one.
    if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // Only a leading "$HOME" is expanded. For example, "$HOME/Schreibtisch" becomes Home() +
    // "/Schreibtisch", while a value left non-absolute is passed over.
    if (value.compare(0, 5, "$HOME") == 0) value = Home() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  // This is reached when the file is missing or no line gave an absolute folder.
  return Home() + "/Desktop";
}

bool HostFolder(int folder, std::string* host) {
  // The mask drops CSIDL_FLAG_CREATE and other flag bits, so 0x801A still matches CSIDL_APPDATA.
  switch (folder & 0xFF) {
    case CSIDL_DESKTOPDIRECTORY:
    case CSIDL_COMMON_DESKTOPDIRECTORY:
      *host = DesktopFolder();
      return true;
    case CSIDL_PROGRAMS:
    case CSIDL_COMMON_PROGRAMS:
      *host = FromEnvironment("XDG_DATA_HOME", Home() + "/.local/share") + "/applications";
      return true;
    case CSIDL_PROFILE:
      *host = Home();
      return true;
    case CSIDL_APPDATA:
      *host = FromEnvironment("XDG_CONFIG_HOME", Home() + "/.config");
      return true;
    default:
      return false;
  }
}

bool MakeFolders(const std::string& host) {
  // Each prefix is made in turn, starting after the leading '/'. For "/home/u/Desktop" it makes
  // "/home", "/home/u", then the whole path on the npos pass. EEXIST counts as success.
  for (size_t slash = host.find('/', 1);; slash = host.find('/', slash + 1)) {
    if (mkdir(host.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
  if (path == nullptr) return E_INVALIDARG;
  // The buffer is emptied first, so every failure leaves an empty string.
  path[0] = '\0';
  std::string host, windows;
  if (!HostFolder(folder, &host)) return E_INVALIDARG;
  if ((folder & CSIDL_FLAG_CREATE) != 0 && !MakeFolders(host)) return E_FAIL;
  // The path and its terminator must fit in MAX_PATH, so 259 characters is the longest accepted.
  if (!qvwin::detail::WindowsPathOf(host, &windows) || windows.size() >= MAX_PATH) return E_FAIL;
  memcpy(path, windows.c_str(), windows.size() + 1);
  return S_OK;
}

BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int folder, BOOL create) {
  // `create` becomes CSIDL_FLAG_CREATE, and any HRESULT but S_OK becomes FALSE.
  return SHGetFolderPathA(owner, folder | (create ? CSIDL_FLAG_CREATE : 0), nullptr, SHGFP_TYPE_CURRENT, path) == S_OK;
}

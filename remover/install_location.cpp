// Reading and checking the install folder.
#include "remover/install_location.h"

#include <cctype>
#include <vector>

#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/shell/shell_folders.h"
#include "remover/remover_names.h"

namespace remover {
namespace {

// Top folders of the system whose content is never the suite's (Linux's and Windows' own).
constexpr const char* kSystemFolders[] = {"bin",  "boot",  "dev",   "etc", "lib",  "lib32",   "lib64",
                                          "libx32", "proc", "run",  "sbin", "sys", "usr", "var",
                                          "snap", "windows", "program files", "program files (x86)", "programdata"};

// The components of a full Windows path after its drive, without empty ones.
std::vector<std::string> Components(const std::string& fullPath) {
  std::vector<std::string> parts;
  std::string current;
  const size_t start = fullPath.size() >= 2 && fullPath[1] == ':' ? 2 : 0;
  for (size_t i = start; i < fullPath.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(fullPath[i]);
    if (qvwin::detail::IsLeadByte(c) && i + 1 < fullPath.size()) {
      current += fullPath[i];
      current += fullPath[++i];
    } else if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(c);
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

bool SameComponents(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t count) {
  if (a.size() < count || b.size() < count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (_stricmp(a[i].c_str(), b[i].c_str()) != 0) return false;
  }
  return true;
}

std::vector<std::string> FolderComponents(int csidl) {
  char path[MAX_PATH] = {};
  if (SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return {};
  std::string full;
  if (!qvwin::detail::FullWindowsPath(path, &full)) return {};
  return Components(full);
}

// Whether the path, or any folder on the way to it, is a symbolic link.
bool GoesThroughLink(const std::string& drive, const std::vector<std::string>& parts) {
  std::string path = drive;
  for (const std::string& part : parts) {
    path += "\\" + part;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(path.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return true;  // cannot be looked at: not taken
    FindClose(find);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return true;
  }
  return false;
}

}  // namespace

std::string ReadInstallLocation(HKEY programsKey) {
  char buffer[MAX_PATH] = {};
  DWORD size = sizeof buffer - 1;  // room kept for the zero a stored text may lack
  DWORD type = REG_NONE;
  if (RegQueryValueExA(programsKey, kInstallLocationValue, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    return "";
  }
  std::string folder(buffer);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

bool IsRemovableInstallFolder(const std::string& folder) {
  std::string full;
  if (folder.size() < 4 || !qvwin::detail::FullWindowsPath(folder.c_str(), &full)) return false;
  const std::vector<std::string> parts = Components(full);
  if (parts.size() < 2) return false;
  for (const char* system : kSystemFolders) {
    if (_stricmp(parts[0].c_str(), system) == 0) return false;
  }
  if (_stricmp(parts[0].c_str(), "home") == 0 && parts.size() == 2) return false;
  const std::vector<std::string> home = FolderComponents(CSIDL_PROFILE);
  // The home folder and every folder that holds it.
  if (parts.size() <= home.size() && SameComponents(parts, home, parts.size())) return false;
  // The desktop, the menu and the settings folders, and those that hold them ("~/.local").
  for (int own : {CSIDL_DESKTOPDIRECTORY, CSIDL_PROGRAMS, CSIDL_APPDATA}) {
    const std::vector<std::string> shell = FolderComponents(own);
    if (parts.size() <= shell.size() && SameComponents(parts, shell, parts.size())) return false;
  }
  const std::string drive = full.substr(0, 2);
  if (GoesThroughLink(drive, parts)) return false;
  const DWORD attributes = GetFileAttributesA(full.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace remover

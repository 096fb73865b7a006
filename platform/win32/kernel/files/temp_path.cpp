// GetTempPathA.
#include "platform/win32/kernel/files/temp_path.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/kernel/files/paths.h"

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  const char* own = std::getenv("TMPDIR");
  struct stat info;
  // TMPDIR is used only when it is absolute and stat, following symlinks, finds a directory;
  // otherwise "/tmp" is used.
  std::string host = own && *own == '/' && stat(own, &info) == 0 && S_ISDIR(info.st_mode) ? own : "/tmp";
  std::string windows;
  if (!qvwin::detail::WindowsPathOf(host, &windows)) return 0;
  if (windows.empty() || windows.back() != '\\') windows += '\\';
  // For "/tmp", windows is "Z:\tmp\" (7 characters). A null or short buffer gets back 8, the size
  // including the zero; success returns 7.
  if (buffer == nullptr || bufferLength < windows.size() + 1) return static_cast<DWORD>(windows.size() + 1);
  memcpy(buffer, windows.c_str(), windows.size() + 1);
  return static_cast<DWORD>(windows.size());
}

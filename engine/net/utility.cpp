/*
 * Reads a file's fixed version numbers from its version resource and formats them, and shows a
 * message box with no owner window.
 */
#include "engine/net/utility.h"

#include <cstdio>
#include <vector>

#include "platform/win32/kernel/processes/version.h"
#include "platform/win32/user/dialogs/msgbox.h"

bool CUtility::GetFileVer(const char* path, stFileVer& version) {
  DWORD handle = 0;
  // Zero when the file has no version resource or cannot be read.
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return false;
  std::vector<unsigned char> block(size);
  if (!GetFileVersionInfoA(path, handle, size, block.data())) return false;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // The root block "\\" yields the VS_FIXEDFILEINFO; a shorter result is refused.
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&info), &length) || info == nullptr ||
      length < sizeof(VS_FIXEDFILEINFO)) {
    return false;
  }
  // Each dword packs two numbers: dwFileVersionMS 0x00020005 gives major 2 and minor 5, and
  // dwFileVersionLS splits into build and revision the same way.
  version.major = HIWORD(info->dwFileVersionMS);
  version.minor = LOWORD(info->dwFileVersionMS);
  version.build = HIWORD(info->dwFileVersionLS);
  version.revision = LOWORD(info->dwFileVersionLS);
  return true;
}

BaseString CUtility::GetFileVerStr(const char* path) {
  stFileVer version = {0, 0, 0, 0};
  // The result is ignored on purpose of the format: a failed read leaves the zeros set above.
  GetFileVer(path, version);
  char text[64];
  std::snprintf(text, sizeof(text), "Ver: %d.%d.%d.%d", static_cast<int>(version.major),
                static_cast<int>(version.minor), static_cast<int>(version.build), static_cast<int>(version.revision));
  return BaseString(text);
}

void CUtility::ShowMessageBox(const char* text, const char* caption) { MessageBoxA(nullptr, text, caption, MB_OK); }

/*
 * Reads a file's fixed version block into four numbers, and gives the lobby's program folder
 * through the log's helper.
 */
#include "parlor/app/file_version.h"

#include <new>
#include <vector>

#include "parlor/app/hall_log.h"
#include "platform/win32/kernel/processes/version.h"

bool GetFileVersion(const char* path, DWORD out[4]) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return false;
  std::vector<unsigned char> block;
  try {
    block.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!GetFileVersionInfoA(path, 0, size, block.data())) return false;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&info), &length) || !info) return false;
  // Each 32-bit half holds two 16-bit parts, high then low: dwFileVersionMS 0x00030002 gives 3 and
  // 2.
  out[0] = info->dwFileVersionMS >> 16;
  out[1] = info->dwFileVersionMS & 0xFFFF;
  out[2] = info->dwFileVersionLS >> 16;
  out[3] = info->dwFileVersionLS & 0xFFFF;
  return true;
}

BaseString ProgramFolderOfLobby() { return hall_log::ProgramFolder(); }

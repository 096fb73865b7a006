/*
 * Reads a module's fixed version block from disk and splits its two 32-bit words into four 16-bit
 * numbers.
 */
#include "tourney/app/file_version.h"

#include <new>
#include <vector>

#include "platform/win32/kernel/processes/version.h"

bool GetFileVersion(const char* file, DWORD* major, DWORD* minor, DWORD* build, DWORD* revision) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  // A size of 0 means the file has no version block or cannot be read.
  if (size == 0) return false;
  std::vector<unsigned char> block;
  try {
    block.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!GetFileVersionInfoA(file, 0, size, block.data())) return false;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // The root block "\\" holds VS_FIXEDFILEINFO. For example, a high word pair of 0x00020003 gives
  // major 2 and minor 3.
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&info), &length) || !info) return false;
  *major = info->dwFileVersionMS >> 16;
  *minor = info->dwFileVersionMS & 0xFFFF;
  *build = info->dwFileVersionLS >> 16;
  *revision = info->dwFileVersionLS & 0xFFFF;
  return true;
}

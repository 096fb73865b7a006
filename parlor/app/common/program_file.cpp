/*
 * Thin wrappers over the Win32 file calls: a joined path, an open handle or null, exact reads and
 * whole-file writes.
 */
#include "parlor/app/common/program_file.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"

namespace parlor {

bool ProgramPath(const char* folder, const char* relative, char* out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = '\0';
  if (!folder || !relative) return false;
  const size_t length = std::strlen(folder);
  // A folder already ending in either slash gets no second separator.
  const bool separated = length > 0 && (folder[length - 1] == '\\' || folder[length - 1] == '/');
  const int written = std::snprintf(out, size, separated ? "%s%s" : "%s\\%s", folder, relative);
  // snprintf reports the full length it wanted, so written >= size means the path was cut.
  if (written < 0 || static_cast<size_t>(written) >= size) {
    out[0] = '\0';
    return false;
  }
  return true;
}

void* OpenExistingFile(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

bool ReadExactly(void* file, void* buffer, size_t size) {
  DWORD read = 0;
  // A short read is a failure, as is a null handle.
  return file && ReadFile(file, buffer, static_cast<DWORD>(size), &read, nullptr) && read == size;
}

void CloseFile(void* file) {
  if (file) CloseHandle(file);
}

bool WriteWholeFile(const char* path, const void* data, size_t size) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
  // The handle is closed even when the write failed; a failed close also counts as failure.
  return CloseHandle(file) && ok;
}

}  // namespace parlor

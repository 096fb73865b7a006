/*
 * Loads plug-in libraries by turning a Windows file name into an existing host file and handing it
 * to the dynamic loader. An HMODULE here is dlopen's handle, so GetProcAddress and FreeLibrary
 * pass it straight to dlsym and dlclose. FindLibrary decides where to look: a name containing a
 * separator is taken as a path, and a bare name is tried beside the program, then in the current
 * folder.
 */
#include "platform/win32/kernel/processes/library.h"

#include <dlfcn.h>

#include <string>

#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/module.h"

namespace {

bool HasFolder(const char* name) {
  // After a lead byte the next byte is skipped, so the second byte of a double-byte character is
  // never taken for a '\\' separator.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    if (qvwin::detail::IsLeadByte(*p) && p[1]) ++p;
    else if (*p == '\\' || *p == '/') return true;
  }
  return false;
}

// The existing host file a Windows path names, or empty.
std::string ExistingHostFile(const std::string& windowsPath) {
  qvwin::detail::TranslatedPath translated;
  if (!qvwin::detail::TranslatePath(windowsPath.c_str(), &translated) || !translated.exists) return std::string();
  return translated.host;
}

// A bare name is looked for beside the program first, then in the current folder.
std::string FindLibrary(const char* fileName) {
  if (HasFolder(fileName)) return ExistingHostFile(fileName);
  char program[4096];
  const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
  // A length equal to the buffer size means the path was cut, so that folder is not tried.
  if (length > 0 && length < sizeof program) {
    std::string folder(program, length);
    // The program path is in Windows form, so its folder ends at the last backslash; slash + 1
    // keeps that backslash before the file name.
    const size_t slash = folder.find_last_of('\\');
    if (slash != std::string::npos) {
      const std::string found = ExistingHostFile(folder.substr(0, slash + 1) + fileName);
      if (!found.empty()) return found;
    }
  }
  return ExistingHostFile(std::string(".\\") + fileName);
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const std::string host = FindLibrary(fileName);
  // RTLD_NOW binds every symbol at load time, and RTLD_LOCAL keeps them from resolving other
  // libraries' symbols.
  void* handle = host.empty() ? nullptr : dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) SetLastError(ERROR_MOD_NOT_FOUND);
  return reinterpret_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (!module || !procName) return nullptr;
  return reinterpret_cast<FARPROC>(dlsym(reinterpret_cast<void*>(module), procName));
}

BOOL FreeLibrary(HMODULE module) { return module && dlclose(reinterpret_cast<void*>(module)) == 0; }

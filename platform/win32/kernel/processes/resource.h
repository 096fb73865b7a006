// Module resources.
//
// Implemented: FindResourceA (by module, name or id, and type), LoadResource, LockResource,
// SizeofResource, FreeResource over the resource tables modules register with
// qvwin::detail::RegisterModuleResources (cmake/QvResources.cmake writes the registration of a
// module's resource list: a program's under the program's handle, a library's under its own). A
// module without a table finds nothing (ERROR_RESOURCE_TYPE_NOT_FOUND), and cursor and icon
// loading then fall back to their defaults (cursor.h).
// Not implemented: the W forms, languages (FindResourceEx), enumeration.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/kernel/types.h"

#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)


HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

namespace qvwin::detail {

// One resource a module carries: type and name are ids (below 0x10000) or upper-case text.
struct ModuleResource {
  std::string type;  // "#12" for an id, else the name
  std::string name;
  const void* data = nullptr;
  size_t size = 0;
};

// Registers a module's resources (the table must outlive the module); a null module means the
// program. Later registrations of the same module replace earlier ones.
void RegisterModuleResources(HMODULE module, const ModuleResource* resources, size_t count);

}  // namespace qvwin::detail

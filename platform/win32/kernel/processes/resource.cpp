// Module resources: lookups over the tables modules register.
#include "platform/win32/kernel/processes/resource.h"

#include <cctype>
#include <map>
#include <mutex>
#include <vector>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/module.h"

namespace {

// The registered resource tables of each module, keyed by module handle (a null module is filed
// under the program's handle), all guarded by the one mutex.
struct ResourceTables {
  std::mutex mutex;
  std::map<HMODULE, std::vector<qvwin::detail::ModuleResource>> modules;
};

ResourceTables& Tables() {
  // Allocated once and never deleted, so it exists for any registration and outlives static
  // destructors.
  static ResourceTables* tables = new ResourceTables;  // modules register during their load
  return *tables;
}

HMODULE ProgramOr(HMODULE module) { return module ? module : GetModuleHandleA(nullptr); }

// Ids as "#n", names in upper case, as Windows compares resource names.
std::string Key(LPCSTR name) {
  // Values below 0x10000 are integer ids made by MAKEINTRESOURCEA: RT_GROUP_ICON (14) becomes
  // "#14", while text such as "Main" becomes "MAIN".
  if (reinterpret_cast<uintptr_t>(name) < 0x10000) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// Under the mutex: whether `resource` is an entry of some registered table.
const qvwin::detail::ModuleResource* Known(HRSRC resource) {
  // An HRSRC is the address of a table entry; it is compared with every registered entry instead
  // of being dereferenced, so an unknown handle is refused.
  const auto* entry = reinterpret_cast<const qvwin::detail::ModuleResource*>(resource);
  for (const auto& [module, table] : Tables().modules) {
    for (const auto& r : table) {
      if (&r == entry) return entry;
    }
  }
  return nullptr;
}

}  // namespace

namespace qvwin::detail {

void RegisterModuleResources(HMODULE module, const ModuleResource* resources, size_t count) {
  std::lock_guard<std::mutex> lock(Tables().mutex);
  auto& table = Tables().modules[ProgramOr(module)];
  // A null array registers an empty table whatever the count; assign replaces any earlier table of
  // the module.
  table.assign(resources, resources + (resources ? count : 0));
}

}  // namespace qvwin::detail

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if (!name || !type) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const std::string nameKey = Key(name);
  const std::string typeKey = Key(type);
  std::lock_guard<std::mutex> lock(Tables().mutex);
  auto it = Tables().modules.find(ProgramOr(module));
  if (it == Tables().modules.end()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  // Tells the two failures apart: the type present without the name gives
  // ERROR_RESOURCE_NAME_NOT_FOUND, the type absent gives ERROR_RESOURCE_TYPE_NOT_FOUND.
  bool typeSeen = false;
  for (const auto& r : it->second) {
    if (r.type != typeKey) continue;
    typeSeen = true;
    if (r.name == nameKey) return reinterpret_cast<HRSRC>(const_cast<qvwin::detail::ModuleResource*>(&r));
  }
  SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  std::lock_guard<std::mutex> lock(Tables().mutex);
  const auto* entry = Known(resource);
  if (!entry) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return const_cast<void*>(entry->data);
}

// LoadResource already returns the data address, so locking is the identity.
LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  std::lock_guard<std::mutex> lock(Tables().mutex);
  const auto* entry = Known(resource);
  if (!entry) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return static_cast<DWORD>(entry->size);
}

// Nothing is freed: the data belongs to the registered tables.
BOOL FreeResource(HGLOBAL) { return FALSE; }

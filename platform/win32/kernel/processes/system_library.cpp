/*
 * Opens a shared library at run time and binds its named functions into the caller's pointer
 * slots, all or none. Load runs Open under call_once, so the first caller does the work and every
 * later one only reads loaded_; a failure is printed once, and only when withoutIt_ is set. Open
 * resolves every symbol before assigning any and closes the library on a miss.
 */
#include "platform/win32/kernel/processes/system_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace qvwin::detail {

SystemLibrary::SystemLibrary(const char* soname, std::initializer_list<Function> functions, const char* withoutIt)
    : soname_(soname), functions_(functions), withoutIt_(withoutIt) {}

bool SystemLibrary::Load() {
  std::call_once(once_, [this] {
    Open();
    if (!loaded_ && withoutIt_ != nullptr) std::fprintf(stderr, "qvplatform: %s; %s\n", error_.c_str(), withoutIt_);
  });
  return loaded_;
}

void SystemLibrary::Open() {
  void* handle = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error_ = why ? why : std::string(soname_) + ": cannot be opened";
    return;
  }
  // Every address first, so that a missing function leaves the whole table untouched.
  std::vector<void*> addresses;
  addresses.reserve(functions_.size());
  for (const Function& function : functions_) {
    // Clears any earlier error so that dlerror below describes this lookup.
    dlerror();
    void* address = dlsym(handle, function.name_);
    if (address == nullptr) {
      const char* why = dlerror();
      error_ = why ? why : std::string(soname_) + ": " + function.name_ + " is null";
      dlclose(handle);
      return;
    }
    addresses.push_back(address);
  }
  for (size_t i = 0; i < functions_.size(); ++i) functions_[i].assign_(functions_[i].slot_, addresses[i]);
  loaded_ = true;
}

}  // namespace qvwin::detail

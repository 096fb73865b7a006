#include "gadgets/gadgets_module.h"

#include <cstring>

#include "platform/win32/kernel/processes/module.h"

namespace {

HINSTANCE g_moduleInstance = nullptr;
// Constructed before the entry object below, which fills them, and destroyed after it.
BaseString g_modulePath;
BaseString g_moduleFolder;

// The platform's loader calls no entry point: this object does, when the library is loaded and
// unloaded, with the handle of the module that holds it.
struct ModuleEntry {
  ModuleEntry() { DllMain(OwnHandle(), DLL_PROCESS_ATTACH, nullptr); }
  ~ModuleEntry() { DllMain(OwnHandle(), DLL_PROCESS_DETACH, nullptr); }
  static HINSTANCE OwnHandle() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&DllMain), &self);
    return self;
  }
};

ModuleEntry g_moduleEntry;

}  // namespace

BOOL DllMain(HINSTANCE module, DWORD, LPVOID) {
  g_moduleInstance = module;
  char path[MAX_PATH] = {};
  DWORD length = module != nullptr ? GetModuleFileNameA(module, path, MAX_PATH) : 0;
  // A path cut to the buffer is still terminated by the platform; an unknown handle gives none.
  if (length == 0) path[0] = '\0';
  g_modulePath = path;
  char* lastBackslash = std::strrchr(path, '\\');
  if (lastBackslash != nullptr) lastBackslash[1] = '\0';
  g_moduleFolder = path;
  return TRUE;
}

namespace NGadgets {

HINSTANCE GetModuleInstance() { return g_moduleInstance; }
const BaseString& GetModulePath() { return g_modulePath; }
const BaseString& GetModuleFolder() { return g_moduleFolder; }

}  // namespace NGadgets

// What belongs to the Gadgets library as a whole: its entry point and the handle, file and folder
// it records there. The folder is where the face picture finds its config.ini.
#pragma once

#include "engine/base/base_string.h"
#include "platform/win32/kernel/types.h"

// Records the module's handle, file path and folder on every call, whatever the reason; always
// TRUE. The loader of this platform has no entry points, so the library calls it itself when it
// is loaded and unloaded. Hidden: every library has an entry point of this name, and an exported
// one would be bound to whichever library the process loaded first.
__attribute__((visibility("hidden"))) BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

namespace NGadgets {

// The handle the entry point was given (null before it ran).
HINSTANCE GetModuleInstance();
// The library's file, in Windows form ("Z:\\opt\\qv\\Gadgets.dll"); empty before the entry point.
const BaseString& GetModulePath();
// The same path cut after its last backslash, so it ends in one.
const BaseString& GetModuleFolder();

}  // namespace NGadgets

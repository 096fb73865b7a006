// Modules of the running process and its command line.
//
// Implemented: GetModuleHandleA (NULL gives the program's own handle; a name without a folder
// is matched against the file names of the loaded modules without regard to ASCII case, with
// ".dll" added when it has no extension and a trailing '.' meaning "no extension"; a name
// with a folder is matched by the file it names), GetModuleFileNameA (the module's path in
// Windows form, "Z:\\opt\\qv\\Parlor.exe"; a buffer too small gets the cut path with its zero,
// the result is the buffer size and the last error ERROR_INSUFFICIENT_BUFFER; an unknown
// handle fails with ERROR_MOD_NOT_FOUND), GetCommandLineA (the text the starting program put
// in QV_COMMAND_LINE, byte for byte, taken out of the environment when the layer loads so that
// children do not inherit it; otherwise "\"<program path>\" arg1 arg2" built from the
// process's arguments, quoted as Windows splits them, UTF-8 arguments turned into GBK; a program
// started with exactly one argument, as a shell or a launcher passes a command line's text,
// reads "\"<program path>\" <argument>" with the argument whole and unquoted).
// An HMODULE is the dynamic loader's handle of the module (what dlopen gives), so it can be
// handed to dlsym; GetModuleHandleA does not add a reference, as on Windows.
// GetModuleHandleExA (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS finds the module that holds an
// address, which is how a shared library finds its own handle; without it the name is looked up
// as GetModuleHandleA does; no reference is ever added, so the pin and unchanged-count flags
// change nothing; an address in no module fails with ERROR_MOD_NOT_FOUND, a null output with
// ERROR_INVALID_PARAMETER).
// Not implemented: the W forms, modules loaded under another name by
// symbolic links (the name the loader used counts).
#pragma once

#include <string>

#include "platform/win32/kernel/types.h"

HMODULE GetModuleHandleA(LPCSTR moduleName);

// Why a module's entry point is called.
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_PIN = 0x1;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;

// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, moduleName is an address inside the module.
BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* module);
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
LPSTR GetCommandLineA();

namespace qvwin::detail {

// The host path of a loaded module (the program's for NULL); false with the last error set for
// a handle that names no loaded module.
bool ModuleHostPath(HMODULE module, std::string* hostPath);

}  // namespace qvwin::detail

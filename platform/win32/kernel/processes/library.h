// Loading plug-in libraries at run time.
//
// Implemented: LoadLibraryA (a name with a folder is that file; a bare name is looked for in the
// program's own folder, then in the current folder, the exact name first, then without regard
// to ASCII letter case; the library's symbols are bound at once and kept to itself, as a DLL's
// are), GetProcAddress (an exported name; ordinals are not supported) and FreeLibrary. A
// library that cannot be found or loaded fails with ERROR_MOD_NOT_FOUND.
// Not implemented: ".dll" added to a name without extension, the search path of the system,
// LoadLibraryEx and its flags, the W form.
#pragma once

#include "platform/win32/kernel/types.h"

typedef INT_PTR (*FARPROC)();

HMODULE LoadLibraryA(LPCSTR fileName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);

// The console.
//
// Implemented: GetStdHandle (STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE give fixed
// handles that stand for the process's standard streams) and WriteConsoleA on the output and
// error handles (the bytes go to the stream as they are). Any other handle, INVALID_HANDLE_VALUE
// among them, fails with ERROR_INVALID_HANDLE and writes nothing, as a GUI program without a
// console sees it.
// Not implemented: AllocConsole, reading, console modes and colours, the W form.
#pragma once

#include "platform/win32/kernel/types.h"

#define STD_INPUT_HANDLE ((DWORD)-10)
#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define STD_ERROR_HANDLE ((DWORD)-12)

HANDLE GetStdHandle(DWORD which);
BOOL WriteConsoleA(HANDLE console, const void* buffer, DWORD count, LPDWORD written, LPVOID reserved);

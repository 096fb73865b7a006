// The command line in UTF-16 and split into arguments.
//
// Implemented: GetCommandLineW (GetCommandLineA in UTF-16), CommandLineToArgvW (Windows' rules:
// arguments split at blanks outside quotes, 2n backslashes before a quote give n and the quote
// toggles, 2n+1 give n and a literal quote, a doubled quote inside quotes is one; the first
// argument ends at its closing quote or blank, backslashes taken literally), LocalFree of what
// CommandLineToArgvW returns.
#pragma once

#include "platform/win32/kernel/types.h"

LPWSTR GetCommandLineW();
LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count);
HLOCAL LocalFree(HLOCAL memory);

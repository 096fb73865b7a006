// The lobby's entry: the whole life of the lobby process.
#pragma once

#include "platform/win32/kernel/types.h"

// The arguments are not used: the command line comes from GetCommandLineA. Returns 0.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

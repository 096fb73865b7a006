// The match hall's entry: the log, the crash handler, the command line, the frame and the engine
// loop, then the release of the global views and the frame.
#pragma once

#include "platform/win32/kernel/types.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

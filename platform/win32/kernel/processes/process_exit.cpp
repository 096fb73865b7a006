// ExitProcess.
#include "platform/win32/kernel/processes/process_exit.h"

#include <unistd.h>

#include <cstdio>

// Only the low byte survives as the exit status: 257 ends as 1.
void ExitProcess(UINT exitCode) {
  std::fflush(nullptr);
  _exit(static_cast<int>(exitCode & 0xFFu));
}

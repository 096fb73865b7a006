// Runs the engine's kind of loop with nothing to do: a 10 ms thread timer and
// GetMessage/DispatchMessage, for the given number of seconds (default 1). Prints the ticks
// taken, so the caller can see the timer kept its period while the loop slept in between.
#include <cstdio>
#include <cstdlib>

#include "platform/windows.h"

int main(int argc, char** argv) {
  const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  const UINT_PTR timer = SetTimer(nullptr, 11112, 10, nullptr);
  if (!timer) return 1;
  const DWORD start = GetTickCount();
  long ticks = 0;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (msg.message == WM_TIMER && msg.wParam == timer) {
      ++ticks;
      if (GetTickCount() - start >= static_cast<DWORD>(seconds * 1000)) break;
    }
  }
  KillTimer(nullptr, timer);
  std::printf("ticks %ld in %ld s\n", ticks, seconds);
  return 0;
}

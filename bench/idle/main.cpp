// An idle program for bench/idle.sh, for the given number of seconds (default 1):
//   idle_loop SECONDS         the engine's own loop (its 10 ms tick, a root with nothing in it and
//                             no timer due before the end)
//   idle_loop SECONDS bare    a bare loop taking every tick of a 10 ms thread timer through
//                             GetMessage/DispatchMessage, the engine's loop as it was: the cost of
//                             100 wakes a second
// Prints what it did, so the caller can see the loop ran its time.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/support/bench_engine.h"
#include "bench/support/software_rendering.h"
#include "engine/elements/root_container.h"
#include "platform/windows.h"

namespace {

const qvbench::SoftwareRendering softwareRendering;

int RunBareLoop(long seconds) {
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

int RunEngineLoop(long seconds) {
  qvbench::BenchEngine engine;
  NEngine::CDxRootContainer root;
  engine.InitEngine(&root);
  engine.ShowWindow(SW_SHOW);
  const DWORD start = GetTickCount();
  qvbench::StopAfter stop(&engine, static_cast<DWORD>(seconds * 1000));
  engine.StartupEnginePtr();
  std::printf("engine loop ended after %lu ms\n", static_cast<unsigned long>(GetTickCount() - start));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  if (argc > 2 && std::strcmp(argv[2], "bare") == 0) return RunBareLoop(seconds);
  return RunEngineLoop(seconds);
}

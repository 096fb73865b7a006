// The engine's cadence without the engine: a 10 ms thread timer taken through GetMessage (or, as
// the engine's loop does, any message once 10 ms passed since the last tick), and a frame on every
// tick at least `frameMs` after the last one, for `runMs`.
#pragma once

#include <functional>

#include "platform/windows.h"

namespace qvbench {

// Returns the frames drawn.
inline long RunOnEngineCadence(DWORD frameMs, DWORD runMs, const std::function<void()>& drawFrame) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  const DWORD start = GetTickCount();
  DWORD lastFrame = start - frameMs;
  DWORD lastTick = start;
  long frames = 0;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    DispatchMessageA(&msg);
    const DWORD now = GetTickCount();
    // As the engine's loop: a tick due while posted messages keep coming runs after any message.
    const bool tick = msg.message == WM_TIMER && msg.wParam == timer;
    if (!tick && now - lastTick < 10) continue;
    lastTick = now;
    if (now - lastFrame >= frameMs) {
      drawFrame();
      lastFrame = now;
      ++frames;
    }
    if (now - start >= runMs) break;
  }
  KillTimer(nullptr, timer);
  return frames;
}

}  // namespace qvbench

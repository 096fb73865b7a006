// Waiting in Login's end-to-end runs: the message loop runs, ticking every 20 ms (or tickMs),
// until a condition holds or the patience (a number of ticks) runs out.
#pragma once

#include "platform/windows.h"

namespace logintest {

template <class Done>
bool TickUntil(Done done, int patienceTicks = 3000, UINT tickMs = 20) {
  UINT_PTR timer = SetTimer(nullptr, 0, tickMs, nullptr);
  bool reached = done();
  MSG msg;
  for (int ticks = 0; ticks < patienceTicks && !reached && GetMessageA(&msg, nullptr, 0, 0) > 0;) {
    if (msg.message == WM_TIMER && msg.wParam == timer) {
      ++ticks;
      reached = done();
    }
    DispatchMessageA(&msg);
  }
  KillTimer(nullptr, timer);
  return reached;
}

}  // namespace logintest

// Waiting for a message from another process in the tests that run a second one: a safety timer
// bounds every wait, so a child that never answers fails the test instead of hanging it.
#pragma once

#include "platform/windows.h"

namespace qvtest {

constexpr UINT_PTR kSafetyTimer = 77;
constexpr UINT kSafetyMs = 60000;

// Takes messages until `message` arrives (returned) or the safety timer fires (WM_TIMER).
inline MSG WaitFor(UINT message) {
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == message) return msg;
    if (msg.message == WM_TIMER && msg.wParam == kSafetyTimer) return msg;
  }
  return msg;
}

}  // namespace qvtest

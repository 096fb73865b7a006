// A concrete engine object for tests: counts the window's close and about requests and exposes
// the listener lists.
#pragma once

#include <string>

#include "engine/render/dx_engine.h"

namespace qvtest {

class TestEngine : public NEngine::CDxEngine {
 public:
  // Each engine registers its window class under its title: tests that make several engines in
  // one process give each its own.
  TestEngine() {
    static int made = 0;
    m_strTitle = ("QV Game " + std::to_string(++made)).c_str();
  }

  void OnCloseWindow() override { ++closeRequests; }
  void OnAboutBox() override { ++aboutRequests; }

  int TimerListenerCount() const { return m_TimerListeners.GetSize(); }
  // The listener's timers are in the engine's tick (it holds a timer that runs).
  bool IsTimerListener(const NEngine::CTimerListener* listener) const {
    for (int i = 0; i < m_TimerListeners.GetSize(); ++i) {
      if (m_TimerListeners[i] == listener) return true;
    }
    return false;
  }
  int MouseListenerCount() const { return m_pMouse->m_Listeners.GetSize(); }

  int closeRequests = 0;
  int aboutRequests = 0;
};

}  // namespace qvtest

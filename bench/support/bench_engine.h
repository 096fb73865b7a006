// An engine object for benchmarks that run the engine's own loop: a window of its own title and
// nothing to do on close or about, and a stop after a given time on the engine's game timers.
#pragma once

#include <string>

#include "engine/events/game_timer.h"
#include "engine/render/dx_engine.h"

namespace qvbench {

class BenchEngine : public NEngine::CDxEngine {
 public:
  // Each engine registers its window class under its title.
  BenchEngine() {
    static int made = 0;
    m_strTitle = ("QV Bench " + std::to_string(++made)).c_str();
  }
  void OnCloseWindow() override {}
  void OnAboutBox() override {}
};

// Ends the engine's loop once `ms` have passed on its clock.
class StopAfter : public NEngine::CGameTimer {
 public:
  StopAfter(NEngine::CDxEngine* engine, DWORD ms) : engine_(engine) { SetGameTimer(1, ms, 1); }
  bool OnGameTimer(WORD, DWORD, DWORD, DWORD) override {
    engine_->ShutdownEnginePtr();
    return true;
  }

 private:
  NEngine::CDxEngine* engine_;
};

}  // namespace qvbench

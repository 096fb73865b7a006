// The exit window: its leave button ends the lobby's loop.
#pragma once

#include "engine/core/container.h"
#include "engine/core/event_args.h"
#include "engine/core/image.h"

class CExitExtend : public NEngine::CDxContainer {
 public:
  // Where the leave button sits inside the window.
  static constexpr float kLeaveX = 138;
  static constexpr float kLeaveY = 60;

  CExitExtend() = default;
  void InitExitExtend();
  // Bit 1 shows the window centred in the render area (110 to the right); without it, hides it.
  void ShowExitExtend(unsigned char flags);
  // The leave button: the engine's loop ends and the lobby shuts down.
  NEngine::TResult OnLeave(const NEngine::CEventArgs& args);

 private:
  NEngine::CDxImage m_imgBack;
  NEngine::CDxImage m_imgLeave;
};

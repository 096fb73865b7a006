// The small looping animation of the status and waiting panels: a strip of six frames side by
// side, stepped by the panel's timer 8 every 220 ms; frame 1 stays five ticks, every other frame
// one.
#pragma once

#include <cstdint>

#include "engine/visuals/image.h"

class CPanelAnimation {
 public:
  static constexpr WORD kTimerAnimation = 8;
  static constexpr DWORD kTick = 220;
  static constexpr int kFrames = 6;
  // Ticks frame 1 stays beyond its first.
  static constexpr int32_t kHoldTicks = 4;

  explicit CPanelAnimation(NEngine::CDxImage& image) : m_Image(image), m_cbFrame(0), m_nHold(0) {}
  CPanelAnimation(const CPanelAnimation&) = delete;
  CPanelAnimation& operator=(const CPanelAnimation&) = delete;

  // Loads the strip and places it at its place in the panel, hidden.
  void Load();
  // Puts the strip back at its place in the panel.
  void Place();
  // One tick: the next frame (or frame 1 held), shown and clipped to it.
  void Step();

  uint8_t GetFrame() const { return m_cbFrame; }
  int32_t GetHold() const { return m_nHold; }

 private:
  NEngine::CDxImage& m_Image;
  uint8_t m_cbFrame;
  int32_t m_nHold;
};

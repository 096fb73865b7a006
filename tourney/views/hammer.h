// The golden-egg draw's hammer: a strip of seven frames swung once over the struck egg on its own
// timer. Two frames before its last it fires "Evt_Hammer" with that egg's number (the egg cracks
// as the hammer lands); at its last it hides.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "tourney/views/sprite_strip.h"

class CHammer : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  static constexpr tagSpriteStrip kStrip = {4, 7, 79, 66};
  static constexpr DWORD kFrameMs = 100;

  CHammer();
  ~CHammer() override;
  CHammer(const CHammer&) = delete;
  CHammer& operator=(const CHammer&) = delete;

  void InitHammer();
  // Shows the hammer where it stands and swings it at egg `egg`.
  void Strike(int16_t egg);
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  void StopHammer();
  int16_t GetEgg() const { return m_wEgg; }
  NEngine::CDxImage& GetPicture() { return m_imgHammer; }

 private:
  NEngine::CDxImage m_imgHammer;
  WORD m_wTimerID;
  int16_t m_wEgg;
};

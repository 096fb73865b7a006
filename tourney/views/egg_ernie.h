// One egg of the golden-egg draw: four pictures (idle, hover, crack and a fourth), of which one
// plays as a strip on the egg's own timer, and a hit area over the egg's body that fires
// "Egg_Over", "Egg_Exit" and "Egg_Lick" with the egg's number while its mouse input is on. The
// last frame of a crack fires "Egg_Fill".
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "tourney/views/sprite_strip.h"

class CEggErnie : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  static constexpr int kPictures = 4;
  static constexpr int32_t kNoPicture = 4;
  static constexpr float kWidth = 102;
  static constexpr float kHeight = 105;
  static constexpr DWORD kFrameMs = 100;

  CEggErnie();
  ~CEggErnie() override;
  CEggErnie(const CEggErnie&) = delete;
  CEggErnie& operator=(const CEggErnie&) = delete;

  void InitEgg(int16_t number);
  // Plays picture `kind` (0 idle and 1 hover without end, 2 crack and 3 once); another kind
  // only takes the strip's cells.
  void PlayEgg(const tagSpriteStrip& strip, int32_t kind);
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  void StopEgg() { KillGameTimer(m_wTimerID); }
  int16_t GetNumber() const { return m_wNumber; }
  int32_t GetPicture() const { return m_nPicture; }
  NEngine::CDxImage& GetPictureImage(int index) { return m_imgEggs[index]; }
  NEngine::CDxImage& GetHitArea() { return m_imgHit; }

 private:
  NEngine::TResult OnHitOver(const NEngine::CEventArgs& args);
  NEngine::TResult OnHitExit(const NEngine::CEventArgs& args);
  NEngine::TResult OnHitClick(const NEngine::CEventArgs& args);
  NEngine::TResult FireEgg(const BaseString& name);

  int32_t m_nPerRow;
  int32_t m_nFrames;
  int32_t m_nPicture;
  int16_t m_wNumber;
  WORD m_wTimerID;
  float m_fCellWidth;
  float m_fCellHeight;
  NEngine::CDxImage m_imgEggs[kPictures];
  NEngine::CDxImage m_imgHit;
};

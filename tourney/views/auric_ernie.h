// The golden-egg draw, shown with the awards when the server grants one: five eggs idling in a
// row; the pointer over an egg makes it bounce, a click swings the hammer at it (and locks the
// other eggs), the egg cracks, and the prize shows with a ten-second countdown after which the
// draw closes by itself (or at once with its OK button). Every animation runs on engine timers.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "tourney/match/five_serial.h"
#include "tourney/views/egg_ernie.h"
#include "tourney/views/hammer.h"
#include "tourney/views/sprite_strip.h"

class CAuricErnie : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  static constexpr int kEggs = 5;
  // The eggs' animations, by the kind CEggErnie::PlayEgg takes.
  enum : int32_t { kIdle = 0, kHover = 1, kCrack = 2, kFourth = 3 };
  static constexpr float kHeight = 260;
  // Whatever egg is struck, the prize is the same.
  static constexpr int32_t kPrize = 8000;
  static constexpr DWORD kCountdown = 10;

  CAuricErnie();
  ~CAuricErnie() override;
  CAuricErnie(const CAuricErnie&) = delete;
  CAuricErnie& operator=(const CAuricErnie&) = delete;

  void InitAuricErnie();
  void ShowAuricErnie(bool show);
  // Bottom middle of the render rectangle (110 pixels right of it, for the stage's left column).
  void Recenter();
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  CEggErnie& GetEgg(int index) { return m_Eggs[index]; }
  CHammer& GetHammer() { return m_Hammer; }
  NEngine::CDxText& GetPrize() { return m_txtPrize; }
  NEngine::CDxText& GetCountdown() { return m_txtCountdown; }
  NEngine::CDxImage& GetResult() { return m_imgResult; }
  NEngine::CButton& GetOkButton() { return m_btnOk; }
  CFiveSerial& GetSerial() { return m_Serial; }
  static const tagSpriteStrip& Animation(int32_t kind) { return kAnimations[kind]; }

 private:
  static const tagSpriteStrip kAnimations[4];

  // Each takes an EggEvent (the hammer's a HammerEvent); another argument, or an egg number
  // outside the row, is ignored.
  NEngine::TResult OnEggFill(const NEngine::CEventArgs& args);
  NEngine::TResult OnEggExit(const NEngine::CEventArgs& args);
  NEngine::TResult OnEggLick(const NEngine::CEventArgs& args);
  NEngine::TResult OnEggOver(const NEngine::CEventArgs& args);
  NEngine::TResult OnHammer(const NEngine::CEventArgs& args);
  NEngine::TResult OnOk(const NEngine::CEventArgs& args);
  void ShowPrizeParts(bool show);

  CEggErnie m_Eggs[kEggs];
  CHammer m_Hammer;
  WORD m_wTimerID;
  NEngine::CDxText m_txtPrize;
  NEngine::CDxText m_txtCountdown;
  NEngine::CDxImage m_imgResult;
  NEngine::CButton m_btnOk;
  CFiveSerial m_Serial;
};

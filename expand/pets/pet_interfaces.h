// What the pet classes share: their timer base (each object its own timer set, so one id on two
// objects names two timers), the sound player a view calls, the end-of-animation notice a view
// takes from its animations, and the float split used for whole-pixel places.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/events/game_timer.h"

class CAnimation;

class IPetTimer : public NEngine::CGameTimer {
 public:
  static constexpr WORD kPetTimer = 1111;

  ~IPetTimer() override = default;
  bool OnGameTimer(WORD id, DWORD, DWORD fires, DWORD) override {
    OnPetTimer(id, fires);
    return true;
  }
  // The owner's handler of its timer id with the number of expiries so far.
  virtual void OnPetTimer(WORD id, DWORD count) = 0;
  virtual WORD GetTimerID() { return kPetTimer; }
  virtual void KillPetTimer(WORD id) { KillGameTimer(id); }
  // A repeat count of 0 or CGameTimer::INFINITE_FIRES runs without end.
  virtual void SetPetTimer(WORD id, DWORD interval, DWORD repeat) { SetGameTimer(id, interval, repeat); }
};

class IPetMusic {
 public:
  virtual bool OpenPetMusic() = 0;
  virtual bool ClosePetMusic() = 0;
  // Plays sound number of pet (22 sounds a pet); false when nothing is played.
  virtual bool PlayPetMusic(uint16_t pet, uint16_t number) = 0;
  virtual ~IPetMusic() = default;
};

class IPetItemSink {
 public:
  // An animation of the view has played to its end.
  virtual void OnCartoonEnd(CAnimation* animation) = 0;

 protected:
  ~IPetItemSink() = default;
};

// Splits value into its integral part (stored) and its fraction (returned), as modf does.
inline float SplitFloat(float value, float* integral) { return std::modf(value, integral); }

// The integral part of value.
inline float IntegralOf(float value) {
  float integral = 0;
  SplitFloat(value, &integral);
  return integral;
}

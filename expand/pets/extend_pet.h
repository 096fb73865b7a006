// The player's own pet: a pet view with command buttons (release, cage, tease, settings), a
// cage animation chain, moods that come on their own timers and ask for something to say
// ("ExtendRand"), and rest after a while without the player's clicks.
#pragma once

#include <cstdint>

#include "engine/elements/ui_root.h"
#include "expand/pets/btn_control.h"
#include "expand/pets/normal_pet.h"
#include "expand/pets/pet_interfaces.h"

class CExtendPet : public CNormalPet, public IPetTimer {
 public:
  // Its own timers.
  enum : WORD { TIMER_IDLE = 1, TIMER_MOOD_1 = 2, TIMER_MOOD_2 = 3, TIMER_MOOD_3 = 4, TIMER_REST = 5 };
  static constexpr DWORD kIdleTick = 1808;
  static constexpr uint16_t kRestAnimation = 18;
  // The cage chain's current values.
  enum : int16_t { CAGE_BEGIN = 24, CAGE_HOLD = 25, CAGE_SHUT = 26 };

  CExtendPet();
  ~CExtendPet() override;
  CExtendPet(const CExtendPet&) = delete;
  CExtendPet& operator=(const CExtendPet&) = delete;

  // Builds the hidden pet; its command buttons go to the pet's parent (the pet itself without
  // one); a release anywhere is heard on the scene root when one is given.
  void InitExtendPet(IPetMusic* music, NEngine::CUIRoot* root);
  void SetTouches(const uint16_t* touches);
  // Nothing when it already has pet p; else loads it, keeps its display values 0 to 7, loads
  // the cage effects and starts the mood timers and the idle tick.
  bool GivePet(uint16_t pet, const float* display, const tagFrameRecord* frames);
  void OnCartoonEnd(CAnimation* animation) override;
  void OnPetTimer(WORD id, DWORD count) override;
  void MoveTo(const SPoint& point) override;
  void PlaceControl();

  bool IsResting() const { return m_bResting; }
  uint16_t GetIdleCount() const { return m_wIdleCount; }
  const float* GetDisplay() const { return m_fDisplay; }
  CBtnControl& GetControl() { return m_Control; }
  CAnimation& GetCageAnimation(int n) { return m_Cage[n]; }

  // The command buttons, the hit area and a release anywhere.
  NEngine::TResult OnRelease(const NEngine::CEventArgs& args);
  NEngine::TResult OnCage(const NEngine::CEventArgs& args);
  NEngine::TResult OnTease(const NEngine::CEventArgs& args);
  NEngine::TResult OnSetting(const NEngine::CEventArgs& args);
  NEngine::TResult OnHitDown(const NEngine::CEventArgs& args);
  NEngine::TResult OnAnyRelease(const NEngine::CEventArgs& args);

 private:
  void StartMood(WORD timer);
  void FireSpeech(uint16_t kind);
  void StopCurrent();

  uint16_t m_wIdleCount;
  bool m_bResting;
  bool m_bOpenedByPress;  // the buttons were opened by the press not yet released
  CAnimation m_Cage[3];  // coopB, coopH, coop
  float m_fDisplay[8];
  CBtnControl m_Control;
  uint16_t m_wTouch[PetDataFile::kTouches];
  NEngine::CUIRoot* m_pRoot;
};

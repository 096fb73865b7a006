// The pets' sound player: the 132 sounds "0.mp3" to "131.mp3" of the pet folder's pack
// "hall.aud", 22 a pet, played only while the controller's sound is on.
#pragma once

#include <cstdint>

#include "engine/resources/music.h"
#include "expand/pets/pet_interfaces.h"

class CPetSound : public IPetMusic {
 public:
  static constexpr int kSoundsPerPet = 22;
  static constexpr int kSounds = 132;

  explicit CPetSound(const int32_t* soundOn) : m_pSoundOn(soundOn) {}
  CPetSound(const CPetSound&) = delete;
  CPetSound& operator=(const CPetSound&) = delete;

  // Lists the pack's sounds (those the engine has registered); the number listed.
  int AddSounds();
  bool OpenPetMusic() override { return true; }
  bool ClosePetMusic() override { return true; }
  // Plays sound pet x 22 + number; false while the sound is off.
  bool PlayPetMusic(uint16_t pet, uint16_t number) override;
  void StopAll() { m_Manager.AllStop(); }
  ~CPetSound() override = default;

  int GetLastSound() const { return m_nLastSound; }
  int GetSoundCount() const { return m_Manager.GetCount(); }

 private:
  const int32_t* m_pSoundOn;
  NEngine::CMusicManager m_Manager;
  int m_nLastSound = -1;
};

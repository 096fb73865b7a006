#include "expand/pets/pet_sound.h"

#include <cstdio>

int CPetSound::AddSounds() {
  m_Manager.Release();
  m_Manager.SetAudFileName("hall.aud");
  int added = 0;
  for (int id = 0; id < kSounds; ++id) {
    char name[16];
    std::snprintf(name, sizeof name, "%d.mp3", id);
    if (m_Manager.AddMusic(NEngine::SOUND_HALL, id, name, 1)) ++added;
  }
  return added;
}

bool CPetSound::PlayPetMusic(uint16_t pet, uint16_t number) {
  if (!m_pSoundOn || *m_pSoundOn == 0) return false;
  m_nLastSound = pet * kSoundsPerPet + number;
  // Sounds are numbered in the order listed: only a complete pack keeps ids and numbers equal.
  if (m_Manager.GetCount() == kSounds) m_Manager.Play(m_nLastSound, 1, 0);
  return true;
}

// What a pet says: entries of its speech table picked by kind and chance with the runtime's
// random numbers, and the bubble style of another seat's view. The counts by kind come from pet
// 0's table, so every pet's table is expected to hold as many entries of each kind.
#pragma once

#include <cstdint>

#include "expand/pets/pet_data_file.h"

class CPetSpeech {
 public:
  static constexpr uint16_t kNoEntry = 0xFFFF;
  static constexpr int kKinds = 5;

  // Counts pet 0's entries of kinds 1 to 5.
  void CountKinds(const PetDataFile& file);
  uint16_t GetCount(int kind) const { return kind >= 1 && kind <= kKinds ? m_wCount[kind - 1] : 0; }

  // A text of the kind by its chance, or null.
  const char* QuerySpeechTag(const PetDataFile& file, uint16_t pet, uint16_t kind) const;
  // An entry index of the kind that passes its chance, or kNoEntry.
  uint16_t RandSpeechTag(const PetDataFile& file, uint16_t pet, uint16_t kind) const;
  // out = a random index below the kind's count; false for a kind outside 1 to 5 or no entries.
  bool QueryRandom(uint16_t kind, uint16_t* out) const;
  // The entry's text by its chance, or null (also for a null entry).
  static const char* TouchByInverse(const SpeechConfig* entry);
  // Whether an entry of this chance speaks now: 0 never, 100 always, else a roll of 0 to 99 at
  // least the chance.
  static bool Passes(uint8_t chance);

  // The bubble style of the view of a seat, from the file's table by the seat relative to the
  // own one; 0 for the own seat and seats outside the table.
  static uint16_t ReckonTrend(const PetDataFile& file, uint16_t seat, uint16_t ownSeat, uint16_t seatCount);

 private:
  // The index of the (n+1)-th entry of the kind in the pet's table, or -1.
  static int NthOfKind(const PetDataFile& file, uint16_t pet, uint16_t kind, int n);

  uint16_t m_wCount[kKinds] = {};
};

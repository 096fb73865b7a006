/*
 * Picks speech entries by kind and chance and works out bubble styles by seat. The per-kind counts
 * from CountKinds bound every random pick, so CountKinds must run after the data file is read and
 * before any query. All random picks use the runtime's rand.
 */
#include "expand/pets/pet_speech.h"

#include "platform/win32/kernel/crt.h"

void CPetSpeech::CountKinds(const PetDataFile& file) {
  for (uint16_t& count : m_wCount) count = 0;
  for (const SpeechConfig& entry : file.speeches[0]) {
    // Entries of kind 0 or above 5 are not counted.
    if (entry.cbKind >= 1 && entry.cbKind <= kKinds) ++m_wCount[entry.cbKind - 1];
  }
}

bool CPetSpeech::Passes(uint8_t chance) {
  if (chance == 0) return false;
  if (chance == 100) return true;
  // A chance of 30 passes for rolls 30 to 99, seventy times in a hundred. A chance above 100 never
  // passes, since the roll stops at 99.
  return qvwin::crt::rand() % 100 >= chance;
}

int CPetSpeech::NthOfKind(const PetDataFile& file, uint16_t pet, uint16_t kind, int n) {
  for (int i = 0; i < PetDataFile::kSpeeches; ++i) {
    // n is counted down at each match, so n = 2 returns the third entry of the kind.
    if (file.speeches[pet][i].cbKind == kind && n-- == 0) return i;
  }
  return -1;
}

const char* CPetSpeech::QuerySpeechTag(const PetDataFile& file, uint16_t pet, uint16_t kind) const {
  if (pet >= PetDataFile::kPets || GetCount(kind) == 0) return nullptr;
  const int entry = NthOfKind(file, pet, kind, qvwin::crt::rand() % GetCount(kind));
  // A pet with fewer entries of the kind than pet 0 can yield -1, and so null.
  return entry < 0 ? nullptr : TouchByInverse(&file.speeches[pet][entry]);
}

uint16_t CPetSpeech::RandSpeechTag(const PetDataFile& file, uint16_t pet, uint16_t kind) const {
  if (pet >= PetDataFile::kPets || GetCount(kind) == 0) return kNoEntry;
  const int first = NthOfKind(file, pet, kind, qvwin::crt::rand() % GetCount(kind));
  if (first < 0) return kNoEntry;
  // From the randomly chosen entry the walk goes forward only, without wrapping. The first later
  // entry of the kind that passes its chance is returned, and one with chance 0 ends the search
  // with kNoEntry.
  for (int i = first; i < PetDataFile::kSpeeches; ++i) {
    const SpeechConfig& entry = file.speeches[pet][i];
    if (entry.cbKind != kind) continue;
    if (entry.cbChance == 0) return kNoEntry;
    if (Passes(entry.cbChance)) return static_cast<uint16_t>(i);
  }
  return kNoEntry;
}

bool CPetSpeech::QueryRandom(uint16_t kind, uint16_t* out) const {
  if (!out || GetCount(kind) == 0) return false;
  *out = static_cast<uint16_t>(qvwin::crt::rand() % GetCount(kind));
  return true;
}

const char* CPetSpeech::TouchByInverse(const SpeechConfig* entry) {
  if (!entry || !Passes(entry->cbChance)) return nullptr;
  return entry->szText;
}

uint16_t CPetSpeech::ReckonTrend(const PetDataFile& file, uint16_t seat, uint16_t ownSeat, uint16_t seatCount) {
  const int c = seatCount;
  // Without an own seat at the table there is nothing to point from.
  if (seat >= c || seat == ownSeat || ownSeat >= c) return 0;
  const int e = (c - 1) / 2;
  // Example with four seats and own seat 1: e = 1. Seat 3 gives (4 + 1 + 3 - 1) % 4 = 3, lowered
  // to 2, and seat 0 gives 0. The raw value never equals e because the seat is not the own one, so
  // the decrement leaves d in 0 to c - 2.
  int d = (c + e + seat - ownSeat) % c;
  if (d > e) --d;
  // Only seat counts below 8 read the table, from row c - 1; a count of 8 or more gives 0.
  return d < c && c < PetDataFile::kSeats ? file.wSeatStyle[c - 1][d] : 0;
}

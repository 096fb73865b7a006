/*
 * Shows a number with nine digit pictures laid out right to left. InitFiveSerial must load the
 * strip before SetNumber places any digits.
 */
#include "tourney/match/five_serial.h"

CFiveSerial::CFiveSerial() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_ptPlace(0, 0) {}

CFiveSerial::~CFiveSerial() {
  for (NEngine::CNumeral& digit : m_Digits) RemoveChild(&digit);
}

bool CFiveSerial::InitFiveSerial(const char* strip) {
  for (NEngine::CNumeral& digit : m_Digits) {
    // A digit is added only when it is not already a child, so the row can be initialised again
    // without adding any digit twice.
    if (digit._GetParent() != this) AddChild(&digit);
    digit.LoadResource(strip);
    digit._SetVisiable(false);
  }
  _SetSize(SSize(kDigitStep * kDigits, m_Digits[0]._GetHeight()));
  return true;
}

bool CFiveSerial::SetNumber(int32_t number) {
  if (number < 0) return false;
  for (NEngine::CNumeral& digit : m_Digits) digit._SetVisiable(false);
  int32_t value = number > kMaxNumber ? kMaxNumber : number;
  // Fills from the rightmost slot until the value runs out, so no leading zeros show: 305 puts 5
  // at x 104, 0 at x 91 and 3 at x 78.
  for (int slot = kDigits - 1; slot >= 0 && value > 0; --slot) {
    NEngine::CNumeral& digit = m_Digits[slot];
    digit._SetVisiable(true);
    digit.SetImgSerial(static_cast<uint8_t>(value % 10));
    digit.SetSituation(kDigitStep * static_cast<float>(slot), 0);
    value /= 10;
  }
  return true;
}

void CFiveSerial::SetPlace(const SPoint& place) {
  m_ptPlace = place;
  _SetPos(place);
}

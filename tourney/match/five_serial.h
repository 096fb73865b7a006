// A right-aligned row of nine digit pictures, 13 pixels a digit: the number of the match
// description panel and of the golden-egg draw.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/widgets/numeral.h"

class CFiveSerial : public NEngine::CDxContainer {
 public:
  static constexpr int kDigits = 9;
  static constexpr float kDigitStep = 13;
  // The largest number the row can show whole.
  static constexpr int32_t kMaxNumber = 999999999;

  CFiveSerial();
  ~CFiveSerial() override;
  CFiveSerial(const CFiveSerial&) = delete;
  CFiveSerial& operator=(const CFiveSerial&) = delete;

  // Adds the nine digits, loads the strip into each and hides them.
  bool InitFiveSerial(const char* strip);
  // 0 shows nothing; larger numbers stand right-aligned, those over nine digits as 999999999. A
  // negative number is refused (false) and leaves the row as it was.
  bool SetNumber(int32_t number);
  // Writes the row's place and moves it there.
  void SetPlace(const SPoint& place);
  const SPoint& GetPlace() const { return m_ptPlace; }
  NEngine::CNumeral& GetDigit(int slot) { return m_Digits[slot]; }

 private:
  SPoint m_ptPlace;
  NEngine::CNumeral m_Digits[kDigits];
};

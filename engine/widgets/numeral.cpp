/*
 * Shows small numbers with single-digit images cut from a strip of ten equal cells, 0 to 9 left to
 * right. CNumeral clips its image to one cell; CSerialPanel drives a tens and a ones CNumeral, and
 * CFourSerial adds two more for up to four digits. Initialize must come before SetNumeral or
 * SetPosition: it registers the digits in the given parent and loads the strip, which fixes the
 * cell size. The panels keep no parent pointer, and copying one does not register its digits
 * anywhere.
 */
#include "engine/widgets/numeral.h"

namespace NEngine {

namespace {

// Whole pixels of a cell, kept inside 16 bits.
uint16_t WholePixels(float value) {
  // Also maps NaN to 0, because the comparison is false for it.
  if (!(value > 0)) return 0;
  if (value >= 65535.0f) return 65535;
  return static_cast<uint16_t>(value);
}

}  // namespace

CNumeral::CNumeral() : m_wCellWidth(0), m_wCellHeight(0) {}
CNumeral::~CNumeral() = default;
CNumeral::CNumeral(const CNumeral& other)
    : CDxImage(other), m_wCellWidth(other.m_wCellWidth), m_wCellHeight(other.m_wCellHeight) {}
CNumeral& CNumeral::operator=(const CNumeral& other) {
  if (this == &other) return *this;
  CDxImage::operator=(other);
  m_wCellWidth = other.m_wCellWidth;
  m_wCellHeight = other.m_wCellHeight;
  return *this;
}

bool CNumeral::LoadResource(const char* strip) {
  if (strip == nullptr) return false;
  CDxImage::LoadResource(BaseString(strip));
  const SSize& real = GetRealSize();
  m_wCellHeight = WholePixels(real.height);
  // Example: a 250 x 30 strip gives cells 25 x 30.
  m_wCellWidth = WholePixels(real.width / 10);
  SetImgSerial(0);
  return true;
}

bool CNumeral::SetImgSerial(uint8_t digit) {
  if (digit > 9) return false;
  _SetVisiable(true);
  _SetSize(SSize(m_wCellWidth, m_wCellHeight));
  // Example: digit 3 with 25-pixel cells clips to x 75..100.
  SetCliperRect(SRect(static_cast<float>(digit * m_wCellWidth), 0, static_cast<float>((digit + 1) * m_wCellWidth),
                      m_wCellHeight));
  return true;
}

bool CNumeral::SetSituation(float x, float y) {
  // Calls the base setter directly, so any override of _SetPos is bypassed.
  CDxElement::_SetPos(SPoint(x, y));
  return true;
}

CSerialPanel::CSerialPanel() : m_bLeadingZero(true), m_fInterval(15.0f) {}
CSerialPanel::~CSerialPanel() = default;
CSerialPanel::CSerialPanel(const CSerialPanel& other)
    : m_bLeadingZero(other.m_bLeadingZero), m_fInterval(other.m_fInterval), m_Tens(other.m_Tens), m_Ones(other.m_Ones) {}
CSerialPanel& CSerialPanel::operator=(const CSerialPanel& other) {
  if (this == &other) return *this;
  m_bLeadingZero = other.m_bLeadingZero;
  m_fInterval = other.m_fInterval;
  m_Tens = other.m_Tens;
  m_Ones = other.m_Ones;
  return *this;
}

bool CSerialPanel::Initialize(CDxContainer* parent, const char* strip, bool leadingZero) {
  if (strip == nullptr || parent == nullptr) return false;
  m_bLeadingZero = leadingZero;
  // The digits are added as children before loading, and the parent does not own them.
  parent->AddChild(&m_Tens);
  parent->AddChild(&m_Ones);
  m_Tens.LoadResource(strip);
  m_Ones.LoadResource(strip);
  return true;
}

bool CSerialPanel::SetNumeral(unsigned short value) {
  // Only 1..99 are accepted. Example: 7 sets tens 0 and ones 7 and hides the tens unless leading
  // zeros are wanted; 42 shows 4 and 2.
  if (value == 0 || value >= 100) return false;
  m_Tens.SetImgSerial(static_cast<uint8_t>(value / 10));
  m_Ones.SetImgSerial(static_cast<uint8_t>(value % 10));
  m_Tens._SetVisiable(m_bLeadingZero || value > 9);
  return true;
}

void CSerialPanel::SerialPanel(bool show) {
  m_Tens._SetVisiable(show);
  m_Ones._SetVisiable(show);
}

void CSerialPanel::SetInterval(float interval) {
  m_fInterval = interval;
  // The ones digit is placed relative to where the tens digit is now.
  m_Ones._SetX(m_Tens._GetX() + interval);
}

void CSerialPanel::SetPosition(float x, float y) {
  m_Tens._SetY(y);
  m_Ones._SetY(y);
  m_Tens._SetX(x);
  m_Ones._SetX(x + m_fInterval);
}

// The four-digit panel places its digits 13 apart.
CFourSerial::CFourSerial() : m_fX(0), m_fY(0) { m_fInterval = 13.0f; }
CFourSerial::~CFourSerial() = default;
CFourSerial::CFourSerial(const CFourSerial& other)
    : CSerialPanel(other), m_fX(other.m_fX), m_fY(other.m_fY), m_Third(other.m_Third), m_Fourth(other.m_Fourth) {}
CFourSerial& CFourSerial::operator=(const CFourSerial& other) {
  if (this == &other) return *this;
  CSerialPanel::operator=(other);
  m_fX = other.m_fX;
  m_fY = other.m_fY;
  m_Third = other.m_Third;
  m_Fourth = other.m_Fourth;
  return *this;
}

CNumeral& CFourSerial::Digit(int index) {
  // Indexes 0..3 map to the four digits, and any other index gives the fourth.
  switch (index) {
    case 0: return m_Tens;
    case 1: return m_Ones;
    case 2: return m_Third;
    default: return m_Fourth;
  }
}

bool CFourSerial::Initialize(CDxContainer* parent, const char* strip) {
  if (parent == nullptr || strip == nullptr) return false;
  for (int k = 0; k < 4; ++k) parent->AddChild(&Digit(k));
  for (int k = 0; k < 4; ++k) Digit(k).LoadResource(strip);
  return true;
}

bool CFourSerial::SetNumeral(unsigned short value) {
  if (value == 0 || value > 9999) return false;
  uint8_t digits[4];
  int count = 0;
  // Digits are gathered least significant first; 305 gives 5, 0, 3 and a count of 3.
  for (unsigned rest = value; rest > 0; rest /= 10) digits[count++] = static_cast<uint8_t>(rest % 10);
  for (int k = 0; k < 4; ++k) {
    // Digits are shown left-aligned, most significant first: for 305, digits 0, 1, 2 show 3, 0, 5
    // and digit 3 is hidden. SetImgSerial makes the shown ones visible again.
    if (k < count)
      Digit(k).SetImgSerial(digits[count - 1 - k]);
    else
      Digit(k)._SetVisiable(false);
  }
  return true;
}

void CFourSerial::SerialPanel(bool show) {
  for (int k = 0; k < 4; ++k) Digit(k)._SetVisiable(show);
}

void CFourSerial::SetPosition(float x, float y) {
  m_fX = x;
  m_fY = y;
  // Example: x 100 with interval 13 puts the digits at 100, 113, 126 and 139.
  for (int k = 0; k < 4; ++k) Digit(k).SetSituation(x + static_cast<float>(k) * m_fInterval, y);
}

}  // namespace NEngine

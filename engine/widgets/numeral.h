// Single digits of a 10-cell strip and the rows built of them: two digits (1-99) and four digits
// (1-9999). The digits are placed straight into a parent container the caller owns; a row must
// outlive its membership there (a digit leaves its parent when it is destroyed).
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"

namespace NEngine {

class CNumeral : public CDxImage {
 public:
  CNumeral();
  ~CNumeral() override;
  CNumeral(const CNumeral& other);
  CNumeral& operator=(const CNumeral& other);

  // False for null; otherwise loads the strip, cuts it into 10 whole-pixel cells, shows digit 0
  // and returns true whether or not the picture loaded.
  bool LoadResource(const char* strip);
  // False, with nothing changed, for a digit above 9; otherwise shows it.
  bool SetImgSerial(uint8_t digit);
  // Writes the position directly, without the virtual setter.
  bool SetSituation(float x, float y);

  uint16_t GetCellWidth() const { return m_wCellWidth; }
  uint16_t GetCellHeight() const { return m_wCellHeight; }

  using CDxImage::LoadResource;

 private:
  uint16_t m_wCellWidth;
  uint16_t m_wCellHeight;
};

// Two digits: tens and ones.
class CSerialPanel {
 public:
  CSerialPanel();
  ~CSerialPanel();
  CSerialPanel(const CSerialPanel& other);
  CSerialPanel& operator=(const CSerialPanel& other);

  // False for a null strip or parent; otherwise adds tens and ones to parent and loads both.
  bool Initialize(CDxContainer* parent, const char* strip, bool leadingZero);
  // False, with nothing changed, for 0 and for 100 and above.
  bool SetNumeral(unsigned short value);
  void SerialPanel(bool show);
  // Moves the ones digit to the tens digit's x plus interval.
  void SetInterval(float interval);
  void SetPosition(float x, float y);

  CNumeral& Digit(int index) { return index == 0 ? m_Tens : m_Ones; }

 protected:
  bool m_bLeadingZero;
  float m_fInterval;
  CNumeral m_Tens;
  CNumeral m_Ones;
};

// Four digits, most significant first; the inherited interval is the step between all four.
class CFourSerial : public CSerialPanel {
 public:
  CFourSerial();
  virtual ~CFourSerial();
  CFourSerial(const CFourSerial& other);
  CFourSerial& operator=(const CFourSerial& other);

  // False when either is null; otherwise adds the four digits to parent and loads each.
  bool Initialize(CDxContainer* parent, const char* strip);
  // False, with nothing changed, for 0 and above 9999; the digits past the number are hidden.
  bool SetNumeral(unsigned short value);
  void SerialPanel(bool show);
  // Places digit k at (x + k x interval, y), writing the positions directly.
  void SetPosition(float x, float y);

  CNumeral& Digit(int index);

 private:
  float m_fX;
  float m_fY;
  CNumeral m_Third;
  CNumeral m_Fourth;
};

}  // namespace NEngine

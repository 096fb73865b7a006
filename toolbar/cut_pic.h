// A picture that shows one cell of a strip of equal cells side by side: the title bars' clock
// digits ("0" to "9" in one picture). Showing a cell clips the picture to it.
#pragma once

#include "engine/base/geometry.h"
#include "engine/visuals/image.h"

class CCutPic : public NEngine::CDxImage {
 public:
  // Room for the cells of any one-byte cell number; only the first ten are filled for digits.
  static constexpr int kCellCount = 255;
  static constexpr int kDigitCount = 10;

  CCutPic();
  ~CCutPic() override;
  // The cell table describes the picture it was cut from: a copy would describe another one.
  CCutPic(const CCutPic&) = delete;
  CCutPic& operator=(const CCutPic&) = delete;

  // Cuts the loaded picture into ten cells of a tenth of its width and its full height. A
  // picture narrower than ten pixels gives empty cells, never a division by zero.
  void InitClockDigits();
  // Clips the picture to cell `digit`; false, showing what it showed, outside 0..9.
  bool ShowDigit(int digit);
  const SRect& GetCell(int cell) const { return m_Cells[cell]; }

 private:
  SRect m_Cells[kCellCount];
};

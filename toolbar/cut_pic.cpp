/*
 * Cuts a loaded picture into equal side-by-side cells and shows one cell at a time by clipping the
 * picture to that cell's rectangle; InitClockDigits must run before ShowDigit.
 */
#include "toolbar/cut_pic.h"

CCutPic::CCutPic() = default;

CCutPic::~CCutPic() = default;

void CCutPic::InitClockDigits() {
  const SSize& size = GetResourceSize();
  // The cell width is the pixel width divided by ten in whole numbers. For example, a picture 125
  // wide gives cells 12 wide, from 0..12 up to 108..120, so its last 5 pixels are never shown.
  const float width = static_cast<float>(static_cast<int>(size.width) / kDigitCount);
  for (int d = 0; d < kDigitCount; ++d) m_Cells[d] = SRect(d * width, 0, (d + 1) * width, size.height);
}

bool CCutPic::ShowDigit(int digit) {
  // A digit outside 0..9 leaves the current clip untouched.
  if (digit < 0 || digit >= kDigitCount) return false;
  SetCliperRect(m_Cells[digit]);
  return true;
}

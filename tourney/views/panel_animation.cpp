/*
 * Drives one strip of frames on a borrowed image. Load places it and hides it; each Step advances
 * or holds a frame, then shows the image and clips it.
 */
#include "tourney/views/panel_animation.h"

void CPanelAnimation::Load() {
  m_Image.LoadResource("circus\\dlg\\action.png");
  Place();
  m_Image._SetVisiable(false);
}

void CPanelAnimation::Place() { m_Image._SetPos(SPoint(20, 40)); }

void CPanelAnimation::Step() {
  if (m_cbFrame == 1 && m_nHold < kHoldTicks) {
    ++m_nHold;
  } else {
    m_cbFrame = static_cast<uint8_t>((m_cbFrame + 1) % kFrames);
    m_nHold = 0;
  }
  m_Image._SetVisiable(true);
  const SSize& size = m_Image.GetResourceSize();
  const int width = static_cast<int>(size.width);
  // Cell bounds use integer division: a 600-wide strip puts frame 2 at x 200 to 300.
  m_Image.SetCliperRect(SRect(static_cast<float>(m_cbFrame * width / kFrames), 0,
                              static_cast<float>((m_cbFrame + 1) * width / kFrames), size.height));
}

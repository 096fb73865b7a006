/*
 * Builds the leave-game dialog hidden and as large as its picture; mode 1 shows it, mode 2 hides
 * it, and any other value changes nothing.
 */
#include "parlor/core/out_control.h"

#include "expand/picture_loading.h"

void COutControl::InitOutControl() {
  LoadPictureInto(m_imgBack, "QV\\room\\out.png");
  AddChild(&m_imgBack);
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
}

void COutControl::ShowOutControl(uint8_t mode) {
  if (mode == 1) _SetVisiable(true);
  if (mode == 2) _SetVisiable(false);
}

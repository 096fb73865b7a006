/*
 * Places the three hot-room columns side by side in one row, all hidden.
 */
#include "parlor/core/room_hot_view.h"

void CRoomHotView::InitRoomHotView() {
  for (NEngine::CDxContainer& column : m_Columns) AddChild(&column);
  _SetEnableMouse(true);
}

bool CRoomHotView::LayoutColumns(float x, float y) {
  for (int column = 0; column < kColumns; ++column) {
    // With x at 100, the columns land at 100, 352 and 604.
    m_Columns[column]._SetPos(SPoint(x + kColumnPitch * static_cast<float>(column), y));
    m_Columns[column]._SetVisiable(false);
  }
  return true;
}

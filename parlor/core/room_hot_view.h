// The hall's list of the busiest rooms (first version): the columns are placed; no rooms are
// listed yet.
#pragma once

#include "engine/core/container.h"

class CRoomHotView : public NEngine::CDxContainer {
 public:
  static constexpr int kColumns = 3;
  static constexpr float kColumnPitch = 252;

  CRoomHotView() = default;
  void InitRoomHotView();
  // Column k at (x + 252 k, y), hidden. True.
  bool LayoutColumns(float x, float y);
  NEngine::CDxContainer& GetColumn(int column) { return m_Columns[column]; }

 private:
  NEngine::CDxContainer m_Columns[kColumns];
};

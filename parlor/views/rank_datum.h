// The rank list: nine rows and the join button; the hall sets its value to the level + 1.
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/core/text.h"

class CRankDatum : public NEngine::CDxContainer {
 public:
  static constexpr int kRows = 9;

  CRankDatum() = default;
  void InitRankDatum();
  // Hides the nine rows and puts the list back to its top.
  void ClearRank();
  bool IsRowVisible(int row) const { return m_txtRows[row]._GetVisiable(); }
  float GetListPos() const { return m_fListPos; }
  void ShowRow(int row, const char* text);

  int32_t m_nRankValue = 0;

 private:
  float m_fListPos = 0;
  NEngine::CDxText m_txtRows[kRows];
  NEngine::CDxImage m_imgJoin;
};

// The rank list: the player's rank (the level + 1 the hall sets at login and on every update of
// the player's figures) as up to nine marks side by side, each as wide as the mark's picture (at
// most a ninth of the list), and a join button, leading to the rank page ("web_adequate"), once
// the rank is beyond the nine.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"

class CRankDatum : public NEngine::CDxContainer {
 public:
  static constexpr int kRows = 9;
  // The list's width; a mark takes at most a ninth of it.
  static constexpr float kWidth = 180;
  static constexpr float kMaxRowPitch = kWidth / kRows;

  CRankDatum() = default;
  void InitRankDatum();
  // Hides the join button (back at (165, 0)) and the nine marks.
  void ClearRank();
  // Shows the rank the hall set: one mark per step up to nine; beyond that eight marks and the
  // join button. A rank below 1 shows nothing.
  void ShowRank();
  NEngine::TResult OnJoin(const NEngine::CEventArgs& args);

  bool IsRowVisible(int row) const { return row >= 0 && row < kRows && m_imgRows[row]._GetVisiable(); }
  NEngine::CDxImage& GetRow(int row) { return m_imgRows[row]; }
  NEngine::CButton& GetJoinButton() { return m_btnJoin; }
  float GetRowPitch() const { return m_fRowPitch; }

  // The player's level + 1, set by the hall.
  int32_t m_nRankValue = 0;

 private:
  NEngine::CDxImage m_imgRows[kRows];
  NEngine::CButton m_btnJoin;
  float m_fRowPitch = 0;
};

/*
 * Lays out the rank list as nine hidden text rows, 20 units apart from (8, 8), with the clickable
 * join picture below the last row. ShowRow fills one row, shows it and records that row's offset
 * as the list position; ClearRank hides every row and resets the position to 0.
 */
#include "parlor/views/rank_datum.h"

#include "parlor/views/view_support.h"

namespace {
constexpr float kRowPitch = 20;
}

void CRankDatum::InitRankDatum() {
  for (int i = 0; i < kRows; ++i) {
    lobby_view::UseSongFont(m_txtRows[i], 12, 0xFF000000);
    m_txtRows[i]._SetPos(SPoint(8, 8 + kRowPitch * static_cast<float>(i)));
    m_txtRows[i]._SetVisiable(false);
    AddChild(&m_txtRows[i]);
  }
  LoadPictureInto(m_imgJoin, "QV\\Common\\join.png");
  // The join picture sits one pitch below the ninth row, at y = 8 + 20 * 9 = 188.
  m_imgJoin._SetPos(SPoint(8, 8 + kRowPitch * kRows));
  m_imgJoin._SetEnableMouse(true);
  AddChild(&m_imgJoin);
}

void CRankDatum::ClearRank() {
  for (NEngine::CDxText& row : m_txtRows) row._SetVisiable(false);
  m_fListPos = 0;
}

void CRankDatum::ShowRow(int row, const char* text) {
  if (row < 0 || row >= kRows) return;
  m_txtRows[row].SetText(text ? text : "");
  m_txtRows[row]._SetVisiable(true);
  // Row 4 gives a list position of 80. Out-of-range rows return before this point and leave the
  // position unchanged.
  m_fListPos = kRowPitch * static_cast<float>(row);
}

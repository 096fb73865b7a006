/*
 * Lays out the panels of one group and builds the group's frames: slide in, rest, slide out.
 * LayoutGroup must run once before the frames exist. FillGroup only sets the panels' contents, so
 * it can run again for each round.
 */
#include "gadgets/begin/player_group.h"

#include "gadgets/begin/layout_reader.h"

CPlayerGroup::CPlayerGroup(CInformation* panels, const PanelPlace* places, int count)
    : m_pPanels(panels), m_pPlaces(places), m_nCount(count) {}

CPlayerGroup::~CPlayerGroup() {
  RemoveAllFrame();
  RemoveAllChild();
}

SPoint CPlayerGroup::OffPlace(int index, const SPoint& place) const {
  // Left panels start and end 500 pixels to the left: a panel at x = 100 moves from x = -400.
  const float shift = m_pPlaces[index].side == kLeft ? -kSlideDistance : kSlideDistance;
  return SPoint(place.x + shift, place.y);
}

void CPlayerGroup::LayoutGroup() {
  for (int k = 0; k < m_nCount; ++k) {
    AddChild(&m_pPanels[k]);
    m_pPanels[k]._SetPos(CLayoutReader::FindItem(m_pPlaces[k].id).position);
    m_pPanels[k].Layout();
  }
  initTime(kFrameTime, 1);
  for (int k = 0; k < m_nCount; ++k) {
    // Read after Layout has placed the panel, so each slide targets the layout position.
    const SPoint place = m_pPanels[k]._GetPos();
    AddFrameMove(&m_pPanels[k], kSlideFrames, OffPlace(k, place), place, 0);
  }
  NextVisiableFrame(kSlideFrames - 1);
  AddNullFrame(kRestFrames);
  // The slide out starts at frame 41, which is 3 + 38.
  const int outStart = kSlideFrames + kRestFrames;
  for (int k = 0; k < m_nCount; ++k) {
    const SPoint place = m_pPanels[k]._GetPos();
    AddFrameMove(&m_pPanels[k], kSlideFrames, place, OffPlace(k, place), outStart);
  }
  // The closing empty frame brings the total to 45, matching kFrameCount.
  AddNullFrame(1);
}

bool CPlayerGroup::FillGroup(const BeginAnimInfoArray& players) {
  // A count mismatch is refused before any panel changes.
  if (players.GetSize() != m_nCount) return false;
  for (int k = 0; k < m_nCount; ++k) m_pPanels[k].Fill(*players.GetAt(k));
  return true;
}

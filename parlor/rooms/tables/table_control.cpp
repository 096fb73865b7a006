/*
 * Keeps one table's seated users and its ready and playing flags, and asks the grid given to
 * InitTable to redraw the table or a chair after each change. InitTable must run first: until then
 * the chair count is 0, so every chair call fails or finds nothing.
 */
#include "parlor/rooms/tables/table_control.h"

#include "parlor/app/common/interface_id.h"

// The object deletes itself, so only a table allocated singly with new may be released this way.
bool CTableControl::Release() {
  delete this;
  return true;
}

void* CTableControl::QueryInterface(const GUID& id, DWORD version) {
  if (!InterfaceVersionAccepted(version)) return nullptr;
  if (IsEqualInterface(id, IID_IRoomTable) || IsEqualInterface(id, IID_IUnknownEx)) {
    return static_cast<ITableControl*>(this);
  }
  return nullptr;
}

// The chair is redrawn at once, then the flags are recomputed and the whole table redrawn; without
// a grid the user is still stored but the call returns false.
bool CTableControl::SetChairUser(uint16_t chair, IUserStatus* user) {
  if (chair >= m_wChairCount) return false;
  m_pChairs[chair] = user;
  if (m_pGrid) m_pGrid->UpdateTable(m_wTableID, chair);
  // The playing flag follows the user just seated; the ready flag looks at every chair.
  m_cbPlaying = (user && user->GetUserStatus() == kStatusPlaying) ? 1 : 0;
  bool ready = user && user->GetUserStatus() == kStatusReady;
  // The scan stops at the first ready user. Example: four chairs with a ready user only at chair 2
  // give m_cbReady 1.
  for (uint16_t c = 0; c < m_wChairCount && !ready; ++c) {
    ready = m_pChairs[c] && m_pChairs[c]->GetUserStatus() == kStatusReady;
  }
  m_cbReady = ready ? 1 : 0;
  return m_pGrid ? m_pGrid->UpdateTable(m_wTableID, kNoChair) : false;
}

void CTableControl::InitTable(uint16_t tableId, uint16_t chairCount, IFrameTableSink* grid) {
  m_wTableID = tableId;
  // The chair array holds eight: a larger count would index past it.
  m_wChairCount = chairCount > kMaxChairs ? kMaxChairs : chairCount;
  m_pGrid = grid;
}

bool CTableControl::IsTableEmpty() {
  for (uint16_t c = 0; c < m_wChairCount; ++c) {
    if (m_pChairs[c]) return false;
  }
  return true;
}

uint16_t CTableControl::GetFreeChair() {
  // A running game offers no chair, even when chairs are empty.
  if (m_cbPlaying == 1) return kNoChair;
  for (uint16_t c = 0; c < m_wChairCount; ++c) {
    if (!m_pChairs[c]) return c;
  }
  return kNoChair;
}

void CTableControl::SetPlaying(bool playing) {
  const uint8_t value = playing ? 1 : 0;
  // An unchanged flag causes no redraw.
  if (value == m_cbPlaying) return;
  m_cbPlaying = value;
  if (m_pGrid) m_pGrid->UpdateTable(m_wTableID, kNoChair);
}

IUserStatus* CTableControl::GetChairUser(uint16_t chair) { return chair < m_wChairCount ? m_pChairs[chair] : nullptr; }

uint16_t CTableControl::CountFreeChairs(uint16_t* out) {
  uint16_t found = 0;
  // out starts at 0xFFFF and takes the running count at each empty chair, so it ends equal to the
  // result, or stays 0xFFFF when none is empty. Example: chairs 1 and 3 empty of four give 2, out
  // 2.
  if (out) *out = 0xFFFF;
  for (uint16_t c = 0; c < m_wChairCount; ++c) {
    if (m_pChairs[c]) continue;
    ++found;
    if (out) *out = found;
  }
  return found;
}

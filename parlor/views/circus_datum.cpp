/*
 * Keeps the match list. The three cards created here in room-kind order own their rows. Sign-up
 * records are kept by match id and re-applied to the rows whenever one arrives, and the entry
 * conditions are owned records. Row clicks on any card reach OnSignCircus, and LoadDepict binds
 * the sign-up component, which calls back through the IItemDepict methods.
 */
#include "parlor/views/circus_datum.h"

#include "engine/core/dx_engine.h"
#include "parlor/app/common/event_names.h"
#include "parlor/app/common/owned_list.h"
#include "parlor/hall/matches/circus_event.h"
#include "platform/win32/kernel/processes/library.h"

#include <cstring>

namespace {

constexpr uint16_t kCardKinds[CCircusDatum::kCards] = {1, 2, 4};
constexpr float kFirstCardY = 6;
constexpr float kCardGap = 10;

// The row picture of a sign-up state: 6 signed up, 4 playing, else open for sign-up.
uint8_t ResultOfState(uint8_t state) { return state == 6 || state == 7 ? 1 : state == 4 ? 2 : 0; }

}  // namespace

CCircusDatum::CCircusDatum() {
  for (int i = 0; i < kCards; ++i) m_pCards[i] = new CCircusItem(kCardKinds[i]);
}

// Children are detached before the cards are deleted, so the container holds no pointer to a freed
// card.
CCircusDatum::~CCircusDatum() {
  RemoveAllChild();
  for (CCircusItem* card : m_pCards) delete card;
  for (tagEnterFor* condition : m_vecEnterFor) delete condition;
  // The component's window refers to this list; it goes first, and the library stays loaded
  // until the process ends, as its objects live in it.
  if (m_pSpanCircus) m_pSpanCircus->DestroySign();
}

void CCircusDatum::InitCircusDatum() {
  for (CCircusItem* card : m_pCards) {
    AddChild(card);
    card->HookEvent(lobby_events::SGIN_Circus, NEngine::TCallBack(&CCircusDatum::OnSignCircus, this));
  }
  _SetEnableMouse(true);
  _SetVisiable(false);
}

CCircusItem* CCircusDatum::CardOfKind(uint16_t roomKind) {
  for (CCircusItem* card : m_pCards) {
    if (card->GetRoomKind() == roomKind) return card;
  }
  return nullptr;
}

CCircusItem* CCircusDatum::CardHolding(int32_t matchId) {
  for (CCircusItem* card : m_pCards) {
    if (card->FindField(matchId)) return card;
  }
  return nullptr;
}

// Example: with filled cards 30 and 80 high and the middle card empty, the filled cards land at y
// 6 and 46.
bool CCircusDatum::ArrangeCards(bool show) {
  if (!show) {
    _SetVisiable(false);
    return true;
  }
  float y = kFirstCardY;
  for (CCircusItem* card : m_pCards) {
    const bool filled = card->GetFieldCount() > 0;
    card->_SetVisiable(filled);
    if (!filled) continue;
    card->_SetPos(SPoint(0, y));
    y += card->_GetHeight() + kCardGap;
  }
  _SetVisiable(true);
  return true;
}

void CCircusDatum::AddGroupItem(const tagGroupInfo* group) {
  if (!group) return;
  if (CCircusItem* card = CardOfKind(group->cbRoomKind)) card->AddFieldItem(group);
}

// Only a card already holding the match is touched, and the new row goes to that same card
// whatever the record's room kind.
void CCircusDatum::UpdateGroupItem(int32_t matchId, const tagGroupInfo* group) {
  if (!group) return;
  if (CCircusItem* card = CardHolding(matchId)) {
    card->RemoveField(matchId);
    card->AddFieldItem(group);
  }
}

// Unlike UpdateGroupItem, the new row goes to the card of the record's room kind, so a match can
// move between cards. A hidden list stays hidden.
void CCircusDatum::UpdateGroupList(const tagGroupInfo* group) {
  if (!group) return;
  if (CCircusItem* holder = CardHolding(group->nMatchID)) holder->RemoveField(group->nMatchID);
  AddGroupItem(group);
  ArrangeCards(_GetVisiable());
}

void CCircusDatum::RemoveGroupItem(int32_t matchId) {
  if (CCircusItem* card = CardHolding(matchId)) card->RemoveField(matchId);
  ArrangeCards(_GetVisiable());
}

void CCircusDatum::ApplySignStates() {
  for (const auto& entry : m_mapSigns) {
    // Records of matches that have no row are skipped.
    if (CCircusItem* card = CardHolding(entry.first)) card->SetFieldState(entry.first, ResultOfState(entry.second.cbState));
  }
}

float CCircusDatum::GetCardsBottom() const {
  float bottom = 0;
  for (const CCircusItem* card : m_pCards) {
    if (card->_GetVisiable() && card->GetFieldCount() > 0) {
      const float edge = card->_GetY() + card->_GetHeight();
      if (edge > bottom) bottom = edge;
    }
  }
  return bottom;
}

void CCircusDatum::StartGameCircus(const tagStartGame* start) {
  if (start) m_StartBlock = *start;
}

// Returns at once when the component is already bound. The library handle is kept, so a retry
// after a failed creation does not load the library again.
bool CCircusDatum::LoadDepict(const char* path) {
  if (m_pSignCircus) return true;
  if (!m_hDepict) m_hDepict = LoadLibraryA(path);
  if (!m_hDepict) return false;
  auto create = reinterpret_cast<CreateSpanCircusFunc>(
      reinterpret_cast<void*>(GetProcAddress(m_hDepict, kCreateSpanCircusName)));
  NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr();
  m_pSpanCircus = create ? create(engine ? engine->GetWindowsHdwd() : nullptr) : nullptr;
  m_pSignCircus = m_pSpanCircus ? m_pSpanCircus->GetSignCircus() : nullptr;
  if (m_pSignCircus) m_pSignCircus->SetItemSink(this);
  return m_pSignCircus != nullptr;
}

tagEnterFor* CCircusDatum::NewEnterFor() { return AppendNewRecord(m_vecEnterFor); }

void CCircusDatum::AddSignInfo(const tagSignInfo* sign) {
  if (!sign) return;
  const int32_t matchId = sign->nMatchID;  // a copy: the record is byte-packed
  // Replaces any earlier record of the match, then re-applies every stored state, not only this
  // one.
  m_mapSigns[matchId] = *sign;
  ApplySignStates();
}

const tagSignInfo* CCircusDatum::FindSign(int32_t matchId) const {
  auto found = m_mapSigns.find(matchId);
  return found == m_mapSigns.end() ? nullptr : &found->second;
}

uint8_t CCircusDatum::GetSignFlag(int32_t matchId) {
  const tagSignInfo* sign = FindSign(matchId);
  // Only the low byte of the stored value counts; the result is 0 when there is no record.
  return sign ? static_cast<uint8_t>(sign->nValue & 0xFF) : 0;
}

void CCircusDatum::SetSignValue(int32_t matchId, int32_t value) {
  auto found = m_mapSigns.find(matchId);
  if (found != m_mapSigns.end()) found->second.nValue = value;
}

// Only the stored record changes; rows keep their picture until the next ApplySignStates.
void CCircusDatum::SetSignState(int32_t matchId, uint8_t state) {
  auto found = m_mapSigns.find(matchId);
  if (found != m_mapSigns.end()) found->second.cbState = state;
}

void CCircusDatum::SetCircusState(int32_t matchId, uint8_t state) {
  if (CCircusItem* card = CardHolding(matchId)) card->SetFieldState(matchId, ResultOfState(state));
}

void CCircusDatum::DeleteSignInfo(int32_t matchId) { m_mapSigns.erase(matchId); }

// Copies at most 31 bytes plus the terminator, so out must hold 32. The result is false for a null
// out or an unknown id, and the first matching condition wins.
bool CCircusDatum::GetEnterForText(int32_t id, char* out) {
  if (!out) return false;
  for (const tagEnterFor* condition : m_vecEnterFor) {
    if (condition->nConditionID != id) continue;
    const size_t length = strnlen(condition->szContent, 31);
    std::memcpy(out, condition->szContent, length);
    out[length] = '\0';
    return true;
  }
  return false;
}

void CCircusDatum::CloseCircus(int64_t value) { FireEvent(lobby_events::EVT_CLOSE_CIRCUS, CircusEvent(value)); }

// The match list's cards and records: groups to rows, the stacking of the cards, the sign-up
// records and what IItemDepict reads and sets of them.
#include "parlor/views/matches/circus_datum.h"

#include <algorithm>

#include "engine/render/dx_engine.h"
#include "parlor/app/common/event_names.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/hall/matches/circus_event.h"
#include "parlor/views/panels/event_notify.h"
#include "platform/win32/kernel/processes/library.h"
#include "platform/win32/shell/shell.h"
#include "platform/win32/user/display/window_display.h"

namespace {

// Card i holds room kind kCardKinds[i], and CardOfKind maps kinds to cards through this table. A
// group of any other kind, such as 3, gets no card.
constexpr uint16_t kCardKinds[CCircusDatum::kCards] = {1, 2, 4};
constexpr float kCardX = 22;
constexpr float kFirstCardY = 6;
constexpr float kCardGap = 10;

}  // namespace

// Each card keeps this list as its back pointer so it can restack the list and fit the scroll
// view.
CCircusDatum::CCircusDatum() : m_Cards{CCircusItem(this), CCircusItem(this), CCircusItem(this)} {}

CCircusDatum::~CCircusDatum() {
  // The component's window goes before the library that holds its code.
  if (m_pSpanCircus) m_pSpanCircus->DestroySign();
  if (m_hDepict) FreeLibrary(m_hDepict);
  // Both interface pointers are cleared once the library is released.
  m_pSpanCircus = nullptr;
  m_pSignCircus = nullptr;
  // The list owns the holder, every entry condition and every sign-up record, and deletes them
  // here.
  delete m_pHolder;
  for (tagEnterFor* condition : m_arrEnterFor) delete condition;
  for (tagSignInfo* sign : m_arrSigns) delete sign;
  m_arrEnterFor.clear();
  m_arrSigns.clear();
  // The cards are members, so they are only detached here; they are destroyed with the list.
  RemoveAllChild();
}

void CCircusDatum::_SetVisiable(bool visible) {
  NEngine::CDxContainer::_SetVisiable(visible);
  if (m_pOwner) m_pOwner->m_CircusFrame._SetVisiable(visible);
}

bool CCircusDatum::InitCircusDatum(CHallViewItem* owner) {
  if (!owner) return false;
  m_pOwner = owner;
  // Cards are added as children in table order, so child order matches kCardKinds.
  for (int i = 0; i < kCards; ++i) {
    CCircusItem& card = m_Cards[i];
    AddChild(&card);
    card.InitCircusItem(kCardKinds[i]);
  }
  // The list starts hidden; ShowCircusDatum or a group update shows it.
  _SetVisiable(false);
  _SetEnableMouse(true);
  for (CCircusItem& card : m_Cards) {
    // Each card re-fires its rows' events under these names, and the list handles them.
    card.HookEvent(lobby_events::FLEX_Circus, NEngine::TCallBack(&CCircusDatum::OnFlexCircus, this));
    card.HookEvent(lobby_events::EXIT_Circus, NEngine::TCallBack(&CCircusDatum::OnExitCircus, this));
    card.HookEvent(lobby_events::SGIN_Circus, NEngine::TCallBack(&CCircusDatum::OnSignCircus, this));
    card.HookEvent(lobby_events::GoOnCircus, NEngine::TCallBack(&CCircusDatum::OnGoOnCircus, this));
  }
  return true;
}

bool CCircusDatum::ShowCircusDatum(bool show) {
  // Cards are stacked before the list shows, so they appear at positions that fit their current
  // rows.
  if (show) StackCards();
  _SetVisiable(show);
  return true;
}

void CCircusDatum::StackCards() {
  float bottom = kFirstCardY;
  for (int i = 0; i < kCards; ++i) {
    CCircusItem& card = m_Cards[i];
    if (card.GetFieldCount() == 0) {
      card._SetVisiable(false);
      continue;
    }
    card._SetVisiable(true);
    card.ArrangeFields();
    // Only shown cards advance bottom, so an empty card leaves no gap. Example: card 1 at y 6 with
    // height 100 gives bottom 106; if card 2 is empty, card 3 goes to y 116.
    card._SetPos(SPoint(kCardX, i == 0 ? kFirstCardY : bottom + kCardGap));
    bottom = card._GetY() + card._GetHeight();
  }
}

void CCircusDatum::FitScrollView() {
  // The client height is the lowest card's bottom plus a 10 margin, so a bottom of 300 gives 310.
  if (m_pOwner) m_pOwner->m_CircusFrame.SetClientSize(SSize(0, GetCardsBottom() + 10), false, SPoint(0, 0));
}

float CCircusDatum::GetCardsBottom() const {
  // Walks from the last card upward; the first visible card found decides the result. A visible
  // card with no rows returns 0 without looking further up.
  for (int i = kCards - 1; i >= 0; --i) {
    const CCircusItem& card = m_Cards[i];
    if (!card._GetVisiable()) continue;
    if (card.GetFieldCount() == 0) return 0;
    // A collapsed card counts only its header; an expanded one counts down to its lowest visible
    // row.
    return card._GetY() + (card.IsExpanded() ? card.RowsBottom() : card.HeaderHeight());
  }
  return 0;
}

CCircusItem* CCircusDatum::CardOfKind(uint16_t roomKind) {
  for (int i = 0; i < kCards; ++i) {
    if (kCardKinds[i] == roomKind) return &m_Cards[i];
  }
  return nullptr;
}

CCircusItem* CCircusDatum::CardHolding(int32_t matchId) {
  for (CCircusItem& card : m_Cards) {
    // Cards are searched in order, room kinds 1, 2 and then 4, and the first holder wins.
    if (card.FindFieldItem(matchId)) return &card;
  }
  return nullptr;
}

bool CCircusDatum::AddGroupItem(const tagGroupInfo* group) {
  if (!group) return false;
  // A group whose kind has no card is dropped, but the call still returns true.
  if (CCircusItem* card = CardOfKind(group->cbRoomKind)) card->AddFieldItem(group);
  return true;
}

void CCircusDatum::UpdateGroupList(const tagGroupInfo* group) {
  if (!group) return;
  CCircusItem* card = CardOfKind(group->cbRoomKind);
  // Nothing is restacked when no card has the kind or the card reports no change.
  if (!card || !card->AddOrRefreshFieldItem(group)) return;
  StackCards();
  _SetVisiable(true);
}

bool CCircusDatum::UpdateGroupItem(int32_t matchId, const tagGroupInfo* group) {
  if (!group) return false;
  // The caller's record is copied, so it is never changed. The stored group takes only nValueB
  // from the fresh record. Its room kind, cbValueE and nFlag override the copy, so a refresh
  // cannot move a row to another card or change its flags.
  tagGroupInfo fresh = *group;
  if (tagGroupInfo* stored = g_GlobalUnit.m_CircusStore.FindGroup(matchId)) {
    stored->nValueB = fresh.nValueB;
    fresh.cbRoomKind = stored->cbRoomKind;
    fresh.cbValueE = stored->cbValueE;
    fresh.nFlag = stored->nFlag;
  }
  for (CCircusItem& card : m_Cards) {
    if (card.RefreshFieldItem(matchId, &fresh)) return true;
  }
  return false;
}

void CCircusDatum::RemoveGroupItem(int32_t matchId) {
  for (CCircusItem& card : m_Cards) {
    if (CFieldItem* row = card.FindFieldItem(matchId)) {
      // RemoveFieldItem deletes the row, so the loop returns at once rather than touching it
      // again.
      card.RemoveFieldItem(row);
      StackCards();
      _SetVisiable(true);
      return;
    }
  }
}

// Each record goes onto the first card that holds its match. Records whose match no card holds are
// skipped.
bool CCircusDatum::ApplySignStates() {
  for (const tagSignInfo* sign : m_arrSigns) {
    for (CCircusItem& card : m_Cards) {
      if (card.SetRowState(sign->nMatchID, sign->cbState)) break;
    }
  }
  return false;
}

NEngine::TResult CCircusDatum::OnFlexCircus(const NEngine::CEventArgs&) {
  // Folding a card changes its height, so every card below it has to move.
  StackCards();
  _SetVisiable(true);
  return NEngine::TR_HANDLED;
}

// ---- Sign-up records

tagSignInfo* CCircusDatum::FindSignRecord(int32_t matchId) {
  for (tagSignInfo* sign : m_arrSigns) {
    if (sign->nMatchID == matchId) return sign;
  }
  return nullptr;
}

const tagSignInfo* CCircusDatum::FindSign(int32_t matchId) const {
  // Uses the same lookup as FindSignRecord, which only reads the list.
  return const_cast<CCircusDatum*>(this)->FindSignRecord(matchId);
}

bool CCircusDatum::AddSignInfo(const tagSignInfo* sign) {
  // A null record counts as success and changes nothing.
  if (!sign) return true;
  tagSignInfo* record = FindSignRecord(sign->nMatchID);
  // Records are keyed by match id, so adding a second record for the same match overwrites the
  // first one.
  if (!record) {
    record = new tagSignInfo;
    record->nMatchID = sign->nMatchID;
    m_arrSigns.push_back(record);
  }
  record->llItemSerial = sign->llItemSerial;
  record->cbState = sign->cbState;
  record->nValue = sign->nValue;
  // Every record is reapplied to the rows, not only the one just added.
  ApplySignStates();
  return true;
}

bool CCircusDatum::DeleteSignInfo(int32_t matchId) {
  // Removes every record with this id. The result is false even when a record was removed.
  for (auto at = m_arrSigns.begin(); at != m_arrSigns.end();) {
    if ((*at)->nMatchID == matchId) {
      delete *at;
      at = m_arrSigns.erase(at);
    } else {
      ++at;
    }
  }
  return false;
}

uint8_t CCircusDatum::GetSignFlag(int32_t matchId) {
  const tagSignInfo* sign = FindSignRecord(matchId);
  // Only the low byte of nValue is returned, so 0x1234 gives 0x34. The result is 0 when there is
  // no record.
  return sign ? static_cast<uint8_t>(sign->nValue & 0xFF) : 0;
}

bool CCircusDatum::SetSignState(int32_t matchId, uint8_t state) {
  tagSignInfo* sign = FindSignRecord(matchId);
  if (!sign) return false;
  // Only the record changes; rows take states through SetCircusState or ApplySignStates.
  sign->cbState = state;
  return true;
}

bool CCircusDatum::SetSignValue(int32_t matchId, int32_t value) {
  tagSignInfo* sign = FindSignRecord(matchId);
  if (!sign) return false;
  sign->nValue = value;
  return true;
}

bool CCircusDatum::SetCircusState(int32_t matchId, uint16_t state) {
  for (CCircusItem& card : m_Cards) {
    if (card.SetRowState(matchId, state)) break;
  }
  return false;
}

bool CCircusDatum::IsCircusStarted(int32_t matchId) {
  const tagGroupInfo* group = g_GlobalUnit.m_CircusStore.FindGroup(matchId);
  // A match counts as started when its group's enter kind is 1, or when the player's record for it
  // is in state 7.
  if (group && group->wEnterKind == 1) return true;
  const tagSignInfo* sign = FindSignRecord(matchId);
  return sign && sign->cbState == 7;
}

uint16_t CCircusDatum::GetCircusType(int32_t matchId) {
  const tagGroupInfo* group = g_GlobalUnit.m_CircusStore.FindGroup(matchId);
  // An unknown match gives 0.
  return group ? group->wState : 0;
}

void CCircusDatum::CloseCircus(int64_t value) {
  CircusEvent event(0, 0, 0);
  // Only the match id carries the value; every other field of the event stays 0.
  event.m_llMatchID = value;
  FireEvent(lobby_events::EVT_CLOSE_CIRCUS, event);
}

// ---- The lobby around the list

void CCircusDatum::HideLobbyWindow(bool hide) {
  NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr();
  if (hide) {
    // Hiding first clears the hall's enter status. A missing engine leaves the window as it is.
    if (m_pOwner) m_pOwner->ShowEnterStatus(false, nullptr);
    if (engine) engine->ShowWindow(SW_HIDE);
  } else if (engine) {
    engine->ShowWindow(SW_SHOW);
  }
}

void CCircusDatum::ShowEnterStatus(bool show, const char* text) {
  // The text is dropped when hiding.
  if (m_pOwner) m_pOwner->ShowEnterStatus(show, show ? text : nullptr);
}

void CCircusDatum::OpenAdequatePage(uint32_t) {
  // The argument is ignored; the configured web address opens through the shell's default handler.
  ShellExecuteA(nullptr, "open", g_GlobalUnit.m_Config.web_adequate, nullptr, nullptr, SW_SHOWNORMAL);
}

void CCircusDatum::ShowUserRegedit() {
  if (!m_pOwner) return;
  m_pOwner->m_UserRegedit._SetVisiable(true);
  // The registration panel shows while its tips stay hidden.
  m_pOwner->m_UserRegeditTips._SetVisiable(false);
}

void CCircusDatum::MessageBox(const char*, const char* text, uint32_t type) {
  CEventNotify* notify = g_GlobalUnit.m_pEventNotify;
  // Nothing is shown when there is no notify panel or one is already up, so a second message is
  // dropped rather than queued. The type is ORed with the screen mode.
  if (!notify || notify->_GetVisiable()) return;
  notify->ShowNotify(text, static_cast<uint8_t>(type | g_GlobalUnit.m_cbScreenMode), -1);
}

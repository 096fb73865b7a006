/*
 * Builds and lays out one match card: a header 30 high and, below it, rows kept sorted by match
 * id. Each row has name and info texts, a state picture and an expand picture. The card owns its
 * rows, layout sets the card's height, and a click on a state picture becomes a sign-up event on
 * the card.
 */
#include "parlor/views/circus_item.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/input_events.h"
#include "parlor/app/common/event_names.h"
#include "parlor/hall/matches/circus_event.h"
#include "parlor/views/view_support.h"

CCircusItem::CCircusItem(uint16_t roomKind) : m_wRoomKind(roomKind) {
  LoadPictureInto(m_imgHeader, "QV\\circus\\nor_back.png");
  // The header keeps the picture's width but is forced to the header height.
  m_imgHeader._SetSize(SSize(m_imgHeader._GetWidth(), kHeaderHeight));
  AddChild(&m_imgHeader);
  _SetSize(SSize(m_imgHeader._GetWidth(), kHeaderHeight));
}

CCircusItem::~CCircusItem() { RemoveAllFields(); }

CCircusField* CCircusItem::FindField(int32_t matchId) {
  for (CCircusField* field : m_vecFields) {
    if (field->m_nMatchID == matchId) return field;
  }
  return nullptr;
}

void CCircusItem::AddFieldItem(const tagGroupInfo* group) {
  // A duplicate match id is ignored, leaving the existing row unchanged.
  if (!group || FindField(group->nMatchID)) return;
  auto* field = new CCircusField;
  field->m_nMatchID = group->nMatchID;
  // The match name with its length, then the prize texts and the players signed up.
  char name[192];
  // The name gets the duration in minutes appended; longer texts are cut at the buffer size.
  std::snprintf(name, sizeof name, "%s(约%d分钟)", group->szMatchName, static_cast<int>(group->wDuration));
  lobby_view::AddSongText(*field, field->m_txtName, SPoint(8, 2), 0xFF000000);
  field->m_txtName.SetText(name);
  char info[600];
  std::snprintf(info, sizeof info, "%s %s  %d", group->szRowText1, group->szRowText2, static_cast<int>(group->nSignCount));
  lobby_view::AddSongText(*field, field->m_txtInfo, SPoint(8, 16), 0xFF404040);
  field->m_txtInfo.SetText(info);
  field->AddChild(&field->m_imgState);
  field->m_imgState._SetEnableMouse(true);
  field->m_imgState.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CCircusItem::OnStateClick, this));
  field->AddChild(&field->m_imgExpand);
  m_vecFields.push_back(field);
  AddChild(field);
  // Sorting after the push keeps the rows in ascending match id, which is also the layout order.
  std::sort(m_vecFields.begin(), m_vecFields.end(),
            [](const CCircusField* a, const CCircusField* b) { return a->m_nMatchID < b->m_nMatchID; });
  ResetExpandImages();
  ArrangeFields();
}

bool CCircusItem::SetFieldState(int32_t matchId, uint8_t resultType) {
  CCircusField* field = FindField(matchId);
  if (!field) return false;
  static const uint8_t kStates[] = {0, 6, 4};
  // Example: result 2 gives state 4 and picture "state4.png". A result of 3 or more keeps the
  // current state but still reloads its picture.
  field->m_cbResult = resultType < 3 ? kStates[resultType] : field->m_cbResult;
  char picture[48];
  std::snprintf(picture, sizeof picture, "QV\\circus\\state%d.png", field->m_cbResult);
  LoadPictureInto(field->m_imgState, picture);
  return true;
}

void CCircusItem::ResetExpandImages() {
  char picture[48];
  std::snprintf(picture, sizeof picture, "QV\\circus\\expand%d.png", m_wRoomKind);
  for (CCircusField* field : m_vecFields) LoadPictureInto(field->m_imgExpand, picture);
}

bool CCircusItem::ArrangeFields() {
  if (!m_bExpanded) return true;
  float y = kHeaderHeight;
  for (CCircusField* field : m_vecFields) {
    // Example: texts 12 and 15 high give (12 + 15) / 3 + 4 = 13, so three such rows make the card
    // 30 + 39 = 69 high.
    const float pitch = (field->m_txtName.GetTextHeight() + field->m_txtInfo.GetTextHeight()) / 3 + 4;
    field->_SetPos(SPoint(0, y));
    field->_SetVisiable(true);
    y += pitch;
  }
  _SetHeight(y);
  return true;
}

void CCircusItem::ReduceCard() {
  m_bExpanded = false;
  LoadPictureInto(m_imgHeader, "QV\\circus\\reduce.png");
  for (CCircusField* field : m_vecFields) field->_SetVisiable(false);
  _SetHeight(kHeaderHeight);
  FireEvent(lobby_events::FLEX_Circus, NEngine::CEventArgs());
}

void CCircusItem::RemoveAllFields() {
  for (CCircusField* field : m_vecFields) delete field;
  m_vecFields.clear();
  _SetHeight(kHeaderHeight);
}

bool CCircusItem::RemoveField(int32_t matchId) {
  for (auto at = m_vecFields.begin(); at != m_vecFields.end(); ++at) {
    if ((*at)->m_nMatchID != matchId) continue;
    // Returning right after the erase keeps the invalidated iterator from being used again.
    delete *at;
    m_vecFields.erase(at);
    ArrangeFields();
    return true;
  }
  return false;
}

NEngine::TResult CCircusItem::OnStateClick(const NEngine::CEventArgs& args) {
  constexpr uint16_t kSignUpState = 1;
  const auto* event = dynamic_cast<const NEngine::CObjectEvent<NEngine::CDxElement>*>(&args);
  for (const CCircusField* field : m_vecFields) {
    if (!event || event->m_pObject != &field->m_imgState) continue;
    // A row that is not open for sign-up ends the search without firing.
    if (field->m_cbResult != 0) break;
    return FireEvent(lobby_events::SGIN_Circus, CircusEvent(static_cast<int16_t>(m_wRoomKind), field->m_nMatchID, kSignUpState));
  }
  return NEngine::TR_HANDLED;
}

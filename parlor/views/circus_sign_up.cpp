// Opening the sign-up window for a match row: the hall is asked first, then the stored match and
// the player's account go to the sign-up component, which shows its window.
//
// The lobby's own version check of the match hall before a sign-up is not made: the match hall
// program is not part of this suite, so every sign-up would be refused by it.
#include <cstring>

#include "parlor/app/common/event_names.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/matches/circus_event.h"
#include "parlor/views/circus_datum.h"

namespace {

constexpr int kShowSign = 5;

// Copies at most `limit` bytes of a text field (terminated or filling its field) into out,
// always terminated.
template <size_t N, size_t M>
void CopyField(char (&out)[N], const char (&text)[M], size_t limit) {
  size_t length = strnlen(text, M);
  if (length > limit) length = limit;
  if (length > N - 1) length = N - 1;
  std::memcpy(out, text, length);
  out[length] = '\0';
}

// The sign-up component's record of a stored match for the player, all bytes zero first.
void FillSignRecord(const tagGroupInfo& group, const tagLoginUser& user, uint16_t buttonState, tagSignMatchInfo* record) {
  std::memset(record, 0, sizeof *record);
  record->wServerPort = group.wRoutePort;
  record->wKindID = group.wKindID;
  record->nSignCount = group.nSignCount;
  record->wMatchType = group.wState;
  record->wDuration = group.wDuration;
  record->nMatchID = group.nMatchID;
  CopyField(record->szServerAddr, group.szRouteHost, sizeof record->szServerAddr);
  record->nMinPlayers = group.nMinPlayers;
  record->nMaxPlayers = group.nMaxPlayers;
  CopyField(record->szMatchName, group.szMatchName, 128);
  CopyField(record->szStartTime, group.szDescribe, 128);
  CopyField(record->szEnterFor, group.szDescribe2, 128);
  record->nPlayingCount = group.nValueB;
  CopyField(record->szSignAccount, user.szAccount, 31);
  CopyField(record->szSignKey, user.szPassMD5, 32);
  record->nButtonState = buttonState;
  record->wGroupState = group.wEnterKind;
  CopyField(record->szNickName, user.szNickName, 31);
  record->bGuest = user.cbGuest;
  record->bContinue = 0;
  record->nPageFlag = group.nPageFlag;
}

}  // namespace

NEngine::TResult CCircusDatum::OnSignCircus(const CircusEvent& event) {
  if (event.m_nKind == -1 || event.m_nMatchID == -1) return NEngine::TR_HANDLED;
  const NEngine::TResult answer = FireEvent(lobby_events::SGIN_Circus, event);
  if (answer != NEngine::TR_HANDLED) return answer;
  const tagGroupInfo* group = g_GlobalUnit.m_CircusStore.FindGroup(event.m_nMatchID);
  if (!group || !m_pSignCircus) return NEngine::TR_HANDLED;
  FillSignRecord(*group, g_GlobalUnit.m_UserData, event.m_wState, &m_SignRecord);
  m_pSignCircus->SetMatchInfo(&m_SignRecord);
  m_pSignCircus->ShowSign(kShowSign);
  return NEngine::TR_HANDLED;
}

// The match list's way to the sign-up component: binding Depict.dll, the version check of the
// match hall, the sign-up record of a match and the withdrawal.
#include <cstdio>
#include <cstring>

#include "engine/render/dx_engine.h"
#include "parlor/app/file_version.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/hall/matches/circus_event.h"
#include "parlor/views/matches/circus_datum.h"
#include "parlor/views/panels/event_notify.h"
#include "platform/win32/kernel/processes/library.h"

namespace {

// The value FillAndShowSign hands to ShowSign when it opens the sign-up window.
constexpr int kShowSign = 5;
constexpr char kSystemFileMissing[] = " 系统文件缺失，请重新登陆。";

// Shown in the lobby's message box unless it already shows something.
void ShowListNotice(const char* text) {
  // Nothing is shown when the lobby has no message box, and a notice that comes while another is
  // visible is dropped rather than queued. The flags passed on are the current screen mode
  // combined with the notice icon.
  CEventNotify* notify = g_GlobalUnit.m_pEventNotify;
  if (!notify || notify->_GetVisiable()) return;
  notify->ShowNotify(text, static_cast<uint8_t>(g_GlobalUnit.m_cbScreenMode | CEventNotify::kNoticeIcon), -1);
}

// The component could not give its window.
bool DepictRefused() {
  // Unlike ShowListNotice, this goes through ShowMessageBox and so is not skipped when a notice is
  // already up. It returns false so that LoadDepict can end with `return DepictRefused();`.
  g_GlobalUnit.ShowMessageBox(kSystemFileMissing, "游戏提示", CEventNotify::kNoticeIcon, -1);
  return false;
}

// Copies at most `limit` bytes of a text field (terminated or filling it) into out, terminated.
template <size_t N, size_t M>
void CopyField(char (&out)[N], const char (&text)[M], size_t limit) {
  // strnlen is bounded by the source field's size, so a field that fills its array without a
  // terminator is never read past its end.
  size_t length = strnlen(text, M);
  if (length > limit) length = limit;
  // The caller's limit is applied first, then the destination size. For example, a 40-character
  // text with limit 31 into a 32-byte field copies 31 bytes and puts the terminator at index 31.
  if (length > N - 1) length = N - 1;
  std::memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace

bool CCircusDatum::LoadDepict(const char* path) {
  std::string library;
  if (path) {
    library = path;
  } else {
    // The program folder's own copy: a Depict.dll in whatever folder is current is not looked at.
    library = std::string(ProgramFolderOfLobby().c_str()) + "Depict.dll";
  }
  // The library is loaded only once. On a later call the handle already held is reused and the
  // path argument has no effect.
  if (!m_hDepict) m_hDepict = LoadLibraryA(library.c_str());
  if (!m_hDepict) {
    ShowListNotice(kSystemFileMissing);
    return false;
  }
  // The factory is looked up by name. The cast goes through void* to turn the FARPROC into the
  // factory's own pointer type.
  auto create = reinterpret_cast<CreateSpanCircusFunc>(
      reinterpret_cast<void*>(GetProcAddress(m_hDepict, kCreateSpanCircusName)));
  if (!create) {
    ShowListNotice(kSystemFileMissing);
    return false;
  }
  NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr();
  // Without a render engine, the factory is called with a null window handle.
  m_pSpanCircus = create(engine ? engine->GetWindowsHdwd() : nullptr);
  // A missing library or entry point gives a list notice. A factory that loads but returns
  // nothing, or hands out no sign-up interface, gives the message box instead.
  if (!m_pSpanCircus) return DepictRefused();
  if (!m_pHolder) m_pHolder = new SignHolder;
  ISignCircus* sign = m_pSpanCircus->GetSignCircus();
  if (!sign) return DepictRefused();
  BindSignCircus(sign);
  return true;
}

// A null interface leaves any earlier binding in place. Otherwise the list becomes the interface's
// item sink, and the interface is kept both in the holder and in m_pSignCircus. The holder is
// created here if LoadDepict has not made it yet.
void CCircusDatum::BindSignCircus(ISignCircus* sign) {
  if (!sign) return;
  if (!m_pHolder) m_pHolder = new SignHolder;
  sign->SetItemSink(this);
  m_pHolder->pSignCircus = sign;
  m_pSignCircus = sign;
}

bool CCircusDatum::CheckCircusVersion() {
  // Both arrays start at zero, so any part the version read does not fill compares as 0.
  DWORD circus[4] = {0, 0, 0, 0};
  DWORD lobby[4] = {0, 0, 0, 0};
  GetFileVersion("Tourney.exe", circus);
  GetFileVersion("Parlor.exe", lobby);
  // The revision is the match hall's own, stricter check.
  if (circus[0] == lobby[0] && circus[1] == lobby[1] && circus[2] == lobby[2]) return true;
  // snprintf cuts the message to fit the 260-byte buffer.
  char text[260];
  std::snprintf(text, sizeof text,
                "比赛大厅版本过低...请更新\n当前游戏大厅版本:%d.%d.%d.%d\n当前比赛大厅版本:%d.%d.%d.%d",
                static_cast<int>(lobby[0]), static_cast<int>(lobby[1]), static_cast<int>(lobby[2]),
                static_cast<int>(lobby[3]), static_cast<int>(circus[0]), static_cast<int>(circus[1]),
                static_cast<int>(circus[2]), static_cast<int>(circus[3]));
  ShowListNotice(text);
  return false;
}

// Returns false, with nothing shown, when the match is not in the store or no sign-up interface is
// bound. The record is the list's member m_SignRecord and is cleared first, so every field not set
// below stays zero.
bool CCircusDatum::FillAndShowSign(int32_t matchId, int32_t buttonState, bool takeContinue) {
  const tagGroupInfo* group = g_GlobalUnit.m_CircusStore.FindGroup(matchId);
  if (!group || !m_pSignCircus) return false;
  const tagLoginUser& user = g_GlobalUnit.m_UserData;
  tagSignMatchInfo& record = m_SignRecord;
  std::memset(&record, 0, sizeof record);
  record.wServerPort = group->wRoutePort;
  record.wKindID = group->wKindID;
  record.nSignCount = group->nSignCount;
  record.wMatchType = group->wState;
  record.wDuration = group->wDuration;
  record.nMatchID = group->nMatchID;
  // A limit of the field size minus one lets the whole destination be used.
  CopyField(record.szServerAddr, group->szRouteHost, sizeof record.szServerAddr - 1);
  record.nMinPlayers = group->nMinPlayers;
  record.nMaxPlayers = group->nMaxPlayers;
  CopyField(record.szMatchName, group->szMatchName, 128);
  CopyField(record.szStartTime, group->szDescribe, 128);
  CopyField(record.szEnterFor, group->szDescribe2, 128);
  record.nPlayingCount = group->nValueB;
  CopyField(record.szSignAccount, user.szAccount, 31);
  CopyField(record.szSignKey, user.szPassMD5, 32);
  record.nButtonState = buttonState;
  record.wGroupState = group->wEnterKind;
  CopyField(record.szNickName, user.szNickName, 31);
  record.bGuest = user.cbGuest;
  // This is set only when the caller asks for it and the match's flag is non-zero. The sign button
  // passes false, so bContinue is 0 there even for a match whose flag is set.
  record.bContinue = takeContinue && group->nFlag != 0 ? 1 : 0;
  record.nPageFlag = group->nPageFlag;
  m_pSignCircus->SetMatchInfo(&record);
  m_pSignCircus->ShowSign(kShowSign);
  return true;
}

NEngine::TResult CCircusDatum::OpenSignWindow(const CircusEvent& event, bool goOn) {
  // A kind or match of -1 is reported as handled and nothing is opened.
  if (event.m_nKind == -1 || event.m_nMatchID == -1) return NEngine::TR_HANDLED;
  // A version mismatch shows the notice and returns -1. A match unknown to the store still counts
  // as handled, because FillAndShowSign's result is ignored.
  if (!CheckCircusVersion()) return static_cast<NEngine::TResult>(-1);
  FillAndShowSign(event.m_nMatchID, event.m_wState, goOn);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CCircusDatum::OnSignCircus(const CircusEvent& event) { return OpenSignWindow(event, false); }

NEngine::TResult CCircusDatum::OnGoOnCircus(const CircusEvent& event) { return OpenSignWindow(event, true); }

// Opened with button state 0, and the match's continue flag is taken over.
bool CCircusDatum::ShowSignWindow(int32_t matchId) { return FillAndShowSign(matchId, 0, true); }

NEngine::TResult CCircusDatum::OnExitCircus(const CircusEvent& event) {
  if (event.m_nKind == -1 || event.m_nMatchID == -1) return NEngine::TR_HANDLED;
  const tagGroupInfo* group = g_GlobalUnit.m_CircusStore.FindGroup(event.m_nMatchID);
  // An unknown match returns -1 and the lobby is not restored. When no sign-up interface is bound,
  // no connection is made, but the lobby is still restored.
  if (!group) return static_cast<NEngine::TResult>(-1);
  if (m_pSignCircus) {
    // The withdrawal goes with the password's digest, as the sign-up does: the password itself
    // never leaves the lobby.
    const tagLoginUser& user = g_GlobalUnit.m_UserData;
    m_pSignCircus->Connect(group->szRouteHost, group->wRoutePort, group->nMatchID, user.szAccount, user.szPassMD5, 0);
  }
  if (m_pOwner) m_pOwner->RestoreLobby();
  return NEngine::TR_HANDLED;
}

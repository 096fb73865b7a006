// The hall view (first version): the container every hall panel goes into, the operations the
// start-up chain and the global service object call, and the hall's exit window.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/container.h"
#include "engine/core/text.h"
#include "expand/global_sink.h"
#include "parlor/core/circus_records.h"
#include "parlor/core/hall_message_views.h"
#include "parlor/core/login_channel.h"
#include "parlor/views/exit_extend.h"

class CAttemper;
namespace NEngine {
class SocketEvent;
}  // namespace NEngine
class EventOPenAward;
class DBLCLKItemEvent;
class UserItemEvent;
class EventGetMailList;
class EventOPenEmail;
class EventSendEmail;
class BuyAndoversellEvent;
class UserRegeditEvent;

class CHallViewItem : public NEngine::CDxContainer {
 public:
  // Creates the dispatcher, which knows the hall from then on.
  CHallViewItem();
  ~CHallViewItem() override;
  CHallViewItem(const CHallViewItem&) = delete;
  CHallViewItem& operator=(const CHallViewItem&) = delete;

  virtual bool InitHallView(uint8_t screenMode);
  virtual void ApplyScreenMode(uint8_t screenMode);
  // step 1 enters `mode`, 2 leaves it.
  virtual void ChangeViewMode(uint8_t mode, uint8_t step);
  // The server protocol and the Login channel; nothing is bound yet, true.
  virtual bool BindServerProtocol(const char* loginCaption);
  // The local link for the match hall; not opened yet, true.
  virtual bool StartLocalLink();
  // The nickname, the level and the experience figures of the tool strip.
  void UpdateLevelText(const tagLoginUser& user);

  CExitExtend& GetExitExtend() { return m_ExitExtend; }
  const BaseString& GetNickText() const { return m_txtNickName.GetText(); }
  uint8_t GetViewStep() const { return m_cbLastStep; }
  uint8_t GetViewModeShown() const { return m_cbLastMode; }

  // The account record received from Login (98 bytes), cleared once the figures are shown.
  unsigned char m_cbAccountRecord[98];

  // Hall server messages: matches, player figures, notices, items, mail, exchange, registration.
  // Hooks every reply name below on the hall connection, each behind its guard.
  bool BindHallMessages(NEngine::CExpandSocket* hallSocket);
  NEngine::TResult OnCircusKindList(const NEngine::SocketEvent& args);
  NEngine::TResult OnGroupListResult(const NEngine::SocketEvent& args);
  NEngine::TResult OnGroupListUpdate(const NEngine::SocketEvent& args);
  NEngine::TResult OnGroupListFresh(const NEngine::SocketEvent& args);
  NEngine::TResult OnResultMatchInfo(const NEngine::SocketEvent& args);
  NEngine::TResult OnGlobalDicResult(const NEngine::SocketEvent& args);
  NEngine::TResult OnSignUpList(const NEngine::SocketEvent& args);
  NEngine::TResult OnEnterForInfo(const NEngine::SocketEvent& args);
  NEngine::TResult OnStartGame(const NEngine::SocketEvent& args);
  NEngine::TResult OnUpdataUserInfo(const NEngine::SocketEvent& args);
  NEngine::TResult OnTimeFresh(const NEngine::SocketEvent& args);
  NEngine::TResult OnSendMsg(const NEngine::SocketEvent& args);
  NEngine::TResult OnUsePropResult(const NEngine::SocketEvent& args);
  NEngine::TResult OnMailListResult(const NEngine::SocketEvent& args);
  NEngine::TResult OnOpenMailResult(const NEngine::SocketEvent& args);
  NEngine::TResult OnGetPropMailOK(const NEngine::SocketEvent& args);
  NEngine::TResult OnDeleteMailOK(const NEngine::SocketEvent& args);
  NEngine::TResult OnSendMailOK(const NEngine::SocketEvent& args);
  NEngine::TResult OnBuyPanlInfo(const NEngine::SocketEvent& args);
  NEngine::TResult OnSellPanlInfo(const NEngine::SocketEvent& args);
  NEngine::TResult OnFastJoinResult(const NEngine::SocketEvent& args);
  // The requests the windows' events ask for.
  NEngine::TResult OnListExit(const NEngine::CEventArgs& args);
  NEngine::TResult OnUseProp(const DBLCLKItemEvent& args);
  NEngine::TResult OnUserItem(const UserItemEvent& args);
  NEngine::TResult OnGetEmailList(const EventGetMailList& args);
  NEngine::TResult OnOpenEmail(const EventOPenEmail& args);
  NEngine::TResult OnSendEmail(const NEngine::CEventArgs& args);
  NEngine::TResult OnBuyAndoversell(const BuyAndoversellEvent& args);
  NEngine::TResult OnUserRegedit(const UserRegeditEvent& args);
  NEngine::TResult OnRegisterButton(const NEngine::CEventArgs& args);
  // The player confirmed the pending purchase: "buyItem" on the connection that asked.
  void OnBuyItem(int32_t offerId);
  // Web pages of the player opened with a signed link (page kind 0 awards, 1 exchange, 2 face).
  NEngine::TResult OpenIndexPage(const EventOPenAward& args);
  void RestoreLobby();
  // Logs in again as an account with the saved account (after a guest registered); false while
  // the lobby has no login connection to do it on.
  virtual bool ConnectSavedAccount();
  // Information (false) or error (true) notice in the global message box, unless it is showing.
  void ShowHallNotice(const char* text, bool error);

  tagHallMessageViews m_MessageViews;
  std::map<int32_t, uint8_t> m_mapStartedMatch;
  uint16_t m_wServerTime[7] = {};  // year, month, day of week (not set), day, hour, minute, second
  DWORD m_dwServerTimeTick = 0;    // the tick count when the server time came
  std::map<int32_t, int32_t> m_mapKindExper;
  uint8_t m_cbOnLine = 1;
  AccountOption m_SavedAccount = {};
  tagEnterFor m_EnterForScratch;
  NEngine::CExpandSocket* m_pPendingBuySocket = nullptr;
  int32_t m_nPendingBuyOffer = 0;

 private:
  CAttemper* m_pAttemper;
  CExitExtend m_ExitExtend;
  NEngine::CDxText m_txtNickName;
  NEngine::CDxText m_txtLevel;
  uint8_t m_cbLastMode = 0;
  uint8_t m_cbLastStep = 0;
};

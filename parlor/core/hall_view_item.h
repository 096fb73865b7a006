// The hall view (first version): the container every hall panel goes into, the operations the
// start-up chain and the global service object call, and the hall's exit window.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/container.h"
#include "engine/core/text.h"
#include "engine/net/expand_socket.h"
#include "engine/net/piping_socket.h"
#include "engine/widgets/button.h"
#include "engine/widgets/list_ctrl.h"
#include "engine/widgets/number_image.h"
#include "expand/global_sink.h"
#include "parlor/core/circus_records.h"
#include "parlor/core/cycle_engine.h"
#include "parlor/core/file_update.h"
#include "parlor/core/hall_game_tree.h"
#include "parlor/core/hall_login_sinks.h"
#include "parlor/core/hall_message_views.h"
#include "parlor/core/login_channel.h"
#include "parlor/core/room_hot_view.h"
#include "parlor/views/exit_extend.h"
#include "parlor/views/inter_banner.h"
#include "parlor/views/toylist_view.h"
#include "parlor/views/user_info_view.h"

class CAttemper;
struct tagLoginReply;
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
  // Hooks the connections' messages and opens the channel to Login, whose window has the
  // caption; a failure shows its box and is thrown on as its text (const char*). True.
  virtual bool BindServerProtocol(const char* loginCaption);
  // Opens the local link for the match hall and records where it listens; false after a box.
  virtual bool StartLocalLink();
  // The nickname, the level and the experience figures of the tool strip.
  void UpdateLevelText(const tagLoginUser& user);

  CExitExtend& GetExitExtend() { return m_ExitExtend; }
  const BaseString& GetNickText() const { return m_txtNickName.GetText(); }
  uint8_t GetViewStep() const { return m_cbLastStep; }
  uint8_t GetViewModeShown() const { return m_cbLastMode; }

  // The account record received from Login (98 bytes), cleared once the figures are shown.
  unsigned char m_cbAccountRecord[98];

  // ---- Login: the login and hall connections, the channel to Login, the local link (hall_login.cpp)
 public:
  using ReplyHandler = NEngine::TResult (CHallViewItem::*)(const NEngine::SocketEvent&);
  static constexpr unsigned short kLoginPort = 2020;

  // Starts the login connection for the account, or for a guest; false (after telling Login
  // with (100, 2)) when config.ini's login host cannot be reached.
  bool ConnectLogin(const AccountOption& record, bool guest);
  // A block from Login: the account or guest request, show, quit or swap. False when ignored.
  bool OnPipeData(DWORD command, const void* data, int size);
  LONG OnLinkClose(NEngine::CExpandSocket* link);
  // Hooks the local link's messages on a new link.
  bool OnLinkAccept(NEngine::CExpandSocket* link);

  NEngine::TResult OnLoginConnect(const NEngine::SocketEvent& event);
  NEngine::TResult OnLoginClose(const NEngine::SocketEvent& event);
  NEngine::TResult OnLoginTimeOut(const NEngine::SocketEvent& event);
  NEngine::TResult OnUserLoginResult(const NEngine::SocketEvent& event);
  NEngine::TResult OnVisitorResult(const NEngine::SocketEvent& event);
  NEngine::TResult OnHallConnect(const NEngine::SocketEvent& event);
  NEngine::TResult OnHallClose(const NEngine::SocketEvent& event);
  NEngine::TResult OnHallTimeOut(const NEngine::SocketEvent& event);
  NEngine::TResult OnLoginResult(const NEngine::SocketEvent& event);
  NEngine::TResult OnRegister(const NEngine::SocketEvent& event);
  NEngine::TResult OnUnRegister(const NEngine::SocketEvent& event);
  NEngine::TResult OnExitCircus(const NEngine::SocketEvent& event);
  // The disconnected notice's button: ends the lobby and starts the program folder's Login.
  NEngine::TResult OnReloginButton(const NEngine::CEventArgs& event);

  // A match hall's start: the token for its command line, then its process bound to it; only
  // that process may register on the local link.
  std::string IssueLaunchToken() { return m_CycleEngine.IssueLaunchToken(); }
  bool BindLaunchToken(const std::string& token, DWORD processId) {
    return m_CycleEngine.BindLaunchToken(token, processId);
  }

  NEngine::CExpandSocket& GetLoginSocket() { return m_LoginSocket; }
  NEngine::CExpandSocket& GetHallSocket() { return m_HallSocket; }
  CPipingSocket& GetPipingSocket() { return m_PipingSocket; }
  CCycleEngine& GetCycleEngine() { return m_CycleEngine; }
  const AccountOption& GetSaveAccount() const { return m_SaveAccount; }
  const std::map<int32_t, int32_t>& GetKindExperience() const { return m_KindExper; }
  bool IsGuestLogin() const { return m_cbGuestLogin != 0; }

 private:
  NEngine::TResult OnLoginReply(const NEngine::SocketEvent& event, bool guest);
  void ApplyAccountLogin(const tagLoginReply& reply);
  void ApplyGuestLogin(const tagLoginReply& reply);
  void FillUserFigures(const tagLoginReply& reply);
  // Both logins' end: the match home, the window shown, Login told (100, 3), the login
  // connection closed (and the hall's too when closeHall) and the hall server dialled.
  void EnterHall(const tagLoginReply& reply, bool closeHall);
  void SendToLogin(WORD sub);
  // Shows and restores the window after the match hall.
  void RestoreLobbyWindow();

  AccountOption m_RecvAccount{};  // what the current login sends
  AccountOption m_SaveAccount{};  // the last successful account login
  uint8_t m_cbGuestLogin = 0;
  int32_t m_nHallKey = -1;
  uint16_t m_wReconnectCount = 0;
  uint8_t m_cbOnline = 1;
  std::map<int32_t, int32_t> m_KindExper;
  CCycleEngine m_CycleEngine;
  CPipingSocket m_PipingSocket;
  NEngine::CExpandSocket m_HallSocket{"大厅连接", true};
  NEngine::CExpandSocket m_LoginSocket{"登陆连接", true};
  CHallPipeSink m_PipeSink{this};
  CHallLinkSink m_LinkSink{this};
  // ---- end of login
  // ---- Games: game tree, module checks, game start, chat, money (hall_game_*.cpp, hall_chat.cpp) ----
 public:
  // Builds the game panels (tree frame, hot-room list, chat view, money numbers, the buttons and
  // the quick-phrase list), hooks their events and makes the game tree the store's listener.
  void InitGameViews();
  // The store's listener goes with the hall.
  void ReleaseGameViews();
  bool RefreshGameIcon(const tagGameItem* game) { return m_GameTree.RefreshGameIcon(game); }
  // The module state flags of a module file name: 0 when the game is ready.
  static uint8_t CheckGameModule(const char* moduleName);
  // Enters the room, switches to it from the open room, or hands the game to the updater.
  bool StartGameModule(const tagGameRoom* room, CHallViewItem* hall);
  // Shows the rooms of the game in the tree and the hot-room list.
  bool OpenGameRooms(uint16_t kindId, uint16_t gameId, bool keepExpansion);
  NEngine::TResult OnTreeItemClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnTopGameHover(const NEngine::CEventArgs& args);
  NEngine::TResult OnTopGameLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnTopGameClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnPhraseButton(const NEngine::CEventArgs& args);
  NEngine::TResult OnPhraseClick(const NEngine::CEventArgs& args);
  NEngine::TResult SendChat(const NEngine::CEventArgs& args);
  // Stores and shows the money (and the second currency unless negative); false for uid -1.
  bool UpdateMoney(int32_t money, int32_t secondMoney, CHallViewItem* hall);

  CHallGameTree& GetGameTree() { return m_GameTree; }
  CToylistView& GetToylistView() { return m_ToylistView; }
  CRoomHotView& GetRoomHotView() { return m_RoomHotView; }
  CUserInfoView& GetUserInfoView() { return m_UserInfoView; }
  CFileUpdate& GetFileUpdate() { return m_FileUpdate; }
  NEngine::CNumberImage& GetMoneyNumber() { return m_numMoney; }
  NEngine::CNumberImage& GetSecondMoneyNumber() { return m_numSecondMoney; }
  NEngine::CButton& GetTopGameButton(int i) { return m_btnTopGame[i]; }
  NEngine::CButton& GetSendChatButton() { return m_btnSendChat; }
  NEngine::CListCtrl& GetPhraseList() { return m_lstPhrase; }

 private:
  // The i (0..2) of a most-played-game button, or -1.
  int TopGameIndex(const NEngine::CEventArgs& args) const;
  // Hands a game whose module is not ready to the updater.
  void OfferModuleUpdate(const tagGameItem& game, uint8_t flags);
  // The chat record of the text to the open room; false (a system line shown) when the last
  // attempt was `minimumGap` ms ago or less. `lastTime` becomes now either way.
  bool SendChatRecord(const char* text, uint32_t& lastTime, uint32_t minimumGap);

  CToylistView m_ToylistView;
  CHallGameTree m_GameTree;
  CRoomHotView m_RoomHotView;
  CUserInfoView m_UserInfoView;
  CInterBanner m_InterBanner;
  CFileUpdate m_FileUpdate;
  NEngine::CNumberImage m_numMoney;
  NEngine::CNumberImage m_numSecondMoney;
  NEngine::CButton m_btnTopGame[3];
  NEngine::CButton m_btnSendChat;
  NEngine::CButton m_btnPhrase;
  NEngine::CListCtrl m_lstPhrase;
  // ---- end of games ----
 public:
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
  // ---- end of hall messages

 private:
  CAttemper* m_pAttemper;
  CExitExtend m_ExitExtend;
  NEngine::CDxText m_txtNickName;
  NEngine::CDxText m_txtLevel;
  uint8_t m_cbLastMode = 0;
  uint8_t m_cbLastStep = 0;

  // Game modules (hall_file_update.cpp): the updater of missing and outdated game modules.
 public:
  // Builds the updater, puts it in the UI root's top level and gives it the games list; the
  // hall's set-up calls it once.
  void InitModuleUpdater(const CGamesXml* gamesList);
};

// The hall view: the one large container of the lobby's main screen. It owns every hall panel,
// the login and hall connections, the channel to Login, the local link for the match hall, the
// music, and answers the game-room store, the match store, the channel and the local link as
// their sink. The frame creates the one hall; it lives until the frame goes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/singleton.h"
#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/net/expand_socket.h"
#include "engine/net/piping_socket.h"
#include "engine/resources/music.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/list_ctrl.h"
#include "engine/widgets/number_image.h"
#include "engine/widgets/scroll_ctrl.h"
#include "engine/widgets/scroll_ctrl_ex.h"
#include "expand/global_sink.h"
#include "gadgets/head_image.h"
#include "parlor/hall/item_bank.h"
#include "parlor/hall/matches/circus_records.h"
#include "parlor/hall/matches/circus_toy_sink.h"
#include "parlor/hall/messages/hall_message_views.h"
#include "parlor/link/cycle_engine.h"
#include "parlor/link/login_channel.h"
#include "parlor/rooms/hall_game_tree.h"
#include "parlor/rooms/idler_toy_sink.h"
#include "parlor/rooms/modules/file_update.h"
#include "parlor/rooms/room_hot_view.h"
#include "parlor/views/guest/user_regedit.h"
#include "parlor/views/guest/user_regedit_tips.h"
#include "parlor/views/matches/circus_datum.h"
#include "parlor/views/matches/inter_banner.h"
#include "parlor/views/matches/mete_vision.h"
#include "parlor/views/matches/rank_datum.h"
#include "parlor/views/panels/system_tips.h"
#include "parlor/views/panels/toylist_view.h"
#include "parlor/views/panels/user_info_view.h"
#include "parlor/views/strips/activity.h"

class CAttemper;
class CircusEvent;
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

class CHallViewItem : public NEngine::CDxContainer,
                      public IIdlerToySink,
                      public ICircusToySink,
                      public IPipeSink,
                      public ICycleSocketSink,
                      public NEngine::CGameTimer,
                      public NEngine::CSingleton<CHallViewItem>,
                      public IItemBank {
 public:
  // ---- Structure: construction, interfaces, the build (hall_view_item.cpp, hall_view_build.cpp)
  // Creates the dispatcher, which knows the hall from then on.
  CHallViewItem();
  ~CHallViewItem() override;
  CHallViewItem(const CHallViewItem&) = delete;
  CHallViewItem& operator=(const CHallViewItem&) = delete;

  // IUnknownEx of the three interface tables.
  bool IsValid() override;
  // Deletes the hall; true.
  bool Release() override;
  void* QueryInterface(const GUID& id, DWORD version) override;
  // IItemBank: nothing to do.
  bool OnBankItem() override { return true; }
  bool OnBankRefresh() override { return true; }
  // Opens the local link for the match hall, records where it listens and makes the hall the
  // listener of the game-room store and the match store; false after a box (no listener then).
  virtual bool StartLocalLink();
  // Builds the whole hall, then lays it out for the global screen mode. True.
  virtual bool InitHallView(uint8_t screenMode);
  // The hall's two sounds from the sound pack "hall.aud", which must be registered first.
  void LoadHallSounds();

  // ---- Layout, view modes and timers (hall_layout.cpp, hall_timers.cpp)
  // 1 normal, 2 small; another mode only places the disconnected notice. True.
  virtual bool ApplyScreenMode(uint8_t screenMode);
  // step 1 enters `mode`, 2 leaves it. True.
  virtual bool ChangeViewMode(uint8_t mode, uint8_t step);
  // Shows or hides the entering picture with the game's name (timer 23 guards it).
  void ShowEnterStatus(bool show, const char* gameName);
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;
  // The Login file swap of timer 22, in `folder`; see login_swap.h. False while Login1.exe is
  // still in use, so that the timer tries again.
  bool SwapLoginFile(const char* folder);

  static constexpr WORD kTimerRegister1 = 19, kTimerRegister2 = 20, kTimerLoginSwap = 22, kTimerEnter = 23,
                        kTimerFigures = 24, kTimerReconnect = 25, kTimerReconnectWait = 26, kTimerTipsMove = 28,
                        kTimerTipsFade = 29;
  static constexpr uint16_t kReconnectTries = 6;
  // How often timer 22 tries a Login1.exe still in use (the login program that runs from it is
  // ending) before it gives up: half a minute.
  static constexpr uint16_t kLoginSwapTries = 60;

  // ---- Sinks of the stores (the game tree's and the match kinds' files)
  // The game-room store's reports go on to the game tree.
  bool InsertGameKind(const tagGameKind* kind) override;
  bool InsertGameItem(const tagGameItem* game) override;
  bool InsertGameRoom(const tagGameRoom* room) override;
  bool SetGameOnline(const tagGameItem* game) override;
  bool SetRoomOnline(const tagGameRoom* room) override;
  // Adds the kind to the match-kind strip; true.
  bool InsertCircusKind(tagCircusKind* kind) override;

  // ---- The face picture and the exchange button (hall_view_build.cpp; the clicks, which open the
  // player's face page and exchange page, in hall_web_page.cpp)
  NEngine::TResult OnFaceClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnFaceMove(const NEngine::CEventArgs& args);
  NEngine::TResult OnFaceLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnOpenExchangePage(const NEngine::CEventArgs& args);

  // ---- Start-up view (hall_view_item.cpp)
  // The nickname, the level and the experience figures of the tool strip.
  void UpdateLevelText(const tagLoginUser& user);
  const BaseString& GetNickText() const { return m_txtNickName.GetText(); }
  uint8_t GetViewStep() const { return m_cbLastStep; }
  uint8_t GetViewModeShown() const { return m_cbLastMode; }

  // ---- Login: the login and hall connections, the channel to Login, the local link (hall_login.cpp)
 public:
  // Hooks the connections' messages (the hall server's among them) and opens the channel to Login,
  // whose window has the caption; a failure shows its box and is thrown on as its text
  // (const char*). True.
  virtual bool BindServerProtocol(const char* loginCaption);
  using ReplyHandler = NEngine::TResult (CHallViewItem::*)(const NEngine::SocketEvent&);
  static constexpr unsigned short kLoginPort = 2020;

  // Starts the login connection for the account, or for a guest; false (after telling Login
  // with (100, 2)) when config.ini's login host cannot be reached.
  bool ConnectLogin(const AccountOption& record, bool guest);
  // Takes Login's account if it comes within patienceMs and asks the login server at once, so
  // that the server answers while the hall is built. From then until InitHallView has built the
  // hall, the server's answer is kept, and shown once the hall's figures exist; see the definition.
  void TakeLoginAccount(DWORD patienceMs);
  static constexpr DWORD kLoginAccountPatienceMs = 40;
  // A block from Login: the account or guest request, show, quit or swap. False when ignored.
  bool OnPipeData(DWORD command, const void* data, int size) override;
  LONG OnLinkClose(NEngine::CExpandSocket* link) override;
  // Hooks the local link's messages on a new link.
  bool OnLinkAccept(NEngine::CExpandSocket* link) override;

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
  // The match hall asks for one of the player's web pages (args[0] "openindex": the page kind).
  NEngine::TResult OnOpenIndexUml(const NEngine::SocketEvent& event);
  // Asks the sign-up component to withdraw the player from the match, on the lobby's own route
  // for it; false when the lobby knows no route for that match.
  bool WithdrawSignUp(int32_t matchId, uint8_t hallClose);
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
  // InitHallView's last step: handles the answer kept while the hall was being built.
  void HandleKeptLoginReply();
  void ApplyAccountLogin(const tagLoginReply& reply);
  void ApplyGuestLogin(const tagLoginReply& reply);
  void FillUserFigures(const tagLoginReply& reply);
  // A guest sees the register button where an account sees its total-level picture.
  void ShowGuestFace(bool guest);
  // Both logins' end: the match home, the window shown, Login told (100, 3), the login
  // connection closed (and the hall's too when closeHall) and the hall server dialled.
  void EnterHall(const tagLoginReply& reply, bool closeHall);
  void SendToLogin(WORD sub);
  // Shows and restores the window after the match hall, and stops the registration's timers.
  void RestoreLobbyWindow();

  // Timers 25/26: logs in again with the saved account, at most kReconnectTries times.
  void ReconnectStep();

  // The login server's answer that came before the hall was built: building the hall sets its
  // figures, face, badges and kind strip to nothing, so the answer waits for the build.
  struct tagKeptLoginReply {
    Json::Value message;
    bool guest = false;
  };
  bool m_bKeepLoginReply = false;  // from TakeLoginAccount to the end of InitHallView
  std::optional<tagKeptLoginReply> m_KeptLoginReply;

  // ---- end of login
  // ---- Games: game tree, module checks, game start, chat, money (hall_game_*.cpp, hall_chat.cpp) ----
 public:
  // Wires the game panels the build made: the game tree over the tree control. (The hall becomes
  // the stores' listener when its local link opens.)
  void InitGameViews();
  // The stores' listener goes with the hall.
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
  NEngine::CNumberImage& GetSecondMoneyNumber() { return m_numQVGold; }
  NEngine::CButton& GetTopGameButton(int i) { return m_btnTopGame[i]; }
  NEngine::CButton& GetSendChatButton() { return m_btnSendChat; }
  NEngine::CListCtrl& GetPhraseList() { return m_PhraseList; }

 private:
  // The i (0..2) of a most-played-game button, or -1.
  int TopGameIndex(const NEngine::CEventArgs& args) const;
  // Hands a game whose module is not ready to the updater.
  void OfferModuleUpdate(const tagGameItem& game, uint8_t flags);
  // The chat record of the text to the open room; false (a system line shown) when the last
  // attempt was `minimumGap` ms ago or less. `lastTime` becomes now either way.
  bool SendChatRecord(const char* text, uint32_t& lastTime, uint32_t minimumGap);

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
  NEngine::TResult OnUserRegedit(const EventUserRegedit& args);
  NEngine::TResult OnRegisterButton(const NEngine::CEventArgs& args);
  // The player confirmed the pending purchase: "buyItem" on the connection that asked.
  void OnBuyItem(int32_t offerId);
  // Web pages of the player opened with a signed link (page kind 0 awards, 1 exchange, 2 face).
  NEngine::TResult OpenIndexPage(const EventOPenAward& args);
  void RestoreLobby();
  // Logs in again as an account with the saved account (after a guest registered).
  bool ConnectSavedAccount();
  // Information (false) or error (true) notice in the global message box, unless it is showing.
  void ShowHallNotice(const char* text, bool error);

  tagHallMessageViews m_MessageViews;
  std::map<int32_t, uint8_t> m_mapStartedMatch;
  uint16_t m_wServerTime[7] = {};  // year, month, day of week (not set), day, hour, minute, second
  DWORD m_dwServerTimeTick = 0;    // the tick count when the server time came
  tagEnterFor m_EnterForScratch;
  NEngine::CExpandSocket* m_pPendingBuySocket = nullptr;
  int32_t m_nPendingBuyOffer = 0;
  // ---- end of hall messages

  // ---- Match kinds and the match list (hall_match_kinds.cpp, hall_match_list.cpp)
 public:
  // The strip's choice: type 1 the groups of a match kind (the value's low 16 bits), type 2 the
  // rooms of a game (kind id in the low 16 bits, game id in the high). 0.
  NEngine::TResult OnKindSelect(const NEngine::CEventArgs& args);
  // Empties the match cards and asks the hall server for the kind's groups once the kind's module
  // is ready, else hands the module to the updater. False for a kind the match store does not
  // hold, or whose module name cannot become a file name.
  bool RequestGroupList(uint16_t kindId);
  // Tells every match hall on the local link that the match was withdrawn. 0.
  NEngine::TResult OnCloseCircus(const CircusEvent& args);
  // The match list's question before a sign-up: 0 when the match store holds the row's match,
  // else -1.
  NEngine::TResult OnSignCircusCheck(const NEngine::CEventArgs& args);
  bool IsKindReady(uint16_t kindId) const { return m_mapReadyKinds.count(kindId) != 0; }

 private:
  // The match kinds whose module files were found ready: each is examined once a run.
  std::map<uint16_t, uint8_t> m_mapReadyKinds;
  // ---- end of match kinds

  // Game modules (hall_file_update.cpp): the updater of missing and outdated game modules.
 public:
  // Builds the updater, puts it in the UI root's top level and gives it the games list; the
  // hall's set-up calls it once.
  void InitModuleUpdater(const CGamesXml* gamesList);
  // The updater's word that a module is installed: the game's icon, then the room that waited.
  NEngine::TResult OnModuleInstalled(const NEngine::CEventArgs& args);
 private:
  // The room asked for while its game's module was missing or outdated.
  std::optional<tagGameRoom> m_ModuleWaitingRoom;

 public:

  // ---- Members, in the hall's order (destroyed in reverse)
  CHeadImage m_HeadImage;
  NEngine::CDxImage m_imgRoofGround;
  NEngine::CDxImage m_imgRoofTop;
  NEngine::CDxImage m_imgEntering;
  NEngine::CDxText m_txtVersion;
  NEngine::CDxText m_txtNickName;
  NEngine::CNumberImage m_numMoney;
  NEngine::CNumberImage m_numQVGold;
  NEngine::CDxText m_txtEnterStatus;
  NEngine::CDxText m_txtEnterGame;
  CActivity m_Activity;
  NEngine::CDxImage m_imgNoticeGround;
  NEngine::CDxText m_txtNotice;
  NEngine::CButton m_btnNotice;
  int32_t m_nTipsTargetY;
  int32_t m_nTipsCurrentY;
  int32_t m_nTipsAlpha;
  CSystemTips m_SystemTips;
  NEngine::CButton m_btnSendChat;
  NEngine::CButton m_btnTopGame[3];
  // The account record received from Login (98 bytes), cleared once the figures are shown.
  unsigned char m_cbAccountRecord[98];
  int32_t m_nHallKey = -1;
  NEngine::CDxImage m_imgLevel;
  NEngine::CNumberImage m_numLevel;
  NEngine::CButton m_btnExchange;
  NEngine::CButton m_btnRegister;
  NEngine::CButton m_btnPhrase;
  NEngine::CButton m_btnGameHelp;
  uint8_t m_cbGuestLogin = 0;
  uint16_t m_wReconnectCount = 0;
  uint16_t m_wLoginSwapTries = 0;  // timer 22's tries of a Login1.exe still in use
  std::vector<void*> m_arrCircusRunning;
  uint8_t m_cbOnline = 1;
  NEngine::CListCtrl m_PhraseList;
  CRankDatum m_RankDatum;
  CInterBanner m_InterBanner;
  CRoomHotView m_RoomHotView;
  CToylistView m_ToylistView;
  CHallGameTree m_GameTree;
  CUserInfoView m_UserInfoView;
  NEngine::CScrollCtrl m_UserListScroll;
  NEngine::CScrollCtrl m_SpareScroll;
  NEngine::CScrollCtrl m_TreeHScroll;
  NEngine::CScrollCtrl m_TreeVScroll;
  AccountOption m_RecvAccount{};  // what the current login sends
  AccountOption m_SaveAccount{};  // the last successful account login, for the reconnection
  std::map<int32_t, int32_t> m_KindExper;
  CFileUpdate m_FileUpdate;
  CMeteVision m_MeteVision;
  CCircusDatum m_CircusDatum;
  NEngine::CScrollCtrlEx m_CircusFrame;
  CCycleEngine m_CycleEngine;
  CPipingSocket m_PipingSocket;
  NEngine::CExpandSocket m_HallSocket{"大厅连接", true};
  NEngine::CExpandSocket m_LoginSocket{"登陆连接", true};
  NEngine::CMusicManager m_MusicManager;
  CUserRegedit m_UserRegedit;
  CUserRegeditTips m_UserRegeditTips;
  std::vector<void*> m_arrKindEntries;
  std::vector<void*> m_arrGroupRequests;

 private:
  // The hooks of the build, in the hall's order.
  void HookHallEvents();
  // What the hall server's messages act on: the panels, the sounds, the timers, the local link.
  void FillMessageViews();
  void PlaceNotice();
  void LayoutScreen(uint8_t screenMode);
  void EnterView(uint8_t mode);
  void LeaveView(uint8_t mode);

  CAttemper* m_pAttemper;
  uint8_t m_cbLastMode = 0;
  uint8_t m_cbLastStep = 0;
};

// Starts the program folder's Login with exactly this command line; false (logged) when it
// cannot start.
bool StartLoginProgram(const char* commandLine, DWORD flags);

// Moves the element horizontally so that it is centred between left and right; its y stays.
void CenterBetween(NEngine::CDxElement& element, float left, float right);

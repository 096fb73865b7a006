// The match hall's screen and controller: the player's badge (face, nickname, level, money), the
// notice strip, and the three connections: the local link to the lobby, the game connection and
// the field connection. One object, made by the frame at start-up and deleted when the program
// ends; everything runs on the UI thread.
#pragma once

#include <cstdint>

#include "engine/base/singleton.h"
#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/net/expand_socket.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/number_image.h"
#include "gadgets/head_image.h"
#include "tourney/frame/caption_view.h"
#include "tourney/frame/mission_view.h"
#include "tourney/hosting/expand_socket_proxy.h"
#include "tourney/hosting/user_manage.h"
#include "tourney/match/game_balance.h"
#include "tourney/match/game_bewrite.h"
#include "tourney/match/user_convene.h"
#include "tourney/plugin/circus_stage_interface.h"
#include "tourney/plugin/game_client_interface.h"
#include "tourney/stage/system_tips.h"
#include "tourney/views/auric_ernie.h"
#include "tourney/views/close_cires_dlg.h"
#include "tourney/views/comfort_dlg.h"
#include "tourney/views/counter_dlg.h"
#include "tourney/views/economy_dlg.h"
#include "tourney/views/lottery_dlg.h"
#include "tourney/views/match_wait_info.h"
#include "tourney/views/occlude_dlg.h"
#include "tourney/views/resurrect.h"

namespace NEngine {
class CUIRoot;
}  // namespace NEngine

class CCircusStage : public NEngine::CDxContainer,
                     public NEngine::CSingleton<CCircusStage>,
                     public NEngine::CGameTimer,
                     public ICircusStage {
 public:
  // The notice strip's slide up and fade out.
  static constexpr WORD kTimerNoticeSlide = 300;
  static constexpr WORD kTimerNoticeFade = 310;
  static constexpr DWORD kNoticeTick = 41;

  CCircusStage();
  ~CCircusStage() override;
  CCircusStage(const CCircusStage&) = delete;
  CCircusStage& operator=(const CCircusStage&) = delete;

  // Builds the screen for the player's face and level, hooks its events and lays it out for the
  // start-up window mode.
  bool InitStage(const char* faceSpec, int32_t level);
  // Places the elements for window mode 1 or 2; any other mode changes nothing after the first
  // step.
  bool ApplyWindowMode(uint32_t mode);
  // The window's close command: after the awards the match hall quits, before them the close
  // confirm asks.
  void OnCloseRequest();
  // Sends "UnRegister" on the lobby link and ends the engine loop.
  NEngine::TResult LeaveMatch(const NEngine::CEventArgs& args);
  // Sends "ExitCircus" on the lobby link and ends the engine loop.
  void QuitCircus();
  // The badge and the global state take the lobby's figures; the progress only when both the
  // experience and the span are non-zero.
  void SetUserInfo(int32_t experience, int32_t span, int32_t level, int32_t money, int32_t qvGold);
  // The settings panel's music and sound volumes reach the engine's game and other sounds (0
  // while muted).
  void ApplySoundVolumes();
  // Shows a system notice: the strip slides up from its start and then fades out.
  void ShowNotice(const char* text);
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  // Starts the lobby link's connect to the dotted address and port; false when it cannot start.
  bool ConnectLobby(const char* address, uint16_t port);

  // Lobby-link handlers.
  NEngine::TResult OnLinkConnect(const NEngine::SocketEvent& event);
  NEngine::TResult OnLinkClose(const NEngine::SocketEvent& event);
  NEngine::TResult OnRegisterResult(const NEngine::SocketEvent& event);
  NEngine::TResult OnCloseCircus(const NEngine::SocketEvent& event);
  NEngine::TResult OnUpdateUserInfo(const NEngine::SocketEvent& event);
  NEngine::TResult OnSendMsg(const NEngine::SocketEvent& event);
  NEngine::TResult OnTimeFresh(const NEngine::SocketEvent& event);
  // The game connection's connect: "onConnect" with the account, the login token, the item
  // serial and the connect code.
  NEngine::TResult OnGameConnect(const NEngine::SocketEvent& event);

  // The game client: loads the game library (after checking it against Games.xml), creates the
  // client and its view, registers the library's packs and initialises the client with the
  // stage. A failure shows a box with its number and leaves the match hall without a game.
  bool LoadGame(uint16_t kindValue, const char* gamePath);
  bool UnloadGame();
  IGameClient* GetGameClient() const { return m_pGameClient; }
  IGameView* GetGameView() const { return m_pGameView; }
  CExpandSocketProxy& GetExpandSocketProxy() { return m_ExpandSocketProxy; }
  CUserManage& GetUserManage() { return m_UserManage; }
  // The game results the client reported (the result log prints them).
  int GetGameBalanceCount() const { return m_nGameBalances; }

  // ICircusStage, the game client's view of the stage.
  bool IsValid() override { return true; }
  // Does nothing (also as the container's Release): the frame alone deletes the stage.
  bool Release() override;
  void* QueryInterface(const GUID& id, DWORD version) override;
  const char* GetGamePath() override;
  uint32_t StageReserved1(uint32_t value) override;
  bool StageReserved2(uint32_t first, uint32_t second) override;
  void AddGameBalance(const tagGameBalance& balance) override;
  void GetMatchInfo(tagMatchBewrite& info) override;
  void GetRound(int& round, int& game) override;
  const char* GetRoundText() override;
  void SetTableUsers(const std::vector<const char*>& names) override;
  int GetGroupUserCount() override;
  const char* GetGameFolder() override;
  void HideStatusPanel() override;
  int GetMatchPhase() override;
  // The match protocol on the game and field connections (circus_stage_match.cpp).
  void BindMatchProtocol();
  NEngine::TResult OnGameClose(const NEngine::SocketEvent& event);
  NEngine::TResult OnLoginResult(const NEngine::SocketEvent& event);
  NEngine::TResult OnGameBewrite(const NEngine::SocketEvent& event);
  NEngine::TResult OnCertificate(const NEngine::SocketEvent& event);
  NEngine::TResult OnMatchWaitInfo(const NEngine::SocketEvent& event);
  NEngine::TResult OnMatchState(const NEngine::SocketEvent& event);
  NEngine::TResult OnUpdateUserList(const NEngine::SocketEvent& event);
  NEngine::TResult OnAddToUserList(const NEngine::SocketEvent& event);
  NEngine::TResult OnChangeUserList(const NEngine::SocketEvent& event);
  NEngine::TResult OnRevive(const NEngine::SocketEvent& event);
  NEngine::TResult OnReviveFaild(const NEngine::SocketEvent& event);
  NEngine::TResult OnChangeServer(const NEngine::SocketEvent& event);
  NEngine::TResult OnUpdateUsers(const NEngine::SocketEvent& event);
  NEngine::TResult OnFieldConnect(const NEngine::SocketEvent& event);
  NEngine::TResult OnResultChangServer(const NEngine::SocketEvent& event);
  // Enables and shows the exit button (after the awards' dialogs).
  void ShowExitButton();
  // "OpenIndexUml" [{"openindex": n}] on the lobby link (0 the award page).
  void OpenIndexUml(int index);
  // The game client's view, when a game is loaded, is told the player's rank and the number of
  // contestants after every contestant list (circus_stage_game_view.cpp).
  bool HasGameView() const;
  void SetGameViewRank(int32_t rank, int32_t count);

  NEngine::CExpandSocket& GetLobbyLink() { return m_LobbyLink; }
  NEngine::CExpandSocket& GetGameSocket() { return m_GameSocket; }
  NEngine::CExpandSocket& GetFieldSocket() { return m_FieldSocket; }
  CSystemTips& GetNoticeStrip() { return m_SystemTips; }
  NEngine::CDxImage& GetBackground() { return m_imgBackground; }
  CHeadImage& GetFace() { return m_HeadImage; }
  NEngine::CDxText& GetNickName() { return m_txtNickName; }
  NEngine::CNumberImage& GetLevelNumber() { return m_numLevel; }
  NEngine::CNumberImage& GetMoneyNumber() { return m_numMoney; }
  NEngine::CNumberImage& GetQVGoldNumber() { return m_numQVGold; }
  COccludeDlg& GetCloseConfirm() { return m_OccludeDlg; }
  int32_t GetNoticeTop() const { return m_nNoticeTop; }
  int32_t GetNoticeY() const { return m_nNoticeY; }
  int32_t GetNoticeAlpha() const { return m_nNoticeAlpha; }
  // The title bar's clock as "timeFresh" set it last.
  const int32_t* GetClock() const { return m_nClock; }
  CCaptionView& GetCaptionView() { return m_CaptionView; }
  CMissionView& GetMissionView() { return m_MissionView; }
  CGameBalance& GetGameBalance() { return m_GameBalance; }
  CGameBewrite& GetGameBewrite() { return m_GameBewrite; }
  CUserConvene& GetUserConvene() { return m_UserConvene; }
  CEconomyDlg& GetEconomyDlg() { return m_EconomyDlg; }
  Cmatchwaitinfo& GetMatchWaitInfo() { return m_MatchWaitInfo; }
  CCounterDlg& GetCounterDlg() { return m_CounterDlg; }
  CResurrect& GetResurrect() { return m_Resurrect; }
  CComfortDlg& GetComfortDlg() { return m_ComfortDlg; }
  CLotteryDlg& GetLotteryDlg() { return m_LotteryDlg; }
  CAuricErnie& GetAuricErnie() { return m_AuricErnie; }
  CCloseCiresDlg& GetCloseCiresDlg() { return m_CloseCiresDlg; }
  NEngine::CButton& GetExitButton() { return m_btnExit; }
  int32_t GetUserListCount() const { return m_nUserListCount; }
  bool IsAwarded() const { return m_cbAwarded != 0; }
  void SetAwarded(bool awarded) { m_cbAwarded = awarded ? 1 : 0; }
  void SetKindValue(uint16_t kindValue) { m_wKindValue = kindValue; }

 private:
  void HookStageEvents();
  NEngine::TResult OnExitButton(const NEngine::CEventArgs& args);
  NEngine::TResult OnBarterButton(const NEngine::CEventArgs& args);
  NEngine::TResult OnFaceClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnFaceMove(const NEngine::CEventArgs& args);
  NEngine::TResult OnFaceLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnCaptionFinish(const NEngine::CEventArgs& args);
  NEngine::TResult OnOpenAward(const NEngine::CEventArgs& args);
  NEngine::TResult OnCloseSound(const NEngine::CEventArgs& args);
  // The title bar and the mission strip, built after the match views; the settings panel's
  // sound changes come to the stage.
  void InitFrameViews();
  // The settings panel outlives the stage: it lets go of the stage's strip and hooks.
  void ReleaseFrameViews();
  // The mission strip's bar and "经验：experience/span", 20 pixels from the strip's end.
  void ShowExperience(int32_t experience, int32_t span);
  void ShutdownEngine();
  // The failed load's box: the system error of a library that could not be loaded, -1 for any
  // other failure.
  bool FailLoadGame(int number);
  // Builds the match's panels and views and adds them to the scene root.
  void InitMatchViews(NEngine::CUIRoot* root);
  void PlaceMatchViews(bool normal);
  // The title bar and the mission strip back over the match views and dialogs: the award
  // dialog's cheering figures and flowers play along the bottom of the screen, under the strip.
  void RaiseFrameViews();
  // The status panel's score and rank from the player's own line, while the panel shows.
  void RefreshScoreRank();
  // The player's own rank in the contestant list (0 when not listed) and the counter.
  void TellGameViewRank();

  NEngine::CDxImage m_imgBackground;
  CHeadImage m_HeadImage;
  NEngine::CButton m_btnExit;
  NEngine::CDxText m_txtNickName;
  NEngine::CButton m_btnBarter;
  NEngine::CDxImage m_imgLevel;
  NEngine::CNumberImage m_numLevel;
  NEngine::CNumberImage m_numQVGold;
  NEngine::CNumberImage m_numMoney;
  COccludeDlg m_OccludeDlg;
  CCounterDlg m_CounterDlg;
  CEconomyDlg m_EconomyDlg;
  CComfortDlg m_ComfortDlg;
  CLotteryDlg m_LotteryDlg;
  CAuricErnie m_AuricErnie;
  CCloseCiresDlg m_CloseCiresDlg;
  CResurrect m_Resurrect;
  Cmatchwaitinfo m_MatchWaitInfo;
  CMissionView m_MissionView;
  CCaptionView m_CaptionView;
  CGameBalance m_GameBalance;
  CGameBewrite m_GameBewrite;
  CUserConvene m_UserConvene;
  CSystemTips m_SystemTips;
  int32_t m_nNoticeTop;
  int32_t m_nNoticeY;
  int32_t m_nNoticeAlpha;
  int32_t m_nClock[3];
  uint16_t m_wKindValue;
  // The number of contestants the last "updateUsers" announced.
  int32_t m_nUserListCount;
  NEngine::CExpandSocket m_LobbyLink;
  NEngine::CExpandSocket m_GameSocket;
  NEngine::CExpandSocket m_FieldSocket;
  uint8_t m_cbAwarded;
  HMODULE m_hGameModule;
  IGameClient* m_pGameClient;
  IGameView* m_pGameView;
  CExpandSocketProxy m_ExpandSocketProxy;
  CUserManage m_UserManage;
  int m_nGameBalances;
};

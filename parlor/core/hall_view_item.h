// The hall view: the one large container of the lobby's main screen. It owns every hall panel,
// the login and hall connections, the channel to Login, the local link for the match hall, the
// music, and answers the game-room store, the match store, the channel and the local link as
// their sink. The frame creates the one hall; it lives until the frame goes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/container.h"
#include "engine/core/game_timer.h"
#include "engine/core/image.h"
#include "engine/core/music.h"
#include "engine/core/singleton.h"
#include "engine/core/text.h"
#include "engine/net/expand_socket.h"
#include "engine/net/piping_socket.h"
#include "engine/widgets/button.h"
#include "engine/widgets/list_ctrl.h"
#include "engine/widgets/number_image.h"
#include "engine/widgets/scroll_ctrl.h"
#include "engine/widgets/scroll_ctrl_ex.h"
#include "expand/global_sink.h"
#include "gadgets/head_image.h"
#include "parlor/core/circus_toy_sink.h"
#include "parlor/core/cycle_engine.h"
#include "parlor/core/file_update.h"
#include "parlor/core/idler_toy_sink.h"
#include "parlor/core/item_bank.h"
#include "parlor/core/room_hot_view.h"
#include "parlor/core/system_tips.h"
#include "parlor/views/activity.h"
#include "parlor/views/circus_datum.h"
#include "parlor/views/exit_extend.h"
#include "parlor/views/inter_banner.h"
#include "parlor/views/mete_vision.h"
#include "parlor/views/rank_datum.h"
#include "parlor/views/toylist_view.h"
#include "parlor/views/user_info_view.h"
#include "parlor/views/user_regedit.h"

class CAttemper;
class CircusEvent;
namespace NEngine {
class SocketEvent;
}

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
  // The local link for the match hall; true.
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
  // The Login file swap of timer 22, in `folder`; see login_swap.h.
  void SwapLoginFile(const char* folder);

  static constexpr WORD kTimerRegister1 = 19, kTimerRegister2 = 20, kTimerLoginSwap = 22, kTimerEnter = 23,
                        kTimerFigures = 24, kTimerReconnect = 25, kTimerReconnectWait = 26, kTimerTipsMove = 28,
                        kTimerTipsFade = 29;
  static constexpr uint16_t kReconnectTries = 6;

  // ---- Sinks of the stores, the channel and the local link (their topics' files)
  bool InsertGameKind(const tagGameKind* kind) override;
  bool InsertGameItem(const tagGameItem* game) override;
  bool InsertGameRoom(const tagGameRoom* room) override;
  bool SetGameOnline(const tagGameItem* game) override;
  bool SetRoomOnline(const tagGameRoom* room) override;
  bool InsertCircusKind(const tagCircusKind* kind) override;
  bool UpdateCircusKind(const tagCircusKind*) override { return true; }
  bool OnPipeData(DWORD command, const void* data, int size) override;
  LONG OnLinkClose(NEngine::CExpandSocket* link) override;
  bool OnLinkAccept(NEngine::CExpandSocket* link) override;

  // ---- Login and connections (hall_login.cpp)
  // The server protocol and the Login channel; nothing is bound yet, true.
  virtual bool BindServerProtocol(const char* loginCaption);
  // Connects to the login server with the account; guest for a guest login.
  bool ConnectLogin(const unsigned char* account, bool guest);
  // The hall connection's close: shows the disconnected notice.
  NEngine::TResult OnHallClose(const NEngine::CEventArgs& args);

  // ---- Handlers hooked by the build (their topics' files)
  NEngine::TResult OnTreeItemClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnPhraseClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnPhraseButton(const NEngine::CEventArgs& args);
  NEngine::TResult OnKindSelect(const NEngine::CEventArgs& args);
  NEngine::TResult OnTopGameClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnFaceClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnFaceMove(const NEngine::CEventArgs& args);
  NEngine::TResult OnFaceLeave(const NEngine::CEventArgs& args);
  NEngine::TResult SendChat(const NEngine::CEventArgs& args);
  NEngine::TResult OnTopGameHover(const NEngine::CEventArgs& args);
  NEngine::TResult OnTopGameLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnCloseCircus(const CircusEvent& args);
  NEngine::TResult OnSignCircusCheck(const NEngine::CEventArgs& args);
  NEngine::TResult OnUseProp(const NEngine::CEventArgs& args);
  NEngine::TResult OnUserItem(const NEngine::CEventArgs& args);
  NEngine::TResult OnOpenEmail(const NEngine::CEventArgs& args);
  NEngine::TResult OnSendEmail(const NEngine::CEventArgs& args);
  NEngine::TResult OnGetEmailList(const NEngine::CEventArgs& args);
  NEngine::TResult OnBuyAndoversell(const NEngine::CEventArgs& args);
  NEngine::TResult OnListExit(const NEngine::CEventArgs& args);
  NEngine::TResult OnReloginButton(const NEngine::CEventArgs& args);
  NEngine::TResult OnUserRegedit(const NEngine::CEventArgs& args);
  NEngine::TResult OnRegisterButton(const NEngine::CEventArgs& args);
  NEngine::TResult OpenIndexPage(const NEngine::CEventArgs& args);
  NEngine::TResult OnOpenExchangePage(const NEngine::CEventArgs& args);

  // ---- Start-up view (hall_view_item.cpp)
  // The nickname, the level and the experience figures of the tool strip.
  void UpdateLevelText(const tagLoginUser& user);
  CExitExtend& GetExitExtend() { return m_ExitExtend; }
  const BaseString& GetNickText() const { return m_txtNickName.GetText(); }
  uint8_t GetViewStep() const { return m_cbLastStep; }
  uint8_t GetViewModeShown() const { return m_cbLastMode; }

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
  int32_t m_nHallKey;
  NEngine::CDxImage m_imgLevel;
  NEngine::CNumberImage m_numLevel;
  NEngine::CButton m_btnExchange;
  NEngine::CButton m_btnRegister;
  NEngine::CButton m_btnPhrase;
  NEngine::CButton m_btnGameHelp;
  uint8_t m_cbGuestLogin;
  uint16_t m_wReconnectCount;
  std::vector<void*> m_arrCircusRunning;
  uint8_t m_cbAccountOnline;
  NEngine::CListCtrl m_PhraseList;
  CRankDatum m_RankDatum;
  CInterBanner m_InterBanner;
  CRoomHotView m_RoomHotView;
  CToylistView m_ToylistView;
  CUserInfoView m_UserInfoView;
  NEngine::CScrollCtrl m_UserListScroll;
  NEngine::CScrollCtrl m_SpareScroll;
  NEngine::CScrollCtrl m_TreeHScroll;
  NEngine::CScrollCtrl m_TreeVScroll;
  // The account record of the last successful login (98 bytes), for the reconnection.
  unsigned char m_cbLastAccount[98];
  CFileUpdate m_FileUpdate;
  CMeteVision m_MeteVision;
  CCircusDatum m_CircusDatum;
  NEngine::CScrollCtrlEx m_CircusFrame;
  CCycleEngine m_CycleEngine;
  CPipingSocket m_PipingSocket;
  NEngine::CExpandSocket m_HallSocket;
  NEngine::CExpandSocket m_LoginSocket;
  unsigned char m_cbEnterFor[1035];
  int32_t m_nEnterForValue;
  NEngine::CMusicManager m_MusicManager;
  CUserRegedit m_UserRegedit;
  CUserRegeditTips m_UserRegeditTips;
  std::vector<void*> m_arrKindEntries;
  std::vector<void*> m_arrGroupRequests;

 private:
  // The hooks of the build, in the hall's order.
  void HookHallEvents();
  void PlaceNotice();
  void LayoutScreen(uint8_t screenMode);
  void EnterView(uint8_t mode);
  void LeaveView(uint8_t mode);
  void ReconnectStep();

  CAttemper* m_pAttemper;
  CExitExtend m_ExitExtend;
  uint8_t m_cbLastMode = 0;
  uint8_t m_cbLastStep = 0;
};

// Moves the element horizontally so that it is centred between left and right; its y stays.
void CenterBetween(NEngine::CDxElement& element, float left, float right);

// The hall view (first version): the container every hall panel goes into, the operations the
// start-up chain and the global service object call, and the hall's exit window.
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/list_ctrl.h"
#include "engine/widgets/number_image.h"
#include "expand/global_sink.h"
#include "parlor/core/file_update.h"
#include "parlor/core/hall_game_tree.h"
#include "parlor/core/room_hot_view.h"
#include "parlor/views/exit_extend.h"
#include "parlor/views/inter_banner.h"
#include "parlor/views/toylist_view.h"
#include "parlor/views/user_info_view.h"

class CAttemper;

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

  // ---- Games: game tree, module checks, game start, chat, money (hall_game_*.cpp, hall_chat.cpp) ----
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

 private:
  CAttemper* m_pAttemper;
  CExitExtend m_ExitExtend;
  NEngine::CDxText m_txtNickName;
  NEngine::CDxText m_txtLevel;
  uint8_t m_cbLastMode = 0;
  uint8_t m_cbLastStep = 0;
};

// The lobby's one global service object: screen and view modes, the program folder, the
// configuration, the logged-in user, the match store, the cursor table, the local-link address
// and the global dialogs that float above the hall. It is the IGlobalSink through which Expand's
// windows reach the lobby. Everything runs on the UI thread; there is no lock.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/events/event_set.h"
#include "engine/net/http_download.h"
#include "expand/global_sink.h"
#include "gadgets/games_xml.h"
#include "parlor/app/lobby_config.h"
#include "parlor/app/lobby_cursors.h"
#include "parlor/hall/matches/circus_store.h"
#include "parlor/rooms/idler_store.h"

namespace NEngine {
class CUIRoot;
class CTipControl;
class CTipControlEx;
}  // namespace NEngine
class CParcelDlg;
class CEmailDlg;
class CMerchandise;
class CStatusDlg;
class CUserPanel;
class CLevelAward;
class COutControl;
class CEconomyTool;
class CEventNotify;
class COverItemView;
class CToolItemView;
class CHallViewItem;

class CGlobalUnit : public IGlobalSink, public NEngine::CEventSet {
 public:
  CGlobalUnit();
  ~CGlobalUnit() override;
  CGlobalUnit(const CGlobalUnit&) = delete;
  CGlobalUnit& operator=(const CGlobalUnit&) = delete;

  // IGlobalSink.
  const char* GetRootPath() override { return m_szRootPath; }
  tagLoginUser* GetUserData() override { return &m_UserData; }
  bool HideTip() override;
  bool ShowMessageBox(const char* text, const char* caption, uint8_t style, int32_t id) override;
  void HideMessageBox(int32_t id) override;
  bool ShowTip(const char* text, const char* heading, uint8_t mode) override;
  bool ShowItemTip(const char* name, const char* text, const char* extra, uint8_t mode) override;
  bool HideItemTip() override;
  void* GetItemTable() override;
  void* GetUserBag() override;
  void SetToolCartoon(int32_t button, uint8_t flag) override;
  bool OpenLogFile(const char* name) override;
  void WriteLog(const char* text, uint8_t flags) override;
  // Whether a program of the name runs from the lobby's own folder.
  bool IsProcessRunning(const char* exeName) override;

  // The start-up step: seeds rand, reads the program folder and config.ini, registers the
  // hall's packs and starts fetching Games.xml; false when the program folder or config.ini's
  // path does not fit its buffer.
  bool InitGlobalUnit();
  // The Games.xml download ended: a stored list replaces the old one and gives the game
  // download base. 0.
  NEngine::TResult OnGamesXmlFinish(const NEngine::CEventArgs& event);
  // Creates every global dialog in its order and z-level, binds the server protocol and the Login
  // channel and opens the local link; false for a null root or when there is no hall.
  bool CreateGlobalViews(NEngine::CUIRoot* root, const char* loginCaption, const char* windowCaption);
  // Deletes every global dialog that exists, in its order.
  void ReleaseGlobalViews();
  // Lays every global view out for the current screen mode.
  void ApplyScreenMode();
  // Plays a view change (entering or leaving `mode`); true.
  bool ChangeViewMode(uint8_t mode, bool enter);
  // The hall the dispatcher knows, or null.
  static CHallViewItem* HallView();

  uint8_t m_cbScreenMode;       // 1 normal (1024 x 738), 2 small (1024 x 546)
  uint8_t m_cbStartScreenMode;  // the mode the hall is built for
  uint8_t m_cbViewMode;         // 2 hall home, 4, 8, 16, 32, 64 (inside a game room)
  char m_szDownBase[260];
  uint16_t m_wLinkPort;
  uint32_t m_dwLinkAddr;
  int32_t m_nLevelInto;
  int32_t m_nLevelSpan;
  char m_szWindowCaption[64];
  char m_szRootPath[260];
  CLobbyConfig m_Config;
  NEngine::CHttpDownload m_GamesDownload;
  CGamesXml m_GamesXml;
  tagLoginUser m_UserData;
  std::vector<tagCursorEntry> m_arrCursor;
  CCircusStore m_CircusStore;
  // The game-room store: the games and rooms the hall, the rooms and their table grids look up.
  CIdlerStore m_IdlerStore;

  CParcelDlg* m_pParcelDlg;
  CEmailDlg* m_pEmailDlg;
  CMerchandise* m_pMerchandise;
  CStatusDlg* m_pStatusDlg;
  CUserPanel* m_pUserPanel;
  CLevelAward* m_pLevelAward;
  COutControl* m_pOutControl;
  NEngine::CTipControl* m_pTipControl;
  NEngine::CTipControlEx* m_pTipControlEx;
  CEconomyTool* m_pEconomyTool;
  CEventNotify* m_pEventNotify;
  CEventNotify* m_pSecondNotify;
  COverItemView* m_pOverItemView;
  CToolItemView* m_pToolItemView;
};

// The lobby's global service object, built before the entry runs.
extern CGlobalUnit g_GlobalUnit;

// Sets the window cursor of `key`: -1 is the program's cursor 102; another key the cursor of
// the first table entry with that key (resource 65535, which gives no cursor, when none). True.
bool SetLobbyCursor(int16_t key);
// The cursor resource SetLobbyCursor loads for `key`.
uint16_t LobbyCursorId(const std::vector<tagCursorEntry>& table, int16_t key);

// The screen mode of a desktop work area whose bottom edge is `workAreaBottom`: 2 below 768.
uint8_t ScreenModeOfWorkArea(long workAreaBottom);

// The match hall's one global state object: the window mode, the match and the player as the
// command line gave them (updated later by the lobby and the game server), the program's paths
// and web links, and the global windows that float above the stage. Every part of the match hall
// reads its fields directly; everything runs on the UI thread, so there is no lock.
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"
#include "tourney/app/global_sink_ex.h"

namespace NEngine {
class CUIRoot;
class CTipControl;
class CTipControlEx;
}  // namespace NEngine
class CMessageDlg;
class CSystemDlg;

class CGlobalUnit : public IGlobalSinkEX {
 public:
  static constexpr size_t kTextSize = 260;
  static constexpr size_t kTokenSize = 33;

  CGlobalUnit();
  ~CGlobalUnit() override;
  CGlobalUnit(const CGlobalUnit&) = delete;
  CGlobalUnit& operator=(const CGlobalUnit&) = delete;

  // IGlobalSinkEX.
  bool ShowTip(const char* title, const char* text) override;
  bool HideTip() override;

  // The program folder, the game library's path and folder, the web links of config.ini and the
  // picture and sound folder "data\circus"; false for an empty game name or paths that do not fit.
  bool InitGlobalUnit(const char* gameName);
  // The message box, the global tip windows and the settings panel, added to the scene root.
  bool CreateGlobalViews(NEngine::CUIRoot* root);
  bool ReleaseGlobalViews();
  // The match hall's box for errors and notices: shown centred with the text, the caption and
  // the icon of the type (1 normal, 2 error, others keep it); false when there is no box.
  bool ShowMessageBox(const char* caption, const char* text, int type);
  // The same box in its recharge form (its OK button opens the recharge page), under the caption
  // "提示".
  bool ShowRechargeBox(const char* text);

  // Window mode: 1 normal (1024 x 738), 2 small (1024 x 546); chosen once at start-up.
  uint8_t m_cbStartWndMode;
  uint32_t m_dwWndMode;
  char m_szMatchName[kTextSize];
  char m_szCaption[kTextSize];
  // The last match description ("gameBewrite").
  BaseString m_strPhase, m_strSystem, m_strRound;
  int32_t m_nBewriteValue, m_nGroupPlayers;
  BaseString m_strNote;
  // The field (route) server and the match. The host holds whatever fits a host name.
  char m_szFieldHost[kTextSize];
  uint16_t m_wFieldPort;
  int32_t m_nMatchID;
  // From config.ini: web_adequate, web_match, web_personage, web_objective, web_help.
  char m_szWebLinks[5][kTextSize];
  char m_szGameName[kTextSize];
  // The game server; replaced when the game server sends the player on.
  uint16_t m_wGamePort;
  int64_t m_lItemSerial;
  uint16_t m_wConnectCode;
  char m_szGameHost[kTextSize];
  char m_szNickName[kTextSize];
  int32_t m_nMoney, m_nQVGold, m_nLevel, m_nExperience, m_nLevelSpan;
  char m_szAccount[64];
  char m_szLoginToken[kTokenSize];
  // The lobby's one-time token for this start: "Register" carries it so that the lobby knows the
  // link is the match hall it started. It is sent nowhere else.
  char m_szLinkToken[kTokenSize];
  char m_szRootPath[kTextSize];
  char m_szGameLibrary[kTextSize];
  char m_szGameFolder[kTextSize];
  NEngine::CTipControlEx* m_pGlobalTip;
  uint32_t m_dwStageCounter;
  uint8_t m_cbStageHeader;
  NEngine::CTipControl* m_pSmallTip;
  CMessageDlg* m_pMessageDlg;
  CSystemDlg* m_pSystemDlg;
};

// The match hall's global state, built before the entry runs and destroyed at process exit.
extern CGlobalUnit g_GlobalUnit;

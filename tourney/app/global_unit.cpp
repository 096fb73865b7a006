/*
 * Builds and holds the process's single global state. The constructor clears every text and seeds
 * rand. InitGlobalUnit derives the paths from the program's location, reads the web links from the
 * current folder's config.ini, and loads the picture and sound packs. CreateGlobalViews and
 * ReleaseGlobalViews create and delete the floating dialogs and tip windows in pairs. The tip and
 * message-box methods forward to those windows and fail when they do not exist.
 */
#include "tourney/app/global_unit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/base/or_encrypt.h"
#include "engine/elements/ui_root.h"
#include "engine/render/dx_engine.h"
#include "engine/widgets/tip_control.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/ini.h"
#include "platform/win32/kernel/processes/module.h"
#include "tourney/app/bounded_text.h"
#include "tourney/app/circus_log.h"
#include "tourney/frame/system_dlg.h"
#include "tourney/views/message_dlg.h"

CGlobalUnit g_GlobalUnit;

namespace {

// config.ini's keys of the web links, in the order of m_szWebLinks.
const char* const kWebKeys[] = {"web_adequate", "web_match", "web_personage", "web_objective", "web_help"};

}  // namespace

CGlobalUnit::CGlobalUnit()
    : m_cbStartWndMode(1),
      m_dwWndMode(1),
      m_nBewriteValue(0),
      m_nGroupPlayers(0),
      m_wFieldPort(0),
      m_nMatchID(0),
      m_wGamePort(0xFFFF),
      m_lItemSerial(0),
      m_wConnectCode(0),
      m_nMoney(0),
      m_nQVGold(0),
      m_nLevel(0),
      m_nExperience(0),
      m_nLevelSpan(0),
      m_pGlobalTip(nullptr),
      m_dwStageCounter(1),
      m_cbStageHeader(1),
      m_pSmallTip(nullptr),
      m_pMessageDlg(nullptr),
      m_pSystemDlg(nullptr) {
  std::memset(m_szMatchName, 0, sizeof m_szMatchName);
  std::memset(m_szCaption, 0, sizeof m_szCaption);
  std::memset(m_szFieldHost, 0, sizeof m_szFieldHost);
  std::memset(m_szWebLinks, 0, sizeof m_szWebLinks);
  std::memset(m_szGameName, 0, sizeof m_szGameName);
  std::memset(m_szGameHost, 0, sizeof m_szGameHost);
  std::memset(m_szNickName, 0, sizeof m_szNickName);
  std::memset(m_szAccount, 0, sizeof m_szAccount);
  std::memset(m_szLoginToken, 0, sizeof m_szLoginToken);
  std::memset(m_szLinkToken, 0, sizeof m_szLinkToken);
  std::memset(m_szRootPath, 0, sizeof m_szRootPath);
  std::memset(m_szGameLibrary, 0, sizeof m_szGameLibrary);
  std::memset(m_szGameFolder, 0, sizeof m_szGameFolder);
  // The random generator is seeded once, when the global object is constructed.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

// ReleaseGlobalViews nulls each pointer, so the exit-time call after the entry's own call deletes
// nothing twice.
CGlobalUnit::~CGlobalUnit() { ReleaseGlobalViews(); }

bool CGlobalUnit::ShowTip(const char* title, const char* text) {
  if (!text) return false;
  // With no tip window yet, this still returns true for any non-null text.
  if (m_pGlobalTip) m_pGlobalTip->ShowTipControl(title, text, 7);
  return true;
}

bool CGlobalUnit::HideTip() {
  // Returns false when there is no tip window or when it is not showing.
  if (!m_pGlobalTip || !m_pGlobalTip->IsTipActive()) return false;
  m_pGlobalTip->ShowTipControl(2);
  return true;
}

bool CGlobalUnit::InitGlobalUnit(const char* gameName) {
  if (!gameName || !*gameName) return false;
  char program[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
  // GetModuleFileNameA returns the full buffer size when it truncates, so only a shorter length is
  // trusted.
  char* slash = length > 0 && length < sizeof program ? std::strrchr(program, '\\') : nullptr;
  if (!slash) return false;
  // Cutting after the last backslash keeps the folder with its trailing backslash. For example,
  // "C:\\QV\\Tourney.exe" becomes "C:\\QV\\".
  slash[1] = '\0';
  if (!tourney::CopyWhole(m_szRootPath, program)) return false;
  // Continuing that example with the game chess gives "C:\\QV\\games\\chess\\chess.dll", and the
  // game folder becomes "C:\\QV\\games\\chess".
  const int written = std::snprintf(m_szGameLibrary, sizeof m_szGameLibrary, "%sgames\\%s\\%s.dll", m_szRootPath,
                                    gameName, gameName);
  // A truncated path is cleared rather than left half-written.
  if (written < 0 || static_cast<size_t>(written) >= sizeof m_szGameLibrary) {
    m_szGameLibrary[0] = '\0';
    return false;
  }
  tourney::CopyWhole(m_szGameFolder, m_szGameLibrary);
  if (char* last = std::strrchr(m_szGameFolder, '\\')) *last = '\0';

  char folder[MAX_PATH] = {};
  char ini[MAX_PATH + 16];
  const DWORD here = GetCurrentDirectoryA(sizeof folder, folder);
  // config.ini is read from the current folder, not the program folder. If that folder cannot be
  // read, the links stay as the constructor cleared them.
  if (here > 0 && here < sizeof folder) {
    std::snprintf(ini, sizeof ini, "%s\\config.ini", folder);
    for (size_t i = 0; i < sizeof kWebKeys / sizeof kWebKeys[0]; ++i) {
      char scrambled[kTextSize] = {};
      // A missing key reads as empty into the cleared buffer before it is decoded into the link.
      GetPrivateProfileStringA("hall_config", kWebKeys[i], "", scrambled, sizeof scrambled, ini);
      m_szWebLinks[i][0] = '\0';
      COREncrypt::ORDecodeData(scrambled, m_szWebLinks[i], kTextSize);
    }
  }

  char packs[kTextSize + 16];
  std::snprintf(packs, sizeof packs, "%sdata\\circus", m_szRootPath);
  // Without an engine object the packs are not loaded, but the call still succeeds.
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) {
    engine->LoadResource(packs, NEngine::RES_IMAGE_PACK, true);
    engine->LoadResource(packs, NEngine::RES_SOUND_PACK, false);
  }
  return true;
}

bool CGlobalUnit::CreateGlobalViews(NEngine::CUIRoot* root) {
  // Each call creates new windows over the old pointers, so it pairs with one ReleaseGlobalViews.
  if (!root) return false;
  m_pMessageDlg = new CMessageDlg;
  m_pMessageDlg->InitMessageDlg();
  m_pSmallTip = new NEngine::CTipControl;
  m_pSmallTip->InitTipControl("circus\\notify\\tips.png");
  m_pSystemDlg = new CSystemDlg;
  m_pSystemDlg->InitSystemDlg();
  m_pGlobalTip = new NEngine::CTipControlEx;
  // The global tip, settings panel and message box are added as peak levels; the small tip is
  // added as a plain child.
  root->AddPeakLevel(m_pGlobalTip);
  m_pGlobalTip->InitTipControl("circus\\TIPS1.PNG");
  root->AddChild(m_pSmallTip);
  root->AddPeakLevel(m_pSystemDlg);
  root->AddPeakLevel(m_pMessageDlg);
  return true;
}

bool CGlobalUnit::ReleaseGlobalViews() {
  // Each pointer is nulled, so a second call is harmless.
  delete m_pMessageDlg;
  m_pMessageDlg = nullptr;
  delete m_pSmallTip;
  m_pSmallTip = nullptr;
  delete m_pSystemDlg;
  m_pSystemDlg = nullptr;
  delete m_pGlobalTip;
  m_pGlobalTip = nullptr;
  return true;
}

bool CGlobalUnit::ShowMessageBox(const char* caption, const char* text, int type) {
  // Each message is logged first, even when there is no box to show it.
  g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "%s: %s", caption ? caption : "", text ? text : "");
  if (!m_pMessageDlg) return false;
  m_pMessageDlg->ShowMessageDlg(true);
  return m_pMessageDlg->SetMessage(text, type, caption);
}

bool CGlobalUnit::ShowRechargeBox(const char* text) {
  if (!m_pMessageDlg) return false;
  // The recharge form is set before the box is shown; type 0 keeps the box's current icon.
  m_pMessageDlg->SetRechargeForm();
  return ShowMessageBox("提示", text ? text : "", 0);
}

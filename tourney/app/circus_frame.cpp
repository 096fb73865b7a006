/*
 * Holds the match hall's engine window and, at start-up, assembles the stage, the global views,
 * the game module and the lobby link, showing the window only once the link has started. The
 * values the command line gave are stored by SetLinkValues before InitFrame reads them.
 */
#include "tourney/app/circus_frame.h"

#include <cstring>

#include "engine/elements/ui_root.h"
#include "platform/winsock/winsock.h"
#include "tourney/app/bounded_text.h"
#include "tourney/app/circus_log.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"

CCircusFrame::CCircusFrame(const char* caption)
    : m_wKindValue(0), m_wLinkPort(0), m_dwLinkAddr(0), m_pUIRoot(nullptr), m_pCircusStage(nullptr) {
  std::memset(m_szFaceSpec, 0, sizeof m_szFaceSpec);
  // An empty or null caption falls back to the built-in title.
  m_strTitle = caption && *caption ? caption : "比赛大厅";
  m_wWidth = kWidth;
  m_wHeight = kHeight;
  // The scene root must exist before InitEngine, which takes it.
  m_pUIRoot = new NEngine::CUIRoot;
  InitEngine(m_pUIRoot);
}

CCircusFrame::~CCircusFrame() {
  // The stage is deleted before the scene root it was added to.
  delete m_pCircusStage;
  m_pCircusStage = nullptr;
  delete m_pUIRoot;
  m_pUIRoot = nullptr;
}

void CCircusFrame::OnCloseWindow() {
  // Before start-up has built the stage, a close request does nothing.
  if (m_pCircusStage) m_pCircusStage->OnCloseRequest();
}

void CCircusFrame::OnAboutBox() {}

void CCircusFrame::SetLinkValues(const char* faceSpec, uint16_t kindValue, uint16_t linkPort, uint32_t linkAddr) {
  // Both buffers hold 260 bytes, so any text already stored in the record fits.
  tourney::CopyWhole(m_szFaceSpec, faceSpec);
  m_wKindValue = kindValue;
  m_wLinkPort = linkPort;
  m_dwLinkAddr = linkAddr;
}

bool CCircusFrame::RunStartup() {
  m_pCircusStage = new CCircusStage;
  m_pUIRoot->AddSuboLevel(m_pCircusStage);
  g_GlobalUnit.CreateGlobalViews(m_pUIRoot);
  // The kind value is set before InitStage, which builds the screen.
  m_pCircusStage->SetKindValue(m_wKindValue);
  m_pCircusStage->InitStage(m_szFaceSpec, g_GlobalUnit.m_nLevel);
  // Without its game the match hall still follows the match: a failed load has shown its box.
  m_pCircusStage->LoadGame(m_wKindValue, g_GlobalUnit.m_szGameLibrary);
  in_addr address;
  address.s_addr = m_dwLinkAddr;
  if (!m_pCircusStage->ConnectLobby(inet_ntoa(address), m_wLinkPort)) return false;
  g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "连接框架");
  g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "_____________________________");
  // 5 is the Win32 command that shows the window.
  ShowWindow(5);
  return true;
}

bool CCircusFrame::InitFrame() {
  bool started = false;
  try {
    // Any exception thrown during start-up counts as a failure instead of leaving WinMain.
    started = RunStartup();
  } catch (...) {
    started = false;
  }
  // Without the lobby link nothing could ever end the hidden window's loop: the program ends.
  if (!started) ShutdownEnginePtr();
  return started;
}

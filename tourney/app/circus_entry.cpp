/*
 * Starts the match hall process. It opens the log, installs the crash handler, and reads the
 * command line into a record and the global state. It then builds the frame, fills the global unit
 * from the record, and runs the engine loop until it returns. After that, the global views are
 * released and the frame is deleted.
 */
#include "tourney/app/circus_entry.h"

#include <cstring>

#include "tourney/app/circus_frame.h"
#include "tourney/app/circus_log.h"
#include "tourney/app/circus_param.h"
#include "tourney/app/crash_handler.h"
#include "tourney/app/global_unit.h"
#include "tourney/app/bounded_text.h"
#include "platform/dbghelp/dbghelp.h"
#include "platform/win32/kernel/processes/module.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The log opens first so that a refused command line can still say why.
  g_CircusLog.CreateLogLocal(kCircusLogName);
  SetUnhandledExceptionFilter(OnUnhandledException);
  tagCircusParam param;
  // The record starts at zero throughout, because it is packed and has no constructor.
  std::memset(&param, 0, sizeof param);
  // A refused command line ends the process before any window exists.
  if (!ReadCircusParam(GetCommandLineA(), param)) return 0;

  // The caption comes from value [28], so the frame is built only after the command line has been
  // read.
  CCircusFrame* frame = new CCircusFrame(g_GlobalUnit.m_szCaption);
  CGlobalUnit& unit = g_GlobalUnit;
  // The game's resource packs load through the engine singleton, which is why this call comes
  // after the frame, which is that engine.
  unit.InitGlobalUnit(param.szGameName);
  unit.m_lItemSerial = param.lItemSerial;
  unit.m_wConnectCode = param.wConnectCode;
  unit.m_nLevel = param.nLevel;
  // A host that does not fit is refused and leaves the field empty.
  tourney::CopyWhole(unit.m_szGameHost, param.szGameHost);
  unit.m_wGamePort = param.wGamePort;
  tourney::CopyWhole(unit.m_szAccount, param.szAccount);
  tourney::CopyWhole(unit.m_szLoginToken, param.szLoginToken);
  frame->SetLinkValues(param.szFaceSpec, param.wKindValue, param.wLinkPort, param.dwLinkAddr);
  frame->PermuteWndMode(static_cast<unsigned char>(unit.m_dwWndMode));
  frame->InitFrame();
  frame->StartupEnginePtr();

  g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "CCircusFrame::Release()");
  // The global views go before the frame, because the frame's destructor deletes the scene root
  // they were added to.
  unit.ReleaseGlobalViews();
  delete frame;
  return 0;
}

/*
 * Runs the lobby process from start to exit. It opens the log and installs the crash handler, then
 * reads a caption and a number from the command line. It then builds a CGameFrame and, if
 * InitFrame succeeds, runs StartupEnginePtr until it returns. The frame is shut down on both
 * paths.
 */
#include "parlor/app/lobby_entry.h"

#include "parlor/app/command_line.h"
#include "parlor/app/crash_handler.h"
#include "parlor/app/game_frame.h"
#include "parlor/app/hall_log.h"
#include "platform/dbghelp/dbghelp.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/dialogs/msgbox.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  g_HallLog.OpenLog("大厅日志.txt");
  g_HallLog.WriteLog(CHallLog::LOG_FILE, "正在启动大厅中......");
  g_HallLog.WriteLog(CHallLog::LOG_FILE, "_____________________________");
  SetUnhandledExceptionFilter(OnUnhandledException);

  const BaseString text = ChooseCommandText(GetCommandLineA());
  char loginCaption[64];
  int number = 0;
  SplitCommandLine(text.c_str(), loginCaption, &number);

  CGameFrame* frame = new CGameFrame(number, loginCaption);
  if (!frame->InitFrame()) {
    MessageBoxA(nullptr, "大厅初始化失败", "", MB_OK);
    frame->ShutdownEnginePtr();
    // The half-built frame goes too, so nothing of it outlives the entry.
    frame->ShutdownFrame();
    return 0;
  }
  frame->StartupEnginePtr();
  frame->ShutdownFrame();
  return 0;
}

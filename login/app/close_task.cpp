/*
 * Ends or counts the processes that ForEachOwnFolderProcess reports for a file name. The
 * constructor holds back the caller's own process until the walk is over, because ending it
 * partway through would stop the walk before it reaches the rest.
 */
#include "login/app/close_task.h"

#include "engine/system/folder_processes.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/process_access.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/dialogs/msgbox.h"

namespace {

// Asks only for terminate rights. The result is true only when both the termination and the
// handle's close succeed, so a failed close also brings up the message box.
bool EndProcess(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId);
  if (!process) return false;
  const bool ended = TerminateProcess(process, 0) != FALSE;
  const bool closed = CloseHandle(process) != FALSE;
  return ended && closed;
}

}  // namespace

CCloseTask::CCloseTask(const char* exeName) {
  const DWORD self = GetCurrentProcessId();
  bool endSelf = false;
  NEngine::ForEachOwnFolderProcess(exeName, [&](const PROCESSENTRY32& entry) {
    if (entry.th32ProcessID == self) {
      endSelf = true;
    } else if (!EndProcess(entry.th32ProcessID)) {
      MessageBoxA(nullptr, "进程关闭失败", "警告", MB_OK);
    }
  });
  if (endSelf) EndProcess(self);
}

int CCloseTask::CountProcesses(const char* exeName) {
  int count = 0;
  NEngine::ForEachOwnFolderProcess(exeName, [&](const PROCESSENTRY32&) { ++count; });
  return count;
}

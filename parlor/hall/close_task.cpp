/*
 * Ends processes by executable name: the constructor walks the lobby folder's processes of that
 * name and ends each with exit code 0, showing a message box for each one it fails to end.
 */
#include "parlor/hall/close_task.h"

#include <cstring>

#include "engine/system/folder_processes.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/process_access.h"
#include "platform/win32/user/dialogs/msgbox.h"

namespace NEngine {

namespace {

// Ends one process; false when it could not be opened, ended or its handle closed.
bool EndProcess(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId);
  if (!process) return false;
  const bool ended = TerminateProcess(process, 0) != FALSE;
  // The handle is closed even when termination fails; both steps must succeed for true.
  const bool closed = CloseHandle(process) != FALSE;
  return ended && closed;
}

}  // namespace

CCloseTask::CCloseTask(const char* exeName) {
  std::memset(&m_ProcessEntry, 0, sizeof(m_ProcessEntry));
  m_ProcessEntry.dwSize = sizeof(m_ProcessEntry);
  ForEachOwnFolderProcess(exeName, [this](const PROCESSENTRY32& entry) {
    // Each match overwrites the stored entry, so the last process found is the one kept.
    m_ProcessEntry = entry;
    if (!EndProcess(entry.th32ProcessID)) MessageBoxA(nullptr, "进程关闭失败", "警告", MB_OK);
  });
}

CCloseTask::~CCloseTask() = default;

}  // namespace NEngine

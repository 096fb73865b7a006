#include "login/app/close_task.h"

#include "platform/win32/crt.h"
#include "platform/win32/handles.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/process_access.h"
#include "platform/win32/threads.h"

namespace {

bool EndProcess(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId);
  if (!process) return false;
  const bool ended = TerminateProcess(process, 0) != FALSE;
  const bool closed = CloseHandle(process) != FALSE;
  return ended && closed;
}

// Calls visit(entry) for each running process of the name.
template <class Visit>
void ForEachProcess(const char* exeName, Visit visit) {
  if (!exeName) return;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (!snapshot || snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (_stricmp(entry.szExeFile, exeName) == 0) visit(entry);
  }
  CloseHandle(snapshot);
}

}  // namespace

CCloseTask::CCloseTask(const char* exeName) {
  const DWORD self = GetCurrentProcessId();
  bool endSelf = false;
  ForEachProcess(exeName, [&](const PROCESSENTRY32& entry) {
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
  ForEachProcess(exeName, [&](const PROCESSENTRY32&) { ++count; });
  return count;
}

/*
 * Returns the thread count that a toolhelp process snapshot reports for the current process, or 0
 * when the snapshot fails or the process is not found in it.
 */
#include "engine/system/process_info.h"

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/toolhelp.h"
#include "platform/win32/kernel/threads.h"

int GetCurProcessThreadCount() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE || snapshot == nullptr) return 0;
  const DWORD self = GetCurrentProcessId();
  int count = 0;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  // The loop stops at the first entry with this process's id.
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == self) {
      count = static_cast<int>(entry.cntThreads);
      break;
    }
  }
  CloseHandle(snapshot);
  return count;
}

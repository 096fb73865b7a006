#include "login/app/close_task.h"

#include <string>

#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/processes/process_access.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/dialogs/msgbox.h"

namespace {

bool EndProcess(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId);
  if (!process) return false;
  const bool ended = TerminateProcess(process, 0) != FALSE;
  const bool closed = CloseHandle(process) != FALSE;
  return ended && closed;
}

// The folder of a program path, with its last separator.
std::string FolderOf(const char* path) {
  const std::string text(path);
  const size_t slash = text.find_last_of('\\');
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

// Whether the process runs a program of this program's folder: Login minds only its own
// installation's programs, never another copy's.
bool InOurFolder(DWORD processId) {
  static const std::string ours = [] {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return FolderOf(path);
  }();
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return false;
  char path[MAX_PATH] = {};
  DWORD size = sizeof path;
  const bool read = QueryFullProcessImageNameA(process, 0, path, &size) != FALSE;
  CloseHandle(process);
  return read && _stricmp(FolderOf(path).c_str(), ours.c_str()) == 0;
}

// Calls visit(entry) for each running process of the name in this program's folder.
template <class Visit>
void ForEachProcess(const char* exeName, Visit visit) {
  if (!exeName) return;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (!snapshot || snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (_stricmp(entry.szExeFile, exeName) == 0 && InOurFolder(entry.th32ProcessID)) visit(entry);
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

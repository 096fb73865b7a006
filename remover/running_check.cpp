// The running-program check over process snapshots.
#include "remover/running_check.h"

#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/processes/process_access.h"
#include "platform/win32/kernel/processes/process_exit.h"
#include "platform/win32/kernel/processes/toolhelp.h"
#include "remover/remover_names.h"

namespace remover {
namespace {

// The same file: compared as the file system names it, so "C:\\qv" and "Z:\\QV" agree
// where the disk says they are one folder.
bool SameFile(const std::string& a, const std::string& b) {
  if (_stricmp(a.c_str(), b.c_str()) == 0) return true;
  const std::string hostA = qvwin::HostPath(a.c_str()), hostB = qvwin::HostPath(b.c_str());
  return !hostA.empty() && hostA == hostB;
}

// The full path of the program a process runs; empty when it cannot be read.
std::string ProgramOf(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return "";
  char path[MAX_PATH] = {};
  DWORD size = sizeof path;
  const bool read = QueryFullProcessImageNameA(process, 0, path, &size) != FALSE;
  CloseHandle(process);
  return read ? std::string(path, size) : "";
}

// The first process of the suite found running, or 0.
DWORD FindSuiteProcess(const std::string (&programs)[3]) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == 0) continue;
    const std::string program = ProgramOf(entry.th32ProcessID);
    if (program.empty()) continue;
    for (const std::string& suite : programs) {
      if (SameFile(program, suite)) {
        found = entry.th32ProcessID;
        break;
      }
    }
  }
  CloseHandle(snapshot);
  return found;
}

}  // namespace

int CheckSuiteRunning(const std::string& installFolder) {
  std::string folder = installFolder;
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  const std::string programs[3] = {folder + "\\Login.exe", folder + "\\Parlor.exe", folder + "\\Tourney.exe"};
  for (;;) {
    const DWORD running = FindSuiteProcess(programs);
    if (!running) return kNothingRuns;
    // Cancel is the default: where no one can answer (no display), the box returns it at once
    // instead of retrying for ever.
    const int answer = MessageBoxA(nullptr, "检测到QV 游戏正在运行!请先退出后再点击重试!", kRemoverTitle,
                                   MB_RETRYCANCEL | MB_DEFBUTTON2);
    if (answer == IDCANCEL) return kUserGaveUp;
    if (answer == 0) {
      HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, running);
      const bool ended = process && TerminateProcess(process, 0);
      if (process) CloseHandle(process);
      if (!ended) {
        MessageBoxA(nullptr, "进程关闭失败", kRemoverTitle, MB_OK);
        ExitProcess(static_cast<UINT>(-1));
      }
    }
  }
}

}  // namespace remover

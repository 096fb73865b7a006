/*
 * Matches running processes to this program's folder. It compares the directory of each process's
 * image path, case-insensitively, with the directory of the running module, which is read once.
 * Toolhelp supplies the candidate processes by file name.
 */
#include "engine/system/folder_processes.h"

#include <string>

#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/processes/process_access.h"

namespace NEngine {

namespace {

// The folder of a program path, with its last separator.
std::string FolderOf(const char* path) {
  const std::string text(path);
  const size_t slash = text.find_last_of('\\');
  // A path without a backslash yields an empty folder, which never matches a non-empty one.
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

}  // namespace

bool IsProcessOfOwnFolder(DWORD processId) {
  // Computed on the first call only; C++ static initialisation runs the lambda once even if
  // threads race.
  static const std::string ours = [] {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return FolderOf(path);
  }();
  if (ours.empty()) return false;
  // Limited query rights are enough to read the image name, so more processes can be checked; one
  // that cannot be opened counts as foreign.
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return false;
  char path[MAX_PATH] = {};
  DWORD size = sizeof path;
  const bool read = QueryFullProcessImageNameA(process, 0, path, &size) != FALSE;
  CloseHandle(process);
  // The separator kept by FolderOf makes "C:\Game\" differ from "C:\Game2\".
  return read && _stricmp(FolderOf(path).c_str(), ours.c_str()) == 0;
}

void ForEachOwnFolderProcess(const char* exeName, const std::function<void(const PROCESSENTRY32&)>& visit) {
  if (!exeName) return;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (!snapshot || snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    // The cheap name test runs first, so only processes with a matching name are opened.
    if (_stricmp(entry.szExeFile, exeName) == 0 && IsProcessOfOwnFolder(entry.th32ProcessID)) visit(entry);
  }
  CloseHandle(snapshot);
}

}  // namespace NEngine

// CWorkThread: shortcuts, menu folder, registry entry and install folder, one item at a time.
#include "remover/work_thread.h"

#include <algorithm>

#include "platform/mfc/afx_file_find.h"
#include "platform/mfc/atl_registrar.h"
#include "platform/ole/ole.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/shell/shell_folders.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/kernel/time.h"
#include "remover/install_location.h"
#include "remover/installed_files.h"
#include "remover/remover_names.h"

namespace {

// Each report waits this long, so the dialog shows every step.
constexpr DWORD kReportPause = 10;

std::string MenuFolder() {
  char programs[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, programs, CSIDL_COMMON_PROGRAMS, FALSE)) return "";
  return std::string(programs) + "\\" + remover::kSuiteName;
}

}  // namespace

CWorkThread::CWorkThread() { m_bAutoDelete = FALSE; }

BOOL CWorkThread::InitInstance() {
  CoInitialize(nullptr);
  m_bAutoDelete = FALSE;
  m_nDone = 0;
  std::string folder = m_strInstallFolder.GetString();
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  m_strInstallFolder = folder.c_str();
  // The install folder is emptied only when it is a place the suite can have been installed in.
  const bool removeFolder = !folder.empty() && remover::IsRemovableInstallFolder(folder);
  const std::string menu = MenuFolder();

  // The bar runs over the items counted now; it never shows fewer than a hundred steps, and the
  // last step belongs to the end, so the dialog closes only after the last item.
  m_nItems = 1;  // the registry entry
  if (!menu.empty()) CountFolder(menu, false);
  if (removeFolder) CountFolder(folder, true);
  m_nPos = 0;
  m_nTotal = std::max<int32_t>(100, m_nItems + 1);

  DeleteShortcut(CSIDL_COMMON_DESKTOPDIRECTORY, nullptr);
  DeleteShortcut(CSIDL_APPDATA, "\\Microsoft\\Internet Explorer\\Quick Launch");
  if (!menu.empty()) DeleteFolder(menu, false);
  UnregisterInstallation();
  Advance();
  if (removeFolder) DeleteFolder(folder, true);
  CoUninitialize();
  return FALSE;
}

int CWorkThread::ExitInstance() {
  m_nPos = m_nTotal;
  ReportProgress(true);
  m_nDone = 1;
  return 0;
}

void CWorkThread::DeleteShortcut(int csidl, const char* subFolder) {
  char folder[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, folder, csidl, FALSE)) return;
  // A shortcut on this desktop is a desktop entry file.
  const std::string shortcut = std::string(folder) + (subFolder ? subFolder : "") + "\\" + remover::kSuiteName + ".desktop";
  DeleteFileA(shortcut.c_str());
}

void CWorkThread::UnregisterInstallation() {
  SYSTEMTIME today{};
  GetLocalTime(&today);
  char date[16] = {};
  snprintf(date, sizeof date, "%04d%02d%02d", today.wYear, today.wMonth, today.wDay);
  const std::string module = std::string(m_strInstallFolder.GetString()) + "\\Remover.exe";
  char own[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, own, MAX_PATH);
  CRegObject registrar;
  registrar.AddReplacement("APPPATH", m_strInstallFolder);
  registrar.AddReplacement("MODULE", module.c_str());
  registrar.AddReplacement("INSTALLDATE", date);
  // What the registrar reports changes nothing: the removal goes on.
  registrar.ResourceUnregister(own, remover::kRegistryScriptId, remover::kRegistryScriptType);
}

namespace {

// Visits what the removal takes below a folder, depth first: each file and each link (a link is
// never followed, whatever it points to), then the folder itself once its contents were visited.
// At the top of the install folder only the suite's own entries are taken.
template <typename Visit>
void WalkRemovable(const std::string& folder, bool installTop, const Visit& visit) {
  CFileFind finder;
  BOOL more = finder.FindFile((folder + "\\*.*").c_str());
  while (more) {
    more = finder.FindNextFile();
    if (finder.IsDots()) continue;
    if (installTop && !remover::IsInstalledName(finder.GetFileName())) continue;
    if (finder.IsDirectory() && !finder.IsReparsePoint()) {
      WalkRemovable(std::string(finder.GetFilePath().GetString()), false, visit);
    } else {
      visit(finder.GetFilePath().GetString(), false);
    }
  }
  finder.Close();
  visit(folder.c_str(), true);
}

}  // namespace

void CWorkThread::CountFolder(const std::string& folder, bool installTop) {
  WalkRemovable(folder, installTop, [this](const char*, bool) { ++m_nItems; });
}

void CWorkThread::DeleteFolder(const std::string& folder, bool installTop) {
  WalkRemovable(folder, installTop, [this](const char* path, bool isFolder) {
    if (isFolder) {
      // A folder that still holds something (a player's own file) stays.
      RemoveDirectoryA(path);
    } else {
      DeleteFileA(path);
    }
    Advance();
  });
}

void CWorkThread::Advance() {
  ++m_nPos;
  ReportProgress();
}

void CWorkThread::ReportProgress(bool end) {
  auto* info = new tagProgressInfo;
  info->nTotal = m_nTotal;
  // Only the end reports the whole range: that report closes the dialog.
  info->nPos = end ? m_nTotal : std::min(m_nPos, m_nTotal - 1);
  if (!PostMessageA(m_hNotifyWnd, WM_REMOVE_PROGRESS, 0, reinterpret_cast<LPARAM>(info))) delete info;
  Sleep(kReportPause);
}

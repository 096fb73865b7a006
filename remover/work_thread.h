// The worker that removes the installation while the dialog shows its progress.
#pragma once

#include <cstdint>
#include <string>

#include "platform/mfc/afx_thread.h"
#include "platform/mfc/afxwin.h"

// Posted to the dialog for each removed item; lParam is a tagProgressInfo the dialog frees.
#define WM_REMOVE_PROGRESS (WM_USER + 1234)

struct tagProgressInfo {
  int32_t nTotal = 0;
  int32_t nPos = 0;
  CString strText;  // always empty
};

class CWorkThread : public CWinThread {
 public:
  CWorkThread();

  BOOL InitInstance() override;
  int ExitInstance() override;

  CString m_strInstallFolder;
  HWND m_hNotifyWnd = nullptr;  // the window the progress goes to (the dialog)
  int32_t m_nTotal = 100;
  int32_t m_nPos = 0;
  volatile int32_t m_nDone = 1;

 private:
  void CountFolder(const std::string& folder, bool installTop);
  void DeleteFolder(const std::string& folder, bool installTop);
  void DeleteShortcut(int csidl, const char* subFolder);
  void UnregisterInstallation();
  void ReportProgress(bool end = false);
  void Advance();

  int32_t m_nItems = 0;  // the items counted before the removal, for the bar's scale
};

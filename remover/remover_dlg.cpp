// CRemoverDlg.
#include "remover/remover_dlg.h"

#include "platform/win32/user/input/cursor.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/process_exit.h"
#include "platform/win32/shell/registry.h"
#include "platform/win32/user/display/screen.h"
#include "remover/install_location.h"
#include "remover/remover_names.h"
#include "remover/running_check.h"

CRemoverDlg::CRemoverDlg(CWnd* parent)
    : CDialog(IDD, parent), m_hIcon(LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(128))) {}

// The worker is a member that posts to this window, so it must have ended before the dialog's
// members go away.
CRemoverDlg::~CRemoverDlg() { WaitForWorker(); }

BOOL CRemoverDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  m_ProgressCtrl.SubclassDlgItem(kProgressBar, this);
  const int check = CheckRunning();
  if (check == remover::kNothingRuns) {
    // The window must be set before the thread starts, because the worker's first report is posted
    // to it.
    m_WorkThread.m_hNotifyWnd = m_hWnd;
    m_WorkThread.CreateThread();
  } else if (check == remover::kUserGaveUp) {
    // Nothing has been deleted yet, and the program does not delete itself either.
    ExitProcess(static_cast<UINT>(-1));
  }
  return TRUE;
}

// The folder is read from the registry again here. If the key cannot be opened, it stays empty and
// the check looks for "\\Login.exe" and the like.
int CRemoverDlg::CheckRunning() {
  HKEY programs = nullptr;
  std::string folder;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, remover::kProgramsListKey, 0, KEY_READ, &programs) == ERROR_SUCCESS) {
    folder = remover::ReadInstallLocation(programs);
    RegCloseKey(programs);
  }
  return remover::CheckSuiteRunning(folder);
}

void CRemoverDlg::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  PaintMinimisedIcon(this, m_hIcon);
}

HCURSOR CRemoverDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

LRESULT CRemoverDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_REMOVE_PROGRESS) {
    OnRemoveProgress(wParam, lParam);
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CRemoverDlg::OnRemoveProgress(WPARAM wParam, LPARAM lParam) {
  // Each posted report belongs to this handler, which frees it.
  auto* info = reinterpret_cast<tagProgressInfo*>(lParam);
  if (wParam != 0 || info == nullptr) return;
  m_ProgressCtrl.SetRange32(0, info->nTotal);
  m_ProgressCtrl.SetPos(info->nPos);
  // Only the worker's end report, sent from ExitInstance, carries nPos equal to nTotal. Every
  // earlier report is capped at nTotal - 1, so with 40 items the range is 100 and the bar stops at
  // 99 until the end.
  if (info->nPos == info->nTotal) {
    // The last report: the worker has nothing left to do but end.
    WaitForWorker();
    OnOK();
  }
  delete info;
}

void CRemoverDlg::WaitForWorker() {
  m_WorkThread.m_nDone = 1;
  // The thread handle is null when the worker was never started. Because the worker does not
  // delete itself, the handle stays valid to wait on.
  if (m_WorkThread.m_hThread) WaitForSingleObject(m_WorkThread.m_hThread, INFINITE);
}

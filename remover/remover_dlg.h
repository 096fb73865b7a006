// The removal dialog: a progress bar that follows the worker until the installation is gone.
#pragma once

#include "platform/mfc/afxwin.h"
#include "remover/work_thread.h"

class CRemoverDlg : public CDialog {
 public:
  enum { IDD = 102 };
  static constexpr int kProgressBar = 1009;

  explicit CRemoverDlg(CWnd* parent = nullptr);
  ~CRemoverDlg() override;

  BOOL OnInitDialog() override;
  void OnPaint() override;
  HCURSOR OnQueryDragIcon() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CWorkThread m_WorkThread;

 protected:
  // The running-program check (kNothingRuns or kUserGaveUp).
  virtual int CheckRunning();
  virtual void OnRemoveProgress(WPARAM wParam, LPARAM lParam);

  HICON m_hIcon;
  CProgressCtrl m_ProgressCtrl;

 private:
  void WaitForWorker();
};

// The crash notice: an apology, a box for the player's notes and a check box that restarts the
// login program on OK.
#pragma once

#include "platform/mfc/afxwin.h"

class CresultsDlg : public CDialog {
 public:
  enum { IDD = 102 };
  static constexpr int kRestartBox = 1000;

  explicit CresultsDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnPaint() override;
  HCURSOR OnQueryDragIcon() override;
  BOOL OnCmdMsg(UINT id, int code) override;
  void OnOK() override;

  bool RestartWanted() const { return m_bRestart; }

 private:
  HICON m_hIcon;
  bool m_bRestart = false;
};

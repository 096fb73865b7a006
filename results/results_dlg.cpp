// CresultsDlg.
#include "results/results_dlg.h"

#include "platform/win32/shell/shell.h"
#include "platform/win32/user/display/screen.h"
#include "platform/win32/user/input/cursor.h"

CresultsDlg::CresultsDlg(CWnd* parent)
    : CDialog(IDD, parent), m_hIcon(LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(128))) {}

BOOL CresultsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  m_bRestart = true;
  CheckDlgButton(m_hWnd, kRestartBox, BST_CHECKED);
  return TRUE;
}

void CresultsDlg::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  PaintMinimisedIcon(this, m_hIcon);
}

HCURSOR CresultsDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

BOOL CresultsDlg::OnCmdMsg(UINT id, int code) {
  if (id == kRestartBox && code == BN_CLICKED) {
    // The box shows the flag's opposite, and the flag follows: the two stay equal.
    CheckDlgButton(m_hWnd, kRestartBox, m_bRestart ? BST_UNCHECKED : BST_CHECKED);
    m_bRestart = !m_bRestart;
    return TRUE;
  }
  return CDialog::OnCmdMsg(id, code);
}

void CresultsDlg::OnOK() {
  // The login program of results' own folder, started anew; a failure is not reported.
  if (m_bRestart) ShellExecuteA(nullptr, "Open", "Login.exe", "", nullptr, SW_SHOWNORMAL);
  CDialog::OnOK();
}

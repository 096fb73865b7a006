// CRemoverApp.
#include "remover/remover_app.h"

#include "platform/win32/shell/registry.h"
#include "remover/install_location.h"
#include "remover/remover_dlg.h"
#include "remover/remover_names.h"
#include "remover/self_delete.h"

// The name is "Remover" until InitInstance swaps it, briefly, for the question's caption.
CRemoverApp::CRemoverApp() : CWinAppEx("Remover") {}

BOOL CRemoverApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinAppEx::InitInstance();
  AfxEnableControlContainer();
  SetRegistryKey("QV 游戏\\Remover");
  HKEY programs = nullptr;
  // Nothing installed: nothing to ask.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, remover::kProgramsListKey, 0, KEY_READ, &programs) != ERROR_SUCCESS) {
    return FALSE;
  }
  // AfxMessageBox takes its caption from m_pszAppName, so the name is swapped for the question and
  // put back afterwards.
  LPCSTR name = m_pszAppName;
  m_pszAppName = remover::kRemoverTitle;
  if (AfxMessageBox("卸载QV 游戏?", MB_YESNO) == IDYES) {
    CRemoverDlg dialog;
    m_pMainWnd = &dialog;
    // An empty string comes back when "InstallLocation" cannot be read, and the worker then leaves
    // the install folder alone.
    dialog.m_WorkThread.m_strInstallFolder = remover::ReadInstallLocation(programs).c_str();
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // This is armed only after the dialog has closed, so the program and its folder are deleted
    // when the process exits.
    CSelfDelete::Arm();
  }
  m_pszAppName = name;
  RegCloseKey(programs);
  // FALSE ends the application without running a message loop.
  return FALSE;
}

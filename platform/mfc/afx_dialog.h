// MFC's CDialog (modal and modeless, from RT_DIALOG templates of the current resource module),
// dialog data exchange (DDX_Control, DDX_Check, DDX_Text) and the application object CWinApp
// with its message loop, AfxWinMain, AfxMessageBox and the resource module switch.
#pragma once

#include "platform/controls/dialog.h"
#include "platform/mfc/afx_wnd.h"
#include "platform/win32/kernel/processes/resource.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL save) : m_bSaveAndValidate(save), m_pDlgWnd(dialog) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
};

void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
void DDX_Check(CDataExchange* exchange, int id, int& value);
void DDX_Text(CDataExchange* exchange, int id, CString& value);

class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

  virtual INT_PTR DoModal();
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void EndDialog(int result);
  BOOL UpdateData(BOOL save = TRUE);
  virtual void DoDataExchange(CDataExchange*) {}
  BOOL OnCmdMsg(UINT id, int code) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  UINT m_nIDHelp = 0;  // the template id
  CWnd* m_pParentWnd = nullptr;

 private:
  // A dialog's window is made from its template only; CWnd's Create, which takes a class name,
  // is not offered on it.
  using CWnd::Create;
  HWND MakeWindow(bool modal);
};

class CWinApp {
 public:
  explicit CWinApp(LPCSTR appName = nullptr);
  virtual ~CWinApp();
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* msg);
  void SetRegistryKey(LPCSTR key) { m_pszRegistryKey = key; }

  CWnd* m_pMainWnd = nullptr;
  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_pszRegistryKey = nullptr;
  LPSTR m_lpCmdLine = nullptr;
  HINSTANCE m_hInstance = nullptr;
};
typedef CWinApp CWinAppEx;

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// The module whose resources dialogs and pictures are looked up in (null: the program).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
int AfxMessageBox(LPCSTR text, UINT type = 0, UINT helpId = 0);
BOOL AfxEnableControlContainer();
BOOL AfxOleInit();
// The program's start: the application object's InitInstance, then its loop while it returns
// TRUE, then ExitInstance; the exit code.
int AfxWinMain();

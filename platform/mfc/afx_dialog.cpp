// CDialog, dialog data exchange and the application object.
#include "platform/mfc/afx_dialog.h"

#include "platform/win32/user/creation_hook.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/processes/resource.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/user/window_tree.h"

namespace {

// Holds the last CWinApp constructed; AfxGetApp, AfxMessageBox and AfxWinMain reach the
// application only through it.
CWinApp* theApp = nullptr;
// Kept per thread, so one thread switching resource modules does not change where other threads
// load dialogs from.
thread_local HINSTANCE resourceModule = nullptr;

// The dialog procedure of MFC dialogs: the object is attached at creation; WM_INITDIALOG runs
// OnInitDialog, and everything else is the object's through AfxWndProc.
INT_PTR CALLBACK AfxDlgProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  // Returning FALSE leaves every other message to default dialog processing.
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = reinterpret_cast<CDialog*>(lParam);
  // lParam is the CDialog that MakeWindow passed, used only when the window is already attached to
  // that same object. Otherwise TRUE lets the system set the default focus without calling into
  // it.
  if (!dialog || CWnd::FromHandlePermanent(window) != dialog) return TRUE;
  return dialog->OnInitDialog();
}

}  // namespace

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
  // Subclasses only once: a control that already has a window, as on any UpdateData after the
  // first, is left as it is.
  if (control.m_hWnd || !exchange || !exchange->m_pDlgWnd) return;
  control.SubclassDlgItem(static_cast<UINT>(id), exchange->m_pDlgWnd);
}

// When saving, the button's check state is read into value; otherwise value sets it. An id with no
// control leaves value unchanged.
void DDX_Check(CDataExchange* exchange, int id, int& value) {
  HWND control = ::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
  if (!control) return;
  if (exchange->m_bSaveAndValidate) value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
  else ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
  HWND control = ::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
  if (!control) return;
  // Reads through the control's CWnd wrapper and writes the ANSI text through SetWindowTextA.
  if (exchange->m_bSaveAndValidate) CWnd::FromHandle(control)->GetWindowText(value);
  else ::SetWindowTextA(control, value);
}

HWND CDialog::MakeWindow(bool modal) {
  DialogTemplate dialogTemplate;
  HINSTANCE module = AfxGetResourceHandle();
  // m_nIDHelp names the dialog template, looked up in the current thread's resource module.
  if (!qvwin::LoadDialogTemplate(module, MAKEINTRESOURCEA(m_nIDHelp), &dialogTemplate)) return nullptr;
  // A modal dialog is created hidden, whatever its template says.
  if (modal) dialogTemplate.style &= ~WS_VISIBLE;
  // The creation hook attaches the new window to this object before WM_INITDIALOG, which
  // AfxDlgProc checks. The hook is cleared afterwards whether or not creation worked, and a failed
  // creation drops any handle already attached.
  qvwin::mfc::AttachNextCreated(this);
  HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  HWND window = qvwin::CreateDialogFromTemplate(module, dialogTemplate, parent, AfxDlgProc, reinterpret_cast<LPARAM>(this));
  qvwin::SetCreationHook(nullptr);
  if (!window && m_hWnd) Detach();
  return window;
}

INT_PTR CDialog::DoModal() {
  HWND window = MakeWindow(true);
  // Returns -1 when the template is missing or the window could not be made.
  if (!window) return -1;
  return qvwin::RunModalDialog(window, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDHelp = templateId;
  // A null parent keeps the one given to the constructor.
  if (parent) m_pParentWnd = parent;
  return MakeWindow(false) != nullptr;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

// UpdateData here always returns TRUE, so the dialog ends with IDOK unless a subclass overrides
// it.
void CDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::UpdateData(BOOL save) {
  CDataExchange exchange(this, save);
  DoDataExchange(&exchange);
  return TRUE;
}

// Only clicks on IDOK and IDCANCEL are handled; anything else returns FALSE so other handlers may
// take it.
BOOL CDialog::OnCmdMsg(UINT id, int code) {
  if (code != BN_CLICKED) return FALSE;
  if (id == IDOK) {
    OnOK();
    return TRUE;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // A modeless dialog's keys (Enter, Esc, Tab) as the dialog manager treats them.
  if (!msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  if (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE && msg->wParam != VK_TAB) return FALSE;
  // IsDialogMessageA returns TRUE when it handled the key, and Run then skips translating and
  // dispatching it.
  return ::IsDialogMessageA(m_hWnd, msg);
}

// Constructing an application makes it the current one. Destruction clears it only if no later
// object has replaced it.
CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName) { theApp = this; }

CWinApp::~CWinApp() {
  if (theApp == this) theApp = nullptr;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  // Walks from the message's window up through its parents, offering the message to each one that
  // has a permanent CWnd; the first to return TRUE stops it. A Tab in a modeless dialog's edit
  // thus reaches the dialog even when the edit has no wrapper.
  for (HWND at = msg->hwnd; at; at = ::GetParent(at)) {
    if (CWnd* window = CWnd::FromHandlePermanent(at)) {
      if (window->PreTranslateMessage(msg)) return TRUE;
    }
  }
  return FALSE;
}

int CWinApp::Run() {
  MSG msg{};
  for (;;) {
    const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    // GetMessageA gives 0 for WM_QUIT and -1 on error; both end the loop.
    if (got <= 0) break;
    if (PreTranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  ExitInstance();
  // The exit code is the last message's wParam, which for WM_QUIT is the code given to
  // PostQuitMessage; ExitInstance's value is not used here.
  return static_cast<int>(msg.wParam);
}

CWinApp* AfxGetApp() { return theApp; }
CWnd* AfxGetMainWnd() { return theApp ? theApp->m_pMainWnd : nullptr; }
// GetModuleHandleA(nullptr) is the executable's own module.
HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleA(nullptr); }
HINSTANCE AfxGetResourceHandle() { return resourceModule; }
void AfxSetResourceHandle(HINSTANCE module) { resourceModule = module; }
BOOL AfxEnableControlContainer() { return TRUE; }
BOOL AfxOleInit() { return TRUE; }

// The box is owned by the main window when there is one and captioned with the application name,
// or with nothing. The help id is ignored.
int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  CWnd* main = AfxGetMainWnd();
  return ::MessageBoxA(main ? main->m_hWnd : nullptr, text, theApp && theApp->m_pszAppName ? theApp->m_pszAppName : "",
                       type);
}

int AfxWinMain() {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_hInstance = AfxGetInstanceHandle();
  app->m_lpCmdLine = GetCommandLineA();
  // When InitInstance fails, the message loop never runs and ExitInstance's value becomes the exit
  // code.
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}

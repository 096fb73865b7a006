#include "depict/depict_app.h"

#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/input/cursor.h"

namespace {

constexpr char kDepictClass[] = "Depict";

CDepictApp g_DepictApp;

// The library's own handle: its resources are found under it.
HMODULE DepictModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&g_DepictApp), &module);
  return module;
}

// Resources are looked up in this library while it makes its windows, and in the program's
// again afterwards.
class ModuleState {
 public:
  explicit ModuleState(HMODULE module) : m_hPrevious(AfxGetResourceHandle()) { AfxSetResourceHandle(module); }
  ~ModuleState() { AfxSetResourceHandle(m_hPrevious); }
  ModuleState(const ModuleState&) = delete;
  ModuleState& operator=(const ModuleState&) = delete;

 private:
  HINSTANCE m_hPrevious;
};

}  // namespace

CDepictApp::~CDepictApp() { DestroySign(); }

bool CDepictApp::CreateSignWindow(HWND owner) {
  if (m_pDepictDlg) return true;
  const HMODULE module = DepictModule();
  ModuleState state(module);
  // The class of the window's name, with the system's own procedure: nothing of this library
  // is left behind in it when the library goes.
  WNDCLASSA windowClass = {};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hIcon = LoadIconA(module, MAKEINTRESOURCEA(2001));
  windowClass.lpszClassName = kDepictClass;
  RegisterClassA(&windowClass);
  auto* dialog = new CDepictDlg(module);
  if (!dialog->Create(CDepictDlg::IDD, owner ? CWnd::FromHandle(owner) : nullptr)) {
    delete dialog;
    return false;
  }
  m_pDepictDlg = dialog;
  return true;
}

bool CDepictApp::DestroySign() {
  delete m_pDepictDlg;
  m_pDepictDlg = nullptr;
  UnregisterClassA(kDepictClass, nullptr);
  return true;
}

extern "C" ISpanCircus* CreateSpanCircus(HWND owner) {
  return g_DepictApp.CreateSignWindow(owner) ? &g_DepictApp : nullptr;
}

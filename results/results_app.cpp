// CresultsApp.
#include "results/results_app.h"

#include <cstring>

#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/processes/wide_command_line.h"
#include "platform/win32/shell/shell.h"
#include "results/results_dlg.h"

namespace {

// The argument's UTF-8 form goes into a buffer of this size, zero-terminated.
constexpr int kArgumentBuffer = 128;

}  // namespace

bool IsCrashDumpCommandLine(LPCWSTR commandLine) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(commandLine, &count);
  if (!arguments) return false;
  bool wanted = false;
  if (count == 2) {
    char buffer[kArgumentBuffer] = {};
    // A name too long for the buffer is refused rather than cut, so no cut name can match.
    const int needed = WideCharToMultiByte(CP_UTF8, 0, arguments[1], -1, nullptr, 0, nullptr, nullptr);
    if (needed > 0 && needed <= kArgumentBuffer &&
        WideCharToMultiByte(CP_UTF8, 0, arguments[1], -1, buffer, kArgumentBuffer, nullptr, nullptr) > 0) {
      wanted = std::strstr(buffer, ".dmp") != nullptr;
    }
  }
  LocalFree(arguments);
  return wanted;
}

CresultsApp::CresultsApp() : CWinAppEx("results") {}

BOOL CresultsApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinAppEx::InitInstance();
  AfxEnableControlContainer();
  SetRegistryKey("应用程序向导生成的本地应用程序");
  if (IsCrashDumpCommandLine(GetCommandLineW())) {
    CresultsDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
  }
  // The program ends when the notice closes, or at once when it was never shown.
  return FALSE;
}

/*
 * Decides at start-up whether Login runs at all. ReadStartMode classifies the command line and the
 * named mutex detects another running instance. A start as the fresh copy first ends the folder's
 * Login.exe processes, and a plain start gives way to a lobby that is already running. Only after
 * these checks does InitInstance register a window class named after the count of running Login
 * processes and create the CLoginFrame that becomes the main window.
 */
#include "login/app/login_app.h"

#include <cstdio>

#include "login/app/close_task.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/mutex.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/input/cursor.h"
#include "platform/win32/user/window.h"
#include "platform/wininet/wininet.h"

namespace {

constexpr char kMutexName[] = "QV_login.exe_Sington";
constexpr char kLobbyTitle[] = "QV游戏大厅";
constexpr char kLoginTitle[] = "QV游戏登录";
constexpr UINT kLobbyShowCommand = 1124;

// On a plain start a running lobby (number 0) is brought forward instead; true when there is one.
bool BringLobbyForward() {
  char title[64];
  std::snprintf(title, sizeof title, "%s_%d", kLobbyTitle, 0);
  // The lobby window is matched on both its class name and its title, and both must be the lobby
  // title followed by "_0".
  HWND lobby = FindWindowA(title, title);
  if (!lobby) return false;
  ShowWindow(lobby, SW_SHOW);
  PostMessageA(lobby, WM_COMMAND, kLobbyShowCommand, 0);
  SetForegroundWindow(lobby);
  SetWindowPos(lobby, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return true;
}

}  // namespace

LoginStartMode ReadStartMode(const char* commandLine) {
  LoginStartMode mode;
  if (!commandLine) return mode;
  // The whole command line is compared, so any extra argument or any quoting of the path leaves
  // every flag false.
  mode.switchAccount = _stricmp(commandLine, "login.exe 369") == 0;
  mode.copy = _stricmp(commandLine, "Login1.exe 456") == 0;
  mode.elsewhere = _stricmp(commandLine, "Login.exe 147") == 0;
  if (mode.elsewhere) mode.switchAccount = true;
  return mode;
}

CLoginApp::CLoginApp() : CWinApp("Login") {}

CLoginApp::~CLoginApp() {
  if (m_hMutex) CloseHandle(m_hMutex);
}

BOOL CLoginApp::InitInstance() {
  m_hMutex = CreateMutexA(nullptr, TRUE, kMutexName);
  // This must be read straight after CreateMutexA. The handle is valid even when the name already
  // existed, which is why it is closed below.
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  const LoginStartMode mode = ReadStartMode(GetCommandLineA());
  // A fresh copy starts while the old Login still holds the mutex, so only a copy gets past an
  // existing mutex.
  if (!mode.copy && existed) {
    CloseHandle(m_hMutex);
    m_hMutex = nullptr;
    return FALSE;
  }
  // Building the task does all the work: every Login.exe of the folder is ended here.
  if (mode.copy) CCloseTask ending("Login.exe");
  // On a plain start with a lobby already running, Login only brings that lobby forward and exits.
  if (!mode.switchAccount && BringLobbyForward()) return FALSE;
  // The update check and the login's hall file go over WinINet: it opens while the window is
  // built, not when the player clicks (the window's creation already answers clicks while it
  // checks for updates).
  PrepareInternetInBackground();
  AfxOleInit();
  AfxEnableControlContainer();
  char name[32];
  // The count includes this process when its name is Login.exe. For example, a lone Login.exe
  // produces the suffix "_1".
  std::snprintf(name, sizeof name, "%s_%d", kLoginTitle, CCloseTask::CountProcesses("Login.exe"));
  WNDCLASSA windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = AfxGetInstanceHandle();
  windowClass.hIcon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(128));
  windowClass.lpszClassName = name;
  if (!RegisterClassA(&windowClass)) return FALSE;
  m_pLoginFrame = std::make_unique<CLoginFrame>(mode.switchAccount, mode.copy, name, mode.elsewhere);
  if (!m_pLoginFrame->Create(CLoginFrame::IDD, nullptr)) return FALSE;
  m_pLoginFrame->SetWindowText(name);
  m_pMainWnd = m_pLoginFrame.get();
  m_pLoginFrame->ShowWindow(SW_SHOW);
  return TRUE;
}

int CLoginApp::ExitInstance() {
  // The main-window pointer is cleared before the frame is destroyed.
  m_pMainWnd = nullptr;
  m_pLoginFrame.reset();
  return 0;
}

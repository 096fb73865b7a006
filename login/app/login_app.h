// Login's application object: decides from the command line and the running programs whether
// Login runs and in which mode, then makes the main window.
#pragma once

#include <memory>

#include "login/app/login_frame.h"
#include "platform/mfc/afxwin.h"

// The start modes, read from the whole command line without regard to case.
struct LoginStartMode {
  bool switchAccount = false;  // "login.exe 369", and "Login.exe 147" too: no lobby check, no update
  bool copy = false;           // "Login1.exe 456": the freshly downloaded program
  bool elsewhere = false;      // "Login.exe 147": the account was logged in elsewhere
};
LoginStartMode ReadStartMode(const char* commandLine);

class CLoginApp : public CWinApp {
 public:
  CLoginApp();
  ~CLoginApp() override;
  BOOL InitInstance() override;
  int ExitInstance() override;

 private:
  HANDLE m_hMutex = nullptr;
  std::unique_ptr<CLoginFrame> m_pLoginFrame;
};

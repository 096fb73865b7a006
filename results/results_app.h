// The post-crash program: shows the crash notice when started with one dump file's name.
#pragma once

#include "platform/mfc/afxwin.h"

class CresultsApp : public CWinAppEx {
 public:
  CresultsApp();
  BOOL InitInstance() override;
};

// Whether a command line asks for the notice: exactly one argument whose UTF-8 form fits in
// 127 bytes and contains ".dmp".
bool IsCrashDumpCommandLine(LPCWSTR commandLine);

// Remover: asks, then removes the installed suite with a progress dialog.
#pragma once

#include "platform/mfc/afxwin.h"

class CRemoverApp : public CWinAppEx {
 public:
  CRemoverApp();
  BOOL InitInstance() override;
};

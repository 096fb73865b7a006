// The sign-up component's application object: it makes the one sign-up window (owned by the
// lobby's window, in the lobby's thread and message loop) and hands it out. The process's
// application object is the lobby's own, so this one is a plain object of the library.
#pragma once

#include "depict/depict_dlg.h"
#include "depict/sign_circus.h"

class CDepictApp : public ISpanCircus {
 public:
  CDepictApp() = default;
  virtual ~CDepictApp();
  CDepictApp(const CDepictApp&) = delete;
  CDepictApp& operator=(const CDepictApp&) = delete;

  // Makes the window once, owned by `owner`; false when it cannot be made.
  bool CreateSignWindow(HWND owner);
  bool DestroySign() override;
  ISignCircus* GetSignCircus() override { return m_pDepictDlg; }
  CDepictDlg* GetDepictDlg() { return m_pDepictDlg; }

 private:
  CDepictDlg* m_pDepictDlg = nullptr;
};

// The component's one export.
extern "C" ISpanCircus* CreateSpanCircus(HWND owner);

// The hint panel that asks a guest who has won gold to register, with a button that opens the
// registration dialog.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"
#include "engine/widgets/edit_base.h"

class CUserRegedit;

class CUserRegeditTips : public NEngine::CDxContainer {
 public:
  // Nothing for a null dialog; else builds the panel, hidden, over the middle of the render area.
  void InitUserRegeditTips(CUserRegedit* dialog);
  // Shows the panel with the prize hint.
  void ShowPrizeTips();

  NEngine::TResult OnRegister(const NEngine::CEventArgs& args);
  NEngine::TResult OnClose(const NEngine::CEventArgs& args);

  NEngine::CDxImage prizeBack;
  NEngine::CButton registerButton;
  NEngine::CButton closeButton;
  NEngine::CEditBase tipText;
  CUserRegedit* dialog = nullptr;

  // The start face, built but never shown.
  NEngine::CDxImage startBack;
  NEngine::CButton startRegisterButton;
  NEngine::CButton startCloseButton;
};

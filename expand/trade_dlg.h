// The shop's small buy-confirmation box: a title, a message, confirm and cancel. The shop hooks
// the confirm button; cancel hides the box itself.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"

class CTradeDlg : public NEngine::CDxContainer {
 public:
  CTradeDlg();
  ~CTradeDlg() override;
  // The cancel button's callback names the box: copies are refused.
  CTradeDlg(const CTradeDlg&) = delete;
  CTradeDlg& operator=(const CTradeDlg&) = delete;

  // Builds the hidden 170 x 124 box at (165, 130) of its parent.
  void InitTradeDlg();
  // Shows the box with the title and message, modal; or hides it and leaves modal mode.
  void ShowTradeDlg(bool show, const char* title = "", const char* message = "");

  NEngine::CButton& GetConfirm() { return m_btnConfirm; }
  NEngine::CButton& GetCancel() { return m_btnCancel; }
  const BaseString& GetTitle() const { return m_txtTitle.GetText(); }
  const BaseString& GetMessage() const { return m_txtMessage.GetText(); }

 protected:
  NEngine::TResult OnCancel(const NEngine::CEventArgs& args);

 private:
  NEngine::CDxImage m_imgBack;
  NEngine::CButton m_btnCancel;
  NEngine::CButton m_btnConfirm;
  NEngine::CDxText m_txtMessage;
  NEngine::CDxText m_txtTitle;
};

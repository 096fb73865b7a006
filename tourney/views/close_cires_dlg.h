// The disconnected notice: the game server's connection ended before the awards; its OK button
// fires "EVT_ON_OK" (the stage leaves the match) and hides it.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"

class CCloseCiresDlg : public NEngine::CDxContainer {
 public:
  CCloseCiresDlg();
  ~CCloseCiresDlg() override;
  CCloseCiresDlg(const CCloseCiresDlg&) = delete;
  CCloseCiresDlg& operator=(const CCloseCiresDlg&) = delete;

  void InitCloseCiresDlg();
  void ShowCloseCires(bool show);

  NEngine::CButton& GetOkButton() { return m_btnOk; }
  NEngine::CDxText& GetMessage() { return m_txtMessage; }

 private:
  NEngine::TResult OnOk(const NEngine::CEventArgs& args);

  NEngine::CDxImage m_imgBack;
  NEngine::CButton m_btnOk;
  NEngine::CDxText m_txtMessage;
  NEngine::CDxText m_txtCaption;
};

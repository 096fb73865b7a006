// The close confirm: asks whether to leave the match; its OK button fires "EVT_ON_OK" on the
// dialog (the stage leaves the match), its cancel button only hides it.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"

class COccludeDlg : public NEngine::CDxContainer {
 public:
  COccludeDlg();
  ~COccludeDlg() override;
  COccludeDlg(const COccludeDlg&) = delete;
  COccludeDlg& operator=(const COccludeDlg&) = delete;

  void InitOccludeDlg();
  // Shows it centred and 120 pixels higher, or hides it.
  void ShowOcclude(bool show);

  NEngine::CButton& GetOkButton() { return m_btnOk; }
  NEngine::CButton& GetCancelButton() { return m_btnCancel; }
  NEngine::CDxText& GetMessage() { return m_txtMessage; }

 private:
  NEngine::TResult OnOk(const NEngine::CEventArgs& args);
  NEngine::TResult OnCancel(const NEngine::CEventArgs& args);

  NEngine::CDxImage m_imgBack;
  NEngine::CButton m_btnOk;
  NEngine::CButton m_btnCancel;
  NEngine::CDxText m_txtMessage;
  NEngine::CDxText m_txtCaption;
};

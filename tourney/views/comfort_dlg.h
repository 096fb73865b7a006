// The consolation dialog, shown when the match ends for the player without an award dialog: the
// group-stage rank or the elimination, and the prizes when they hold experience. OK hides it and
// brings up the stage's exit button; exit leaves the match hall.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"

class CCircusStage;

class CComfortDlg : public NEngine::CDxContainer {
 public:
  CComfortDlg();
  ~CComfortDlg() override;
  CComfortDlg(const CComfortDlg&) = delete;
  CComfortDlg& operator=(const CComfortDlg&) = delete;

  void InitComfortDlg();
  // False, showing nothing, for a rank whose low 16 bits are 0 or a missing name, match name or
  // stage.
  bool ShowComfort(const char* name, const char* matchName, int32_t rank, CCircusStage* stage, const char* prizes,
                   bool experience, bool groupStage);
  void ShowCentred(bool show);

  NEngine::CDxText& GetMessage() { return m_txtMessage; }
  NEngine::CDxText& GetPrizes() { return m_txtPrizes; }
  NEngine::CButton& GetOkButton() { return m_btnOk; }
  NEngine::CButton& GetExitButton() { return m_btnExit; }

 private:
  NEngine::TResult OnOk(const NEngine::CEventArgs& args);
  NEngine::TResult OnExit(const NEngine::CEventArgs& args);

  CCircusStage* m_pStage;
  NEngine::CDxImage m_imgBack;
  NEngine::CButton m_btnOk;
  NEngine::CButton m_btnExit;
  NEngine::CDxText m_txtMessage;
  NEngine::CDxText m_txtPrizes;
};

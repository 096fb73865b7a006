// The own pet's command buttons: release, cage, tease and settings. Mode 1 (free pet) shows
// cage, tease and settings; any other mode (caged) shows only release.
#pragma once

#include "engine/elements/container.h"
#include "engine/widgets/button.h"

class CBtnControl : public NEngine::CDxContainer {
 public:
  enum { BTN_RELEASE, BTN_CAGE, BTN_TEASE, BTN_SETTING, BTN_COUNT };

  CBtnControl();
  ~CBtnControl() override;
  CBtnControl(const CBtnControl&) = delete;
  CBtnControl& operator=(const CBtnControl&) = delete;

  // Builds the hidden 170 x 70 buttons and applies the mode; false.
  bool InitControl(int mode);
  bool ShowControl(bool show);
  bool ViseControlSet(bool show);
  bool ViseControl(int mode);
  int GetMode() const { return m_nMode; }
  // From the cage button's left to the settings button's right, and from the tease button's top
  // to the settings button's bottom.
  float GetAWidth();
  float GetAHeigh();
  NEngine::CButton& GetButton(int n) { return m_btn[n]; }

 private:
  NEngine::CButton m_btn[BTN_COUNT];
  int m_nMode;
};

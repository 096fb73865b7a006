// The status panel: a hidden panel with one line of text, centred in the game area by the
// global service object.
#pragma once

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/core/text.h"

class CStatusDlg : public NEngine::CDxContainer {
 public:
  CStatusDlg() = default;
  // Builds it hidden, its text in "宋体" 12, black.
  void InitStatusDlg();
  // Nothing for a null text; otherwise shows the panel with the text.
  void ShowStatus(const char* text);
  const BaseString& GetStatusText() const { return m_txtStatus.GetText(); }

 private:
  NEngine::CDxImage m_imgBack;
  NEngine::CDxText m_txtStatus;
};

// The waiting panel: "比赛即将开赛" and when the match starts, 110 pixels right of the window's
// centre.
#pragma once

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/core/text.h"

class Cmatchwaitinfo : public NEngine::CDxContainer {
 public:
  Cmatchwaitinfo();
  ~Cmatchwaitinfo() override;
  Cmatchwaitinfo(const Cmatchwaitinfo&) = delete;
  Cmatchwaitinfo& operator=(const Cmatchwaitinfo&) = delete;

  void InitMatchWaitInfo();
  void SetMatchWaitInfo(const char* text);
  void ShowMatchWaitInfo(bool show);

  NEngine::CDxText& GetTitle() { return m_txtTitle; }
  NEngine::CDxText& GetMessage() { return m_txtMessage; }

 private:
  NEngine::CDxImage m_imgPanel;
  NEngine::CDxText m_txtTitle;
  NEngine::CDxText m_txtMessage;
};

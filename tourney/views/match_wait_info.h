// The waiting panel: "比赛即将开赛" and when the match starts, 110 pixels right of the window's
// centre, with the status panel's looping animation and a tip bubble under it.
#pragma once

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "tourney/views/game_information.h"
#include "tourney/views/panel_animation.h"

class Cmatchwaitinfo : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  Cmatchwaitinfo();
  ~Cmatchwaitinfo() override;
  Cmatchwaitinfo(const Cmatchwaitinfo&) = delete;
  Cmatchwaitinfo& operator=(const Cmatchwaitinfo&) = delete;

  void InitMatchWaitInfo();
  void SetMatchWaitInfo(const char* text);
  // Shows the panel centred with its tip and starts the animation, or stops it and hides both.
  void ShowMatchWaitInfo(bool show);
  // Timer 8: the animation's next frame; other timers do nothing.
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  NEngine::CDxText& GetTitle() { return m_txtTitle; }
  NEngine::CDxText& GetMessage() { return m_txtMessage; }
  CGameInformation& GetTips() { return m_Tips; }
  CPanelAnimation& GetAnimation() { return m_Animation; }

 private:
  NEngine::CDxImage m_imgPanel;
  NEngine::CDxText m_txtTitle;
  NEngine::CDxText m_txtMessage;
  NEngine::CDxImage m_imgAction;
  CPanelAnimation m_Animation;
  CGameInformation m_Tips;
};

// The status panel: the match name, the player's score and rank, and the match's status message,
// standing 110 pixels right of the window's centre while the player waits for a table, with a
// small looping animation and a tip bubble under it.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/edit_base.h"
#include "tourney/views/game_information.h"
#include "tourney/views/panel_animation.h"

class CEconomyDlg : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  CEconomyDlg();
  ~CEconomyDlg() override;
  CEconomyDlg(const CEconomyDlg&) = delete;
  CEconomyDlg& operator=(const CEconomyDlg&) = delete;

  void InitEconomyDlg();
  // Fills and shows the panel; false, changing nothing, for an empty message or rank text. The
  // score and rank show only with showScore.
  bool ShowEconomyInfo(const char* title, int32_t score, const char* rank, const char* message, bool showScore);
  // Shows the panel centred with its tip, or hides both and stops the animation.
  void ShowEconomyDlg(bool show);
  // After a change of the window's size: the panel and its tip centred again.
  void PermuteWndMode();
  // The score and rank texts alone ("积分:%d", "排名:%s").
  void SetScoreRank(int32_t score, const char* rank);
  // Timer 8: the animation's next frame.
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  NEngine::CDxText& GetTitle() { return m_txtTitle; }
  NEngine::CDxText& GetScore() { return m_txtScore; }
  NEngine::CDxText& GetRank() { return m_txtRank; }
  NEngine::CEditBase& GetMessage() { return m_editMessage; }
  CGameInformation& GetTips() { return m_Tips; }
  CPanelAnimation& GetAnimation() { return m_Animation; }

 private:
  NEngine::CDxImage m_imgAction;
  NEngine::CDxImage m_imgPanel;
  NEngine::CDxText m_txtTitle;
  NEngine::CDxText m_txtScore;
  NEngine::CDxText m_txtRank;
  NEngine::CEditBase m_editMessage;
  CPanelAnimation m_Animation;
  CGameInformation m_Tips;
  RECT m_rcRender;
};

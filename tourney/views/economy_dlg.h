// The status panel: the match name, the player's score and rank, and the match's status message,
// standing 110 pixels right of the window's centre while the player waits for a table.
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/core/text.h"

class CEconomyDlg : public NEngine::CDxContainer {
 public:
  CEconomyDlg();
  ~CEconomyDlg() override;
  CEconomyDlg(const CEconomyDlg&) = delete;
  CEconomyDlg& operator=(const CEconomyDlg&) = delete;

  void InitEconomyDlg();
  // Fills and shows the panel; false, changing nothing, for an empty message or rank text. The
  // score and rank show only with showScore.
  bool ShowEconomyInfo(const char* title, int32_t score, const char* rank, const char* message, bool showScore);
  // Shows the panel centred, or hides it.
  void ShowEconomyDlg(bool show);
  // The score and rank texts alone ("积分:%d", "排名:%s").
  void SetScoreRank(int32_t score, const char* rank);

  NEngine::CDxText& GetTitle() { return m_txtTitle; }
  NEngine::CDxText& GetScore() { return m_txtScore; }
  NEngine::CDxText& GetRank() { return m_txtRank; }
  NEngine::CDxText& GetMessage() { return m_txtMessage; }

 private:
  NEngine::CDxImage m_imgPanel;
  NEngine::CDxText m_txtTitle;
  NEngine::CDxText m_txtScore;
  NEngine::CDxText m_txtRank;
  NEngine::CDxText m_txtMessage;
};

// The status panel: one line of text (the room view's "connecting" and "loading" texts), hidden
// until a text is shown; the global service object places it.
#pragma once

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/text.h"

class CStatusDlg : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  static constexpr WORD kStatusTimer = 14;

  CStatusDlg() = default;
  // Hides itself and stops its timer.
  ~CStatusDlg() override;
  CStatusDlg(const CStatusDlg&) = delete;
  CStatusDlg& operator=(const CStatusDlg&) = delete;

  // Builds the text ("宋体" 12, black, at (20, 14), 150 x 14), hides the panel and stops its timer.
  void InitStatusDlg();
  // Nothing for a null text; otherwise shows the panel with the text.
  void ShowStatus(const char* text);
  // Timer 14 is the panel's own and does nothing; true for it only.
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  const BaseString& GetStatusText() const { return m_txtStatus.GetText(); }
  NEngine::CDxText& GetStatusTextElement() { return m_txtStatus; }

 private:
  NEngine::CDxText m_txtStatus;
};

// The revive offer: three figures of the server's offer and a countdown of seconds; the revive
// button sends "revive" [true] on the game connection, closing or running out sends nothing.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"

class CCircusStage;

class CResurrect : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  static constexpr WORD kTimerCountdown = 10;

  CResurrect();
  ~CResurrect() override;
  CResurrect(const CResurrect&) = delete;
  CResurrect& operator=(const CResurrect&) = delete;

  // The stage whose game connection the answer goes out on.
  void InitResurrect(CCircusStage* stage);
  void ShowResurrect(int32_t seconds, int32_t third, int32_t count, int32_t second);
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  int32_t GetSeconds() const { return m_nSeconds; }
  NEngine::CButton& GetReviveButton() { return m_btnRevive; }
  NEngine::CButton& GetCloseButton() { return m_btnClose; }
  NEngine::CDxText& GetCountText() { return m_txtCount; }
  NEngine::CDxText& GetSecondText() { return m_txtSecond; }
  NEngine::CDxText& GetThirdText() { return m_txtThird; }
  NEngine::CDxText& GetCountdownText() { return m_txtCountdown; }

 private:
  NEngine::TResult OnRevive(const NEngine::CEventArgs& args);
  NEngine::TResult OnClose(const NEngine::CEventArgs& args);
  void Hide();

  CCircusStage* m_pStage;
  int32_t m_nSeconds;
  int32_t m_nThird;
  NEngine::CDxImage m_imgBack;
  NEngine::CButton m_btnRevive;
  NEngine::CButton m_btnClose;
  NEngine::CDxText m_txtCount;
  NEngine::CDxText m_txtSecond;
  NEngine::CDxText m_txtThird;
  NEngine::CDxText m_txtCountdown;
};

/*
 * Plays the hammer's seven-frame strip once for each Strike, using a timer id taken at
 * construction, and hides the hammer when the frames run out.
 */
#include "tourney/views/hammer.h"

#include "tourney/views/egg_event.h"

CHammer::CHammer() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_wTimerID(GetCurTimer()), m_wEgg(0) {}

CHammer::~CHammer() { RemoveChild(&m_imgHammer); }

void CHammer::InitHammer() {
  m_imgHammer.LoadResource("circus\\egg\\hammer.png");
  ShowStripFrame(m_imgHammer, kStrip, 0);
  AddChild(&m_imgHammer);
  _SetSize(SSize(kStrip.fWidth, kStrip.fHeight));
  _SetVisiable(false);
}

void CHammer::Strike(int16_t egg) {
  m_wEgg = egg;
  ShowStripFrame(m_imgHammer, kStrip, 0);
  _SetVisiable(true);
  SetGameTimer(m_wTimerID, kFrameMs, static_cast<DWORD>(kStrip.nFrames));
}

void CHammer::StopHammer() {
  KillGameTimer(m_wTimerID);
  _SetVisiable(false);
}

bool CHammer::OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) {
  if (id != m_wTimerID) return NEngine::CGameTimer::OnGameTimer(id, elapsed, fires, remaining);
  const DWORD frames = static_cast<DWORD>(kStrip.nFrames);
  // With seven frames the event fires on the tick where fires is 5, two ticks before the hammer
  // hides at fires 7.
  if (frames == fires + 2) FireEvent(EVT_HAMMER, HammerEvent(m_wEgg));
  if (fires == frames) {
    StopHammer();
  } else {
    ShowStripFrame(m_imgHammer, kStrip, fires);
  }
  return true;
}

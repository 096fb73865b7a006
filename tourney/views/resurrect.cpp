/*
 * Runs the revive offer. InitResurrect builds it hidden and keeps the stage. ShowResurrect writes
 * the offer's figures and starts a one-second countdown timer, and OnGameTimer counts down and
 * hides the dialog at the end. The revive and close handlers stop the timer and hide it.
 */
#include "tourney/views/resurrect.h"

#include "engine/events/event_names.h"
#include "tourney/stage/circus_stage.h"
#include "tourney/views/dialog_place.h"
#include "tourney/views/panel_text.h"

CResurrect::CResurrect()
    : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_pStage(nullptr), m_nSeconds(0), m_nThird(0) {}

CResurrect::~CResurrect() {
  // The countdown is stopped before the children are removed, so no tick writes to a removed text.
  KillGameTimer(kTimerCountdown);
  for (NEngine::CDxElement* child : std::initializer_list<NEngine::CDxElement*>{
           &m_imgBack, &m_btnRevive, &m_btnClose, &m_txtCount, &m_txtSecond, &m_txtThird, &m_txtCountdown})
    RemoveChild(child);
}

void CResurrect::InitResurrect(CCircusStage* stage) {
  m_pStage = stage;
  m_imgBack.LoadResource("circus\\Resurrect\\Resurrect.png");
  m_imgBack._SetEnableDrag(true);
  m_imgBack._SetEnableMouse(true);
  AddChild(&m_imgBack);
  m_btnRevive.Init("circus\\Resurrect\\ResurrectButton.PNG", 4, NEngine::BTN_RES_HORIZONTAL);
  m_btnRevive._SetPos(SPoint(102, 88));
  m_btnRevive.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CResurrect::OnRevive, this));
  AddChild(&m_btnRevive);
  m_btnClose.Init("circus\\close.png", 3, NEngine::BTN_RES_HORIZONTAL);
  m_btnClose._SetPos(SPoint(251, 1));
  m_btnClose.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CResurrect::OnClose, this));
  AddChild(&m_btnClose);
  AddPanelText(*this, m_txtCount, 140, 34, 30, 16, 0xFFFF0000);
  AddPanelText(*this, m_txtSecond, 141, 51, 49, 16, 0xFFFF0000);
  AddPanelText(*this, m_txtThird, 115, 70, 55, 16, 0xFFFF0000);
  AddPanelText(*this, m_txtCountdown, 167, 95, 29, 12, 0xFF000000);
  _SetSize(m_imgBack._GetSize());
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetVisiable(false);
}

void CResurrect::ShowResurrect(int32_t seconds, int32_t third, int32_t count, int32_t second) {
  m_nSeconds = seconds;
  m_nThird = third;
  // Killing the timer first restarts the countdown when an offer arrives while one is still
  // running.
  KillGameTimer(kTimerCountdown);
  SetGameTimer(kTimerCountdown, 1000, NEngine::CGameTimer::INFINITE_FIRES);
  m_txtCount.SetTextFmt("%d", count);
  m_txtSecond.SetTextFmt("%d", second);
  m_txtThird.SetTextFmt("%d", third);
  // The countdown is written at the first tick: until then no number of an earlier offer shows.
  m_txtCountdown.SetText("");
  _SetVisiable(true);
  PlaceDialog(*this);
}

bool CResurrect::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  if (id != kTimerCountdown) return true;
  // Counts down, then writes. From 3 the ticks show 2, 1 and 0, and the fourth tick hides the
  // dialog, about four seconds after it showed.
  --m_nSeconds;
  if (m_nSeconds < 0) {
    Hide();
    return true;
  }
  m_txtCountdown.SetTextFmt("%d", m_nSeconds);
  return true;
}

void CResurrect::Hide() {
  KillGameTimer(kTimerCountdown);
  _SetVisiable(false);
}

NEngine::TResult CResurrect::OnRevive(const NEngine::CEventArgs&) {
  KillGameTimer(kTimerCountdown);
  // With no stage the answer is dropped, but the dialog still hides.
  if (m_pStage) m_pStage->GetGameSocket().Call("%s%b%", "revive", true);
  _SetVisiable(false);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CResurrect::OnClose(const NEngine::CEventArgs&) {
  // Closing only stops the countdown and hides; nothing is sent.
  Hide();
  return NEngine::TR_HANDLED;
}

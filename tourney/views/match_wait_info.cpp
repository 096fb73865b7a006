/*
 * Runs the waiting panel. InitMatchWaitInfo builds the panel, two centred texts, the animation
 * strip and the tip bubble once, and leaves them hidden. SetMatchWaitInfo fills the texts.
 * ShowMatchWaitInfo shows and places the panel and starts the animation timer, and OnGameTimer
 * turns each tick into a frame.
 */
#include "tourney/views/match_wait_info.h"

#include "tourney/views/dialog_place.h"
#include "tourney/views/panel_text.h"

// m_Animation keeps a reference to m_imgAction, which is declared before it, so the image already
// exists when the animation is bound to it.
Cmatchwaitinfo::Cmatchwaitinfo() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_Animation(m_imgAction) {}

Cmatchwaitinfo::~Cmatchwaitinfo() {
  // The animation timer is killed before the children are removed, so no later tick steps the
  // strip.
  KillGameTimer(CPanelAnimation::kTimerAnimation);
  for (NEngine::CDxElement* child :
       std::initializer_list<NEngine::CDxElement*>{&m_imgPanel, &m_txtTitle, &m_txtMessage, &m_imgAction, &m_Tips})
    RemoveChild(child);
}

void Cmatchwaitinfo::InitMatchWaitInfo() {
  m_imgPanel.LoadResource("circus\\dlg\\panel_1.png");
  AddChild(&m_imgPanel);
  for (NEngine::CDxText* text : {&m_txtTitle, &m_txtMessage}) {
    // One loop lays out both texts, each 252 by 16: the title at y 5 and the message at y 55.
    AddPanelText(*this, *text, 9, text == &m_txtTitle ? 5 : 55, 252, 16, 0xFF000000);
    text->SetAlignHorizontal(NEngine::ALIGN_CENTER);
    text->SetAlignVertical(NEngine::ALIGN_VCENTER);
  }
  m_Animation.Load();
  AddChild(&m_imgAction);
  m_Tips.InitGameInformation(static_cast<int>(m_imgPanel._GetWidth()), static_cast<int>(m_imgPanel._GetHeight()));
  AddChild(&m_Tips);
  m_imgPanel._SetEnableDrag(true);
  m_imgPanel._SetEnableMouse(true);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetSize(m_imgPanel._GetSize());
  _SetVisiable(false);
}

void Cmatchwaitinfo::SetMatchWaitInfo(const char* text) {
  m_txtTitle.SetText("比赛即将开赛");
  m_txtMessage.SetText(text ? text : "");
}

void Cmatchwaitinfo::ShowMatchWaitInfo(bool show) {
  m_Tips.ShowGameInformation(show);
  if (!show) {
    KillGameTimer(CPanelAnimation::kTimerAnimation);
    _SetVisiable(false);
    return;
  }
  _SetVisiable(true);
  PlaceDialog(*this);
  SetGameTimer(CPanelAnimation::kTimerAnimation, CPanelAnimation::kTick, NEngine::CGameTimer::INFINITE_FIRES);
}

bool Cmatchwaitinfo::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  if (id != CPanelAnimation::kTimerAnimation) return true;
  m_Animation.Place();
  m_Animation.Step();
  return true;
}

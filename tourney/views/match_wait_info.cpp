#include "tourney/views/match_wait_info.h"

#include "tourney/views/dialog_place.h"
#include "tourney/views/panel_text.h"

Cmatchwaitinfo::Cmatchwaitinfo() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) {}

Cmatchwaitinfo::~Cmatchwaitinfo() {
  for (NEngine::CDxElement* child : std::initializer_list<NEngine::CDxElement*>{&m_imgPanel, &m_txtTitle, &m_txtMessage})
    RemoveChild(child);
}

void Cmatchwaitinfo::InitMatchWaitInfo() {
  m_imgPanel.LoadResource("circus\\dlg\\panel_1.png");
  m_imgPanel._SetEnableDrag(true);
  m_imgPanel._SetEnableMouse(true);
  AddChild(&m_imgPanel);
  for (NEngine::CDxText* text : {&m_txtTitle, &m_txtMessage}) {
    AddPanelText(*this, *text, 9, text == &m_txtTitle ? 5 : 55, 252, 16, 0xFF000000);
    text->SetAlignHorizontal(NEngine::ALIGN_CENTER);
    text->SetAlignVertical(NEngine::ALIGN_VCENTER);
  }
  _SetSize(m_imgPanel._GetSize());
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetVisiable(false);
}

void Cmatchwaitinfo::SetMatchWaitInfo(const char* text) {
  m_txtTitle.SetText("比赛即将开赛");
  m_txtMessage.SetText(text ? text : "");
}

void Cmatchwaitinfo::ShowMatchWaitInfo(bool show) {
  _SetVisiable(show);
  if (show) PlaceDialog(*this);
}

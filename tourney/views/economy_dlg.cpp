#include "tourney/views/economy_dlg.h"

#include <cmath>

#include "tourney/views/dialog_place.h"
#include "tourney/views/panel_text.h"

CEconomyDlg::CEconomyDlg() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) {}

CEconomyDlg::~CEconomyDlg() {
  for (NEngine::CDxElement* child :
       std::initializer_list<NEngine::CDxElement*>{&m_imgPanel, &m_txtTitle, &m_txtScore, &m_txtRank, &m_txtMessage}) {
    RemoveChild(child);
  }
}

void CEconomyDlg::InitEconomyDlg() {
  m_imgPanel.LoadResource("circus\\dlg\\panel_1.png");
  m_imgPanel._SetEnableDrag(true);
  m_imgPanel._SetEnableMouse(true);
  AddChild(&m_imgPanel);
  AddPanelText(*this, m_txtTitle, 0, 4, 200, 20, 0xFF343839);
  m_txtTitle.SetAlignVertical(NEngine::ALIGN_VCENTER);
  m_txtTitle.SetFont(14, 0, 700, 0, 0, 0, "宋体");
  AddPanelText(*this, m_txtScore, 91, 30, 170, 15, 0xFF000000);
  AddPanelText(*this, m_txtRank, 180, 30, 105, 15, 0xFF000000);
  AddPanelText(*this, m_txtMessage, 91, 50, 170, 64, 0xFF000000);
  m_txtMessage.SetAutoBreak(16);
  _SetSize(m_imgPanel._GetSize());
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetVisiable(false);
}

bool CEconomyDlg::ShowEconomyInfo(const char* title, int32_t score, const char* rank, const char* message,
                                  bool showScore) {
  if (!message || !*message || !rank || !*rank) return false;
  ShowEconomyDlg(true);
  m_txtTitle.SetText(title ? title : "");
  const float width = m_txtTitle.GetWidth();
  m_txtTitle._SetSize(SSize(width, 20));
  m_txtTitle._SetX(std::floor((_GetWidth() - width) / 2 + 0.5f));
  SetScoreRank(score, rank);
  m_txtScore._SetVisiable(showScore);
  m_txtRank._SetVisiable(showScore);
  m_txtMessage.SetText(message);
  return true;
}

void CEconomyDlg::SetScoreRank(int32_t score, const char* rank) {
  m_txtScore.SetTextFmt("积分:%d", score);
  m_txtRank.SetTextFmt("排名:%s", rank ? rank : "");
}

void CEconomyDlg::ShowEconomyDlg(bool show) {
  _SetVisiable(show);
  if (show) PlaceDialog(*this);
}

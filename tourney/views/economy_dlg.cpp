/*
 * Builds and drives the status panel. InitEconomyDlg loads the panel picture, places the texts,
 * the message box and the tip bubble, and leaves the container hidden. ShowEconomyInfo fills
 * these, shows and centres the panel, and starts the animation timer. ShowEconomyDlg(true) records
 * the render rectangle it centred in, and PermuteWndMode compares against that record so it
 * re-centres only after a size change. Hiding stops the timer and the tip bubble together.
 */
#include "tourney/views/economy_dlg.h"

#include <cmath>

#include "engine/render/dx_engine.h"
#include "tourney/views/dialog_place.h"
#include "tourney/views/panel_text.h"

CEconomyDlg::CEconomyDlg()
    : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_Animation(m_imgAction), m_rcRender{0, 0, 0, 0} {}

CEconomyDlg::~CEconomyDlg() {
  // The animation timer is stopped before the children are detached, so no tick steps m_Animation
  // during teardown.
  KillGameTimer(CPanelAnimation::kTimerAnimation);
  for (NEngine::CDxElement* child : std::initializer_list<NEngine::CDxElement*>{
           &m_imgPanel, &m_imgAction, &m_txtTitle, &m_txtScore, &m_txtRank, &m_editMessage, &m_Tips}) {
    RemoveChild(child);
  }
}

void CEconomyDlg::InitEconomyDlg() {
  m_imgPanel.LoadResource("circus\\dlg\\panel_1.png");
  m_Animation.Load();
  AddChild(&m_imgPanel);
  AddChild(&m_imgAction);
  AddPanelText(*this, m_txtTitle, 0, 4, 200, 20, 0xFF343839);
  m_txtTitle.SetAlignVertical(NEngine::ALIGN_VCENTER);
  m_txtTitle.SetFont(14, 0, 700, 0, 0, 0, "宋体");
  AddPanelText(*this, m_txtScore, 91, 30, 170, 15, 0xFF000000);
  AddPanelText(*this, m_txtRank, 180, 30, 105, 15, 0xFF000000);
  m_editMessage._SetPos(SPoint(91, 50));
  m_editMessage._SetSize(SSize(170, 64));
  m_editMessage.SetColor(0xFF000000);
  m_editMessage._SetEnableMouse(false);
  AddChild(&m_editMessage);
  // The bubble measures from the panel picture's size, so its top lands 19 pixels below the
  // picture's height.
  m_Tips.InitGameInformation(static_cast<int>(m_imgPanel._GetWidth()), static_cast<int>(m_imgPanel._GetHeight()));
  AddChild(&m_Tips);
  m_imgPanel._SetEnableDrag(true);
  m_imgPanel._SetEnableMouse(true);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetVisiable(false);
  // The container takes the picture's size, and PlaceDialog centres by that size.
  _SetSize(m_imgPanel._GetSize());
  // The title 4 pixels below the picture's top, across its middle.
  const float titleWidth = m_txtTitle._GetWidth();
  m_txtTitle._SetPos(SPoint(m_imgPanel._GetX() + std::trunc(m_imgPanel._GetWidth() / 2 - titleWidth / 2),
                            m_imgPanel._GetY() + 4));
  m_editMessage.EditCreate(true, true, false, -1, false);
  m_editMessage.SetLineSpace(4);
}

bool CEconomyDlg::ShowEconomyInfo(const char* title, int32_t score, const char* rank, const char* message,
                                  bool showScore) {
  // The call is rejected before any change, so a failed call leaves the panel as it was; a null
  // title alone is allowed and shows as empty.
  if (!message || !*message || !rank || !*rank) return false;
  ShowEconomyDlg(true);
  m_txtTitle.SetText(title ? title : "");
  const float width = m_txtTitle.GetWidth();
  m_txtTitle._SetSize(SSize(width, 20));
  // The title is centred across the panel by its text width, rounded to the nearest pixel: a
  // 400-wide panel and a 90-wide title give floor(155 + 0.5) = 155.
  m_txtTitle._SetX(std::floor((0 + _GetWidth() - width) / 2 + 0.5f));
  SetScoreRank(score, rank);
  m_txtScore._SetVisiable(showScore);
  m_txtRank._SetVisiable(showScore);
  m_editMessage.SetContent(message);
  m_Animation.Place();
  SetGameTimer(CPanelAnimation::kTimerAnimation, CPanelAnimation::kTick, NEngine::CGameTimer::INFINITE_FIRES);
  return true;
}

void CEconomyDlg::SetScoreRank(int32_t score, const char* rank) {
  m_txtScore.SetTextFmt("积分:%d", score);
  m_txtRank.SetTextFmt("排名:%s", rank ? rank : "");
}

void CEconomyDlg::ShowEconomyDlg(bool show) {
  m_Tips.ShowGameInformation(show);
  if (!show) {
    _SetVisiable(false);
    KillGameTimer(CPanelAnimation::kTimerAnimation);
    return;
  }
  // The size recorded here is what PermuteWndMode compares against to tell whether the render size
  // changed since the panel was centred.
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->GetRenderRect(&m_rcRender);
  _SetVisiable(true);
  PlaceDialog(*this);
}

void CEconomyDlg::PermuteWndMode() {
  RECT render = {0, 0, 0, 0};
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->GetRenderRect(&render);
  // A changed size calls ShowEconomyDlg(true), which also makes a hidden panel visible.
  if (render.right == m_rcRender.right && render.bottom == m_rcRender.bottom) return;
  ShowEconomyDlg(true);
}

bool CEconomyDlg::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  // Other timer ids are acknowledged without action.
  if (id == CPanelAnimation::kTimerAnimation) m_Animation.Step();
  return true;
}

/*
 * Builds the sign-up counter once. ShowCounter shows it centred with its tip bubble, or hides
 * both. SetCounter updates the count text and the bar. The stage given to the last successful show
 * is kept and is the only target of the secede button. Hiding does not clear it, so a later secede
 * still reaches that stage.
 */
#include "tourney/views/counter_dlg.h"

#include <cmath>

#include "engine/events/event_names.h"
#include "tourney/stage/circus_stage.h"
#include "tourney/views/dialog_place.h"
#include "tourney/views/panel_text.h"

CCounterDlg::CCounterDlg() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_pStage(nullptr) {}

CCounterDlg::~CCounterDlg() {
  for (NEngine::CDxElement* child : std::initializer_list<NEngine::CDxElement*>{
           &m_imgBack, &m_btnSecede, &m_Bar, &m_txtTitle, &m_txtLabel, &m_txtCount, &m_Tips})
    RemoveChild(child);
}

void CCounterDlg::InitCounterDlg() {
  m_imgBack.LoadResource("circus\\dlg\\panel_1.png");
  m_imgBack._SetEnableDrag(true);
  m_imgBack._SetEnableMouse(true);
  AddChild(&m_imgBack);
  m_btnSecede.Init("circus\\dlg\\secede.png", 4, NEngine::BTN_RES_HORIZONTAL);
  // The secede button is centred across the background: a 270-wide background and an 80-wide
  // button give x = floor(190 / 2) = 95.
  m_btnSecede._SetPos(SPoint(std::floor((m_imgBack._GetWidth() - m_btnSecede._GetWidth()) / 2), 85));
  m_btnSecede.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CCounterDlg::OnSecede, this));
  AddChild(&m_btnSecede);
  // One step a pixel: the filled part is count / total of the bar's width.
  m_Bar.Create("circus\\dlg\\ct_back.png", "circus\\dlg\\ct_over.png", SRect(0, 0, kBarWidth, kBarHeight),
               static_cast<unsigned long>(kBarWidth), NEngine::PROCESS_HORIZONTAL, "");
  m_Bar._SetPos(SPoint(14, 57));
  m_Bar._SetSize(SSize(kBarWidth, kBarHeight));
  // The bar is reset after it is sized and placed, so it starts empty until the first SetCounter.
  m_Bar.ReSetIt();
  AddChild(&m_Bar);
  AddPanelText(*this, m_txtTitle, 8, 2, 150, 25, 0xFF3B3B3B);
  m_txtTitle.SetText("报名成功,比赛即将开始");
  m_txtTitle.SetAlignVertical(NEngine::ALIGN_VCENTER);
  AddPanelText(*this, m_txtLabel, 14, 43, 100, 14, 0xFF000000);
  m_txtLabel.SetText("已报名人数");
  AddPanelText(*this, m_txtCount, 100, 57, 60, 20, 0xFFFFFFFF);
  m_txtCount.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  m_txtCount.SetAlignVertical(NEngine::ALIGN_VCENTER);
  // The tip bubble is sized from the background picture.
  m_Tips.InitGameInformation(static_cast<int>(m_imgBack._GetWidth()), static_cast<int>(m_imgBack._GetHeight()));
  AddChild(&m_Tips);
  _SetSize(m_imgBack._GetSize());
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetVisiable(false);
}

bool CCounterDlg::ShowCounter(bool show, CCircusStage* stage) {
  // Without a stage nothing shows, so no tip starts either.
  if (show && !stage) return false;
  // The tip follows the dialog on both show and hide.
  m_Tips.ShowGameInformation(show);
  if (!show) {
    _SetVisiable(false);
    return true;
  }
  // The stage is stored only on show; a hide keeps the last one.
  m_pStage = stage;
  _SetVisiable(true);
  PlaceDialog(*this);
  return true;
}

void CCounterDlg::SetCounter(int32_t count, int32_t total) {
  // The text prints the raw count, negative included; only the bar clamps.
  m_txtCount.SetTextFmt("%d 人", count);
  // Figures below 0 count as none.
  m_Bar.ReSetIt();
  m_Bar.StepIt(static_cast<unsigned long>(total > 0 ? total : 0), static_cast<unsigned long>(count > 0 ? count : 0));
}

NEngine::TResult CCounterDlg::OnSecede(const NEngine::CEventArgs&) {
  // Secede only forwards to the stage; the dialog does not hide itself here.
  if (m_pStage) m_pStage->OnCloseRequest();
  return NEngine::TR_HANDLED;
}

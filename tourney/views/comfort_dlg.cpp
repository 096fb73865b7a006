/*
 * Builds the consolation dialog once. ShowComfort fills it and shows it centred. The stage pointer
 * it keeps is used only by the two buttons: OK hides the dialog and asks the stage for its exit
 * button, and exit asks the stage to quit. Both callbacks do nothing until a ShowComfort has
 * succeeded.
 */
#include "tourney/views/comfort_dlg.h"

#include "engine/events/event_names.h"
#include "tourney/stage/circus_stage.h"
#include "tourney/views/dialog_place.h"
#include "tourney/views/panel_text.h"

CComfortDlg::CComfortDlg() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_pStage(nullptr) {}

CComfortDlg::~CComfortDlg() {
  for (NEngine::CDxElement* child :
       std::initializer_list<NEngine::CDxElement*>{&m_imgBack, &m_btnOk, &m_btnExit, &m_txtMessage, &m_txtPrizes})
    RemoveChild(child);
}

void CComfortDlg::InitComfortDlg() {
  m_imgBack.LoadResource("circus\\meed\\panel_1.png");
  m_imgBack._SetEnableDrag(true);
  m_imgBack._SetEnableMouse(true);
  AddChild(&m_imgBack);
  m_btnOk.Init("circus\\meed\\insure.png", 4, NEngine::BTN_RES_HORIZONTAL);
  m_btnOk._SetPos(SPoint(20, 328));
  m_btnOk.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CComfortDlg::OnOk, this));
  AddChild(&m_btnOk);
  m_btnExit.Init("circus\\meed\\exit.png", 4, NEngine::BTN_RES_HORIZONTAL);
  // The exit button is right-aligned 20 pixels inside the background: a 300-wide background and an
  // 80-wide button give x = 200.
  m_btnExit._SetPos(SPoint(m_imgBack._GetWidth() - m_btnExit._GetWidth() - 20, 328));
  m_btnExit.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CComfortDlg::OnExit, this));
  AddChild(&m_btnExit);
  AddPanelText(*this, m_txtMessage, 60, 110, 190, 77, 0xFF141414);
  m_txtMessage.SetAutoBreak(16);
  m_txtMessage.SetAlignVertical(NEngine::ALIGN_VCENTER);
  AddPanelText(*this, m_txtPrizes, 60, 190, 190, 77, 0xFF141414);
  _SetSize(m_imgBack._GetSize());
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetVisiable(false);
}

bool CComfortDlg::ShowComfort(const char* name, const char* matchName, int32_t rank, CCircusStage* stage,
                              const char* prizes, bool experience, bool groupStage) {
  // Only the low 16 bits of rank are tested. 0x10000 is refused, while 0x10001 passes and the
  // message prints the full value, 65537.
  if ((rank & 0xFFFF) == 0 || !matchName || !name || !stage) return false;
  m_pStage = stage;
  // The prize text is always replaced, even while hidden, so an earlier match's prizes never stay
  // behind.
  m_txtPrizes.SetText(prizes ? prizes : "");
  m_txtPrizes._SetVisiable(experience);
  // Name, match name and rank reach the text only for the group stage. Elimination uses fixed
  // text, yet the check above still needs all three.
  if (groupStage) {
    m_txtMessage.SetTextFmt("【%s】恭喜您在“%s”小组赛中获得了第 %d 名！", name, matchName, rank);
  } else {
    m_txtMessage.SetText("很遗憾，您已经被淘汰了。不要灰心，继续努力！");
  }
  ShowCentred(true);
  return true;
}

void CComfortDlg::ShowCentred(bool show) {
  _SetVisiable(show);
  if (show) PlaceDialog(*this);
}

NEngine::TResult CComfortDlg::OnOk(const NEngine::CEventArgs&) {
  // Hiding comes before the stage call, so the exit button appears with the dialog already gone.
  ShowCentred(false);
  if (m_pStage) m_pStage->ShowExitButton();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CComfortDlg::OnExit(const NEngine::CEventArgs&) {
  // Exit leaves the dialog as it is and hands the quit to the stage.
  if (m_pStage) m_pStage->QuitCircus();
  return NEngine::TR_HANDLED;
}

/*
 * Builds the disconnection notice once and shows it centred through PlaceDialog on each show. Its
 * OK click becomes an "EVT_ON_OK" event carrying the dialog, and then the notice hides itself.
 * Both the dialog and its background picture take mouse and drag.
 */
#include "tourney/views/close_cires_dlg.h"

#include "engine/events/event_names.h"
#include "tourney/views/dialog_place.h"
#include "tourney/views/panel_text.h"

CCloseCiresDlg::CCloseCiresDlg() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) {}

CCloseCiresDlg::~CCloseCiresDlg() {
  for (NEngine::CDxElement* child :
       std::initializer_list<NEngine::CDxElement*>{&m_imgBack, &m_btnOk, &m_txtMessage, &m_txtCaption})
    RemoveChild(child);
}

void CCloseCiresDlg::InitCloseCiresDlg() {
  m_imgBack.LoadResource("circus\\notify\\ground.png");
  m_imgBack._SetEnableDrag(true);
  m_imgBack._SetEnableMouse(true);
  AddChild(&m_imgBack);
  m_btnOk.Init("circus\\notify\\insure.png", 4, NEngine::BTN_RES_HORIZONTAL);
  m_btnOk._SetPos(SPoint(110, 85));
  m_btnOk.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CCloseCiresDlg::OnOk, this));
  AddChild(&m_btnOk);
  AddPanelText(*this, m_txtMessage, 38, 36, 232, 60, 0xFF141414);
  m_txtMessage.SetText("游戏服务器链接断开，请点击确定返回上一层。");
  // The message wraps through SetAutoBreak(16) inside its 232 x 60 box and is centred on each
  // line.
  m_txtMessage.SetAutoBreak(16);
  m_txtMessage.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  AddPanelText(*this, m_txtCaption, 10, 6, 200, 20, 0xFF141414);
  m_txtCaption.SetText("关闭提示");
  m_txtCaption.SetAlignVertical(NEngine::ALIGN_VCENTER);
  // The dialog takes the picture's size, loaded just above, which is what PlaceDialog places it
  // by.
  _SetSize(m_imgBack._GetSize());
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetVisiable(false);
}

void CCloseCiresDlg::ShowCloseCires(bool show) {
  _SetVisiable(show);
  // It is placed anew on every show; hiding leaves its position as it was.
  if (show) PlaceDialog(*this);
}

NEngine::TResult CCloseCiresDlg::OnOk(const NEngine::CEventArgs&) {
  NEngine::CObjectEvent<CCloseCiresDlg> args(this);
  // The event fires while the notice is still visible; the listener, the stage's LeaveMatch, runs
  // before the hide.
  FireEvent("EVT_ON_OK", args);
  ShowCloseCires(false);
  return NEngine::TR_HANDLED;
}

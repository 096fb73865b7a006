/*
 * Builds the close confirm once, hidden. ShowOcclude shows and places it. Both button handlers
 * hide it again, and OK first fires the dialog's OK event for whatever hooked it.
 */
#include "tourney/views/occlude_dlg.h"

#include "engine/events/event_names.h"
#include "tourney/views/dialog_place.h"

namespace {

constexpr DWORD kTextColour = 0xFF141414;
// The name the OK event is fired under; a listener must hook this same string on the dialog.
const char kEventOk[] = "EVT_ON_OK";

}  // namespace

COccludeDlg::COccludeDlg() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) {}

COccludeDlg::~COccludeDlg() {
  for (NEngine::CDxElement* child :
       std::initializer_list<NEngine::CDxElement*>{&m_imgBack, &m_btnOk, &m_btnCancel, &m_txtMessage, &m_txtCaption})
    RemoveChild(child);
}

void COccludeDlg::InitOccludeDlg() {
  m_imgBack.LoadResource("circus\\notify\\ground.png");
  m_imgBack._SetEnableDrag(true);
  m_imgBack._SetEnableMouse(true);
  AddChild(&m_imgBack);
  m_btnOk.Init("circus\\notify\\insure.png", 4, NEngine::BTN_RES_HORIZONTAL);
  m_btnOk._SetPos(SPoint(40, 85));
  m_btnOk.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&COccludeDlg::OnOk, this));
  AddChild(&m_btnOk);
  m_btnCancel.Init("circus\\notify\\cancel.png", 4, NEngine::BTN_RES_HORIZONTAL);
  m_btnCancel._SetPos(SPoint(157, 85));
  m_btnCancel.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&COccludeDlg::OnCancel, this));
  AddChild(&m_btnCancel);
  m_txtMessage.SetText("　　是否关闭比赛窗口？");
  m_txtMessage._SetPos(SPoint(18, 36));
  m_txtMessage._SetSize(SSize(232, 60));
  m_txtMessage.SetColor(kTextColour);
  m_txtMessage.SetAutoBreak(16);
  m_txtMessage.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  AddChild(&m_txtMessage);
  m_txtCaption.SetText("关闭提示");
  m_txtCaption._SetPos(SPoint(10, 6));
  m_txtCaption._SetSize(SSize(200, 20));
  m_txtCaption.SetColor(kTextColour);
  m_txtCaption.SetAlignVertical(NEngine::ALIGN_VCENTER);
  AddChild(&m_txtCaption);
  _SetSize(m_imgBack._GetSize());
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetVisiable(false);
}

void COccludeDlg::ShowOcclude(bool show) {
  _SetVisiable(show);
  // The dialog is placed again on every show, so a position it was dragged to does not last to the
  // next showing.
  if (show) PlaceDialog(*this, 120);
}

NEngine::TResult COccludeDlg::OnOk(const NEngine::CEventArgs&) {
  // The event's arguments carry the dialog itself, so a listener can tell which dialog fired.
  NEngine::CObjectEvent<COccludeDlg> args(this);
  // Fired before the dialog is hidden below.
  FireEvent(kEventOk, args);
  ShowOcclude(false);
  return NEngine::TR_HANDLED;
}

NEngine::TResult COccludeDlg::OnCancel(const NEngine::CEventArgs&) {
  // Cancel only hides; no event fires.
  ShowOcclude(false);
  return NEngine::TR_HANDLED;
}

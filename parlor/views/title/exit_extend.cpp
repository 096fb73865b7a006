/*
 * Builds the exit window and shows or hides it. InitExitExtend must run before ShowExitExtend,
 * which shows and re-centres the window or hides it; only the cancel button is handled here.
 */
#include "parlor/views/title/exit_extend.h"

#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

// Modal mode is set at construction, before any children are added.
CExitExtend::CExitExtend() { SetModeCtrl(true); }

CExitExtend::~CExitExtend() { RemoveAllChild(); }

void CExitExtend::InitExitExtend() {
  AddChild(&m_imgPanel);
  AddChild(&m_btnQuit);
  AddChild(&m_btnCancel);
  AddChild(&m_btnSwitch);
  LoadPictureInto(m_imgPanel, "QV\\exitwnd\\panel.png");
  lobby_view::InitButton(m_btnQuit, "QV\\exitwnd\\quit.png", 3);
  m_btnQuit._SetPos(SPoint(kQuitX, kButtonsY));
  lobby_view::InitButton(m_btnSwitch, "QV\\exitwnd\\switch.png", 3);
  m_btnSwitch._SetPos(SPoint(kSwitchX, kButtonsY));
  lobby_view::InitButton(m_btnCancel, "QV\\exitwnd\\cancel.png", 4);
  m_btnCancel._SetPos(SPoint(kCancelX, kButtonsY));
  m_btnCancel.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CExitExtend::OnCancelClick, this));
  _SetVisiable(false);
  _SetPos(SPoint(470, 280));
  _SetSize(SSize(kWidth, kHeight));
  _SetEnableDrag(true);
  _SetEnableMouse(true);
}

// Only bit 0 is read, so 1 shows the window and 0 or 2 hides it.
void CExitExtend::ShowExitExtend(unsigned char flags) {
  if (!(flags & 1)) {
    _SetVisiable(false);
    return;
  }
  _SetVisiable(true);
  // Centring follows the show, so each showing replaces the (470, 280) set in InitExitExtend.
  lobby_view::CenterInRender(*this, 110);
}

NEngine::TResult CExitExtend::OnCancelClick(const NEngine::CEventArgs&) {
  _SetVisiable(false);
  return NEngine::TR_HANDLED;
}

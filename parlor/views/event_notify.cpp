/*
 * Builds a message box from a back picture, an icon, caption and message texts, and OK and cancel
 * buttons. ShowNotify fills the box and lays out the buttons, and the click handlers confirm or
 * hide it. The notify id starts at -1.
 */
#include "parlor/views/event_notify.h"

#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

CEventNotify::CEventNotify() : m_nNotifyID(-1) {}

void CEventNotify::InitEventNotify() {
  LoadPictureInto(m_imgBack, "QV\\exitwnd\\notify.png");
  AddChild(&m_imgBack);
  m_imgIcon._SetPos(SPoint(20, 50));
  AddChild(&m_imgIcon);
  lobby_view::AddSongText(*this, m_txtCaption, SPoint(12, 8), 0xFFFFFFFF);
  lobby_view::AddSongText(*this, m_txtNotify, SPoint(80, 50), 0xFF000000);
  LoadPictureInto(m_imgOk, "QV\\exitwnd\\insure.png");
  m_imgOk._SetEnableMouse(true);
  m_imgOk.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CEventNotify::OnOkClick, this));
  AddChild(&m_imgOk);
  LoadPictureInto(m_imgCancel, "QV\\exitwnd\\cancel.png");
  m_imgCancel._SetVisiable(false);
  m_imgCancel._SetEnableMouse(true);
  m_imgCancel.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CEventNotify::OnCancelClick, this));
  AddChild(&m_imgCancel);
  _SetEnableMouse(true);
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
}

void CEventNotify::ShowNotify(const char* text, int32_t id, uint8_t style) {
  m_txtCaption.SetText("提示");
  m_txtNotify.SetText(text ? text : "");
  if (id != 0) m_nNotifyID = id;
  // Both texts are set before this check, so an empty text still clears the old message. The box's
  // visibility, icon and layout stay as they were.
  if (!text || !*text) return;
  lobby_view::CenterInRender(*this, 110);
  // When neither style bit is set, the icon keeps whatever picture it last had.
  if (style & 2) LoadPictureInto(m_imgIcon, "QV\\exitwnd\\error.png");
  if (style & 1) LoadPictureInto(m_imgIcon, "QV\\exitwnd\\normal.png");
  const bool confirm = style == kConfirmLayout;
  const float bottom = _GetHeight() - m_imgOk._GetHeight() - 12;
  // The confirm layout puts OK 10 left of the middle and cancel 10 right of it. Otherwise OK is
  // centred: a 300-wide box with an 80-wide OK gives x 110, or x 60 in the confirm layout.
  m_imgOk._SetPos(SPoint(confirm ? _GetWidth() / 2 - m_imgOk._GetWidth() - 10 : (_GetWidth() - m_imgOk._GetWidth()) / 2, bottom));
  m_imgCancel._SetPos(SPoint(_GetWidth() / 2 + 10, bottom));
  m_imgCancel._SetVisiable(confirm);
  _SetVisiable(true);
}

void CEventNotify::OnConfirm() {
  if (m_pConfirmCallback) m_pConfirmCallback(m_nConfirmArg);
  _SetVisiable(false);
}

NEngine::TResult CEventNotify::OnOkClick(const NEngine::CEventArgs&) {
  OnConfirm();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEventNotify::OnCancelClick(const NEngine::CEventArgs&) {
  _SetVisiable(false);
  return NEngine::TR_HANDLED;
}

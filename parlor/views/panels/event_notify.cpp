/*
 * Builds and drives a draggable message box of fixed size 270 x 140. InitEventNotify creates the
 * background, icon, caption, message edit and two buttons once and hides the box; ShowNotify fills
 * them and picks the icon and layout on each call. OK goes through OnConfirm, which runs the
 * stored callback and then hides the box; cancel only hides it. The box id starts at -1 until a
 * nonzero id is shown.
 */
#include "parlor/views/panels/event_notify.h"

#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

namespace {

constexpr float kBoxWidth = 270;
constexpr float kBoxHeight = 140;

}  // namespace

CEventNotify::CEventNotify() : m_nBoxID(-1) {}

// The children are members, so they are detached before they are destroyed.
CEventNotify::~CEventNotify() { RemoveAllChild(); }

void CEventNotify::InitEventNotify() {
  LoadPictureInto(m_imgBack, "QV\\exitwnd\\ground.png");
  m_imgBack._SetSize(SSize(kBoxWidth, kBoxHeight));
  m_imgBack._SetEnableMouse(true);
  m_imgBack._SetEnableDrag(true);
  AddChild(&m_imgBack);
  AddChild(&m_imgIcon);
  lobby_view::UseSongFont(m_txtCaption, 12, 0xFF000000);
  m_txtCaption._SetPos(SPoint(10, 6));
  m_txtCaption._SetSize(SSize(200, 20));
  m_txtCaption.SetAlignVertical(NEngine::ALIGN_VCENTER);
  m_txtCaption.SetAlignHorizontal(NEngine::ALIGN_LEFT);
  AddChild(&m_txtCaption);
  m_editMessage.EditCreate(true, true, false, -1, false);
  m_editMessage.SetFont(12, "宋体");
  m_editMessage._SetPos(SPoint(75, 55));
  m_editMessage._SetSize(SSize(190, 60));
  m_editMessage.SetColor(0xFF000000);
  m_editMessage.SetAlignHorizontal(NEngine::ALIGN_LEFT);
  m_editMessage.SetLineSpace(5);
  // The message edit ignores the mouse, so it only displays text.
  m_editMessage._SetEnableMouse(false);
  AddChild(&m_editMessage);
  lobby_view::InitButton(m_btnOk, "QV\\exitwnd\\insure.png", 4, true);
  m_btnOk._SetPos(SPoint(100, 100));
  m_btnOk.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CEventNotify::OnOkClick, this));
  AddChild(&m_btnOk);
  lobby_view::InitButton(m_btnCancel, "QV\\exitwnd\\cancel2.png", 4, true);
  m_btnCancel._SetPos(SPoint(210, 1));
  m_btnCancel.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CEventNotify::OnCancelClick, this));
  AddChild(&m_btnCancel);
  _SetPos(SPoint(480, 280));
  _SetSize(SSize(kBoxWidth, kBoxHeight));
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  // The box starts hidden; only ShowNotify with a non-empty text shows it.
  _SetVisiable(false);
}

void CEventNotify::ShowIcon(const char* picture, const SPoint& at) {
  LoadPictureInto(m_imgIcon, picture);
  m_imgIcon._SetPos(at);
}

void CEventNotify::ShowNotify(const char* text, uint8_t style, int32_t id) {
  m_txtCaption.SetText("提示");
  m_editMessage.SetContent(text ? text : "");
  if (id != 0) m_nBoxID = id;
  // Caption, text and id are updated before this return, so an empty text still replaces the
  // stored content.
  if (!text || !*text) return;
  _SetVisiable(true);
  m_imgBack._SetVisiable(true);
  // Cancel is hidden on every showing and comes back only in the confirmation layout.
  m_btnCancel._SetVisiable(false);
  if (style & kErrorIcon) ShowIcon("QV\\exitwnd\\error.png", SPoint(28, 39));
  if (style & kNoticeIcon) ShowIcon("QV\\exitwnd\\normal.png", SPoint(26, 48));
  if (style == kConfirmLayout) {
    ShowIcon("QV\\exitwnd\\normal.png", SPoint(26, 44));
    m_btnCancel._SetPos(SPoint(155, 105));
    m_btnCancel._SetVisiable(true);
    m_btnOk._SetPos(SPoint(40, 105));
  }
  // Centred between the caption band and the buttons, whatever the number of lines.
  const float y = (30 + m_imgBack._GetHeight() - 18 - m_editMessage._GetHeight()) / 2 + 0.5f;
  m_editMessage._SetY(static_cast<float>(static_cast<int>(y)));
  lobby_view::CenterInRender(*this, 110);
}

void CEventNotify::OnConfirm() {
  // The callback runs while the box is still visible.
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

/*
 * Builds and shows the exit confirmation box. InitTipsNotify creates the hidden box once, with its
 * ground picture, icon, title, content edit and two buttons, and hooks only the cancel button.
 * ShowTips fills in the title and the question, loads the icon and centres the content before
 * showing the box. Confirm stays unhooked here, so its action comes from whoever holds
 * GetConfirmButton.
 */
#include "parlor/views/title/tips_notify.h"

#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

// The children are members of this object, so they are detached before the members are destroyed.
CTipsNotify::~CTipsNotify() { RemoveAllChild(); }

void CTipsNotify::InitTipsNotify() {
  AddChild(&m_imgGround);
  AddChild(&m_imgIcon);
  AddChild(&m_txtTitle);
  AddChild(&m_editContent);
  AddChild(&m_btnConfirm);
  AddChild(&m_btnCancel);
  LoadPictureInto(m_imgGround, "QV\\exitwnd\\ground.png");
  m_imgGround._SetSize(SSize(kWidth, kHeight));
  // With the ground taking mouse input and drag, the player can move the whole box by grabbing its
  // background.
  m_imgGround._SetEnableDrag(true);
  m_imgGround._SetEnableMouse(true);
  m_editContent.EditCreate(true, true, false, -1, false);
  m_editContent.SetLineSpace(5);
  m_editContent.SetFont(12, "宋体");
  lobby_view::UseSongFont(m_txtTitle, 12, 0xFF000000);
  m_txtTitle._SetPos(SPoint(10, 6));
  m_txtTitle._SetSize(SSize(200, 20));
  m_txtTitle.SetAlignVertical(NEngine::ALIGN_VCENTER);
  m_txtTitle.SetAlignHorizontal(NEngine::ALIGN_LEFT);
  m_editContent._SetPos(SPoint(75, 55));
  m_editContent._SetSize(SSize(190, 60));
  m_editContent.SetAlignHorizontal(NEngine::ALIGN_LEFT);
  m_editContent.SetColor(0xFF000000);
  m_editContent._SetEnableMouse(false);
  lobby_view::InitButton(m_btnConfirm, "QV\\exitwnd\\insure.png", 4, true);
  m_btnConfirm._SetPos(SPoint(40, 105));
  lobby_view::InitButton(m_btnCancel, "QV\\exitwnd\\cancel2.png", 4, true);
  m_btnCancel._SetPos(SPoint(155, 105));
  // Only cancel is hooked here; confirm gets its click handler from outside.
  m_btnCancel.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CTipsNotify::OnCancelClick, this));
  _SetPos(SPoint(480, 280));
  _SetSize(SSize(kWidth, kHeight));
  _SetVisiable(false);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
}

void CTipsNotify::ShowTips() {
  m_txtTitle.SetText("退出提示");
  m_editContent.SetContent("您有比赛正在进行中，您确定要全部退出吗？");
  _SetVisiable(true);
  m_imgGround._SetVisiable(true);
  m_btnCancel._SetVisiable(true);
  LoadPictureInto(m_imgIcon, "QV\\exitwnd\\normal.png");
  // The icon picture is loaded again on every show rather than once in InitTipsNotify.
  m_imgIcon._SetPos(SPoint(26, 48));
  // Centred between the title band and the buttons, whatever the number of lines.
  const float y = (30 + m_imgGround._GetHeight() - 18 - m_editContent._GetHeight()) / 2 + 0.5f;
  // With the 140-high ground and the 60-high edit: (30 + 140 - 18 - 60) / 2 + 0.5 = 46.5, which is
  // truncated to 46.
  m_editContent._SetY(static_cast<float>(static_cast<int>(y)));
  lobby_view::CenterInRender(*this, 110);
}

NEngine::TResult CTipsNotify::OnCancelClick(const NEngine::CEventArgs&) {
  _SetVisiable(false);
  return NEngine::TR_HANDLED;
}

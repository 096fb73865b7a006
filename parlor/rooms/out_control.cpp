/*
 * Builds and drives the leave-game dialog. InitOutControl adds the background, the two texts and
 * the six buttons as children, loads their pictures, hooks the cancel button and lays everything
 * out through LayoutOutControl. ConfigureOutControl then chooses, from the flags, which buttons
 * show, whether the request button is enabled, and the title and body, and shows the dialog
 * centred. The other buttons are hooked elsewhere.
 */
#include "parlor/rooms/out_control.h"

#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

namespace {

// Each button starts hidden; ConfigureOutControl shows the ones its flags ask for.
void InitButton(NEngine::CButton& button, const char* picture, DWORD cells) {
  lobby_view::PreloadPicture(picture);
  button.Init(picture, cells, NEngine::BTN_RES_VERTICAL);
  button._SetVisiable(false);
}

}  // namespace

COutControl::COutControl() { SetModeCtrl(true); }

std::string LeaveRequestQuestion(const char* requester) {
  std::string question = "【";
  question += requester ? requester : "";
  question += "】请求退出游戏,是否同意?";
  return question;
}

void COutControl::InitOutControl() {
  AddChild(&m_imgBack);
  AddChild(&m_txtBody);
  AddChild(&m_txtTitle);
  for (NEngine::CButton* button : {&m_btnAgree, &m_btnRefuse, &m_btnCancel, &m_btnRequest, &m_btnConfirm, &m_btnForce}) {
    AddChild(button);
  }
  // Cells are the button's states stacked vertically in one picture: three for force, agree and
  // refuse, four for the others.
  InitButton(m_btnForce, "QV\\exitwnd\\force.png", 3);
  InitButton(m_btnAgree, "QV\\exitwnd\\agree.png", 3);
  InitButton(m_btnRefuse, "QV\\exitwnd\\refuse.png", 3);
  InitButton(m_btnCancel, "QV\\exitwnd\\cancel.png", 4);
  InitButton(m_btnRequest, "QV\\exitwnd\\reqout.png", 4);
  InitButton(m_btnConfirm, "QV\\exitwnd\\insure.png", 4);
  LoadPictureInto(m_imgBack, "QV\\exitwnd\\ground.png");
  m_imgBack._SetEnableDrag(true);
  m_imgBack._SetEnableMouse(true);
  m_btnCancel.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&COutControl::OnCancel, this));
  _SetVisiable(false);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  // A starting place only; ShowOutControl(1) replaces it with the centred one.
  _SetPos(SPoint(480, 280));
  _SetSize(SSize(270, 120));
  LayoutOutControl();
}

void COutControl::LayoutOutControl() {
  m_btnAgree._SetPos(SPoint(50, 88));
  m_btnRefuse._SetPos(SPoint(170, 88));
  m_btnRequest._SetPos(SPoint(25, 88));
  m_btnCancel._SetPos(SPoint(194, 88));
  // Confirm and force share one spot and cancel sits at the right; the flags choose which of them
  // show.
  m_btnConfirm._SetPos(SPoint(109, 88));
  m_btnForce._SetPos(SPoint(109, 88));
  lobby_view::UseSongFont(m_txtTitle, 12, 0xFF000000);
  m_txtTitle._SetPos(SPoint(35, 4));
  m_txtTitle._SetSize(SSize(200, 20));
  m_txtTitle.SetAlignVertical(NEngine::ALIGN_VCENTER);
  m_txtTitle.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  lobby_view::UseSongFont(m_txtBody, 12, 0xFF000000);
  m_txtBody._SetPos(SPoint(16, 36));
  m_txtBody._SetSize(SSize(245, 50));
  m_txtBody.SetAutoBreak(1);
}

bool COutControl::ShowOutControl(uint8_t mode) {
  // Only mode 1 shows the dialog. Mode 2 hides it and returns before centring, while any other
  // value hides it and still moves it.
  _SetVisiable(mode == 1);
  if (mode == 2) return true;
  // Centred by the background's size, whatever the dialog's own.
  NEngine::CDxImage probe;
  probe._SetSize(m_imgBack._GetSize());
  lobby_view::CenterInRender(probe, 110);
  _SetPos(probe._GetPos());
  return true;
}

bool COutControl::SetOutText(const char* text) {
  if (!text || !text[0]) return false;
  m_btnRequest._SetVisiable(false);
  m_txtBody.SetText(text);
  return true;
}

bool COutControl::ConfigureOutControl(uint8_t flags, const char* requester) {
  m_btnAgree._SetVisiable((flags & 2) != 0);
  m_btnRefuse._SetVisiable((flags & 2) != 0);
  m_btnCancel._SetVisiable((flags & 1) != 0);
  m_btnForce._SetVisiable((flags & 1) != 0);
  m_btnRequest._SetVisiable((flags & 1) != 0);
  ShowOutControl(1);
  // Example: with m_wRequestCount at 2 the button is disabled even without flag 8. The count is
  // not changed here.
  m_btnRequest.SetEnable(!(flags & 8) && m_wRequestCount < kMaxRequests);
  m_btnConfirm._SetVisiable((flags & 4) != 0);
  // Flag 4's texts win over flag 1's; the requester's question shows only when neither is set.
  if (flags & 4) {
    m_txtTitle.SetText("请求退出失败");
    m_txtBody.SetText("有玩家不同意您离开游戏,请您继续完成本局游戏。");
  } else if (flags & 1) {
    m_txtTitle.SetText("退出");
    m_txtBody.SetText("游戏正在进行中,强退将扣除您一定数量的游戏币。您可以点击请求退出征求大家的同意(每局只能请求两次)。");
  } else {
    m_txtTitle.SetText("请求退出提示");
    m_txtBody.SetText(LeaveRequestQuestion(requester).c_str());
  }
  return true;
}

NEngine::TResult COutControl::OnCancel(const NEngine::CEventArgs&) {
  CDxContainer::_SetVisiable(false);
  return NEngine::TR_HANDLED;
}

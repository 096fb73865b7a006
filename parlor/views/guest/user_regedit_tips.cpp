// CUserRegeditTips.
#include "parlor/views/guest/user_regedit_tips.h"

#include <initializer_list>

#include "engine/events/event_names.h"
#include "engine/render/dx_engine.h"
#include "parlor/views/guest/user_regedit.h"
#include "parlor/views/view_support.h"

namespace {

using H = CUserRegeditTips;

// The prize hint that ShowPrizeTips writes into the text box on each call.
constexpr char kPrizeHint[] = "恭喜你赢得了比赛奖品！如果您想保留这些来之不易的金币，请注册一个属于您自己的账号";

}  // namespace

void CUserRegeditTips::InitUserRegeditTips(CUserRegedit* regedit) {
  // A null dialog leaves the panel with no children, size or position, and dialog stays null.
  if (!regedit) return;
  dialog = regedit;
  for (NEngine::CDxElement* child : std::initializer_list<NEngine::CDxElement*>{
           &startBack, &startRegisterButton, &startCloseButton, &prizeBack, &registerButton, &closeButton, &tipText}) {
    AddChild(child);
  }
  startBack.LoadResource("QV\\Common\\regeditinTips.png");
  startBack._SetEnableMouse(true);
  startBack._SetEnableDrag(true);
  lobby_view::PreloadPicture("QV\\Common\\UserRegedit.png");
  startRegisterButton.Init("QV\\Common\\UserRegedit.png", 3, NEngine::BTN_RES_VERTICAL);  // the hall button's picture
  startRegisterButton._SetPos(SPoint(193, 269));
  lobby_view::PreloadPicture("QV\\Common\\RegeditConnet.png");
  startCloseButton.Init("QV\\Common\\RegeditConnet.png", 3, NEngine::BTN_RES_HORIZONTAL);
  startCloseButton._SetPos(SPoint(311, 269));
  prizeBack.LoadResource("QV\\exitwnd\\ground.png");
  prizeBack._SetEnableMouse(true);
  prizeBack._SetEnableDrag(true);
  lobby_view::PreloadPicture("QV\\Common\\RegeditMos.png");
  registerButton.Init("QV\\Common\\RegeditMos.png", 4, NEngine::BTN_RES_HORIZONTAL);
  registerButton._SetPos(SPoint(100, 90));
  lobby_view::PreloadPicture("QV\\system\\close.png");
  closeButton.Init("QV\\system\\close.png", 3, NEngine::BTN_RES_HORIZONTAL);
  closeButton._SetPos(SPoint(210, 1));
  tipText.EditCreate(true, true, false, -1, false);
  tipText.SetLineSpace(5);
  tipText.SetAlignHorizontal(static_cast<NEngine::EAlignmentHorizontal>(0));
  tipText.SetColor(0xff000000);
  tipText._SetPos(SPoint(65, 35));
  tipText._SetSize(SSize(190, 60));
  // Only the start face is left visible here; ShowPrizeTips hides it and reveals the prize face.
  tipText._SetVisiable(false);
  registerButton._SetVisiable(false);
  closeButton._SetVisiable(false);
  prizeBack._SetVisiable(false);

  // The first showing keeps this start-face size, since ShowPrizeTips sets none. Once either
  // handler has run, the panel has the prize back's size.
  _SetSize(startBack._GetSize());
  _SetVisiable(false);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  // Both faces share the two handlers, so either register button opens the dialog and either close
  // button only hides the panel.
  registerButton.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&H::OnRegister, this));
  startRegisterButton.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&H::OnRegister, this));
  closeButton.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&H::OnClose, this));
  startCloseButton.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&H::OnClose, this));
  RECT render = {0, 0, 0, 0};
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->GetRenderRect(&render);
  // A 1024x768 render area puts the corner at (362, 234); with no engine, it is (-150, -150).
  _SetPos(SPoint(static_cast<float>(render.right / 2 - 150), static_cast<float>(render.bottom / 2 - 150)));
}

void CUserRegeditTips::ShowPrizeTips() {
  _SetVisiable(true);
  // The start face is hidden before the prize face is shown, so only one set of pictures and
  // buttons is visible.
  startBack._SetVisiable(false);
  startRegisterButton._SetVisiable(false);
  startCloseButton._SetVisiable(false);
  // The hint is set again on each call, replacing anything typed or set in the box.
  tipText.SetContent(kPrizeHint);
  tipText._SetVisiable(true);
  prizeBack._SetVisiable(true);
  registerButton._SetVisiable(true);
  closeButton._SetVisiable(true);
}

NEngine::TResult CUserRegeditTips::OnRegister(const NEngine::CEventArgs&) {
  // The dialog is shown as it was last left, with any earlier text and row looks.
  if (dialog) dialog->_SetVisiable(true);
  _SetVisiable(false);
  // Resizing after hiding prepares the prize-face size for the next ShowPrizeTips.
  _SetSize(prizeBack._GetSize());
  return NEngine::TR_HANDLED;
}

NEngine::TResult CUserRegeditTips::OnClose(const NEngine::CEventArgs&) {
  _SetVisiable(false);
  _SetSize(prizeBack._GetSize());
  return NEngine::TR_HANDLED;
}

/*
 * Builds the message box once and drives it. SetMessage swaps the icon, fills the caption and
 * message, and shows the box through ShowMessageDlg, which centres the message vertically before
 * placing the dialog. The form flag is read by both button handlers and decides whether OK opens
 * the recharge page. SetRechargeForm and SetNormalForm re-init the OK button with another picture
 * and place, and switch the close button on or off.
 */
#include "tourney/views/message_dlg.h"

#include <cmath>

#include "engine/events/event_names.h"
#include "platform/win32/shell/shell.h"
#include "platform/win32/user/display/window_display.h"
#include "tourney/views/dialog_place.h"

namespace {

constexpr DWORD kTextColour = 0xFF0A0A0A;

}  // namespace

const char CMessageDlg::kRechargePage[] = "http://user.qvgame.com/Charge/";

CMessageDlg::CMessageDlg() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_cbForm(kFormNormal) {}

CMessageDlg::~CMessageDlg() {
  for (NEngine::CDxElement* child : std::initializer_list<NEngine::CDxElement*>{
           &m_imgBack, &m_imgIcon, &m_txtCaption, &m_editMessage, &m_btnOk, &m_btnClose})
    RemoveChild(child);
}

void CMessageDlg::InitMessageDlg() {
  m_imgBack.LoadResource("circus\\notify\\ground.png");
  m_imgBack._SetEnableDrag(true);
  m_imgBack._SetEnableMouse(true);
  AddChild(&m_imgBack);
  m_imgIcon.LoadResource("circus\\notify\\normal.png");
  m_imgIcon._SetPos(SPoint(28, 39));
  AddChild(&m_imgIcon);
  m_txtCaption._SetPos(SPoint(10, 6));
  m_txtCaption._SetSize(SSize(200, 20));
  m_txtCaption.SetColor(0xFF0A0A0A);
  m_txtCaption.SetAlignVertical(NEngine::ALIGN_VCENTER);
  AddChild(&m_txtCaption);
  m_editMessage.EditCreate(true, true, false, -1, false);
  m_editMessage.SetLineSpace(3);
  m_editMessage.SetColor(kTextColour);
  m_editMessage.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  m_editMessage._SetEnableMouse(false);
  m_editMessage._SetPos(SPoint(75, 55));
  m_editMessage._SetSize(SSize(185, 60));
  AddChild(&m_editMessage);
  m_btnOk.Init("circus\\notify\\insure.png", 4, NEngine::BTN_RES_HORIZONTAL);
  m_btnOk._SetPos(SPoint(109, 82));
  m_btnOk.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMessageDlg::OnOk, this));
  AddChild(&m_btnOk);
  m_btnClose.Init("circus\\close.png", 3, NEngine::BTN_RES_HORIZONTAL);
  m_btnClose._SetPos(SPoint(216, 1));
  m_btnClose.SetVisible(false);
  m_btnClose.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMessageDlg::OnClose, this));
  AddChild(&m_btnClose);
  _SetSize(m_imgBack._GetSize());
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetVisiable(false);
}

void CMessageDlg::ShowMessageDlg(bool show) {
  if (!show) {
    _SetVisiable(false);
    return;
  }
  const float height = m_imgBack._GetHeight();
  // Rounds to the nearest whole pixel. For a background 138 high and a text 40 high: (15 + 120 -
  // 40) / 2 = 47.5, and adding 0.5 then flooring gives 48.
  const float y = std::floor((15 + (height - 18) - m_editMessage.GetTextHeight()) / 2 + 0.5f);
  m_editMessage._SetY(y);
  _SetVisiable(true);
  PlaceDialog(*this);
}

bool CMessageDlg::SetMessage(const char* text, int type, const char* caption) {
  if (!text || !caption) return false;
  if (type == 1) m_imgIcon.LoadResource("circus\\notify\\normal.png");
  if (type == 2) m_imgIcon.LoadResource("circus\\notify\\error.png");
  m_editMessage.SetContent(text);
  m_txtCaption.SetText(caption);
  // An empty caption stops here: the texts are set but the box's visibility is left as it was.
  if (!*caption) return true;
  // An empty message blanks the caption too, yet the box is still shown.
  if (!*text) m_txtCaption.SetText("");
  ShowMessageDlg(true);
  return true;
}

void CMessageDlg::SetRechargeForm() {
  m_cbForm = kFormRecharge;
  m_btnClose.SetVisible(true);
  // The OK button is reloaded with the recharge picture and placed 20 pixels left of its normal
  // place; SetNormalForm undoes both.
  m_btnOk.Init("circus\\enough.png", 4, NEngine::BTN_RES_HORIZONTAL);
  m_btnOk._SetPos(SPoint(89, 82));
}

void CMessageDlg::SetNormalForm() {
  m_cbForm = kFormNormal;
  m_btnClose.SetVisible(false);
  m_btnOk.Init("circus\\notify\\insure.png", 4, NEngine::BTN_RES_HORIZONTAL);
  m_btnOk._SetPos(SPoint(109, 82));
}

NEngine::TResult CMessageDlg::OnOk(const NEngine::CEventArgs&) {
  if (m_cbForm == kFormRecharge) {
    // The page opens through the shell. The box then returns to its normal form before hiding, so
    // the next message shows a plain OK button.
    ShellExecuteA(nullptr, "open", kRechargePage, nullptr, nullptr, SW_SHOWNORMAL);
    SetNormalForm();
  }
  ShowMessageDlg(false);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMessageDlg::OnClose(const NEngine::CEventArgs&) {
  // Closing declines the recharge: no page opens, but the form is reset just as OK resets it.
  if (m_cbForm == kFormRecharge) SetNormalForm();
  ShowMessageDlg(false);
  return NEngine::TR_HANDLED;
}

// CUserRegedit.
#include "parlor/views/guest/user_regedit.h"

#include <cstring>
#include <initializer_list>

#include "engine/events/event_names.h"
#include "engine/render/dx_engine.h"
#include "engine/widgets/edit_base.h"
#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

namespace regedit_rules {

// Counts bytes, not characters, and any byte above 127 fails the character test. For example,
// "abc_12" passes with 6 bytes and "abc12" fails with 5.
bool AccountValid(const BaseString& account) {
  const size_t length = account.length();
  if (length < 6 || length > 12) return false;
  for (size_t i = 0; i < length; ++i) {
    // Converting to unsigned char makes bytes above 127 compare as large values, not negative
    // ones.
    const unsigned char c = static_cast<unsigned char>(account.c_str()[i]);
    const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!allowed) return false;
  }
  return true;
}

bool PasswordValid(const BaseString& password) { return password.length() >= 6 && password.length() <= 14; }

int StrengthRow(const BaseString& password) {
  const size_t length = password.length();
  // Only reached after PasswordValid has passed, so a row is never chosen for fewer than 6 bytes.
  return length <= 8 ? 0 : length <= 10 ? 1 : 2;
}

bool ConfirmValid(const BaseString& confirm, const BaseString& password) {
  // The length tests come first, so memcmp never reads past the shorter string. Two empty strings
  // fail on the first test.
  return confirm.length() != 0 && confirm.length() == password.length() &&
         memcmp(confirm.c_str(), password.c_str(), confirm.length()) == 0;
}

bool NicknameValid(const BaseString& nickname) { return nickname.length() >= 2 && nickname.length() <= 12; }

}  // namespace regedit_rules

namespace {

using H = CUserRegedit;

void PlaceRow(COneInfoEdit& row, const char* hint, bool password, int limit, const SPoint& at) {
  row.InitOneInfoEdit(hint, password, limit);
  row._SetPos(at);
}

}  // namespace

void CUserRegedit::InitUserRegedit() {
  for (NEngine::CDxElement* child :
       std::initializer_list<NEngine::CDxElement*>{&background, &strengthPicture, &confirmButton, &closeButton,
                                                   &accountRow, &passwordRow, &confirmRow, &nicknameRow, &firstBox,
                                                   &secondBox}) {
    AddChild(child);
  }
  // Pictures are taken from the engine's resources: they are loaded there first, as the buttons' are.
  lobby_view::PreloadPicture("QV\\UserRegedit\\regeditBack.PNG");
  background.LoadResource("QV\\UserRegedit\\regeditBack.PNG");
  lobby_view::PreloadPicture("QV\\UserRegedit\\PasswTip.png");
  // The strength picture starts on row 0 and stays visible until a failed password check hides it.
  strengthPicture.LoadResource("QV\\UserRegedit\\PasswTip.png", 3, 1);
  strengthPicture._SetPos(SPoint(306, 89));
  strengthPicture.SetImage(0);
  lobby_view::PreloadPicture("QV\\UserRegedit\\Sure.png");
  confirmButton.Init("QV\\UserRegedit\\Sure.png", 4, NEngine::BTN_RES_HORIZONTAL);
  confirmButton._SetPos(SPoint(171, 236));
  lobby_view::PreloadPicture("QV\\parcel\\close.png");
  closeButton.Init("QV\\parcel\\close.png", 3, NEngine::BTN_RES_HORIZONTAL);
  closeButton._SetPos(SPoint(460, 1));
  confirmButton.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&H::OnSubmit, this));
  closeButton.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&H::OnClose, this));

  // The account and password inputs take two bytes more than their rules allow, so an over-long
  // entry can be typed and is then rejected. For example, 13 account bytes fail AccountValid.
  PlaceRow(accountRow, "账号由6-12个字符组成", false, 14, SPoint(101, 50));
  PlaceRow(passwordRow, "密码由6－14位字符组成", true, 16, SPoint(101, 94));
  PlaceRow(confirmRow, "两次输入的密码不一致或者为空", true, 14, SPoint(101, 137));
  PlaceRow(nicknameRow, "昵称最少为2字符，最多支持12字符", false, 12, SPoint(101, 164));
  const BaseString& selChange = NEngine::SingleEditEvent::EDIT_SEL_CHANGE;
  const BaseString& leaveFocus = NEngine::SingleEditEvent::EDIT_LEAVE_FOCUS;
  // Account, confirm and nickname are each checked when their input loses focus; the password row
  // has no hook of its own.
  accountRow.HookEvent(leaveFocus, NEngine::TCallBack(&H::OnAccountLeave, this));
  // The password is checked as its confirmation is typed, not while it is typed.
  confirmRow.HookEvent(selChange, NEngine::TCallBack(&H::OnConfirmChange, this));
  confirmRow.HookEvent(leaveFocus, NEngine::TCallBack(&H::OnConfirmLeave, this));
  nicknameRow.HookEvent(leaveFocus, NEngine::TCallBack(&H::OnNicknameLeave, this));

  lobby_view::PreloadPicture("QV\\sign\\check.png");
  firstBox.InitCheck("QV\\sign\\check.png", "", SSize(50, 16));
  secondBox.InitCheck("QV\\sign\\check.png", "", SSize(50, 16));
  firstBox._SetPos(SPoint(95, 205));
  secondBox._SetPos(SPoint(145, 205));
  // Bound both ways: ticking one unticks the other, and a ticked box stays ticked when pressed.
  firstBox.BindBox(&secondBox);
  secondBox.BindBox(&firstBox);
  // Starting with the first box ticked makes info.choice 1 unless the user picks the second box.
  firstBox.SetCheck(1);
  secondBox.SetCheck(0);

  background._SetEnableDrag(true);
  background._SetEnableMouse(true);
  _SetSize(background._GetSize());
  _SetVisiable(false);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  // With no engine, the rect stays zero and the dialog lands at (-100, -100). Otherwise its corner
  // sits 100 left of and above the centre: an 800x600 area gives (300, 200).
  RECT render = {0, 0, 0, 0};
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->GetRenderRect(&render);
  _SetPos(SPoint(static_cast<float>(render.right / 2 - 100), static_cast<float>(render.bottom / 2 - 100)));
}

int CUserRegedit::CheckAccount() {
  const bool valid = regedit_rules::AccountValid(accountRow.GetText());
  accountRow.SetValidState(valid);
  return valid ? 0 : -1;
}

int CUserRegedit::CheckPassword() {
  // The text is read once, so the validity test and the strength row see the same value.
  const BaseString password = passwordRow.GetText();
  if (!regedit_rules::PasswordValid(password)) {
    // Gives the same look as passwordRow.SetValidState(false) and also hides the strength picture,
    // so no length row shows for a broken password.
    passwordRow.tipText._SetVisiable(true);
    passwordRow.tipBack._SetVisiable(true);
    passwordRow.stateIcon._SetVisiable(true);
    passwordRow.stateIcon.SetImage(1);
    strengthPicture._SetVisiable(false);
    return -1;
  }
  // A valid password shows its length row; for example, 9 bytes shows row 1 and 14 bytes shows row
  // 2.
  strengthPicture.SetImage(static_cast<DWORD>(regedit_rules::StrengthRow(password)));
  strengthPicture._SetVisiable(true);
  passwordRow.tipText._SetVisiable(false);
  passwordRow.tipBack._SetVisiable(false);
  passwordRow.stateIcon._SetVisiable(false);
  return 0;
}

int CUserRegedit::CheckConfirm() {
  // Compares against the password's current text, so changing the password after the confirm row
  // has passed makes the confirm fail on submit.
  const bool valid = regedit_rules::ConfirmValid(confirmRow.GetText(), passwordRow.GetText());
  confirmRow.SetValidState(valid);
  return valid ? 0 : -1;
}

int CUserRegedit::CheckNickname() {
  const bool valid = regedit_rules::NicknameValid(nicknameRow.GetText());
  nicknameRow.SetValidState(valid);
  return valid ? 0 : -1;
}

NEngine::TResult CUserRegedit::OnSubmit(const NEngine::CEventArgs&) {
  // The first broken rule stops the confirm; the later rows keep their look.
  if (CheckAccount() != 0 || CheckPassword() != 0 || CheckConfirm() != 0 || CheckNickname() != 0) {
    return NEngine::TR_HANDLED;
  }
  // Choice is 1 only when the first box reports exactly 1; any other check value counts as the
  // second box.
  info.choice = firstBox.GetCheck() == 1 ? 1 : 0;
  info.account = accountRow.GetText();
  info.nickname = nicknameRow.GetText();
  info.password = passwordRow.GetText();
  // The event carries a pointer to info rather than its values, so listeners read the member that
  // the next passing submit overwrites.
  EventUserRegedit event(&info);
  FireEvent(lobby_events::EventUserRegedit, event);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CUserRegedit::OnClose(const NEngine::CEventArgs&) {
  // Closing only hides the dialog; the rows keep their text and their looks for the next showing.
  _SetVisiable(false);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CUserRegedit::OnAccountLeave(const NEngine::CEventArgs&) {
  CheckAccount();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CUserRegedit::OnConfirmChange(const NEngine::CEventArgs&) {
  CheckPassword();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CUserRegedit::OnConfirmLeave(const NEngine::CEventArgs&) {
  CheckConfirm();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CUserRegedit::OnNicknameLeave(const NEngine::CEventArgs&) {
  CheckNickname();
  return NEngine::TR_HANDLED;
}

// The guest registration dialog: account, password, the password again and a nickname, each
// checked by its rule; two check boxes of which one is ticked; confirm fires "EventUserRegedit"
// with the values when every row passes.
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"
#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"
#include "engine/widgets/check_box.h"
#include "engine/widgets/index_image.h"
#include "parlor/views/guest/one_info_edit.h"

// The values of the last confirm that passed every check.
struct tagRegeditInfo {
  BaseString account;
  BaseString nickname;
  BaseString password;  // as typed; only its digest leaves the lobby
  int32_t choice = 0;   // 1 when the first box is ticked
};

class EventUserRegedit : public NEngine::CEventArgs {
 public:
  explicit EventUserRegedit(const tagRegeditInfo* info = nullptr) : m_pInfo(info) {
    m_strTypeName = "EventUserRegedit";
  }
  const tagRegeditInfo* m_pInfo;
};

class CUserRegedit : public NEngine::CDxContainer {
 public:
  // Builds the dialog, hidden, placed over the middle of the render area.
  void InitUserRegedit();

  // Each returns 0 when its row's rule holds, -1 when not, and shows the row's look for it.
  int CheckAccount();
  int CheckPassword();
  int CheckConfirm();
  int CheckNickname();

  NEngine::TResult OnSubmit(const NEngine::CEventArgs& args);
  NEngine::TResult OnClose(const NEngine::CEventArgs& args);

  const tagRegeditInfo& GetInfo() const { return info; }

  NEngine::CDxImage background;
  NEngine::CIndexImage strengthPicture;
  NEngine::CButton confirmButton;
  NEngine::CButton closeButton;
  NEngine::CCheckBox firstBox;
  NEngine::CCheckBox secondBox;
  COneInfoEdit accountRow;
  COneInfoEdit passwordRow;
  COneInfoEdit confirmRow;
  COneInfoEdit nicknameRow;

 private:
  NEngine::TResult OnAccountLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnConfirmChange(const NEngine::CEventArgs& args);
  NEngine::TResult OnConfirmLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnNicknameLeave(const NEngine::CEventArgs& args);

  tagRegeditInfo info;
};

// The rules, on the narrow (GBK) text's bytes.
namespace regedit_rules {

// 6 to 12 bytes, each a digit, an ASCII letter or '_'.
bool AccountValid(const BaseString& account);
// 6 to 14 bytes.
bool PasswordValid(const BaseString& password);
// The password-length picture's row for a valid password: 0 for 6 to 8, 1 for 9 or 10, 2 above.
int StrengthRow(const BaseString& password);
// Not empty and equal to the password byte for byte.
bool ConfirmValid(const BaseString& confirm, const BaseString& password);
// 2 to 12 bytes.
bool NicknameValid(const BaseString& nickname);

}  // namespace regedit_rules

// The guest registration dialog: its input rows (account, nickname, password), each with a
// prompt line for the server's reply, the choice, and its hint panel. Confirming fires
// "EventUserRegedit".
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/event_args.h"
#include "engine/core/image.h"
#include "engine/core/text.h"
#include "engine/widgets/edit.h"

class UserRegeditEvent : public NEngine::CEventArgs {
 public:
  UserRegeditEvent() { m_strTypeName = "UserRegeditEvent"; }
  BaseString m_strAccount;
  BaseString m_strNickName;
  BaseString m_strPassword;
  int32_t m_nChoice = 0;
};

// One input row with its prompt line.
class COneInfoEdit : public NEngine::CDxContainer {
 public:
  void InitOneInfoEdit(float y);
  // Shows a reply text in the row's prompt line.
  void SetPromptText(const char* text);
  const BaseString& GetPromptText() const { return m_txtPrompt.GetText(); }
  NEngine::CEdit& GetEdit() { return m_Edit; }

 private:
  NEngine::CEdit m_Edit;
  NEngine::CDxText m_txtPrompt;
};

class CUserRegedit;

// The hint panel beside the dialog.
class CUserRegeditTips : public NEngine::CDxContainer {
 public:
  void InitUserRegeditTips(CUserRegedit* dialog);
  // The prize hint for a guest who won money.
  void ShowPrizeTips();
  const BaseString& GetTipText() const { return m_txtTip.GetText(); }

 private:
  CUserRegedit* m_pDialog = nullptr;
  NEngine::CDxText m_txtTip;
};

class CUserRegedit : public NEngine::CDxContainer {
 public:
  enum Row { ROW_ACCOUNT, ROW_NICKNAME, ROW_PASSWORD, ROW_COUNT };

  void InitUserRegedit();
  // Fires "EventUserRegedit" with the three texts and the choice.
  void Confirm();
  void SetChoice(int32_t choice) { m_nChoice = choice; }
  COneInfoEdit& GetRow(Row row) { return m_Rows[row]; }

 private:
  int32_t m_nChoice = 0;
  COneInfoEdit m_Rows[ROW_COUNT];
};

/*
 * Stacks three input rows kRowPitch apart and packs their texts with the stored choice into a
 * UserRegeditEvent when confirmed.
 */
#include "parlor/views/user_regedit.h"

#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

namespace {
constexpr float kRowPitch = 40;
}

void COneInfoEdit::InitOneInfoEdit(float y) {
  _SetPos(SPoint(20, y));
  m_Edit.EditCreate(SRect(0, 0, 160, 22), nullptr, nullptr, 0, nullptr);
  AddChild(&m_Edit);
  lobby_view::AddSongText(*this, m_txtPrompt, SPoint(170, 4), 0xFFFF0000);
  _SetEnableMouse(true);
}

// A null text becomes an empty string, which clears the prompt line.
void COneInfoEdit::SetPromptText(const char* text) { m_txtPrompt.SetText(text ? text : ""); }

void CUserRegeditTips::InitUserRegeditTips(CUserRegedit* dialog) {
  m_pDialog = dialog;
  lobby_view::UseSongFont(m_txtTip, 12, 0xFF000000);
  AddChild(&m_txtTip);
  _SetVisiable(false);
}

void CUserRegeditTips::ShowPrizeTips() {
  // "恭喜您赢得了金币，注册后即可保留": congratulations, register to keep the gold.
  m_txtTip.SetText("恭喜您赢得了金币，注册后即可保留");
  _SetVisiable(true);
}

void CUserRegedit::InitUserRegedit() {
  for (int row = 0; row < ROW_COUNT; ++row) {
    // Row y = 40 + 40 × row: account at 40, nickname at 80, password at 120. Each row holds a
    // 160-wide edit with its red prompt at x 170.
    m_Rows[row].InitOneInfoEdit(40 + kRowPitch * static_cast<float>(row));
    AddChild(&m_Rows[row]);
  }
  _SetEnableMouse(true);
  _SetVisiable(false);
}

void CUserRegedit::Confirm() {
  UserRegeditEvent event;
  // Rows are read by their Row enum index, so the enum order decides which edit feeds which field.
  event.m_strAccount = m_Rows[ROW_ACCOUNT].GetEdit().GetContext();
  event.m_strNickName = m_Rows[ROW_NICKNAME].GetEdit().GetContext();
  event.m_strPassword = m_Rows[ROW_PASSWORD].GetEdit().GetContext();
  // This is whatever SetChoice last set, or 0 if it was never called.
  event.m_nChoice = m_nChoice;
  FireEvent(lobby_events::EventUserRegedit, event);
}

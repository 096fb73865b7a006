/*
 * Holds a one-line status text that stays hidden until ShowStatus gives it a text. InitStatusDlg
 * must run first to build the text. Timer 14 is stopped there and in the destructor, while
 * OnGameTimer only claims it.
 */
#include "parlor/views/panels/status_dlg.h"

#include "parlor/views/view_support.h"

CStatusDlg::~CStatusDlg() {
  _SetVisiable(false);
  KillGameTimer(kStatusTimer);
}

void CStatusDlg::InitStatusDlg() {
  lobby_view::UseSongFont(m_txtStatus, 12, 0xFF000000);
  m_txtStatus._SetPos(SPoint(20, 14));
  m_txtStatus._SetSize(SSize(150, 14));
  m_txtStatus.SetAlignVertical(NEngine::ALIGN_VCENTER);
  m_txtStatus.SetAlignHorizontal(NEngine::ALIGN_LEFT);
  AddChild(&m_txtStatus);
  _SetVisiable(false);
  KillGameTimer(kStatusTimer);
}

void CStatusDlg::ShowStatus(const char* text) {
  if (!text) return;
  _SetVisiable(true);
  m_txtStatus.SetText(text);
}

bool CStatusDlg::OnGameTimer(WORD id, DWORD, DWORD, DWORD) { return id == kStatusTimer; }

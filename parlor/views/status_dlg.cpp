/*
 * InitStatusDlg must run first: it adds the picture, sizes the panel from it and hides it, before
 * ShowStatus sets the line and shows it.
 */
#include "parlor/views/status_dlg.h"

#include "parlor/views/view_support.h"

void CStatusDlg::InitStatusDlg() {
  LoadPictureInto(m_imgBack, "QV\\system\\status.png");
  AddChild(&m_imgBack);
  lobby_view::AddSongText(*this, m_txtStatus, SPoint(16, 16), 0xFF000000);
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
}

void CStatusDlg::ShowStatus(const char* text) {
  if (!text) return;
  m_txtStatus.SetText(text);
  _SetVisiable(true);
}

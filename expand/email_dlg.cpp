#include "expand/email_dlg.h"

#include "expand/picture_loading.h"

int32_t CEmailDlg::m_SAllEmailCount = 0;
bool CEmailDlg::m_Static_Is_Send = false;

CEmailDlg::CEmailDlg() : m_pGlobalSink(nullptr), m_dwCloseCount(0), m_fListHeight(0) {}

CEmailDlg::~CEmailDlg() {
  for (EmailEntry* entry : m_vecEmails) delete entry;
}

bool CEmailDlg::InitEmailDlg(IGlobalSink* sink) {
  m_pGlobalSink = sink;
  LoadPictureInto(m_imgBack, "QV\\email\\back.png");
  AddChild(&m_imgBack);
  m_txtReading._SetPos(SPoint(20, 40));
  m_txtReading._SetVisiable(false);
  AddChild(&m_txtReading);
  m_txtQuestion._SetPos(SPoint(20, 200));
  m_txtQuestion._SetVisiable(false);
  AddChild(&m_txtQuestion);
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
  return true;
}

bool CEmailDlg::ViseEmailDlg(uint8_t screenMode) {
  if (screenMode != 1 && screenMode != 2) return false;
  _SetPos(SPoint(300, screenMode == 1 ? 150 : 60));
  return true;
}

bool CEmailDlg::AddEmailItem(uint32_t mailId, uint8_t state, const char* title, uint8_t flag) {
  if (Find(mailId)) return true;
  auto* entry = new EmailEntry;
  entry->dwEmailID = mailId;
  entry->cbState = state;
  entry->strTitle = title ? title : "";
  entry->cbFlag = flag;
  m_vecEmails.push_back(entry);
  return true;
}

void CEmailDlg::ModifyEmailPos() { m_fListHeight = kRowPanelHeight / 3 * static_cast<float>(m_vecEmails.size()); }

void CEmailDlg::GetEmailBuffer(uint32_t mailId, const tagStrEmailBuffer* buffer) {
  EmailEntry* entry = buffer ? Find(mailId) : nullptr;
  if (!entry) return;
  entry->content = *buffer;
  entry->bHasContent = true;
  m_txtReading.SetText(buffer->strText[0]);
  m_txtReading._SetVisiable(true);
}

uint32_t CEmailDlg::GetCloseEmailCount() {
  m_dwCloseCount = 0;
  for (EmailEntry* entry : m_vecEmails) m_dwCloseCount += entry->cbState == 0 ? 1 : 0;
  return m_dwCloseCount;
}

void CEmailDlg::HideEmailLeal(uint32_t mailId) {
  EmailEntry* entry = Find(mailId);
  if (!entry) return;
  entry->content.mapAttachment.clear();
  m_txtQuestion.SetText("附件已收取，是否删除邮件?");
  m_txtQuestion._SetVisiable(true);
}

bool CEmailDlg::DeleteEmailItem(uint32_t mailId) {
  for (auto at = m_vecEmails.begin(); at != m_vecEmails.end(); ++at) {
    if ((*at)->dwEmailID != mailId) continue;
    delete *at;
    m_vecEmails.erase(at);
    --m_SAllEmailCount;
    break;
  }
  m_txtReading._SetVisiable(false);
  ModifyEmailPos();
  return true;
}

void CEmailDlg::CloseEmailDlg() {
  _SetVisiable(false);
  if (m_pGlobalSink) m_pGlobalSink->SetToolCartoon(1, 0);
}

CEmailDlg::EmailEntry* CEmailDlg::Find(uint32_t mailId) {
  for (EmailEntry* entry : m_vecEmails) {
    if (entry->dwEmailID == mailId) return entry;
  }
  return nullptr;
}

// The mail window: the list of mails, the reading panel and the counts the lobby reads.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/core/text.h"
#include "expand/expand_records.h"
#include "expand/global_sink.h"

class CEmailDlg : public NEngine::CDxContainer {
 public:
  // One listed mail.
  struct EmailEntry {
    uint32_t dwEmailID = 0;
    uint8_t cbState = 0;  // 0: not yet read
    BaseString strTitle;
    uint8_t cbFlag = 0;
    tagStrEmailBuffer content;
    bool bHasContent = false;
  };
  static constexpr float kRowPanelHeight = 90;

  CEmailDlg();
  ~CEmailDlg() override;
  CEmailDlg(const CEmailDlg&) = delete;
  CEmailDlg& operator=(const CEmailDlg&) = delete;

  bool InitEmailDlg(IGlobalSink* sink);
  bool ViseEmailDlg(uint8_t screenMode);
  // Adds a mail unless one with that id is listed; true.
  bool AddEmailItem(uint32_t mailId, uint8_t state, const char* title, uint8_t flag);
  // Re-lays the rows: the list's client height is a third of the row panel's height per mail.
  void ModifyEmailPos();
  // Copies the buffer into the listed mail and shows it; nothing for null or an unknown id.
  void GetEmailBuffer(uint32_t mailId, const tagStrEmailBuffer* buffer);
  // The listed mails not yet read; also kept.
  uint32_t GetCloseEmailCount();
  // Hides the attachment cells; for a listed mail empties its attachments and asks whether to
  // delete it.
  void HideEmailLeal(uint32_t mailId);
  // Removes the mail, lowers m_SAllEmailCount by one and hides the reading panel; true.
  bool DeleteEmailItem(uint32_t mailId);
  // Closing the window stops the tool strip's mail animation.
  void CloseEmailDlg();

  const std::vector<EmailEntry*>& GetEmails() const { return m_vecEmails; }
  float GetListHeight() const { return m_fListHeight; }
  const BaseString& GetQuestion() const { return m_txtQuestion.GetText(); }

  static int32_t m_SAllEmailCount;
  static bool m_Static_Is_Send;

 private:
  EmailEntry* Find(uint32_t mailId);

  IGlobalSink* m_pGlobalSink;
  std::vector<EmailEntry*> m_vecEmails;
  uint32_t m_dwCloseCount;
  float m_fListHeight;
  NEngine::CDxImage m_imgBack;
  NEngine::CDxText m_txtReading;
  NEngine::CDxText m_txtQuestion;
};

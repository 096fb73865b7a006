// The mail window: the list of mails (ten reusable rows over a scroll view), the reading page
// (headers, body, time left, up to five attachments, take and delete) and the compose page that
// writes to customer service. Every server action leaves as an event the lobby hooks
// ("EventGetEmailList", "OpenEmail", "SendEmail"); the answers come back as calls.
#pragma once

#include <cstdint>

#include "engine/base/safe_ptr_array.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/edit_base.h"
#include "engine/widgets/nine_cut_image.h"
#include "engine/widgets/scroll_ctrl_ex.h"
#include "engine/widgets/single_edit.h"
#include "expand/email_item.h"
#include "expand/expand_records.h"
#include "expand/global_sink.h"
#include "expand/item_leal.h"
#include "expand/picture_window.h"
#include "expand/sink_interfaces.h"

class CEmailDlg : public CPictureWindow, public IParcelSink, public NEngine::CGameTimer {
 public:
  static constexpr int kRows = 10;
  static constexpr int kAttachmentCells = 5;
  // The send button comes back this long after a mail went out.
  static constexpr WORD kSendTimer = 17;
  static constexpr DWORD kSendPause = 10000;

  CEmailDlg();
  ~CEmailDlg() override;
  // The window owns its mail records and its rows' callbacks name it: copies are refused.
  CEmailDlg(const CEmailDlg&) = delete;
  CEmailDlg& operator=(const CEmailDlg&) = delete;

  // False for a null sink.
  bool InitEmailDlg(IGlobalSink* sink);
  // Fires "EventGetEmailList" first when the list is due; mode bit 0 places the window at
  // (307, 201), bit 1 at (307, 75). False without a sink.
  bool ShowEmailDlg(bool show, uint8_t mode);
  bool ViseEmailDlg(uint8_t) { return true; }
  void HideEmailDlg() {}
  void HideParcelDlg() override {}
  // Lists a mail unless one with that id is listed; true.
  bool AddEmailItem(uint32_t mailId, uint8_t state, const char* title, uint8_t flag);
  // Sorts the list by id, largest first, and sizes the scroll range to it.
  void ModifyEmailPos();
  // Copies the buffer into the listed mail and shows it; nothing for null or an unknown id.
  void GetEmailBuffer(uint32_t mailId, const tagStrEmailBuffer* buffer);
  tagStrEmail* SeekEmailItem(uint32_t mailId);
  // The listed mails not yet read; also kept.
  uint32_t GetCloseEmailCount();
  void SetCloseEmailCount(uint32_t count) { m_dwCloseCount = count; }
  // The attachments were taken: hides the cells; for a listed mail empties its attachments and
  // asks whether to delete it.
  void HideEmailLeal(uint32_t mailId);
  // Removes the mail, lowers m_SAllEmailCount by one and hides the reading page; true.
  bool DeleteEmailItem(uint32_t mailId);
  void ShowEmailBuffer(tagStrEmail* mail);
  void HideEmailBuffer();
  void ShowSelectImg(uint32_t mailId);
  void ClearEmailItemList();
  void EventSet(CEmailItem* row);
  // The close button's work: the tool strip's mail animation stops and the window hides.
  void CloseEmailDlg();
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  static void SetEmailAllCount(int32_t count) { m_SAllEmailCount = count; }
  static int32_t GetEmailAllCount() { return m_SAllEmailCount; }
  static void SetQuestEmail() { m_Static_Is_Send = true; }

  int GetEmailCount() const { return m_arrEmails.GetSize(); }
  tagStrEmail* GetEmailAt(int index) const { return m_arrEmails.GetAt(index); }
  int32_t GetCurrentEmail() const { return m_nCurrent; }
  float GetListHeight() { return m_scrList.GetClient()._GetHeight(); }
  float GetRowHeight() { return m_Rows[0].GetRowHeight(); }
  const BaseString& GetQuestion() const { return m_txtConfirm.GetText(); }
  CEmailItem& GetRow(int n) { return m_Rows[n]; }
  CItemLeal& GetAttachment(int n) { return m_Cells[n]; }
  CEmailTypeTitle& GetTypeTitle() { return m_TypeTitle; }
  NEngine::CButton& GetSendButton() { return m_btnSend; }
  NEngine::CButton& GetTakeButton() { return m_btnTake; }
  NEngine::CButton& GetDeleteButton() { return m_btnDelete; }
  NEngine::CButton& GetKeepButton() { return m_btnKeep; }
  NEngine::CButton& GetConfirmDeleteButton() { return m_btnConfirmDelete; }
  NEngine::CDxImage& GetComposeTab() { return m_imgSendTab; }
  NEngine::CDxImage& GetReceivedTab() { return m_imgRecvTab; }
  NEngine::CSingleEdit& GetComposeInput() { return m_editCompose; }
  NEngine::CScrollCtrlEx& GetListView() { return m_scrList; }
  const BaseString& GetHeaderText(int n) const { return m_txtHeader[n].GetText(); }
  const BaseString& GetDaysText() const { return m_txtDays.GetText(); }
  const BaseString& GetHoursText() const { return m_txtHours.GetText(); }
  BaseString GetBodyText() const { return m_editBody.GetContent(); }
  bool IsReadingShown() { return m_editBody._GetVisiable(); }
  bool IsComposePage() { return m_imgPaper._GetVisiable(); }
  bool IsConfirmShown() { return m_imgConfirm._GetVisiable(); }

  // The number of mails; the lobby sets it from its replies.
  static int32_t m_SAllEmailCount;
  // The list must be fetched at the next showing.
  static bool m_Static_Is_Send;

 protected:
  NEngine::TResult OnEmailClose(const NEngine::CEventArgs& args);
  NEngine::TResult OnEmailReveLick(const NEngine::CEventArgs& args);
  NEngine::TResult OnEmailSendFlg(const NEngine::CEventArgs& args);
  NEngine::TResult OnSelectEmail(const NEngine::CEventArgs& args);
  NEngine::TResult OnDeleteSelectEmail(const NEngine::CEventArgs& args);
  NEngine::TResult OnGetProPerty(const NEngine::CEventArgs& args);
  NEngine::TResult OnSendEmailBut(const NEngine::CEventArgs& args);
  NEngine::TResult OnSaveEmail(const NEngine::CEventArgs& args);
  NEngine::TResult OnRupProperty(const NEngine::CEventArgs& args);
  NEngine::TResult OnSelectEmailTypeMove(const NEngine::CEventArgs& args);
  NEngine::TResult OnSelectEmailTypeLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnScrollChangedV(const NEngine::EventScrollChanged& args);

 private:
  void BuildChildren();
  void ShowListPage(bool list);
  void FireOpen(int32_t action);
  void ShowAttachments(const tagStrEmail& mail);
  void RefillRowsOf(const tagStrEmail& mail);

  int32_t m_nCurrent;
  uint32_t m_dwCloseCount;
  CSafePtrArray<tagStrEmail> m_arrEmails;
  NEngine::CDxImage m_imgBack;
  NEngine::CNineCutImage m_imgRightFrame;
  NEngine::CNineCutImage m_imgLeftFrame;
  NEngine::CDxImage m_imgListHead;
  NEngine::CScrollCtrlEx m_scrList;
  NEngine::CScrollCtrlEx m_scrBody;
  NEngine::CDxImage m_imgBodyTitle;
  NEngine::CDxImage m_imgExpiry;
  NEngine::CButton m_btnDelete;
  NEngine::CDxImage m_imgAttachBox;
  NEngine::CButton m_btnClose;
  NEngine::CDxImage m_imgPaper;
  NEngine::CButton m_btnSend;
  NEngine::CDxImage m_imgRecvTab;
  NEngine::CDxImage m_imgSendTab;
  NEngine::CEditBase m_editNotice;
  NEngine::CButton m_btnTake;
  NEngine::CDxImage m_imgLine[2];
  NEngine::CDxText m_txtHeader[3];
  NEngine::CDxText m_txtExtra;
  NEngine::CDxText m_txtDays;
  NEngine::CDxText m_txtHours;
  NEngine::CDxImage m_imgConfirm;
  NEngine::CButton m_btnKeep;
  NEngine::CButton m_btnConfirmDelete;
  NEngine::CDxText m_txtConfirm;
  NEngine::CDxText m_txtTakeHint;
  CItemLeal m_Cells[kAttachmentCells];
  CEmailTypeTitle m_TypeTitle;
  NEngine::CSingleEdit m_editCompose;
  NEngine::CEditBase m_editBody;
  CEmailItem m_Rows[kRows];
  BaseString m_strContent;
  ItemTable* m_pItemTable;
  IGlobalSink* m_pGlobalSink;
};

/*
 * Runs the mail window. Mail records live in m_arrEmails and are allocated through
 * CSimpleMemoryManager. The kRows reusable CEmailItem rows in the list scroll view show a slice of
 * those records, chosen by the scroll offset. Requests to the server leave as fired events (list
 * fetch, open, take, delete, send), and the answers come back as calls such as AddEmailItem,
 * GetEmailBuffer, HideEmailLeal and DeleteEmailItem. InitEmailDlg must run first: it builds every
 * child, hooks the handlers and stores the sink that ShowEmailDlg requires. m_nCurrent holds the
 * id of the mail last picked in the list, and only that mail's content is drawn on the reading
 * page.
 */
#include "expand/email_dlg.h"

#include <cstdio>
#include <initializer_list>
#include <new>

#include "engine/base/memory_manager.h"
#include "engine/events/event_names.h"
#include "expand/expand_events.h"
#include "expand/picture_loading.h"

// Shared by every instance. Apart from the static setter, only DeleteEmailItem changes it,
// lowering it by one for each removed mail.
int32_t CEmailDlg::m_SAllEmailCount = 0;
// Starts true, so the first ShowEmailDlg of any instance fires the list fetch; SetQuestEmail
// raises it again.
bool CEmailDlg::m_Static_Is_Send = true;

namespace {

const char kScrollFolder[] = "QV\\Merchandise\\scroll";
const DWORD kDarkText = 0xff141414;
const DWORD kWhite = 0xffffffff;
const DWORD kRed = 0xffff0000;

// Allocates from the engine's memory manager and constructs the record in place. A failed
// allocation yields null and no constructor runs. Every record made here must go back through
// FreeEmail, never through delete.
tagStrEmail* NewEmail() {
  void* block = CSimpleMemoryManager::Malloc(sizeof(tagStrEmail));
  return block ? new (block) tagStrEmail : nullptr;
}

// Counterpart of NewEmail: it runs the destructor by hand and then returns the block to the memory
// manager. Null is ignored.
void FreeEmail(tagStrEmail* mail) {
  if (!mail) return;
  mail->~tagStrEmail();
  CSimpleMemoryManager::Free(mail);
}

// Preloads the picture and loads it as a button whose state cells lie side by side, then positions
// it.
void InitButton(NEngine::CButton& button, const char* picture, DWORD cells, const SPoint& at) {
  PreloadPicture(picture);
  button.Init(picture, cells, NEngine::BTN_RES_HORIZONTAL);
  button._SetPos(at);
}

void PlaceImage(NEngine::CDxImage& image, const char* picture, const SPoint& at) {
  LoadPictureInto(image, picture);
  image._SetPos(at);
}

// Both list and reading frames use the same nine-cut picture, cut by SRect(8, 8, 16, 16) and
// stretched to the given size.
void PlaceFrame(NEngine::CNineCutImage& frame, const SPoint& at, const SSize& size) {
  PreloadPicture("QV\\Email\\boxGround.png");
  frame.LoadResource("QV\\Email\\boxGround.png", SRect(8, 8, 16, 16));
  frame._SetPos(at);
  frame._SetSize(size);
}

void PlaceText(NEngine::CDxText& text, const SPoint& at, DWORD colour) {
  text._SetPos(at);
  text.SetColor(colour);
}

// Applies one visibility to a batch of elements; every pointer in the list must be non-null.
void ShowAll(std::initializer_list<NEngine::CDxElement*> elements, bool show) {
  for (NEngine::CDxElement* element : elements) element->_SetVisiable(show);
}

// Shows the left (active) or right half of a tab strip.
void ShowTabHalf(NEngine::CDxImage& tab, bool active) {
  const SSize& full = tab.GetResourceSize();
  // The half width is truncated to whole pixels. A 181-wide strip gives 90, so the active tab
  // clips 0 to 90 and the other clips 90 to 180.
  const float half = static_cast<float>(static_cast<int>(full.width / 2));
  const float left = active ? 0 : half;
  tab.SetCliperRect(SRect(left, 0, left + half, full.height));
  tab._SetSize(SSize(half, full.height));
}

}  // namespace

// m_nCurrent of -1 means no mail is picked. The sink and item table stay null until InitEmailDlg.
CEmailDlg::CEmailDlg() : m_nCurrent(-1), m_dwCloseCount(0), m_pItemTable(nullptr), m_pGlobalSink(nullptr) {}

CEmailDlg::~CEmailDlg() {
  KillGameTimer(kSendTimer);
  // Each record goes back through FreeEmail, and only then does the array drop the freed pointers.
  for (int i = 0; i < m_arrEmails.GetSize(); ++i) FreeEmail(m_arrEmails.GetAt(i));
  m_arrEmails.RemoveAll();
  // Rows sit in the list view, and the body edit sits in the body view's client, not directly in
  // this window. So they are detached from those holders before RemoveAllChild clears the window's
  // own children.
  for (CEmailItem& row : m_Rows) m_scrList.RemoveChild(&row);
  m_scrBody.GetClient().RemoveChild(&m_editBody);
  RemoveAllChild();
}

void CEmailDlg::BuildChildren() {
  // In drawing order.
  for (NEngine::CDxElement* child :
       std::initializer_list<NEngine::CDxElement*>{
           &m_imgBack, &m_imgRightFrame, &m_imgLeftFrame, &m_imgListHead, &m_scrList, &m_scrBody, &m_imgBodyTitle,
           &m_imgExpiry, &m_btnDelete, &m_imgAttachBox, &m_btnClose, &m_imgPaper, &m_btnSend, &m_imgRecvTab,
           &m_imgSendTab, &m_editNotice, &m_btnTake, &m_imgLine[0], &m_imgLine[1], &m_txtHeader[0], &m_txtHeader[1],
           &m_txtHeader[2], &m_txtExtra, &m_txtDays, &m_txtHours, &m_imgConfirm, &m_btnKeep, &m_btnConfirmDelete,
           &m_txtConfirm, &m_txtTakeHint}) {
    AddChild(child);
  }
  // Cells, tooltip and compose edit are added after the list above, so the tooltip comes after the
  // attachment cells in drawing order.
  for (CItemLeal& cell : m_Cells) AddChild(&cell);
  AddChild(&m_TypeTitle);
  AddChild(&m_editCompose);

  PlaceImage(m_imgBack, "QV\\Email\\BackGround.png", SPoint(0, 0));
  // The background takes the mouse and drag, so the player can move the window by grabbing its
  // body.
  m_imgBack._SetEnableMouse(true);
  m_imgBack._SetEnableDrag(true);
  PlaceFrame(m_imgRightFrame, SPoint(174, 120), SSize(334, 222));
  PlaceFrame(m_imgLeftFrame, SPoint(8, 85), SSize(159, 257));
  PlaceImage(m_imgListHead, "QV\\Email\\邮件列表_顶.PNG", SPoint(8, 65));
  // The list view's client height is set later by ModifyEmailPos from the record count, and its
  // rows are placed by OnScrollChangedV.
  m_scrList.ScrollCreate(kScrollFolder, NEngine::SCROLL_VERTICAL, false);
  m_scrList.SetScrollRect(SRect(9, 85, 166, 343));
  m_scrBody.ScrollCreate(kScrollFolder, NEngine::SCROLL_VERTICAL, false);
  m_scrBody.SetScrollRect(SRect(174, 121, 507, 282));
  // The body edit is display only: mouse input is off, and it lives in the body view's client,
  // which ShowEmailBuffer resizes to the text height.
  m_editBody.EditCreate(true, true, false, 0, false);
  m_editBody.SetColor(kWhite);
  m_editBody.SetLineSpace(10);
  m_editBody._SetEnableMouse(false);
  m_editBody._SetPos(SPoint(20, 10));
  m_editBody._SetSize(SSize(300, 140));
  m_scrBody.AddClientChild(&m_editBody);
  PlaceImage(m_imgBodyTitle, "QV\\Email\\正文_标题.PNG", SPoint(174, 65));
  PlaceImage(m_imgExpiry, "QV\\Email\\deleteTips.PNG", SPoint(340, 40));
  InitButton(m_btnDelete, "QV\\Email\\deleteBut.PNG", 4, SPoint(417, 65));
  PlaceImage(m_imgAttachBox, "QV\\Email\\boxBack.png", SPoint(174, 281));
  InitButton(m_btnClose, "QV\\parcel\\close.png", 3, SPoint(455, 1));
  PlaceImage(m_imgPaper, "QV\\Email\\信纸.PNG", SPoint(12, 102));
  InitButton(m_btnSend, "QV\\Email\\send.PNG", 4, SPoint(417, 321));
  PlaceImage(m_imgRecvTab, "QV\\Email\\titleRecv.PNG", SPoint(15, 33));
  PlaceImage(m_imgSendTab, "QV\\Email\\titleSend.PNG", SPoint(109, 33));
  m_imgRecvTab._SetEnableMouse(true);
  m_imgSendTab._SetEnableMouse(true);
  m_editNotice.EditCreate(true, true, false, 0, false);
  m_editNotice.SetColor(kDarkText);
  m_editNotice.SetLineSpace(5);
  m_editNotice._SetPos(SPoint(32, 77));
  m_editNotice._SetSize(SSize(444, 50));
  InitButton(m_btnTake, "QV\\Email\\收取附件.PNG", 4, SPoint(187, 289));
  PlaceImage(m_imgLine[0], "QV\\Email\\内框_线.png", SPoint(174, 120));
  m_imgLine[0]._SetSize(SSize(334, 2));
  PlaceImage(m_imgLine[1], "QV\\Email\\内框_线.png", SPoint(8, 85));
  m_imgLine[1]._SetSize(SSize(159, 2));
  PlaceText(m_txtHeader[0], SPoint(240, 79), kWhite);
  PlaceText(m_txtHeader[1], SPoint(240, 102), kWhite);
  m_txtHeader[1]._SetSize(SSize(115, 13));
  PlaceText(m_txtHeader[2], SPoint(424, 102), kWhite);
  PlaceText(m_txtExtra, SPoint(0, 0), kWhite);
  // Both countdown texts share a bold red 12-point font; the days text sits left of the hours
  // text.
  for (NEngine::CDxText* text : {&m_txtDays, &m_txtHours}) {
    text->SetFont(12, 0, 700, 1, 0, 134, "宋体");
    text->SetColor(kRed);
  }
  m_txtDays._SetPos(SPoint(345, 47));
  m_txtHours._SetPos(SPoint(376, 47));
  PlaceImage(m_imgConfirm, "QV\\exitwnd\\ground.png", SPoint(100, 100));
  InitButton(m_btnKeep, "QV\\Email\\1.png", 4, SPoint(128, 190));
  InitButton(m_btnConfirmDelete, "QV\\Email\\2.png", 4, SPoint(270, 190));
  PlaceText(m_txtConfirm, SPoint(160, 150), kDarkText);
  m_txtConfirm._SetSize(SSize(160, 24));
  PlaceText(m_txtTakeHint, SPoint(180, 265), 0xff45bed7);
  m_txtTakeHint._SetSize(SSize(160, 24));
  m_txtTakeHint.SetText("点击“收取附件”领取道具");
  // Attachment cells run left to right 53 pixels apart, at x = 240, 293, 346, 399 and 452, all at
  // y 290.
  for (int i = 0; i < kAttachmentCells; ++i) m_Cells[i].VisePosition(static_cast<float>(240 + 53 * i), 290);
  m_TypeTitle.BuildTitle();
  PreloadPicture("QV\\Merchandise\\32.png");
  m_editCompose.EditCreate("QV\\Merchandise\\32.png", "QV\\Merchandise\\32.png", true, true, false, 300, false);
  // The compose edit gets its own vertical scroll bar from the shared scroll picture folder.
  m_editCompose.ScrollCreate(kScrollFolder, NEngine::SCROLL_VERTICAL, false);
  m_editCompose.SetLineSpace(10);
  m_editCompose.SetColor(kDarkText);
  m_editCompose._SetPos(SPoint(32, 152));
  m_editCompose._SetSize(SSize(470, 135));
}

// Must run once before the window is shown. The sink is stored before BuildChildren, and the item
// table is read from it afterwards so attachments can be looked up by item id.
bool CEmailDlg::InitEmailDlg(IGlobalSink* sink) {
  if (!sink) return false;
  // Built hidden: its pictures decode when it first shows.
  CQueuedPictureLoads queued;
  m_pGlobalSink = sink;
  BuildChildren();
  // The item table may be null; ShowAttachments then reports a load failure instead of filling
  // cells.
  m_pItemTable = static_cast<ItemTable*>(sink->GetItemTable());
  // Each row is built, parked hidden in the list view and hooked, so its select, hover and leave
  // events reach this window.
  for (int i = 0; i < kRows; ++i) {
    m_Rows[i].BuildItem();
    m_scrList.AddChildAt(&m_Rows[i], static_cast<DWORD>(1 + i));
    m_Rows[i]._SetVisiable(false);
    EventSet(&m_Rows[i]);
  }
  for (CItemLeal& cell : m_Cells) cell.InitItemLeal(true, sink);
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  m_btnClose.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CEmailDlg::OnEmailClose, this));
  m_imgRecvTab.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CEmailDlg::OnEmailReveLick, this));
  m_imgSendTab.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CEmailDlg::OnEmailSendFlg, this));
  m_btnDelete.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CEmailDlg::OnDeleteSelectEmail, this));
  m_btnTake.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CEmailDlg::OnGetProPerty, this));
  m_btnSend.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CEmailDlg::OnSendEmailBut, this));
  m_btnKeep.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CEmailDlg::OnSaveEmail, this));
  // The prompt's delete button and the main delete button both lead to OnDeleteSelectEmail.
  m_btnConfirmDelete.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CEmailDlg::OnDeleteSelectEmail, this));
  m_scrList.HookEvent(NEngine::SCROLL_CHANGED_V, NEngine::TCallBack(&CEmailDlg::OnScrollChangedV, this));
  // Starts with the reading page cleared and the receive page showing.
  HideEmailBuffer();
  ShowListPage(true);
  return true;
}

// Null rows are ignored; each hook names this window as the handler of the row's event.
void CEmailDlg::EventSet(CEmailItem* row) {
  if (!row) return;
  row->HookEvent(FlexEventTtenEmail::EventEmailSelect, NEngine::TCallBack(&CEmailDlg::OnSelectEmail, this));
  row->HookEvent(EventEmailTypeMove::EventTypeMove, NEngine::TCallBack(&CEmailDlg::OnSelectEmailTypeMove, this));
  row->HookEvent(EventEmailTypeLeave::EventTypeLeave, NEngine::TCallBack(&CEmailDlg::OnSelectEmailTypeLeave, this));
}

bool CEmailDlg::ShowEmailDlg(bool show, uint8_t mode) {
  // The sink is only set by InitEmailDlg, so before it runs nothing is shown.
  if (!m_pGlobalSink) return false;
  // The flag is shared, so the fetch fires once per SetQuestEmail across all windows. It is
  // cleared before firing, so a handler that shows the window again does not fire a second fetch.
  if (m_Static_Is_Send) {
    m_Static_Is_Send = false;
    EventGetMailList event;
    FireEvent(EventGetMailList::EventGetMailListAll, event);
  }
  _SetVisiable(show);
  // Hiding skips the reset below.
  if (!show) return true;
  // Every showing returns to the receive page, redraws the picked mail and wipes the compose text.
  OnEmailReveLick(NEngine::CEventArgs());
  m_editCompose.SetContent("");
  // With both bits set, bit 1 wins because its position is applied last: mode 3 ends at (307, 75).
  if (mode & 1) _SetPos(SPoint(307, 201));
  if (mode & 2) _SetPos(SPoint(307, 75));
  // Re-sorts and refills the rows, which covers records added while the window was hidden.
  ModifyEmailPos();
  return true;
}

// A duplicate id leaves the listed record untouched, including its state and title. A failed
// allocation is dropped silently. Both cases still return true. The new record is appended
// unsorted and shows in no row until ModifyEmailPos runs.
bool CEmailDlg::AddEmailItem(uint32_t mailId, uint8_t state, const char* title, uint8_t flag) {
  if (SeekEmailItem(mailId)) return true;
  tagStrEmail* mail = NewEmail();
  if (!mail) return true;
  mail->dwEmailID = mailId;
  mail->cbState = state;
  mail->cbFlag = flag;
  mail->strTitle = title ? title : "";
  m_arrEmails.Add(mail);
  return true;
}

void CEmailDlg::ModifyEmailPos() {
  const int count = m_arrEmails.GetSize();
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      tagStrEmail* a = m_arrEmails.GetAt(i);
      tagStrEmail* b = m_arrEmails.GetAt(j);
      // Exchange sort by id, largest first. The difference is read as signed, so ids compare
      // across wrap-around. For a = 5 and b = 9 the difference is 4, so 9 moves ahead. For a =
      // 0xFFFFFFFF and b = 1 it is 2, so 1 ranks ahead.
      if (static_cast<int32_t>(b->dwEmailID - a->dwEmailID) > 0) {
        // Each swap puts a at j and b at i by removing and reinserting, which leaves every other
        // entry at its index.
        m_arrEmails.RemoveAt(j);
        m_arrEmails.InsertAt(j, a);
        m_arrEmails.RemoveAt(i);
        m_arrEmails.InsertAt(i, b);
      }
    }
  }
  SPoint origin(0, 0);
  // The scroll range is row height times count: 12 records with 24-pixel rows give a 288-pixel
  // client.
  m_scrList.SetClientSize(SSize(0, GetRowHeight() * static_cast<float>(count)), false, origin);
  // The view fires no scroll event when its position stays: the rows are refilled here, or a
  // new list would show nothing until the player scrolls.
  OnScrollChangedV(NEngine::EventScrollChanged(0, m_scrList.GetClient()._GetY()));
}

// Linear search that skips null entries; returns null for an unknown id.
tagStrEmail* CEmailDlg::SeekEmailItem(uint32_t mailId) {
  for (int i = 0; i < m_arrEmails.GetSize(); ++i) {
    tagStrEmail* mail = m_arrEmails.GetAt(i);
    if (mail && mail->dwEmailID == mailId) return mail;
  }
  return nullptr;
}

void CEmailDlg::GetEmailBuffer(uint32_t mailId, const tagStrEmailBuffer* buffer) {
  // A null buffer or an unlisted id changes nothing. ShowEmailBuffer then draws the mail only if
  // its id matches m_nCurrent.
  tagStrEmail* mail = buffer ? SeekEmailItem(mailId) : nullptr;
  if (!mail) return;
  mail->content = *buffer;
  ShowEmailBuffer(mail);
}

// Counts state 0 as unread and keeps the result in m_dwCloseCount. Every entry is dereferenced, so
// the array must hold no nulls here.
uint32_t CEmailDlg::GetCloseEmailCount() {
  m_dwCloseCount = 0;
  for (int i = 0; i < m_arrEmails.GetSize(); ++i) m_dwCloseCount += m_arrEmails.GetAt(i)->cbState == 0 ? 1 : 0;
  return m_dwCloseCount;
}

// The take button, hint and cells are hidden even for an unknown id. Only a listed mail loses its
// attachments and gets the delete prompt, whose buttons lead to OnSaveEmail or
// OnDeleteSelectEmail.
void CEmailDlg::HideEmailLeal(uint32_t mailId) {
  m_btnTake.SetVisible(false);
  m_txtTakeHint._SetVisiable(false);
  for (CItemLeal& cell : m_Cells) cell._SetVisiable(false);
  tagStrEmail* mail = SeekEmailItem(mailId);
  if (!mail) return;
  mail->content.mapAttachment.clear();
  m_btnDelete.SetVisible(true);
  m_btnDelete.SetEnable(true);
  m_imgConfirm._SetVisiable(true);
  m_btnKeep.SetVisible(true);
  m_btnConfirmDelete.SetVisible(true);
  m_txtConfirm.SetText("附件已收取，是否删除邮件?");
  m_txtConfirm._SetVisiable(true);
}

// An unknown id returns true and leaves the count alone. The record leaves the array before it is
// freed, and ModifyEmailPos then resizes the list and refills the rows from what remains.
bool CEmailDlg::DeleteEmailItem(uint32_t mailId) {
  tagStrEmail* mail = SeekEmailItem(mailId);
  if (!mail) return true;
  m_arrEmails.Remove(mail);
  FreeEmail(mail);
  --m_SAllEmailCount;
  HideEmailBuffer();
  ModifyEmailPos();
  for (CEmailItem& row : m_Rows) {
    if (row.GetEmailID() == static_cast<int32_t>(mailId)) row._SetVisiable(false);
  }
  return true;
}

// Marks exactly one record selected, or none for an unlisted id, and mirrors that on whichever
// rows show it.
void CEmailDlg::ShowSelectImg(uint32_t mailId) {
  for (int i = 0; i < m_arrEmails.GetSize(); ++i) {
    tagStrEmail* mail = m_arrEmails.GetAt(i);
    mail->cbSelect = mail->dwEmailID == mailId ? 1 : 0;
  }
  for (CEmailItem& row : m_Rows) row.ShowSelected(row.GetEmailID() == static_cast<int32_t>(mailId));
}

// Rows are emptied and hidden but stay in the list view for reuse.
void CEmailDlg::ClearEmailItemList() {
  for (CEmailItem& row : m_Rows) {
    row.ClearItem();
    row._SetVisiable(false);
  }
}

// Only rows currently showing this id are refilled, so a record scrolled out of view changes
// nothing on screen.
void CEmailDlg::RefillRowsOf(const tagStrEmail& mail) {
  for (CEmailItem& row : m_Rows) {
    if (row.GetEmailID() != static_cast<int32_t>(mail.dwEmailID)) continue;
    row.FillItem(static_cast<int32_t>(mail.dwEmailID), mail.cbState, mail.strTitle.c_str(), mail.cbFlag,
                 mail.cbSelect != 0);
  }
}

void CEmailDlg::ShowEmailBuffer(tagStrEmail* mail) {
  if (!mail) return;
  // Only the picked mail is drawn; any other id clears the reading page instead.
  if (static_cast<int32_t>(mail->dwEmailID) != m_nCurrent) {
    HideEmailBuffer();
    return;
  }
  ShowAll({&m_imgExpiry, &m_txtExtra, &m_scrBody, &m_txtHeader[0], &m_txtHeader[1], &m_txtHeader[2],
           &m_editBody, &m_txtDays, &m_txtHours}, true);
  const tagStrEmailBuffer& content = mail->content;
  m_txtExtra.SetText(content.strText[tagStrEmailBuffer::EXTRA]);
  m_txtHeader[0].SetText(content.strText[tagStrEmailBuffer::HEADER_1]);
  m_txtHeader[1].SetText(content.strText[tagStrEmailBuffer::HEADER_2]);
  m_txtHeader[2].SetText(content.strText[tagStrEmailBuffer::HEADER_3]);
  m_editBody.SetContent(content.strText[tagStrEmailBuffer::BODY].c_str());
  // Computed unsigned, as the hours left are shown: -1 reads 178956970 days and 15 hours.
  const uint32_t hours = static_cast<uint32_t>(content.nValue);
  // An nValue of 50 shows 2 days and 2 hours.
  m_txtDays.SetTextFmt("%u", hours / 24);
  m_txtHours.SetTextFmt("%u", hours % 24);
  // Showing marks the record read and selected. Its visible rows are refilled so their envelope
  // switches to the read icon.
  mail->cbState = 1;
  mail->cbSelect = 1;
  RefillRowsOf(*mail);
  // The body edit grows to its text height, and the scroll client is 10 pixels taller to leave
  // room below it.
  const float height = m_editBody.GetTextHeight();
  m_editBody._SetSize(SSize(300, height));
  SPoint origin(0, 0);
  m_scrBody.SetClientSize(SSize(0, height + 10), false, origin);
  // With attachments, delete is disabled until they are taken; without them, delete is offered at
  // once.
  if (!content.mapAttachment.empty()) {
    ShowAttachments(*mail);
  } else {
    m_btnDelete.SetVisible(true);
    m_btnDelete.SetEnable(true);
    m_btnTake.SetVisible(false);
    m_txtTakeHint._SetVisiable(false);
    for (CItemLeal& cell : m_Cells) cell._SetVisiable(false);
  }
}

void CEmailDlg::ShowAttachments(const tagStrEmail& mail) {
  // Needs the item table for names, pictures and descriptions. Without it, a message box reports
  // the failure and no cell changes.
  if (!m_pItemTable) {
    m_pGlobalSink->ShowMessageBox("道具加载失败，请重新下载！", "邮件提示", 2, -1);
    return;
  }
  // The map keeps its keys in ascending order: the first five item ids fill the cells.
  int i = 0;
  for (const auto& attachment : mail.content.mapAttachment) {
    if (i >= kAttachmentCells) break;
    CItemLeal& cell = m_Cells[i++];
    cell.RestItemLeal();
    cell.ShowItemLeal(true);
    auto found = m_pItemTable->find(attachment.first);
    // An item id missing from the table leaves its cell reset but shown, with no picture or tips.
    if (found == m_pItemTable->end()) continue;
    const tagStoreDesc& desc = *found->second;
    // Image index and item id are narrowed to 16 bits for the cell.
    cell.LoadItemLeal(static_cast<uint16_t>(desc.ImageIndex), static_cast<uint16_t>(attachment.first), desc.Type);
    cell.SetTips(desc.Name.c_str(), desc.Describe.c_str(), attachment.second, "", 255);
  }
  m_btnDelete.SetEnable(false);
  m_btnTake.SetEnable(true);
  m_btnTake.SetVisible(true);
  m_txtTakeHint._SetVisiable(true);
  m_imgAttachBox._SetVisiable(true);
  // All five cells are shown and hooked whatever the attachment count. A double-click on a cell
  // only brings up OnRupProperty's hint.
  for (CItemLeal& cell : m_Cells) {
    cell._SetVisiable(true);
    cell.HookEvent(DBLCLKItemEvent::DBLCLKItem, NEngine::TCallBack(&CEmailDlg::OnRupProperty, this));
  }
}

// Clears the reading page and closes the delete prompt through OnSaveEmail. The body scroll view
// keeps the visibility ShowListPage gave it.
void CEmailDlg::HideEmailBuffer() {
  ShowAll({&m_txtExtra, &m_txtHeader[0], &m_txtHeader[1], &m_txtHeader[2], &m_editBody, &m_txtDays,
           &m_txtHours, &m_txtTakeHint, &m_imgExpiry}, false);
  m_btnDelete.SetVisible(false);
  m_btnTake.SetVisible(false);
  OnSaveEmail(NEngine::CEventArgs());
  for (CItemLeal& cell : m_Cells) cell._SetVisiable(false);
}

// True shows the receive page (list, frames and body view); false shows the compose page (paper,
// compose edit, notice and send button). Each tab strip shows the half matching its state.
void CEmailDlg::ShowListPage(bool list) {
  ShowTabHalf(m_imgRecvTab, list);
  ShowTabHalf(m_imgSendTab, !list);
  ShowAll({&m_imgRightFrame, &m_imgLeftFrame, &m_scrList, &m_scrBody, &m_imgListHead, &m_imgBodyTitle,
           &m_imgAttachBox, &m_imgLine[0], &m_imgLine[1]}, list);
  m_imgPaper._SetVisiable(!list);
  m_editCompose._SetVisiable(!list);
  m_editNotice._SetVisiable(!list);
  m_btnSend.SetVisible(!list);
}

NEngine::TResult CEmailDlg::OnEmailClose(const NEngine::CEventArgs&) {
  CloseEmailDlg();
  return NEngine::TR_HANDLED;
}

void CEmailDlg::CloseEmailDlg() {
  // Without a sink, only the hide happens.
  if (m_pGlobalSink) m_pGlobalSink->SetToolCartoon(1, 0);
  _SetVisiable(false);
}

NEngine::TResult CEmailDlg::OnEmailReveLick(const NEngine::CEventArgs&) {
  // Switches back to the receive page and redraws the picked mail if it is still listed.
  ShowListPage(true);
  if (m_nCurrent >= 0) {
    if (tagStrEmail* mail = SeekEmailItem(static_cast<uint32_t>(m_nCurrent))) ShowEmailBuffer(mail);
  }
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEmailDlg::OnEmailSendFlg(const NEngine::CEventArgs&) {
  // Switches to the compose page and hides every reading-page part, so nothing from a read mail
  // shows through. The notice edit gets its fixed text and takes no mouse input.
  ShowListPage(false);
  ShowAll({&m_imgExpiry, &m_editBody, &m_txtHeader[0], &m_txtHeader[1], &m_txtHeader[2], &m_txtExtra,
           &m_txtDays, &m_txtHours, &m_txtTakeHint}, false);
  m_btnDelete.SetVisible(false);
  m_btnTake.SetVisible(false);
  for (CItemLeal& cell : m_Cells) cell._SetVisiable(false);
  m_editNotice._SetEnableMouse(false);
  m_editNotice.SetContent(
      "    您可以在此填写投诉，建议或者提问发送给游戏客服人员，我们将尽快处理并回复你的邮件。");
  return NEngine::TR_HANDLED;
}

// Three cases by record state. An unread mail (cbState not 1) fires an open with last value 0. A
// read mail with a cached first header is drawn from the record without a request. A read mail
// with no cached header fires an open with last value 1. m_nCurrent is set before the lookup.
NEngine::TResult CEmailDlg::OnSelectEmail(const NEngine::CEventArgs& args) {
  const CEmailItem* row = static_cast<const FlexEventTtenEmail&>(args).m_pItem;
  if (!row) return NEngine::TR_HANDLED;
  m_nCurrent = row->GetEmailID();
  tagStrEmail* mail = SeekEmailItem(static_cast<uint32_t>(m_nCurrent));
  if (!mail) return NEngine::TR_HANDLED;
  if (mail->cbState != 1) {
    EventOPenEmail event(mail->dwEmailID, 1, 0);
    FireEvent(EventOPenEmail::SelectOpenEmail, event);
  } else if (!mail->content.strText[tagStrEmailBuffer::HEADER_1].empty()) {
    ShowEmailBuffer(mail);
  } else {
    EventOPenEmail event(mail->dwEmailID, 1, 1);
    FireEvent(EventOPenEmail::SelectOpenEmail, event);
  }
  // Selection marks move only when the record exists.
  ShowSelectImg(mail->dwEmailID);
  return NEngine::TR_HANDLED;
}

// Sends the given action with the picked mail's id and current state. Nothing fires when no mail
// is picked or it has left the list.
void CEmailDlg::FireOpen(int32_t action) {
  tagStrEmail* mail = m_nCurrent >= 0 ? SeekEmailItem(static_cast<uint32_t>(m_nCurrent)) : nullptr;
  if (!mail) return;
  EventOPenEmail event(mail->dwEmailID, action, mail->cbState);
  FireEvent(EventOPenEmail::SelectOpenEmail, event);
}

// Sends action 3 for the picked mail; OnGetProPerty sends action 2.
NEngine::TResult CEmailDlg::OnDeleteSelectEmail(const NEngine::CEventArgs&) {
  FireOpen(3);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEmailDlg::OnGetProPerty(const NEngine::CEventArgs&) {
  FireOpen(2);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEmailDlg::OnSendEmailBut(const NEngine::CEventArgs&) {
  // The composed text is kept in m_strContent and becomes the third text of the send buffer.
  m_strContent = m_editCompose.GetContent();
  tagStrSendEmailBuffer buffer;
  buffer.mapAttachment[1] = 1;
  buffer.strText[0] = "wwww";
  buffer.strText[1] = "sssssss";
  buffer.strText[2] = m_strContent;
  buffer.strExtra = "http:";
  // Content of at least 20 length units fires the send and disables the button until kSendTimer
  // fires. Anything shorter only shows the warning, and only when a sink is set.
  if (m_strContent.length() >= 20) {
    SetGameTimer(kSendTimer, kSendPause, static_cast<DWORD>(-1));
    m_btnSend.SetEnable(false);
    EventSendEmail event(buffer);
    FireEvent(EventSendEmail::SelectSendEmail, event);
  } else if (m_pGlobalSink) {
    m_pGlobalSink->ShowMessageBox("　　邮件内容不得少于10个字！", "提示", 1, -1);
  }
  return NEngine::TR_HANDLED;
}

bool CEmailDlg::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  // Other timer ids are ignored. The send timer is killed on its first firing, so the button comes
  // back once per send.
  if (id != kSendTimer) return true;
  KillGameTimer(kSendTimer);
  m_btnSend.SetEnable(true);
  return true;
}

NEngine::TResult CEmailDlg::OnSaveEmail(const NEngine::CEventArgs&) {
  // Closes the delete prompt without deleting anything; HideEmailBuffer uses it too.
  m_imgConfirm._SetVisiable(false);
  m_btnKeep.SetVisible(false);
  m_btnConfirmDelete.SetVisible(false);
  m_txtConfirm._SetVisiable(false);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEmailDlg::OnRupProperty(const NEngine::CEventArgs&) {
  if (m_pGlobalSink) m_pGlobalSink->ShowMessageBox("请点击收取附件按钮，收取道具", "提示", 1, -1);
  return NEngine::TR_HANDLED;
}

// Places the tooltip relative to this window: the row's screen position minus the window's, plus
// (60, 20), truncated. A row at (320, 180) in a window at (300, 100) puts it at (80, 100). The
// envelope part shows the read state and the badge part shows the mail kind.
NEngine::TResult CEmailDlg::OnSelectEmailTypeMove(const NEngine::CEventArgs& args) {
  const auto& event = static_cast<const EventEmailTypeMove&>(args);
  if (!event.m_pItem) return NEngine::TR_HANDLED;
  CEmailItem& row = *event.m_pItem;
  const float x = static_cast<float>(static_cast<int>(row.GetRealX() - GetRealX() + 60));
  const float y = static_cast<float>(static_cast<int>(row.GetRealY() - GetRealY() + 20));
  m_TypeTitle._SetVisiable(true);
  if (event.m_nPart == EventEmailTypeMove::PART_ENVELOPE) m_TypeTitle.ShowReadState(row.GetState());
  if (event.m_nPart == EventEmailTypeMove::PART_BADGE) m_TypeTitle.ShowKind(row.GetKind());
  m_TypeTitle._SetPos(SPoint(x, y));
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEmailDlg::OnSelectEmailTypeLeave(const NEngine::CEventArgs& args) {
  // Hides the tooltip only when the event names a row.
  if (static_cast<const EventEmailTypeLeave&>(args).m_pItem) m_TypeTitle._SetVisiable(false);
  return NEngine::TR_HANDLED;
}

// Turns the scroll offset into the first record index and refills the rows from there; rows past
// the last record stay hidden.
NEngine::TResult CEmailDlg::OnScrollChangedV(const NEngine::EventScrollChanged& args) {
  ClearEmailItemList();
  const float h = GetRowHeight();
  const float w = m_Rows[0].GetRowWidth();
  // A height under one pixel returns after clearing, so the division below never divides by zero.
  if (h < 1) return NEngine::TR_HANDLED;
  // The client y is zero or negative once scrolled. With 24-pixel rows, y = -50 gives first = 2,
  // since 50 / 24 = 2.08 is truncated.
  const int first = static_cast<int>(-args.m_fY / h);
  for (int i = 0; i < kRows; ++i) {
    // The loop stops at the first null that GetAt gives back.
    tagStrEmail* mail = m_arrEmails.GetAt(first + i);
    if (!mail) break;
    CEmailItem& row = m_Rows[i];
    row.FillItem(static_cast<int32_t>(mail->dwEmailID), mail->cbState, mail->strTitle.c_str(), mail->cbFlag,
                 mail->cbSelect != 0);
    // Rows keep fixed slots one row height apart, so the scroll offset only chooses which records
    // they show.
    row._SetPos(SPoint(-1, h * static_cast<float>(i)));
    row._SetSize(SSize(w, h));
    row._SetVisiable(true);
  }
  return NEngine::TR_HANDLED;
}

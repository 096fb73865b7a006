/*
 * Exercises the mail window's list, reading, attachment, deletion and compose flows in a drawn
 * scene with no server behind it. A listener stands in for the lobby: it counts list requests and
 * records each open request and each outgoing mail. Tests drive the window by firing the events
 * its own widgets fire. They then play the server's answers by calling GetEmailBuffer,
 * HideEmailLeal and DeleteEmailItem directly. The window finds item names through the sink's item
 * table, so SetUp initialises the bag and hands over its table before InitEmailDlg.
 */
#include "expand/email_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/event_names.h"
#include "expand/expand_events.h"
#include "expand/parcel_dlg.h"
#include "tests/expand/item_fixture.h"
#include "tests/expand/recording_sink.h"
#include "tests/gadgets/gadget_scene.h"

namespace {

// What the mail window asked of the lobby.
class MailListener {
 public:
  // All three hooks go on the window itself, so any request it raises reaches this object instead
  // of a hall connection.
  void Watch(CEmailDlg& mail) {
    mail.HookEvent(EventGetMailList::EventGetMailListAll, NEngine::TCallBack(&MailListener::OnList, this));
    mail.HookEvent(EventOPenEmail::SelectOpenEmail, NEngine::TCallBack(&MailListener::OnOpen, this));
    mail.HookEvent(EventSendEmail::SelectSendEmail, NEngine::TCallBack(&MailListener::OnSend, this));
  }
  NEngine::TResult OnList(const NEngine::CEventArgs&) {
    ++lists;
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult OnOpen(const NEngine::CEventArgs& args) {
    const auto& e = static_cast<const EventOPenEmail&>(args);
    // Each open is kept as {id, action, extra}; the tests compare these triples, with action 1
    // asking to read, 2 to take attachments and 3 to delete, as the later expectations show.
    opens.push_back({static_cast<int>(e.m_dwEmailID), e.m_nAction, e.m_nExtra});
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult OnSend(const NEngine::CEventArgs& args) {
    sent.push_back(static_cast<const EventSendEmail&>(args).m_Buffer);
    return NEngine::TR_HANDLED;
  }
  // Incremented per list request, so a test can tell a repeated show from a new request.
  int lists = 0;
  std::vector<std::vector<int>> opens;
  std::vector<tagStrSendEmailBuffer> sent;
};

// The rows' strip (three 150 x 30 frames) and icons (4 x 2 cells of 24 x 24) are drawn; the
// engine's ticks run the send button's timer on the test clock.
class EmailDlgTest : public qvtest::GadgetSceneTest {
 protected:
  // The strips must be registered before the windows are initialised, since initialisation looks
  // up these picture names.
  void SetUp() override {
    GadgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    AddStrip("QV\\Email\\邮件列表_选择.PNG", 3, 1, 150, 30);
    AddStrip("QV\\Email\\邮箱图标.PNG", 2, 4, 24, 24);
    AddStrip("QV\\Email\\titleSend.PNG", 1, 2, 90, 30);
    // The generated program folder supplies the item file the bag loads its table from.
    sink_.root = qvtest::ProgramFolderWith(qvtest::ItemFileText(), "mail");
    ASSERT_TRUE(bag_.InitParcelDlg(&sink_));
    // Set between the two inits: InitEmailDlg reads the table through the sink, and a sink without
    // one makes the window refuse attachments.
    sink_.itemTable = bag_.getItemTable();
    ASSERT_TRUE(mail_.InitEmailDlg(&sink_));
    listener_.Watch(mail_);
    // A static flag shared by every window and test; set here so each test starts with sending
    // allowed even after the compose test disabled it.
    CEmailDlg::m_Static_Is_Send = true;
  }
  // nValue 49 is shown by the reading page as 2 days and 1 hour (49 / 24 = 2, remainder 1).
  tagStrEmailBuffer Content(int32_t id, std::vector<std::pair<int, int>> attachments) {
    tagStrEmailBuffer buffer;
    buffer.nEmailID = id;
    buffer.nValue = 49;
    buffer.strText[tagStrEmailBuffer::HEADER_1] = "system";
    buffer.strText[tagStrEmailBuffer::HEADER_2] = "title";
    buffer.strText[tagStrEmailBuffer::BODY] = "body text";
    for (auto& a : attachments) buffer.mapAttachment.insert(a);
    return buffer;
  }
  // A row's select, as its hover strip's click fires it.
  void Select(uint32_t id) {
    // Rows are only assigned to mails after the list is laid out and a vertical scroll event
    // refills them, so both are needed before searching the rows.
    mail_.ModifyEmailPos();
    NEngine::EventScrollChanged top(0, 0);
    mail_.GetListView().FireEvent(NEngine::SCROLL_CHANGED_V, top);
    // A mail not on any visible row fires nothing, leaving the listener unchanged.
    for (int i = 0; i < CEmailDlg::kRows; ++i) {
      if (mail_.GetRow(i).GetEmailID() == static_cast<int32_t>(id)) {
        FlexEventTtenEmail event(&mail_.GetRow(i));
        mail_.GetRow(i).FireEvent(FlexEventTtenEmail::EventEmailSelect, event);
      }
    }
  }

  void TearDown() override {
    mail_.RemoveAllChild();
    // The send button's timer would otherwise keep running on the shared engine after the window
    // is gone.
    mail_.KillGameTimer(CEmailDlg::kSendTimer);
    GadgetSceneTest::TearDown();
  }

  qvtest::RecordingSink sink_;
  CParcelDlg bag_;
  CEmailDlg mail_;
  MailListener listener_;
};

// Mails come back in descending id order (9, 7, 5); the second add of id 5 is accepted but keeps
// the first title and does not add a row.
TEST_F(EmailDlgTest, MailsAreListedOnceSortedAndCounted) {
  CEmailDlg::m_SAllEmailCount = 3;
  EXPECT_TRUE(mail_.AddEmailItem(5, 0, "five", 0));
  EXPECT_TRUE(mail_.AddEmailItem(9, 1, "nine", 1));
  EXPECT_TRUE(mail_.AddEmailItem(7, 0, "seven", 2));
  EXPECT_TRUE(mail_.AddEmailItem(5, 1, "again", 0));
  mail_.ModifyEmailPos();
  // Three mails, not four, because the duplicate id was ignored.
  ASSERT_EQ(mail_.GetEmailCount(), 3);
  EXPECT_EQ(mail_.GetEmailAt(0)->dwEmailID, 9u);
  EXPECT_EQ(mail_.GetEmailAt(1)->dwEmailID, 7u);
  EXPECT_EQ(mail_.GetEmailAt(2)->dwEmailID, 5u);
  EXPECT_STREQ(mail_.SeekEmailItem(5)->strTitle.c_str(), "five");
  // Counts mails whose state argument is 0: ids 5 and 7.
  EXPECT_EQ(mail_.GetCloseEmailCount(), 2u);
  EXPECT_FLOAT_EQ(mail_.GetListHeight(), mail_.GetRowHeight() * 3);
  EXPECT_TRUE(mail_.DeleteEmailItem(7));
  EXPECT_TRUE(mail_.DeleteEmailItem(70));  // not listed: nothing changes
  EXPECT_EQ(mail_.GetEmailCount(), 2);
  // Deleting a listed mail also lowers the static total from 3 to 2; the unlisted id 70 changed
  // neither.
  EXPECT_EQ(CEmailDlg::m_SAllEmailCount, 2);
  EXPECT_EQ(mail_.GetCloseEmailCount(), 1u);
}

// A hidden show still requests the list; a second show of the same kind does not ask again.
TEST_F(EmailDlgTest, ShowingAsksForTheListOnceEvenWhenHiding) {
  EXPECT_TRUE(mail_.ShowEmailDlg(false, 1));
  EXPECT_EQ(listener_.lists, 1);
  EXPECT_TRUE(mail_.ShowEmailDlg(true, 1));
  EXPECT_EQ(listener_.lists, 1);
  EXPECT_TRUE(mail_._GetVisiable());
  EXPECT_FLOAT_EQ(mail_._GetX(), 307);
  EXPECT_FLOAT_EQ(mail_._GetY(), 201);
  // After SetQuestEmail, showing with kind 2 asks for the list again and places the window at a
  // different height.
  CEmailDlg::SetQuestEmail();
  mail_.ShowEmailDlg(true, 2);
  EXPECT_EQ(listener_.lists, 2);
  EXPECT_FLOAT_EQ(mail_._GetY(), 75);
}

TEST_F(EmailDlgTest, SelectingOpensAnUnreadMailAndShowsAReadOneItHolds) {
  mail_.AddEmailItem(11, 0, "unread", 0);
  mail_.AddEmailItem(12, 1, "read", 2);
  Select(11);
  ASSERT_EQ(listener_.opens.size(), 1u);
  // The unread mail is opened with extra 0, the read one below with extra 1.
  EXPECT_EQ(listener_.opens[0], (std::vector<int>{11, 1, 0}));
  Select(12);
  EXPECT_EQ(listener_.opens.back(), (std::vector<int>{12, 1, 1}));
  tagStrEmailBuffer content = Content(12, {});
  // The buffer arrives only after the select, so the reading page shows the mail that was asked
  // for.
  mail_.GetEmailBuffer(12, &content);
  EXPECT_TRUE(mail_.IsReadingShown());
  EXPECT_STREQ(mail_.GetHeaderText(0).c_str(), "system");
  EXPECT_STREQ(mail_.GetBodyText().c_str(), "body text");
  EXPECT_STREQ(mail_.GetDaysText().c_str(), "2");
  EXPECT_STREQ(mail_.GetHoursText().c_str(), "1");
  Select(12);  // held now: shown without asking
  EXPECT_EQ(listener_.opens.size(), 2u);
  EXPECT_TRUE(mail_.SeekEmailItem(12)->cbSelect);
  EXPECT_FALSE(mail_.SeekEmailItem(11)->cbSelect);
}

// Content for an id not in the list, and a null buffer for a listed id, must both leave the mail's
// stored text empty.
TEST_F(EmailDlgTest, AnUnknownIdOrANullBufferChangesNothing) {
  mail_.AddEmailItem(4, 0, "title", 0);
  tagStrEmailBuffer content = Content(4, {});
  mail_.GetEmailBuffer(9, &content);
  mail_.GetEmailBuffer(4, nullptr);
  EXPECT_TRUE(mail_.SeekEmailItem(4)->content.strText[0].empty());
  // Taking attachments of an unknown id must not raise the delete question.
  mail_.HideEmailLeal(9);
  EXPECT_FALSE(mail_.IsConfirmShown());
}

// A negative hours value is read as unsigned: 4294967295 / 24 = 178956970 days with 15 hours left
// over.
TEST_F(EmailDlgTest, HoursLeftMinusOneReadUnsigned) {
  mail_.AddEmailItem(3, 0, "t", 0);
  Select(3);
  tagStrEmailBuffer content = Content(3, {});
  content.nValue = -1;
  mail_.GetEmailBuffer(3, &content);
  EXPECT_STREQ(mail_.GetDaysText().c_str(), "178956970");
  EXPECT_STREQ(mail_.GetHoursText().c_str(), "15");
}

TEST_F(EmailDlgTest, AttachmentsFillFiveCellsInAscendingOrderThenAreCollectedAndTheMailDeleted) {
  mail_.AddEmailItem(21, 0, "gift", 0);
  Select(21);
  // Seven attachments, but only the five lowest ids (101 to 110) fill the cells; 120 and 999 are
  // not shown.
  tagStrEmailBuffer content = Content(21, {{120, 1}, {104, 4}, {102, 2}, {110, 1}, {101, 100}, {103, 3}, {999, 9}});
  mail_.GetEmailBuffer(21, &content);
  const int expected[] = {101, 102, 103, 104, 110};
  for (int i = 0; i < CEmailDlg::kAttachmentCells; ++i) {
    EXPECT_EQ(mail_.GetAttachment(i).GetItemID(), expected[i]) << i;
    EXPECT_TRUE(mail_.GetAttachment(i).GetVisiable()) << i;
  }
  // Cell 1 holds id 102 with its amount 2.
  EXPECT_EQ(mail_.GetAttachment(1).GetAmount(), 2);
  EXPECT_TRUE(mail_.GetTakeButton().Visiable());
  // Deleting stays disabled while the mail still holds attachments.
  EXPECT_FALSE(mail_.GetDeleteButton()._GetEnable());
  // A click on a cell only explains the take button.
  DBLCLKItemEvent click(101, 100, 0);
  mail_.GetAttachment(0).FireEvent(DBLCLKItemEvent::DBLCLKItem, click);
  ASSERT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(sink_.boxes[0], "请点击收取附件按钮，收取道具");
  // Take: the lobby asks, the server answers, the window asks whether to delete.
  mail_.GetTakeButton().FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
  // Taking sends action 2 for the mail being read; the window waits for the answer played next.
  EXPECT_EQ(listener_.opens.back(), (std::vector<int>{21, 2, 1}));
  // Plays the server's confirmation: the attachments are cleared, the cells hidden and the delete
  // question raised.
  mail_.HideEmailLeal(21);
  EXPECT_TRUE(mail_.SeekEmailItem(21)->content.mapAttachment.empty());
  EXPECT_TRUE(mail_.IsConfirmShown());
  EXPECT_STREQ(mail_.GetQuestion().c_str(), "附件已收取，是否删除邮件?");
  EXPECT_FALSE(mail_.GetAttachment(0)._GetVisiable());
  mail_.GetConfirmDeleteButton().FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
  // Confirming sends action 3; the mail leaves the list only when DeleteEmailItem is called.
  EXPECT_EQ(listener_.opens.back(), (std::vector<int>{21, 3, 1}));
  CEmailDlg::m_SAllEmailCount = 1;
  mail_.DeleteEmailItem(21);
  EXPECT_EQ(mail_.GetEmailCount(), 0);
  EXPECT_EQ(CEmailDlg::m_SAllEmailCount, 0);
  EXPECT_FALSE(mail_.IsReadingShown());
}

// A separate window and sink with no item table, so this test sees the refusal message and its
// caption.
TEST_F(EmailDlgTest, AttachmentsWithoutAnItemTableAreRefusedWithTheMessage) {
  qvtest::RecordingSink sink;
  CEmailDlg mail;
  // The init result is not checked here; only the message box matters.
  mail.InitEmailDlg(&sink);
  mail.AddEmailItem(1, 1, "t", 0);
  mail.ModifyEmailPos();
  NEngine::EventScrollChanged top(0, 0);
  mail.GetListView().FireEvent(NEngine::SCROLL_CHANGED_V, top);
  FlexEventTtenEmail event(&mail.GetRow(0));
  mail.GetRow(0).FireEvent(FlexEventTtenEmail::EventEmailSelect, event);
  tagStrEmailBuffer content = Content(1, {{101, 1}});
  mail.GetEmailBuffer(1, &content);
  ASSERT_EQ(sink.boxes.size(), 1u);
  EXPECT_EQ(sink.boxes[0], "道具加载失败，请重新下载！");
  EXPECT_EQ(sink.captions[0], "邮件提示");
}

// The length rule counts bytes of the input text: nine two-byte characters are refused, ten are
// sent.
TEST_F(EmailDlgTest, ComposingSendsTwentyBytesOrMoreThenWaitsForTimer17) {
  mail_.GetComposeTab().FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
  EXPECT_TRUE(mail_.IsComposePage());
  mail_.GetComposeInput().SetContent("一二三四五六七八九");  // 18 bytes
  mail_.GetSendButton().FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
  // A refused mail raises a message box and sends nothing.
  EXPECT_TRUE(listener_.sent.empty());
  ASSERT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(sink_.boxes[0], "　　邮件内容不得少于10个字！");
  mail_.GetComposeInput().SetContent("一二三四五六七八九十");  // 20 bytes
  mail_.GetSendButton().FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
  ASSERT_EQ(listener_.sent.size(), 1u);
  const tagStrSendEmailBuffer& sent = listener_.sent[0];
  // The first two texts and the extra string come from the window, not from the input.
  EXPECT_STREQ(sent.strText[0].c_str(), "wwww");
  EXPECT_STREQ(sent.strText[1].c_str(), "sssssss");
  EXPECT_STREQ(sent.strText[2].c_str(), "一二三四五六七八九十");
  EXPECT_STREQ(sent.strExtra.c_str(), "http:");
  EXPECT_EQ(sent.mapAttachment, (AttachmentMap{{1, 1}}));
  // After sending, the button stays disabled until the window's own send timer fires.
  EXPECT_FALSE(mail_.GetSendButton()._GetEnable());
  mail_.OnGameTimer(16, 0, 1, 0);  // another timer's id changes nothing
  // Still disabled after 9990 of the test clock; the next 20 pass the timer's period and re-enable
  // it.
  Run(9990);
  EXPECT_FALSE(mail_.GetSendButton()._GetEnable());
  Run(20);
  EXPECT_TRUE(mail_.GetSendButton()._GetEnable());
}

// With 25 mails sorted by descending id and the list scrolled down three row heights, row i must
// show mail 22 - i at height h times i.
TEST_F(EmailDlgTest, ScrollingFillsTheRowsFromTheFirstVisibleMail) {
  for (uint32_t id = 1; id <= 25; ++id) mail_.AddEmailItem(id, 0, "m", 0);
  mail_.ModifyEmailPos();
  const float h = mail_.GetRowHeight();
  ASSERT_GT(h, 0);
  // A negative offset scrolls the list down, so the first visible mail is the fourth one.
  NEngine::EventScrollChanged scrolled(0, -3 * h);
  mail_.GetListView().FireEvent(NEngine::SCROLL_CHANGED_V, scrolled);
  for (int i = 0; i < CEmailDlg::kRows; ++i) {
    EXPECT_EQ(mail_.GetRow(i).GetEmailID(), 25 - 3 - i) << i;
    EXPECT_FLOAT_EQ(mail_.GetRow(i)._GetY(), h * i) << i;
  }
}

// Rows and the type tip are driven directly, without any mail in the list.
TEST_F(EmailDlgTest, ARowShowsItsKindAndReadState) {
  CEmailItem& row = mail_.GetRow(0);
  row.FillItem(1, 1, "service", 2, false);
  EXPECT_EQ(row.GetTitle().GetColor(), CEmailItem::kReadColour);
  row.FillItem(2, 0, "odd", 7, false);  // unknown kind: pictures and colour stay
  EXPECT_EQ(row.GetTitle().GetColor(), CEmailItem::kReadColour);
  EXPECT_STREQ(row.GetTitle().GetText().c_str(), "odd");
  CEmailTypeTitle& tip = mail_.GetTypeTitle();
  tip.ShowReadState(0);
  EXPECT_STREQ(tip.GetText().c_str(), "此邮件尚未阅读");
  tip.ShowKind(1);
  EXPECT_STREQ(tip.GetText().c_str(), "此邮件为交易所邮件");
  // An out-of-range kind keeps the text shown by the previous call.
  tip.ShowKind(-1);
  EXPECT_STREQ(tip.GetText().c_str(), "此邮件为交易所邮件");
}

}  // namespace

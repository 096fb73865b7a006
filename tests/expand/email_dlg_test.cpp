#include "expand/email_dlg.h"

#include <gtest/gtest.h>

namespace {

TEST(EmailDlgTest, MailsAreListedOnceCountedAndDeleted) {
  CEmailDlg mail;
  ASSERT_TRUE(mail.InitEmailDlg(nullptr));
  CEmailDlg::m_SAllEmailCount = 3;
  EXPECT_TRUE(mail.AddEmailItem(1, 0, "one", 0));
  EXPECT_TRUE(mail.AddEmailItem(2, 1, "two", 0));
  EXPECT_TRUE(mail.AddEmailItem(1, 0, "again", 0));
  ASSERT_EQ(mail.GetEmails().size(), 2u);
  EXPECT_EQ(mail.GetCloseEmailCount(), 1u);
  mail.ModifyEmailPos();
  EXPECT_FLOAT_EQ(mail.GetListHeight(), CEmailDlg::kRowPanelHeight / 3 * 2);
  EXPECT_TRUE(mail.DeleteEmailItem(1));
  EXPECT_EQ(mail.GetEmails().size(), 1u);
  EXPECT_EQ(CEmailDlg::m_SAllEmailCount, 2);
}

TEST(EmailDlgTest, BuffersReachOnlyListedMailsAndAttachmentsAreEmptied) {
  CEmailDlg mail;
  mail.InitEmailDlg(nullptr);
  mail.AddEmailItem(4, 0, "title", 0);
  tagStrEmailBuffer buffer;
  buffer.nEmailID = 4;
  buffer.strText[0] = "body";
  buffer.mapAttachment[10] = 2;
  mail.GetEmailBuffer(9, &buffer);
  mail.GetEmailBuffer(4, nullptr);
  EXPECT_FALSE(mail.GetEmails()[0]->bHasContent);
  mail.GetEmailBuffer(4, &buffer);
  EXPECT_TRUE(mail.GetEmails()[0]->bHasContent);
  EXPECT_EQ(mail.GetEmails()[0]->content.mapAttachment.size(), 1u);
  mail.HideEmailLeal(4);
  EXPECT_TRUE(mail.GetEmails()[0]->content.mapAttachment.empty());
  EXPECT_FALSE(mail.GetQuestion().empty());
}

}  // namespace

// The requests of the bag, the level-award box, the mail window, the trading exchange and the
// registration dialog, and the hall server's replies to them.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "depict/sign_circus.h"
#include "engine/net/json_text.h"
#include "engine/resources/music.h"
#include "expand/email_dlg.h"
#include "expand/expand_events.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "parlor/app/common/bounded_text.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/hall/messages/hall_message_reading.h"
#include "parlor/views/guest/user_regedit.h"
#include "parlor/views/guest/user_regedit_tips.h"
#include "parlor/views/panels/event_notify.h"
#include "parlor/views/strips/level_award.h"
#include "parlor/views/strips/tool_item_view.h"
#include "parlor/views/title/go_back_view.h"

using hall_reading::Args;
using hall_reading::List;
using hall_reading::ReadText;
using NEngine::SocketEvent;
using NEngine::TResult;

namespace {

// Values of tagStoreDesc::Type. A 3 opens the level-award box with the item's award list; a 4 is
// sent to the server as useProp.
constexpr uint8_t kPackageItem = 3;
constexpr uint8_t kUsableItem = 4;

// One row of the buy or the sell page.
struct tagOffer {
  // The fields are handed to the exchange in the order the page's handler read them from the row.
  int32_t a = 0, b = 0, c = 0, d = 0;
  std::string first, second;
};

// The second message box's OK: the player confirmed the purchase of the offer.
void BuyConfirmed(int32_t offerId) {
  // The hall is looked up when the player clicks OK, so a hall that is gone by then sends nothing.
  if (CHallViewItem* hall = g_GlobalUnit.HallView()) hall->OnBuyItem(offerId);
}

// A null entry becomes an empty string, so a missing text gives an empty field.
std::string TextOf(const Json::Value& value) { return value.isNull() ? std::string() : value.asString(); }

const Json::Value& Entry(const Json::Value& value, const char* what) {
  // Throws CHallReplyRefused with the given text when a list entry is not an array. The callers
  // use this only as a check and drop the returned reference.
  if (!value.isArray()) throw CHallReplyRefused(what);
  return value;
}

}  // namespace

TResult CHallViewItem::OnUseProp(const DBLCLKItemEvent& event) {
  CParcelDlg* bag = g_GlobalUnit.m_pParcelDlg;
  // A missing bag or a zero click count does nothing; every path still returns handled.
  if (!bag || event.m_cbClick == 0) return NEngine::TR_HANDLED;
  const ItemTable& table = *bag->getItemTable();
  const auto found = table.find(event.m_wItemID);
  // An item missing from the bag's table, or one with a null description, is ignored.
  if (found == table.end() || !found->second) return NEngine::TR_HANDLED;
  const tagStoreDesc& desc = *found->second;
  if (desc.Type == kPackageItem) {
    CLevelAward* award = g_GlobalUnit.m_pLevelAward;
    // Both levels are compared as unsigned. For example, a player at level 5 with a limit of 10
    // stops here, and so does a missing award box.
    if (!award || static_cast<uint32_t>(g_GlobalUnit.m_UserData.nLevel) < static_cast<uint32_t>(desc.LevelLimited)) {
      return NEngine::TR_HANDLED;
    }
    // The box is shown only when LoadAwardItems accepts the item's Useinfo text together with its
    // id.
    if (award->LoadAwardItems(desc.Useinfo.c_str(), static_cast<int32_t>(event.m_wItemID))) award->ShowLevelAward(true);
  } else if (desc.Type == kUsableItem) {
    // A usable item plays sound 0 and then asks the server to use it.
    if (m_MessageViews.pMusic) m_MessageViews.pMusic->Play(0, 1, 0);
    if (m_MessageViews.pHallSocket) m_MessageViews.pHallSocket->Call("%s%d%", "useProp", static_cast<int32_t>(event.m_wItemID));
  }
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnUserItem(const UserItemEvent& event) {
  // Sends the same useProp request as a usable bag item, but without the type or level checks.
  if (m_MessageViews.pHallSocket) m_MessageViews.pHallSocket->Call("%s%d%", "useProp", static_cast<int32_t>(event.m_wItemID));
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnUsePropResult(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  const int32_t itemId = args[0u].asInt();
  // A non-zero second argument means success and hides the level-award box. Zero shows a notice
  // that names the item id.
  if (args[1u].asInt() != 0) {
    if (g_GlobalUnit.m_pLevelAward) g_GlobalUnit.m_pLevelAward->_SetVisiable(false);
    return NEngine::TR_HANDLED;
  }
  char text[128];
  // snprintf cuts the text to the 128-byte buffer.
  std::snprintf(text, sizeof text, "道具使用失败...(道具编号:%d)", itemId);
  ShowHallNotice(text, true);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnGetEmailList(const EventGetMailList&) {
  if (m_MessageViews.pHallSocket) m_MessageViews.pHallSocket->Call("%s%", "getMailList");
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnMailListResult(const SocketEvent& event) {
  struct Mail {
    uint32_t id;
    uint8_t state;
    std::string title;
    uint8_t kind;
  };
  std::vector<Mail> mails;
  // Every mail is read before any is shown. A malformed entry throws from Entry, so the mailbox
  // gets nothing from that reply.
  for (const Json::Value& entry : List(Args(event)[0u])) {
    Entry(entry, "a mail is not an array");
    mails.push_back({entry[0u].asUInt(), static_cast<uint8_t>(entry[1u].asInt()), TextOf(entry[2u]),
                     static_cast<uint8_t>(entry[3u].asInt())});
  }
  CEmailDlg* mailbox = g_GlobalUnit.m_pEmailDlg;
  if (!mailbox) return NEngine::TR_HANDLED;
  int32_t unread = 0;
  for (const Mail& mail : mails) {
    mailbox->AddEmailItem(mail.id, mail.state, mail.title.c_str(), mail.kind);
    // State 0 counts as unread.
    if (mail.state == 0) ++unread;
  }
  mailbox->ModifyEmailPos();
  const int32_t count = static_cast<int32_t>(mails.size());
  // The sound, the stored total and the badge change only when the reply holds more mails than
  // m_SAllEmailCount. With 5 stored, a reply of 5 or fewer only adds the rows.
  if (count > CEmailDlg::m_SAllEmailCount) {
    if (m_MessageViews.pMusic) m_MessageViews.pMusic->Play(1, 1, 0);
    CEmailDlg::m_SAllEmailCount = count;
    if (g_GlobalUnit.m_pToolItemView) g_GlobalUnit.m_pToolItemView->SetEmailCount(unread, 2);
  }
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnOpenEmail(const EventOPenEmail& event) {
  static const char* const kRequests[] = {"openMail", "getPropMail", "deleteMail"};
  // A mail id of 0xFFFFFFFF shows the fetch-failure notice and sends nothing.
  if (event.m_dwEmailID == 0xFFFFFFFFu) {
    ShowHallNotice("　　　获取邮件失败", true);
    return NEngine::TR_HANDLED;
  }
  // Actions 1 to 3 select openMail, getPropMail or deleteMail. Any other action sends nothing,
  // which also keeps the index inside the table.
  if (event.m_nAction >= 1 && event.m_nAction <= 3 && m_MessageViews.pHallSocket) {
    m_MessageViews.pHallSocket->Call("%s%d%", kRequests[event.m_nAction - 1], static_cast<int32_t>(event.m_dwEmailID));
  }
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnOpenMailResult(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  tagStrEmailBuffer buffer;
  buffer.nEmailID = args[0u].asInt();
  // Argument layout: 0 is the id, 1 to 3 and 5 to 6 are texts, 4 is the attachment list and 7 is a
  // value.
  buffer.nValue = args[7u].asInt();
  buffer.strText[0] = TextOf(args[1u]).c_str();
  buffer.strText[1] = TextOf(args[2u]).c_str();
  buffer.strText[2] = TextOf(args[3u]).c_str();
  buffer.strText[3] = TextOf(args[5u]).c_str();
  buffer.strText[4] = TextOf(args[6u]).c_str();
  // A malformed attachment throws before the mailbox is touched.
  for (const Json::Value& attachment : List(args[4u])) {
    Entry(attachment, "an attachment is not an array");
    // The first entry of an item id is kept.
    buffer.mapAttachment.emplace(attachment[0u].asInt(), attachment[1u].asInt());
  }
  CEmailDlg* mailbox = g_GlobalUnit.m_pEmailDlg;
  if (!mailbox) return NEngine::TR_HANDLED;
  mailbox->GetEmailBuffer(static_cast<uint32_t>(buffer.nEmailID), &buffer);
  // When GetCloseEmailCount returns more than zero, the badge shows that count with mode 1;
  // otherwise the badge is cleared with mode 0.
  const uint32_t unread = mailbox->GetCloseEmailCount();
  if (g_GlobalUnit.m_pToolItemView) {
    if (unread > 0) g_GlobalUnit.m_pToolItemView->SetEmailCount(static_cast<int32_t>(unread), 1);
    else g_GlobalUnit.m_pToolItemView->SetEmailCount(0, 0);
  }
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnGetPropMailOK(const SocketEvent& event) {
  const int32_t mailId = Args(event)[0u].asInt();
  // A mail id of -1 is returned unhandled and hides nothing.
  if (mailId == -1) return NEngine::TR_UNHANDLED;
  if (g_GlobalUnit.m_pEmailDlg) g_GlobalUnit.m_pEmailDlg->HideEmailLeal(static_cast<uint32_t>(mailId));
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnDeleteMailOK(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  const int32_t mailId = args[0u].asInt();
  const int32_t result = args[1u].asInt();
  // Result 1 removes the mail's row and result 2 shows a box; any other result changes nothing.
  if (result == 1) {
    if (g_GlobalUnit.m_pEmailDlg) g_GlobalUnit.m_pEmailDlg->DeleteEmailItem(static_cast<uint32_t>(mailId));
  } else if (result == 2) {
    g_GlobalUnit.ShowMessageBox("删除邮件失败，道具未领取。", "邮件系统", 1, -1);
  }
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnSendEmail(const NEngine::CEventArgs& args) {
  // The event arrives as the base type. One of any other type shows the failure notice and sends
  // nothing.
  const EventSendEmail* event = dynamic_cast<const EventSendEmail*>(&args);
  if (!event) {
    ShowHallNotice("邮件发送失败，请稍候再试。", true);
    return NEngine::TR_HANDLED;
  }
  const tagStrSendEmailBuffer& mail = event->m_Buffer;
  // Attachments become an array of [key, value] pairs in the map's order.
  Json::Value attachments(Json::arrayValue);
  for (const auto& entry : mail.mapAttachment) {
    Json::Value pair(Json::arrayValue);
    pair.append(entry.first);
    pair.append(entry.second);
    attachments.append(pair);
  }
  Json::Value message;
  message["func"] = "sendMail";
  // The args are, in order, the three texts, the attachment array and the extra text.
  Json::Value& values = message["args"] = Json::Value(Json::arrayValue);
  values.append(mail.strText[0].c_str());
  values.append(mail.strText[1].c_str());
  values.append(mail.strText[2].c_str());
  values.append(attachments);
  values.append(mail.strExtra.c_str());
  if (m_MessageViews.pHallSocket) m_MessageViews.pHallSocket->CallJson(message);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnSendMailOK(const SocketEvent&) {
  ShowHallNotice("　　　邮件发送成功", false);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnBuyAndoversell(const BuyAndoversellEvent& event) {
  NEngine::CExpandSocket* hall = m_MessageViews.pHallSocket;
  if (!hall) return NEngine::TR_HANDLED;
  const int32_t s1 = event.m_nSearch[0], s2 = event.m_nSearch[1];
  // Action 0 searches with no text, 1 asks for the sell page, 2 searches with the typed text, and
  // 3 waits for confirmation before buying. Action 4 lists an item for sale, 5 cancels a sale, and
  // 6 searches with no text in mode 1 or 2 depending on the flag.
  switch (event.m_cbAction) {
    case 0:
      hall->Call("%s%s%d%d%d%", "serchItem", "", 0, s1, s2);
      break;
    case 1:
      hall->Call("%s%", "getSellPanl");
      break;
    case 2:
      hall->Call("%s%s%d%d%d%", "serchItem", event.m_strSearch.c_str(), 0, s1, s2);
      break;
    case 3:
      // Nothing is bought before the player confirms in the second message box.
      m_pPendingBuySocket = hall;
      // The socket is kept so that OnBuyItem, reached later through the confirm callback, sends on
      // the same connection; the offer id travels through the callback itself.
      m_nPendingBuyOffer = event.m_nValue[0];
      // Without the second message box the buy is never confirmed, so nothing is sent.
      if (g_GlobalUnit.m_pSecondNotify) {
        g_GlobalUnit.m_pSecondNotify->SetConfirm(&BuyConfirmed, m_nPendingBuyOffer);
        g_GlobalUnit.m_pSecondNotify->ShowNotify(event.m_strNotice.c_str(), CEventNotify::kConfirmLayout, -1);
      }
      break;
    case 4:
      hall->Call("%s%d%d%d%", "sellItem", event.m_nValue[1], event.m_nValue[2], event.m_nValue[3]);
      break;
    case 5:
      hall->Call("%s%d%", "sellCancel", event.m_nValue[0]);
      break;
    case 6:
      hall->Call("%s%s%d%d%d%", "serchItem", "", event.m_bFlag ? 1 : 2, s1, s2);
      break;
    default:
      break;
  }
  return NEngine::TR_HANDLED;
}

void CHallViewItem::OnBuyItem(int32_t offerId) {
  // Sends only after action 3 has set a socket. That socket is never cleared here, so a later
  // confirmation reuses it.
  if (m_pPendingBuySocket) m_pPendingBuySocket->Call("%s%d%", "buyItem", offerId);
}

TResult CHallViewItem::OnBuyPanlInfo(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  const int32_t page = args[0u].asInt();
  const int32_t pages = args[1u].asInt();
  std::vector<tagOffer> offers;
  // All offers are read before the exchange is touched. A buy row is laid out as [a, b, c, first
  // text, d, second text].
  for (const Json::Value& entry : List(args[2u])) {
    Entry(entry, "an offer is not an array");
    tagOffer offer;
    offer.a = entry[0u].asInt(), offer.b = entry[1u].asInt(), offer.c = entry[2u].asInt();
    offer.first = TextOf(entry[3u]);
    offer.d = entry[4u].asInt();
    offer.second = TextOf(entry[5u]);
    offers.push_back(offer);
  }
  CMerchandise* exchange = g_GlobalUnit.m_pMerchandise;
  if (!exchange) return NEngine::TR_HANDLED;
  // The old rows are cleared before the new ones are added and the view is drawn from row 0. An
  // empty list therefore leaves an empty page with a zero-sized scroll bar.
  exchange->SetPage(page, pages);
  exchange->ClearBuyData();
  exchange->ShowBuyScrollBar(true, static_cast<int32_t>(offers.size()));
  for (const tagOffer& offer : offers) {
    exchange->AddBuyItem(offer.a, offer.b, offer.c, offer.d, offer.first.c_str(), offer.second.c_str());
  }
  exchange->ShowBuyData(0);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnSellPanlInfo(const SocketEvent& event) {
  std::vector<tagOffer> offers;
  // A sell row is laid out as [a, b, c, d, text] and has no second text.
  for (const Json::Value& entry : List(Args(event)[0u])) {
    Entry(entry, "an offer is not an array");
    tagOffer offer;
    offer.a = entry[0u].asInt(), offer.b = entry[1u].asInt(), offer.c = entry[2u].asInt(), offer.d = entry[3u].asInt();
    offer.first = TextOf(entry[4u]);
    offers.push_back(offer);
  }
  CMerchandise* exchange = g_GlobalUnit.m_pMerchandise;
  if (!exchange) return NEngine::TR_HANDLED;
  exchange->clearStoversellData();
  exchange->ShowStoversellScrollBar(true, static_cast<int32_t>(offers.size()));
  for (const tagOffer& offer : offers) exchange->AddOversellItem(offer.a, offer.b, offer.c, offer.d, offer.first.c_str());
  exchange->ShowStoversellData(0);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnUserRegedit(const EventUserRegedit& event) {
  const tagRegeditInfo* info = event.m_pInfo;
  ISignCircus* digest = m_MessageViews.pSignCircus;
  // Room for a 32-character digest and its terminator.
  char passMD5[33] = {};
  // Without the sign-up component there is no digest to send: nothing is sent.
  if (!info || !digest || !digest->MakeMD5(info->password.c_str(), passMD5)) return NEngine::TR_UNHANDLED;
  // fastJoin carries the account, digest, nickname and choice. The account is saved below even
  // when there is no hall socket to send it on.
  if (m_MessageViews.pHallSocket) {
    m_MessageViews.pHallSocket->Call("%s%s%s%s%d%", "fastJoin", info->account.c_str(), passMD5,
                                     info->nickname.c_str(), info->choice);
  }
  parlor::CopyBounded(m_SaveAccount.szAccount, info->account.c_str());
  // The digest is all the later logins need: the typed password is kept nowhere, and Login is
  // handed none.
  std::memset(m_SaveAccount.szPassword, 0, sizeof m_SaveAccount.szPassword);
  parlor::CopyBounded(m_SaveAccount.szPassMD5, passMD5);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnFastJoinResult(const SocketEvent& event) {
  const int32_t result = Args(event)[0u].asInt();
  CUserRegedit* dialog = m_MessageViews.pUserRegedit;
  // On result 1 the player is logged in with the account just saved, the view goes back and the
  // dialog is hidden.
  if (result == 1) {
    ShowHallNotice("您已经成功注册QV游戏，请尽兴享受比赛乐趣，缤纷大奖等着您赢取。", false);
    ConnectSavedAccount();
    GoBackView();
    if (dialog) dialog->_SetVisiable(false);
  } else if (dialog) {
    // Any failure other than 2 is shown on the nickname row, so result 3, for example, reports the
    // nickname as taken.
    const bool accountTaken = result == 2;
    COneInfoEdit& row = accountTaken ? dialog->accountRow : dialog->nicknameRow;
    row.SetPromptText(accountTaken ? "账户已存在，请重新输入" : "昵称已被使用，请重新填写");
    // The chosen row shows its tip background and icon image 1.
    row.tipBack._SetVisiable(true);
    row.stateIcon.SetImage(1);
    row.stateIcon._SetVisiable(true);
  }
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnRegisterButton(const NEngine::CEventArgs&) {
  // Each view is skipped when it is absent.
  if (CUserRegedit* dialog = m_MessageViews.pUserRegedit) dialog->_SetVisiable(true);
  if (CUserRegeditTips* tips = m_MessageViews.pUserRegeditTips) tips->_SetVisiable(false);
  return NEngine::TR_HANDLED;
}

// Logs in as an account, not a guest, using m_SaveAccount. ConnectLogin returns false only when a
// configured login host cannot be connected.
bool CHallViewItem::ConnectSavedAccount() { return ConnectLogin(m_SaveAccount, false); }

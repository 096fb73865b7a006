// The lobby's end of Expand's windows for the end-to-end tests: logs in to the test bed's login
// and hall servers, turns the windows' events into hall requests and the hall's replies into
// calls of the windows, as the lobby's hall view does.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event_set.h"
#include "engine/net/expand_socket.h"
#include "expand/email_dlg.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "engine/core/memory_manager.h"
#include "expand/expand_events.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/expand/recording_sink.h"

namespace qvtest {

// Also a RecordingSink, so the windows' message boxes, tips and item table pass through it just as
// through the plain sink the unit tests use.
class HallLink : public RecordingSink, public NEngine::CEventSet {
 public:
  // Creates both connections and hooks every reply name on each.
  HallLink();
  ~HallLink() override;
  HallLink(const HallLink&) = delete;
  HallLink& operator=(const HallLink&) = delete;

  // Logs "alice" in at the login server and then at the hall it names; the user record and the
  // bag entries of the login reply are kept. False when either step fails.
  bool Login(int loginPort);
  // Hooks the windows' events and fills the bag from the login reply.
  void Attach(CParcelDlg& bag, CEmailDlg& mail, CMerchandise& market);
  // Runs the message loop until the hall has sent a reply of that name (counted from the
  // start); false after 15 s.
  bool WaitFor(const std::string& reply, size_t count = 1);
  // Counts every reply of that name received since construction, not since the last wait.
  size_t Received(const std::string& reply) const;

  // Every market request in arrival order, including actions that sent nothing.
  std::vector<BuyAndoversellEvent> trades;

 private:
  // Handles every hooked reply: updates the attached windows, then records the reply's name.
  NEngine::TResult OnReply(const NEngine::CEventArgs& args);
  NEngine::TResult OnUseProp(const NEngine::CEventArgs& args);
  NEngine::TResult OnGetEmailList(const NEngine::CEventArgs& args);
  NEngine::TResult OnOpenEmail(const NEngine::CEventArgs& args);
  NEngine::TResult OnSendEmail(const NEngine::CEventArgs& args);
  NEngine::TResult OnBuyAndoversell(const NEngine::CEventArgs& args);

  // The login connection is used only during Login; every later request goes through the hall
  // connection.
  std::unique_ptr<NEngine::CExpandSocket> m_pLogin;
  std::unique_ptr<NEngine::CExpandSocket> m_pHall;
  // Reply names in arrival order; WaitFor and Received count over this.
  std::vector<std::string> m_vecReplies;
  // The whole userLoginResult message; Attach reads the bag entries from it, so Attach must follow
  // a successful Login.
  Json::Value m_LoginReply;
  // Null until Attach; OnReply and OnUseProp skip their window work while these are unset.
  CParcelDlg* m_pBag = nullptr;
  CEmailDlg* m_pMail = nullptr;
  CMerchandise* m_pMarket = nullptr;
};

namespace hall_link_detail {

// Only replies named here are hooked, so a name missing from this list is never recorded and
// waiting for it times out.
inline const char* const kReplies[] = {"userLoginResult", "loginResult",    "GlobalDicResult", "usePropResult",
                                       "mailListResult",  "openMailResult", "getPropMailOK",   "deleteMailOK",
                                       "sendMailOK",      "buyPanlInfo",    "sellPanlInfo",    "sendMsg"};

}  // namespace hall_link_detail

inline HallLink::HallLink()
    : m_pLogin(std::make_unique<NEngine::CExpandSocket>("登陆连接", false)),
      m_pHall(std::make_unique<NEngine::CExpandSocket>("大厅连接", false)) {
  user.nLevel = 5;
  // Both sockets get the same hooks, so a reply is recorded whichever server sends it.
  for (NEngine::CExpandSocket* socket : {m_pLogin.get(), m_pHall.get()}) {
    for (const char* reply : hall_link_detail::kReplies) socket->HookEvent(reply, NEngine::TCallBack(&HallLink::OnReply, this));
  }
}

inline HallLink::~HallLink() = default;

inline size_t HallLink::Received(const std::string& reply) const {
  size_t count = 0;
  for (const std::string& name : m_vecReplies) count += name == reply ? 1 : 0;
  return count;
}

inline bool HallLink::WaitFor(const std::string& reply, size_t count) {
  return PumpUntil([&] { return Received(reply) >= count; });
}

inline bool HallLink::Login(int loginPort) {
  if (!m_pLogin->ConnectMesh("127.0.0.1", static_cast<unsigned short>(loginPort))) return false;
  // Connecting is asynchronous: the message loop must run until the socket reports it is connected
  // before anything is sent.
  if (!PumpUntil([&] { return m_pLogin->GetConnectState() == NEngine::SOCKET_STATE_CONNECTED; })) return false;
  // The account "alice" with the password "pw", by its MD5 digest.
  m_pLogin->Call("%s%s%s%d%", "onConnect", "alice", "8fe4c11451281c094a6578e6ddbf5eed", 0);
  if (!WaitFor("userLoginResult")) return false;
  const Json::Value& args = m_LoginReply["args"];
  // args[0] is 1 on success; args[1] and args[2] name the hall's host and port, args[3] is passed
  // on to the hall's onConnect, args[4] is the user record.
  if (args[0].asInt() != 1) return false;
  const Json::Value& record = args[4];
  std::strncpy(user.szNickName, record["nickname"].asCString(), sizeof user.szNickName - 1);
  user.nMoney = record["money"].asInt();
  if (!m_pHall->ConnectMesh(args[1].asCString(), static_cast<unsigned short>(args[2].asInt()))) return false;
  if (!PumpUntil([&] { return m_pHall->GetConnectState() == NEngine::SOCKET_STATE_CONNECTED; })) return false;
  m_pHall->Call("%s%s%d%", "onConnect", "alice", args[3].asInt());
  if (!WaitFor("loginResult")) return false;
  // Login only succeeds once the global dictionary has also arrived.
  m_pHall->Call("%s%d%", "getGlobalDic", 0);
  return WaitFor("GlobalDicResult");
}

inline void HallLink::Attach(CParcelDlg& bag, CEmailDlg& mail, CMerchandise& market) {
  m_pBag = &bag;
  m_pMail = &mail;
  m_pMarket = &market;
  bag.HookEvent(DBLCLKItemEvent::DBLCLKItem, NEngine::TCallBack(&HallLink::OnUseProp, this));
  mail.HookEvent(EventGetMailList::EventGetMailListAll, NEngine::TCallBack(&HallLink::OnGetEmailList, this));
  mail.HookEvent(EventOPenEmail::SelectOpenEmail, NEngine::TCallBack(&HallLink::OnOpenEmail, this));
  mail.HookEvent(EventSendEmail::SelectSendEmail, NEngine::TCallBack(&HallLink::OnSendEmail, this));
  market.HookEvent(BuyAndoversellEvent::BuyAndoversell, NEngine::TCallBack(&HallLink::OnBuyAndoversell, this));
  // Each entry is a pair [item id, count]; a missing prop field gives size 0 and adds nothing.
  const Json::Value& prop = m_LoginReply["args"][4]["prop"];
  // Clears first, so the login reply's entries replace whatever the bag held before.
  bag.ClearUserItem();
  for (Json::ArrayIndex i = 0; i < prop.size(); ++i) {
    auto* item = static_cast<tagPropOption*>(CSimpleMemoryManager::Malloc(sizeof(tagPropOption)));
    item->nItemID = prop[i][0].asInt();
    item->nCount = prop[i][1].asInt();
    // The item is released here only when the bag refuses it and its count is not positive.
    if (!bag.AddUserItem(item) && item->nCount <= 0) CSimpleMemoryManager::Free(item);
  }
  // The exchange's gold is the money from the login reply, not from any later update.
  market.SetGold(user.nMoney);
}

inline NEngine::TResult HallLink::OnReply(const NEngine::CEventArgs& args) {
  // The event name is the reply's function name; args holds the reply's positional values.
  const auto& event = static_cast<const NEngine::SocketEvent&>(args);
  const std::string func = event.GetEventName().c_str();
  const Json::Value& a = event.m_Value["args"];
  if (func == "userLoginResult") m_LoginReply = event.m_Value;
  if (func == "mailListResult" && m_pMail) {
    // Each mail is [id, state, title, fourth value]; the rows are laid out once after all are
    // added.
    for (Json::ArrayIndex i = 0; i < a[0].size(); ++i) {
      const Json::Value& m = a[0][i];
      m_pMail->AddEmailItem(m[0].asUInt(), static_cast<uint8_t>(m[1].asInt()), m[2].asCString(),
                            static_cast<uint8_t>(m[3].asInt()));
    }
    m_pMail->ModifyEmailPos();
  }
  if (func == "openMailResult" && m_pMail) {
    tagStrEmailBuffer buffer;
    // Reply layout: 0 id, 1 to 3 the two headers and the body, 4 attachment pairs [id, amount], 5
    // the extra text, 6 the third header, 7 the value shown as days and hours.
    buffer.nEmailID = a[0].asInt();
    buffer.nValue = a[7].asInt();
    buffer.strText[tagStrEmailBuffer::HEADER_1] = a[1].asCString();
    buffer.strText[tagStrEmailBuffer::HEADER_2] = a[2].asCString();
    buffer.strText[tagStrEmailBuffer::BODY] = a[3].asCString();
    buffer.strText[tagStrEmailBuffer::EXTRA] = a[5].asCString();
    buffer.strText[tagStrEmailBuffer::HEADER_3] = a[6].asCString();
    for (Json::ArrayIndex i = 0; i < a[4].size(); ++i) buffer.mapAttachment.insert({a[4][i][0].asInt(), a[4][i][1].asInt()});
    m_pMail->GetEmailBuffer(a[0].asUInt(), &buffer);
  }
  // The window clears the attachments and raises the delete question.
  if (func == "getPropMailOK" && m_pMail) m_pMail->HideEmailLeal(a[0].asUInt());
  // Deletes only when the reply's second value is 1; other results leave the list unchanged.
  if (func == "deleteMailOK" && m_pMail && a[1].asInt() == 1) m_pMail->DeleteEmailItem(a[0].asUInt());
  if (func == "buyPanlInfo" && m_pMarket) {
    // a[0] and a[1] set the page shown, a[2] holds the offers; the old offers are cleared before
    // the new ones are added and shown from the first.
    m_pMarket->SetPage(a[0].asInt(), a[1].asInt());
    m_pMarket->ClearBuyData();
    m_pMarket->ShowBuyScrollBar(true, static_cast<int32_t>(a[2].size()));
    for (Json::ArrayIndex i = 0; i < a[2].size(); ++i) {
      const Json::Value& o = a[2][i];
      m_pMarket->AddBuyItem(o[0].asInt(), o[1].asInt(), o[2].asInt(), o[4].asInt(), o[3].asCString(), o[5].asCString());
    }
    m_pMarket->ShowBuyData(0);
  }
  if (func == "sellPanlInfo" && m_pMarket) {
    // Own offers are in a[0]; cleared, refilled and shown from the first, as for the buy page.
    m_pMarket->clearStoversellData();
    m_pMarket->ShowStoversellScrollBar(true, static_cast<int32_t>(a[0].size()));
    for (Json::ArrayIndex i = 0; i < a[0].size(); ++i) {
      const Json::Value& o = a[0][i];
      m_pMarket->AddOversellItem(o[0].asInt(), o[1].asInt(), o[2].asInt(), o[3].asInt(), o[4].asCString());
    }
    m_pMarket->ShowStoversellData(0);
  }
  // Recorded after the windows are updated, so a WaitFor that returns sees the changed window.
  m_vecReplies.push_back(func);
  return NEngine::TR_HANDLED;
}

inline NEngine::TResult HallLink::OnUseProp(const NEngine::CEventArgs& args) {
  const auto& event = static_cast<const DBLCLKItemEvent&>(args);
  // Events with a zero click value, as a single click sends, are ignored.
  if (event.m_cbClick == 0 || !m_pBag) return NEngine::TR_HANDLED;
  auto found = m_pBag->getItemTable()->find(event.m_wItemID);
  // Only items of type 4 in the bag's table are used; unknown ids and other types send nothing.
  if (found != m_pBag->getItemTable()->end() && found->second->Type == 4) {
    m_pHall->Call("%s%d%", "useProp", static_cast<int>(event.m_wItemID));
  }
  return NEngine::TR_HANDLED;
}

inline NEngine::TResult HallLink::OnGetEmailList(const NEngine::CEventArgs&) {
  m_pHall->Call("%s%", "getMailList");
  return NEngine::TR_HANDLED;
}

inline NEngine::TResult HallLink::OnOpenEmail(const NEngine::CEventArgs& args) {
  const auto& event = static_cast<const EventOPenEmail&>(args);
  // Index by action: 1 reads, 2 takes attachments, 3 deletes; action 0 or any other value sends
  // nothing.
  static const char* const kRequests[] = {nullptr, "openMail", "getPropMail", "deleteMail"};
  if (event.m_nAction >= 1 && event.m_nAction <= 3) {
    m_pHall->Call("%s%d%", kRequests[event.m_nAction], static_cast<int>(event.m_dwEmailID));
  }
  return NEngine::TR_HANDLED;
}

inline NEngine::TResult HallLink::OnSendEmail(const NEngine::CEventArgs& args) {
  const tagStrSendEmailBuffer& mail = static_cast<const EventSendEmail&>(args).m_Buffer;
  // sendMail's arguments in order: the three texts, the attachments as [id, amount] pairs, then
  // the extra string.
  Json::Value list(Json::arrayValue);
  list.append(mail.strText[0].c_str());
  list.append(mail.strText[1].c_str());
  list.append(mail.strText[2].c_str());
  Json::Value pairs(Json::arrayValue);
  for (const auto& attachment : mail.mapAttachment) {
    Json::Value pair(Json::arrayValue);
    pair.append(attachment.first);
    pair.append(attachment.second);
    pairs.append(pair);
  }
  list.append(pairs);
  list.append(mail.strExtra.c_str());
  m_pHall->CallJsonFunc("sendMail", list);
  return NEngine::TR_HANDLED;
}

// Type 3 is confirmed at once, as the player pressing the confirmation box's button.
inline NEngine::TResult HallLink::OnBuyAndoversell(const NEngine::CEventArgs& args) {
  const auto& e = static_cast<const BuyAndoversellEvent&>(args);
  trades.push_back(e);
  switch (e.m_cbAction) {
    // Cases 0, 2 and 6 all send serchItem: 0 with empty text, 2 with the event's text, both
    // passing 0 in the third slot, where 6 passes 1 when the flag is set and 2 otherwise.
    case 0: m_pHall->Call("%s%s%d%d%d%", "serchItem", "", 0, e.m_nSearch[0], e.m_nSearch[1]); break;
    case 1: m_pHall->Call("%s%", "getSellPanl"); break;
    case 2: m_pHall->Call("%s%s%d%d%d%", "serchItem", e.m_strSearch.c_str(), 0, e.m_nSearch[0], e.m_nSearch[1]); break;
    // The offer id is m_nValue[0]; selling sends item id, count and price from m_nValue[1] to
    // m_nValue[3].
    case 3: m_pHall->Call("%s%d%", "buyItem", e.m_nValue[0]); break;
    case 4: m_pHall->Call("%s%d%d%d%", "sellItem", e.m_nValue[1], e.m_nValue[2], e.m_nValue[3]); break;
    case 5: m_pHall->Call("%s%d%", "sellCancel", e.m_nValue[0]); break;
    case 6: m_pHall->Call("%s%s%d%d%d%", "serchItem", "", e.m_bFlag ? 1 : 2, e.m_nSearch[0], e.m_nSearch[1]); break;
    // Other actions are still kept in trades but send no request.
    default: break;
  }
  return NEngine::TR_HANDLED;
}

}  // namespace qvtest

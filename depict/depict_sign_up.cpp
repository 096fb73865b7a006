// The sign-up window's requests on "报名连接" (sign-up, continue, withdrawal) and what each reply
// tells the lobby.
#include <cstdio>
#include <cstring>
#include <string>

#include "depict/depict_dlg.h"
#include "depict/md5_text.h"
#include "depict/sign_reply.h"

namespace {

// The site host is shown in every connection failure notice that ConnectFailureNotice builds.
constexpr char kWebSiteHost[] = "www.qvgame.example";
constexpr uint32_t kBoxType = 2;
constexpr char kSignFailed[] = "报名失败";
constexpr char kTryLater[] = "报名失败，请稍候再试！";
constexpr size_t kMaxHost = 259;
// The operation is the last field of "onConnect". OnSignConnect sends 2 only when the button state
// is kStateContinue and 1 for every other ticked option. Withdrawals always send 0.
constexpr int kOperationWithdraw = 0, kOperationSignUp = 1, kOperationContinue = 2;
// An option whose wConditionID equals this value has no condition, and OnSignConnect sends no
// request for it.
constexpr uint16_t kNoCondition = 0xFFFF;

// Copies a text into a field; false when it does not fit.
template <size_t N>
bool CopyBounded(char (&out)[N], const char* text) {
  // strnlen bounded by N reads at most N bytes, so a text of N bytes or more yields N and is
  // refused. Example: with N = 4, "abc" gives 3 and is copied, while "abcd" gives 4 and returns
  // false with out untouched. A null text is copied as an empty one.
  const size_t length = text ? strnlen(text, N) : 0;
  if (length > N - 1) return false;
  if (length) std::memcpy(out, text, length);
  out[length] = '\0';
  return true;
}

// This is true only for exactly 32 characters that are each 0-9 or a-f. An upper-case hex key
// fails the test and is digested again in Connect.
bool IsDigestText(const char* key) {
  if (std::strlen(key) != 32) return false;
  for (const char* at = key; *at; ++at) {
    if (!((*at >= '0' && *at <= '9') || (*at >= 'a' && *at <= 'f'))) return false;
  }
  return true;
}

}  // namespace

// Every notice goes to the sink's message box with box type 2. Without a sink the notice is
// dropped.
void CDepictDlg::Notice(const char* caption, const char* text) {
  if (m_pItemSink) m_pItemSink->MessageBox(caption, text, kBoxType);
}

void CDepictDlg::ShowEnterStatus(bool show) {
  if (m_pItemSink) m_pItemSink->ShowEnterStatus(show, m_szMatchName);
}

// The code is 61301 when a connection could not start and 61302 on a timeout. It is printed after
// the site host, and snprintf cuts the whole text to 255 bytes.
void CDepictDlg::ConnectFailureNotice(int code) {
  char text[256];
  std::snprintf(text, sizeof text, "连接服务器失败，请检查您的网络连接是否正常！详询（%s）(错误编号：%d)。", kWebSiteHost,
                code);
  Notice("提示", text);
}

// This arms a withdrawal. The account, key and match id stored here are what OnSignConnect sends,
// with operation 0, once the connection comes up.
bool CDepictDlg::Connect(const char* host, uint16_t port, int32_t matchId, const char* account, const char* key,
                         uint8_t flag) {
  if (!host) return false;
  // A host longer than the start block's field is no host of ours.
  if (strnlen(host, kMaxHost + 1) > kMaxHost || !*host) {
    ConnectFailureNotice(61301);
    return false;
  }
  // The key goes out as the password's digest: a caller that hands over the password itself
  // gets it digested here, so the password never leaves the lobby.
  const char* given = key ? key : "";
  // A 32-character lower-case hex key is taken as already digested and copied as it stands. Any
  // other key, including an empty one, is digested into the 33-byte field.
  if (IsDigestText(given)) {
    CopyBounded(m_szWithdrawKey, given);
  } else {
    MakeTextDigest(given, m_szWithdrawKey);
  }
  // An account longer than 31 bytes does not fit and is sent as empty.
  if (!CopyBounded(m_szWithdrawAccount, account ? account : "")) m_szWithdrawAccount[0] = '\0';
  m_nWithdrawMatchID = matchId;
  // Closing first drops any earlier request's connection. Clearing m_bAwaitingReply keeps that
  // connection's close event from raising a failure notice.
  m_Socket.CloseSocket();
  m_bAwaitingReply = false;
  m_bWithdrawPending = true;
  // A nonzero flag suppresses the success notice in OnWithdrawDone.
  m_bSilentWithdraw = flag != 0;
  if (!m_Socket.ConnectMesh(host, port)) {
    ConnectFailureNotice(61301);
    return false;
  }
  return true;
}

// In kStateWithdraw the button withdraws the stored account. In any other state it signs up or
// continues with the ticked option. Either request goes out later, in OnSignConnect.
void CDepictDlg::OnSignButton() {
  m_Socket.CloseSocket();
  m_bAwaitingReply = false;
  // The button stays disabled until OnSignConnect finds that the connection failed.
  if (m_btnSign.m_hWnd) m_btnSign.EnableWindow(FALSE);
  if (m_nButtonState == kStateWithdraw) {
    m_bWithdrawPending = true;
    m_bSilentWithdraw = false;
  } else {
    // With no group state, the window stays shown and the sign button stays disabled.
    if (m_wGroupState == kNoGroupState) {
      Notice(kSignFailed, kTryLater);
      return;
    }
    m_bWithdrawPending = false;
    // Group state 3 does not show the lobby's entering status.
    if (m_wGroupState != 3) ShowEnterStatus(true);
  }
  ShowWindow(SW_HIDE);
  char host[kMaxHost + 1];
  // szServerAddr is read up to 259 bytes even when it lacks a terminator, so host always ends with
  // a zero.
  CopyBounded(host, std::string(m_MatchInfo.szServerAddr, strnlen(m_MatchInfo.szServerAddr, kMaxHost)).c_str());
  // On an empty address or a failed start, the window is already hidden and the button stays
  // disabled.
  if (!host[0] || !m_Socket.ConnectMesh(host, m_MatchInfo.wServerPort)) {
    ShowEnterStatus(false);
    ConnectFailureNotice(61301);
  }
}

// Guests go to registration and the window hides. Others get the lobby's page of suitable matches
// and the window stays shown.
void CDepictDlg::OnSecondButton() {
  if (!m_pItemSink) return;
  if (m_bGuest) {
    m_pItemSink->ShowUserRegedit();
    ShowWindow(SW_HIDE);
  } else {
    m_pItemSink->OpenAdequatePage(1);
  }
}

void CDepictDlg::SendSignRequest(const char* account, const char* key, int32_t matchId, int32_t optionId,
                                 int32_t operation) {
  // The fields go out in this order: method name, account, key, match id, a zero, option id and
  // operation.
  m_Socket.Call("%s%s%s%d%ld%d%d%", "onConnect", account, key, matchId, 0, optionId, operation);
  // This is set only after the call, so OnSignClose reports a failure only for a connection that
  // closes while a request is outstanding.
  m_bAwaitingReply = true;
}

NEngine::TResult CDepictDlg::OnSignConnect(const NEngine::SocketEvent&) {
  if (m_Socket.GetConnectState() != NEngine::SOCKET_STATE_CONNECTED) {
    if (m_btnSign.m_hWnd) m_btnSign.EnableWindow(TRUE);
    ShowEnterStatus(false);
    Notice(kSignFailed, kTryLater);
    return NEngine::TR_HANDLED;
  }
  // A pending withdrawal takes precedence over any ticked option. The flag is cleared, so the next
  // connection goes to the options unless Connect or the button arms it again.
  if (m_bWithdrawPending) {
    m_bWithdrawPending = false;
    SendSignRequest(m_szWithdrawAccount, m_szWithdrawKey, m_nWithdrawMatchID, 0, kOperationWithdraw);
    return NEngine::TR_HANDLED;
  }
  for (int i = 0; i < kOptions; ++i) {
    if (!m_rdoOptions[i].GetCheck() || !m_Options[i].szText[0]) continue;
    // The first ticked option; one without a condition sends nothing.
    if (m_Options[i].wConditionID == kNoCondition) break;
    char account[sizeof m_MatchInfo.szSignAccount + 1];
    char key[sizeof m_MatchInfo.szSignKey + 1];
    // The record's account and key may lack a terminator. Each is read up to its field size (32
    // and 33) into a buffer one byte larger.
    CopyBounded(account, std::string(m_MatchInfo.szSignAccount, strnlen(m_MatchInfo.szSignAccount, 32)).c_str());
    CopyBounded(key, std::string(m_MatchInfo.szSignKey, strnlen(m_MatchInfo.szSignKey, 33)).c_str());
    SendSignRequest(account, key, m_MatchInfo.nMatchID, m_Options[i].wConditionID,
                    m_nButtonState == kStateContinue ? kOperationContinue : kOperationSignUp);
    break;
  }
  return NEngine::TR_HANDLED;
}

// The socket is closed before the reply is read, so each connection carries one request and one
// reply.
NEngine::TResult CDepictDlg::OnEnterForGameResult(const NEngine::SocketEvent& event) {
  m_Socket.CloseSocket();
  m_bAwaitingReply = false;
  if (!m_pItemSink) return NEngine::TR_HANDLED;
  if (event.m_Value.isNull()) {
    ShowEnterStatus(false);
    Notice("连接失败", kTryLater);
    return NEngine::TR_HANDLED;
  }
  tagSignReply reply;
  // An unreadable reply leaves the entering status as it was.
  if (!ReadSignReply(event.m_Value, &reply)) {
    Notice("数据错误", "网络数据错误，请重新登录错误编号(Error:#214)。");
    return NEngine::TR_HANDLED;
  }
  if (reply.nResult == kSignDone) {
    OnSignDone(reply);
    return NEngine::TR_HANDLED;
  }
  if (reply.nResult == kWithdrawDone) {
    OnWithdrawDone(reply);
    return NEngine::TR_HANDLED;
  }
  const char* caption = nullptr;
  const char* text = nullptr;
  char general[128];
  // The caption and text are chosen by the refusal code, and general is the 128-byte buffer handed
  // over for a text to be written into.
  SignRefusalNotice(reply.nResult, &caption, &text, general, sizeof general);
  if (RefusalEndsEnterStatus(reply.nResult)) ShowEnterStatus(false);
  Notice(caption, text);
  if (reply.nResult == kSignBusy) ShowWindow(SW_HIDE);
  return NEngine::TR_HANDLED;
}

// Sign flag 3 or circus type 7 marks the record as entered: value 2, state 4 and row state 4.
// Otherwise the row shows state 6, signed up.
void CDepictDlg::OnSignDone(const tagSignReply& reply) {
  const int32_t id = reply.StartInfo.nMatchID;
  const uint8_t flag = m_pItemSink->GetSignFlag(id);
  const uint16_t type = m_pItemSink->GetCircusType(id);
  if (flag == 3 || type == 7) {
    m_pItemSink->SetSignValue(id, 2);
    m_pItemSink->SetSignState(id, 4);
    m_pItemSink->SetCircusState(id, 4);
  } else {
    m_pItemSink->SetCircusState(id, 6);
  }
  // This value decides both whether the start-time notice appears and what EnterCircus gets.
  // EnterCircus(false) does nothing.
  const bool started = flag == 3 || m_pItemSink->IsCircusStarted(id);
  if (!started) {
    char text[1200];
    // The start time and match name are each read up to 512 bytes. snprintf cuts the finished text
    // to 1199 bytes.
    std::snprintf(text, sizeof text, "您已成功报名参加%s的%s,请准时参赛！",
                  std::string(m_MatchInfo.szStartTime, strnlen(m_MatchInfo.szStartTime, 512)).c_str(),
                  std::string(m_MatchInfo.szMatchName, strnlen(m_MatchInfo.szMatchName, 512)).c_str());
    Notice("比赛报名提示", text);
  }
  m_pItemSink->SetStartInfo(&reply.StartInfo);
  m_pItemSink->EnterCircus(started);
}

// Sign flag 2 marks the record as running: value 3, state 7 and row state 7. Otherwise the row
// takes the group's type as its state.
void CDepictDlg::OnWithdrawDone(const tagSignReply& reply) {
  const int32_t id = reply.StartInfo.nMatchID;
  if (m_pItemSink->GetSignFlag(id) == 2) {
    m_pItemSink->SetSignValue(id, 3);
    m_pItemSink->SetSignState(id, 7);
    m_pItemSink->SetCircusState(id, 7);
  } else {
    m_pItemSink->SetCircusState(id, m_pItemSink->GetCircusType(id));
  }
  m_pItemSink->CloseCircus(static_cast<int64_t>(id));
  if (!m_bSilentWithdraw) Notice("退赛操作", "退赛成功，您的报名费已退还。");
  // This is reset so that a later withdrawal through the button gets its notice again.
  m_bSilentWithdraw = false;
}

NEngine::TResult CDepictDlg::OnSignTimeOut(const NEngine::SocketEvent&) {
  // Clearing this keeps a close event that follows from adding a second failure notice.
  m_bAwaitingReply = false;
  ConnectFailureNotice(61302);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CDepictDlg::OnSignClose(const NEngine::SocketEvent&) {
  // The server ended the connection before its reply was whole: the request came to nothing.
  if (!m_bAwaitingReply) return NEngine::TR_HANDLED;
  m_bAwaitingReply = false;
  ShowEnterStatus(false);
  Notice(kSignFailed, kTryLater);
  return NEngine::TR_HANDLED;
}

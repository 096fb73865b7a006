// The hall's login: the blocks from Login, the login connection and its replies, the move to the
// hall server and the hall login, the match hall's messages on the local link, and the restart
// of Login.
//
// Credentials travel only as Login handed them over (the account and the password digest); no
// log line carries either.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "depict/sign_circus.h"
#include "engine/base/memory_manager.h"
#include "engine/net/json_text.h"
#include "engine/render/dx_engine.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "parlor/app/common/bounded_text.h"
#include "parlor/app/global_unit.h"
#include "parlor/app/hall_log.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/hall/messages/hall_protocol.h"
#include "parlor/link/link_messages.h"
#include "parlor/link/login_reply.h"
#include "parlor/rooms/attemper.h"
#include "parlor/views/panels/event_notify.h"
#include "parlor/views/settings/economy_tool.h"
#include "parlor/views/strips/level_award.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/process_start.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"

using NEngine::CExpandSocket;
using NEngine::SocketEvent;
using NEngine::TResult;

namespace {

const char kPipeName[] = "IPC_QV";
const char kHallConnectFailed[] =
    "连接服务器失败，请检查您的网络连接是否正常！如需帮助，请访问QV游戏官方网站（错误编号：61201）。";
const char kHallListFailed[] = "获取游戏列表失败，请稍候再试（错误编号：61206）。";

NEngine::CDxEngine* Engine() { return NEngine::CDxEngine::SingletonPtr(); }

void ShowLobbyWindow(int command) {
  if (NEngine::CDxEngine* engine = Engine()) engine->ShowWindow(command);
}

// The system box of a server message that could not be read: "Error:#<number>".
void ShowNetworkError(int number) {
  char text[96];
  std::snprintf(text, sizeof text, "    网络数据错误，请重新登录错误编号（Error:#%d）", number);
  MessageBoxA(nullptr, text, "错误", MB_OK);
}

// The account's three texts, each cut to its field and terminated.
void CopyAccount(AccountOption& out, const char* account, const char* password, const char* digest) {
  parlor::CopyBounded(out.szAccount, account);
  parlor::CopyBounded(out.szPassword, password);
  parlor::CopyBounded(out.szPassMD5, digest);
}

// A record from another process need not be terminated.
AccountOption TerminatedRecord(const AccountOption& record) {
  AccountOption copy = record;
  copy.szAccount[sizeof copy.szAccount - 1] = '\0';
  copy.szPassword[sizeof copy.szPassword - 1] = '\0';
  copy.szPassMD5[sizeof copy.szPassMD5 - 1] = '\0';
  return copy;
}

}  // namespace

std::vector<tagHallBinding> HallLoginBindings() {
  using H = HallConnection;
  return {
      {H::kLogin, "userLoginResult", &CHallViewItem::OnUserLoginResult},
      {H::kLogin, "visitorResult", &CHallViewItem::OnVisitorResult},
      {H::kLogin, "SOCKET_CLOSE", &CHallViewItem::OnLoginClose},
      {H::kLogin, "SOCKET_CONNECT", &CHallViewItem::OnLoginConnect},
      {H::kLogin, "SOCKET_TIME_OUT", &CHallViewItem::OnLoginTimeOut},
      {H::kHall, "loginResult", &CHallViewItem::OnLoginResult},
      {H::kHall, "SOCKET_CLOSE", &CHallViewItem::OnHallClose},
      {H::kHall, "SOCKET_CONNECT", &CHallViewItem::OnHallConnect},
      {H::kHall, "SOCKET_TIME_OUT", &CHallViewItem::OnHallTimeOut},
      {H::kLink, "Register", &CHallViewItem::OnRegister},
      {H::kLink, "UnRegister", &CHallViewItem::OnUnRegister},
      {H::kLink, "ExitCircus", &CHallViewItem::OnExitCircus},
      {H::kLink, "OpenIndexUml", &CHallViewItem::OnOpenIndexUml},
  };
}

bool CHallViewItem::BindServerProtocol(const char* loginCaption) {
  HWND login = FindWindowA(nullptr, loginCaption);
  for (const tagHallBinding& row : HallBindings()) {
    if (row.connection == HallConnection::kLink) continue;  // hooked on each link as it arrives
    CExpandSocket& socket = row.connection == HallConnection::kLogin ? m_LoginSocket : m_HallSocket;
    socket.HookEvent(row.name, TCallBack(row.handler, this));
  }
  BindHallMessages(&m_HallSocket);
  // Without the engine there is no window for the channel to live under (a hall built alone).
  NEngine::CDxEngine* engine = Engine();
  if (!engine) return true;
  try {
    if (!m_PipingSocket.SetPipeSink(static_cast<IPipeSink*>(this))) throw "设置PIPE通道失败,请重新登录";
    if (!m_PipingSocket.PipeCreate(kPipeName, login, engine->GetWindowsHdwd())) throw "创建PIPE通道失败，请重新登录";
  } catch (const char* text) {
    MessageBoxA(nullptr, text, "错误", MB_OK);
    throw;
  }
  return true;
}

bool CHallViewItem::StartLocalLink() {
  m_CycleEngine.SetSink(this);
  if (!m_CycleEngine.StartListen()) {
    MessageBoxA(nullptr, "本地监听引擎启动失败", "错误", MB_OK);
    return false;
  }
  g_GlobalUnit.m_wLinkPort = GetLinkPort(m_CycleEngine);
  g_GlobalUnit.m_dwLinkAddr = GetLinkAddress(m_CycleEngine);
  // The stores report to the hall only once the start-up got this far.
  g_GlobalUnit.m_IdlerStore.SetToySink(static_cast<IIdlerToySink*>(this));
  g_GlobalUnit.m_CircusStore.m_pCircusSink = static_cast<ICircusToySink*>(this);
  return true;
}

bool CHallViewItem::ConnectLogin(const AccountOption& record, bool guest) {
  if (m_LoginSocket.GetConnectState() != NEngine::SOCKET_STATE_CONNECTED) {
    CLobbyConfig& config = g_GlobalUnit.m_Config;
    if (!config.szLogCon[0]) {
      m_LoginSocket.ConnectMesh(config.UseLoginHost(), kLoginPort);
    } else if (!m_LoginSocket.ConnectMesh(config.szLogCon, kLoginPort)) {
      SendToLogin(2);
      return false;
    }
  }
  if (guest) {
    m_cbGuestLogin = 1;
    return true;
  }
  m_cbGuestLogin = 0;
  const AccountOption terminated = TerminatedRecord(record);
  CopyAccount(m_RecvAccount, terminated.szAccount, terminated.szPassword, terminated.szPassMD5);
  return true;
}

// Login answers the channel's opening with the account within milliseconds. Taken here, before
// the hall is built, the login server is asked at once and answers while the hall is built,
// rather than being asked once the loop runs. Only the channel's and the login connection's own
// notifications are handled; everything else waits for the loop. Returns once the request is
// out, or when Login has not answered, or the connection not opened, within patienceMs. The
// server may answer here already, or while the hall is built (a box's loop, a slow build): the
// answer is kept until InitHallView has built what it shows.
void CHallViewItem::TakeLoginAccount(DWORD patienceMs) {
  m_bKeepLoginReply = true;
  if (!m_PipingSocket.HasPeer()) return;
  // Real time: the program's clock may be a test's, standing still.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
  // One window at a time: a look at the queue counts everything waiting there as seen, so a
  // notification for the other window that came during it would not end the wait.
  const auto takeUntil = [deadline](auto take, auto done) {
    for (;;) {
      take();
      if (done()) return true;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT & ~QS_TIMER);
    }
  };
  // Login's account or guest request opens the connection...
  if (!takeUntil([this] { m_PipingSocket.TakeNotifications(); },
                 [this] { return m_LoginSocket.GetConnectState() != NEngine::SOCKET_STATE_CLOSED; })) {
    return;
  }
  // ...whose outcome sends the request, whose bytes go out as its own notification.
  takeUntil([this] { m_LoginSocket.TakeNotifications(); },
            [this] { return m_LoginSocket.GetConnectState() == NEngine::SOCKET_STATE_CONNECTED; });
}

void CHallViewItem::HandleKeptLoginReply() {
  m_bKeepLoginReply = false;
  if (!m_KeptLoginReply) return;
  const tagKeptLoginReply kept = std::move(*m_KeptLoginReply);
  m_KeptLoginReply.reset();
  OnLoginReply(SocketEvent(&m_LoginSocket, kept.message), kept.guest);
}

bool CHallViewItem::OnPipeData(DWORD command, const void* data, int size) {
  switch (DecodeLoginCommand(command, size)) {
    case LoginCommand::kAccount: {
      if (!data) return false;
      std::memcpy(m_cbAccountRecord, data, sizeof m_cbAccountRecord);
      AccountOption record;
      std::memcpy(&record, data, sizeof record);
      ConnectLogin(record, false);
      return true;
    }
    case LoginCommand::kShow:
      ShowLobbyWindow(SW_SHOW);
      if (NEngine::CDxEngine* engine = Engine()) engine->AddNotifyIcon();
      return true;
    case LoginCommand::kQuit:
      ShowLobbyWindow(SW_HIDE);
      if (NEngine::CDxEngine* engine = Engine()) engine->ShutdownEnginePtr();
      return true;
    case LoginCommand::kSwap:
      // The hall's timer 22 puts Login1.exe in place of Login.exe once Login has gone.
      SetGameTimer(kTimerLoginSwap, 500, NEngine::CGameTimer::INFINITE_FIRES);
      return true;
    case LoginCommand::kGuest:
      ConnectLogin(m_RecvAccount, true);
      return true;
    case LoginCommand::kIgnored:
      break;
  }
  return false;
}

void CHallViewItem::SendToLogin(WORD sub) { m_PipingSocket.SendData(kPipeMainHall, sub); }

TResult CHallViewItem::OnLoginConnect(const SocketEvent&) {
  if (m_LoginSocket.GetConnectState() != NEngine::SOCKET_STATE_CONNECTED) {
    SendToLogin(35);
    return NEngine::TR_UNHANDLED;
  }
  m_LoginSocket.Call("%s%s%s%d%", "onConnect", m_RecvAccount.szAccount, m_RecvAccount.szPassMD5,
                     m_cbGuestLogin ? 1 : 0);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnLoginClose(const SocketEvent&) { return NEngine::TR_UNHANDLED; }

TResult CHallViewItem::OnLoginTimeOut(const SocketEvent&) {
  SendToLogin(36);
  return NEngine::TR_UNHANDLED;
}

TResult CHallViewItem::OnUserLoginResult(const SocketEvent& event) { return OnLoginReply(event, false); }

TResult CHallViewItem::OnVisitorResult(const SocketEvent& event) { return OnLoginReply(event, true); }

TResult CHallViewItem::OnLoginReply(const SocketEvent& event, bool guest) {
  if (event.m_Value.isNull()) return NEngine::TR_UNHANDLED;
  if (m_bKeepLoginReply) {
    // One request has one answer; should another come, the last is the one that counts.
    m_KeptLoginReply = tagKeptLoginReply{event.m_Value, guest};
    return NEngine::TR_HANDLED;
  }
  tagLoginReply reply;
  std::string error;
  bool wrongType = false;
  switch (CLoginReply::Read(event.m_Value, guest, reply, &error, &wrongType)) {
    case LoginReplyRead::kMalformed:
      g_HallLog.WriteLog(CHallLog::LOG_FILE, "登录回复无法读取: %s", error.c_str());
      // A guest reply that cannot be read is dropped without a box.
      if (guest) return NEngine::TR_HANDLED;
      // The JSON library's own box comes first, as it does for every failed type check.
      if (wrongType) NEngine::ShowJsonTypeError("OnUserLoginResult", error.c_str(), __FILE__, __LINE__);
      ShowNetworkError(204);
      return NEngine::TR_HANDLED;
    case LoginReplyRead::kRefused:
      if (const uint16_t sub = CLoginReply::PipeSubForCode(reply.nCode, guest)) SendToLogin(sub);
      return static_cast<TResult>(CLoginReply::ResultForCode(reply.nCode));
    case LoginReplyRead::kAccepted:
      break;
  }
  if (guest) {
    ApplyGuestLogin(reply);
  } else {
    ApplyAccountLogin(reply);
  }
  return NEngine::TR_HANDLED;
}

void CHallViewItem::FillUserFigures(const tagLoginReply& reply) {
  tagLoginUser& user = g_GlobalUnit.m_UserData;
  parlor::CopyBounded(user.szNickName, reply.szNickName);
  user.cbGender = reply.cbGender;
  user.nMoney = reply.nMoney;
  if (CMerchandise* merchandise = g_GlobalUnit.m_pMerchandise) merchandise->SetGold(reply.nMoney);
  user.nQVGold = reply.nSecondCurrency;
  user.nUid = reply.nUid;
  user.cbEnthrallment = reply.cbEnthrallment;
  user.cbTigerTime = reply.cbTigerTime;
  parlor::CopyBounded(user.szFaceUrl, reply.szFaceUrl);
  if (reply.szFaceUrl[0]) m_HeadImage.LoadUrlResource(reply.szFaceUrl);
  user.dTotalExper = reply.dTotalExperience;
  m_KindExper = reply.KindExperience;
  m_MeteVision.SetKindLevels(m_KindExper);
  user.nLevel = CLoginReply::LevelFromExperience(reply.dTotalExperience);

  if (CLevelAward* award = g_GlobalUnit.m_pLevelAward) award->SetLevel(user.nLevel);
  if (CParcelDlg* bag = g_GlobalUnit.m_pParcelDlg) {
    bag->SetLevel(user.nLevel);
    bag->ClearUserItem();
    for (const auto& [itemId, count] : reply.Props) {
      if (count <= 0) continue;  // the bag would not take it
      auto* item = static_cast<tagPropOption*>(CSimpleMemoryManager::Malloc(sizeof(tagPropOption)));
      if (!item) break;
      item->nItemID = itemId;
      item->nCount = count;
      bag->AddUserItem(item);
      ++CParcelDlg::m_SAllParceCount;
    }
  }
  m_pAttemper->LoadPlayedGames(user.szAccount);
  UpdateLevelText(user);
  UpdateMoney(user.nMoney, user.nQVGold, this);
}

void CHallViewItem::ShowGuestFace(bool guest) {
  m_btnRegister._SetVisiable(guest);
  m_imgLevel._SetVisiable(!guest);
}

void CHallViewItem::ApplyAccountLogin(const tagLoginReply& reply) {
  tagLoginUser& user = g_GlobalUnit.m_UserData;
  user.cbGuest = 0;
  ShowGuestFace(false);
  parlor::CopyBounded(user.szAccount, m_RecvAccount.szAccount);
  parlor::CopyBounded(user.szPassword, m_RecvAccount.szPassword);
  parlor::CopyBounded(user.szPassMD5, m_RecvAccount.szPassMD5);
  FillUserFigures(reply);
  CopyAccount(m_SaveAccount, user.szAccount, user.szPassword, user.szPassMD5);
  // The reconnect count goes back only when the hall itself answers (its login result): a hall
  // that takes the connection and stays silent must not make the tries run for ever.
  KillGameTimer(kTimerReconnect);
  KillGameTimer(kTimerReconnectWait);
  if (CEconomyTool* tool = g_GlobalUnit.m_pEconomyTool) tool->ApplyOption(m_SaveAccount.szAccount, false);
  EnterHall(reply, true);
}

void CHallViewItem::ApplyGuestLogin(const tagLoginReply& reply) {
  tagLoginUser& user = g_GlobalUnit.m_UserData;
  user.cbGuest = 1;
  ShowGuestFace(true);
  parlor::CopyBounded(user.szAccount, reply.szGuestAccount);
  parlor::CopyBounded(user.szPassword, reply.szGuestPassword);
  parlor::CopyBounded(user.szPassMD5, reply.szGuestPassword);
  parlor::CopyBounded(m_RecvAccount.szAccount, reply.szGuestAccount);
  parlor::CopyBounded(m_RecvAccount.szPassword, reply.szGuestPassword);
  FillUserFigures(reply);
  // The saved account keeps the last account login's.
  EnterHall(reply, false);
  // A guest is asked to register so that what it wins is kept.
  m_UserRegeditTips._SetVisiable(true);
}

void CHallViewItem::EnterHall(const tagLoginReply& reply, bool closeHall) {
  for (uint8_t mode : {0, 2, 4}) g_GlobalUnit.ChangeViewMode(mode, false);
  g_GlobalUnit.ChangeViewMode(8, true);
  ShowLobbyWindow(SW_SHOW);
  if (NEngine::CDxEngine* engine = Engine()) engine->AddNotifyIcon();
  m_PipingSocket.SendData(kPipeMainHall, 3, &m_SaveAccount, sizeof m_SaveAccount);

  if (closeHall) m_HallSocket.CloseSocket();
  m_LoginSocket.CloseSocket();
  if (m_HallSocket.GetConnectState() != NEngine::SOCKET_STATE_CONNECTED) {
    m_HallSocket.ConnectMesh(reply.szHallHost, reply.wHallPort);
  }
  m_nHallKey = reply.nHallKey;
}

TResult CHallViewItem::OnHallConnect(const SocketEvent&) {
  if (m_HallSocket.GetConnectState() == NEngine::SOCKET_STATE_CONNECTED) {
    m_HallSocket.Call("%s%s%ld%", "onConnect", m_RecvAccount.szAccount, m_nHallKey);
    return NEngine::TR_HANDLED;
  }
  CEventNotify* notify = g_GlobalUnit.m_pEventNotify;
  if (notify && !notify->_GetVisiable()) {
    notify->ShowNotify(kHallConnectFailed, static_cast<uint8_t>(g_GlobalUnit.m_cbScreenMode | 2), -1);
  }
  return NEngine::TR_UNHANDLED;
}

TResult CHallViewItem::OnHallClose(const SocketEvent&) {
  g_HallLog.WriteLog(CHallLog::LOG_FILE, "%s", "与服务器链接断开");
  m_imgNoticeGround._SetVisiable(true);
  m_txtNotice._SetVisiable(true);
  m_btnNotice._SetVisiable(true);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnHallTimeOut(const SocketEvent&) {
  g_HallLog.WriteLog(CHallLog::LOG_FILE, "%s", "大厅连接超时");
  // The reconnection cycle of timers 25 and 26 logs in again with the saved account.
  SetGameTimer(kTimerReconnect, 2000, NEngine::CGameTimer::INFINITE_FIRES);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnLoginResult(const SocketEvent& event) {
  int32_t code = 0;
  if (!CLoginReply::ReadHallLoginResult(event.m_Value, code)) {
    g_HallLog.WriteLog(CHallLog::LOG_FILE, "%s", "大厅登录回复无法读取");
    return NEngine::TR_UNHANDLED;
  }
  m_wReconnectCount = 0;
  if (code == CLoginReply::kCodeOk) {
    m_HallSocket.Call("%s%d%", "getGlobalDic", 0);
  } else if (code == CLoginReply::kCodeHallListFailed) {
    g_GlobalUnit.ShowMessageBox(kHallListFailed, "连接错误", 2, -1);
  }
  return NEngine::TR_HANDLED;
}

LONG CHallViewItem::OnLinkClose(CExpandSocket*) { return 0; }

bool CHallViewItem::OnLinkAccept(CExpandSocket* link) {
  link->UnHookEventAll();
  for (const tagHallBinding& row : HallBindings()) {
    if (row.connection == HallConnection::kLink) link->HookEvent(row.name, TCallBack(row.handler, this));
  }
  return true;
}

TResult CHallViewItem::OnRegister(const SocketEvent& event) {
  CExpandSocket* link = event.m_pObject;
  // Only the match hall this lobby started may register; anyone else is closed unanswered.
  if (!m_CycleEngine.AdmitLink(link, event.m_Value)) return NEngine::TR_UNHANDLED;
  Json::Value ok(Json::arrayValue);
  ok.append("OK");
  link->CallJsonFunc("RegisterResult", ok);
  SetGameTimer(kTimerRegister1, 1000, NEngine::CGameTimer::INFINITE_FIRES);
  SetGameTimer(kTimerRegister2, 4000, NEngine::CGameTimer::INFINITE_FIRES);
  // The match hall is up: the entering status ends, and timer 23 finds nothing to report.
  ShowEnterStatus(false, nullptr);
  ShowLobbyWindow(SW_MINIMIZE);
  return NEngine::TR_HANDLED;
}

void CHallViewItem::RestoreLobbyWindow() {
  ShowLobbyWindow(SW_SHOW);
  ShowLobbyWindow(SW_RESTORE);
  KillGameTimer(kTimerRegister1);
  KillGameTimer(kTimerRegister2);
}

TResult CHallViewItem::OnUnRegister(const SocketEvent& event) {
  if (!m_CycleEngine.IsLinkAdmitted(event.m_pObject)) return NEngine::TR_UNHANDLED;
  RestoreLobbyWindow();
  tagLinkMatch match;
  if (!ReadLinkMatch(event.m_Value, &match)) {
    g_HallLog.WriteLog(CHallLog::LOG_FILE, "%s", "比赛大厅的退出消息无法读取");
    return NEngine::TR_UNHANDLED;
  }
  IItemDepict& depict = m_CircusDatum;
  if (depict.GetSignFlag(match.nMatchID) == 2) {
    depict.SetSignValue(match.nMatchID, 3);
    depict.SetSignState(match.nMatchID, 7);
    depict.SetCircusState(match.nMatchID, 7);
    return NEngine::TR_HANDLED;
  }
  WithdrawSignUp(match.nMatchID, match.cbHallClose);
  return NEngine::TR_HANDLED;
}

bool CHallViewItem::WithdrawSignUp(int32_t matchId, uint8_t hallClose) {
  // The withdrawal goes to the route the hall server gave for this match, never to a host named
  // on the local link, and carries the password digest, never the password itself.
  const tagGroupInfo* group = g_GlobalUnit.m_CircusStore.FindGroup(matchId);
  ISignCircus* sign = m_CircusDatum.GetSignCircus();
  if (!group || !group->szRouteHost[0] || !sign) {
    g_HallLog.WriteLog(CHallLog::LOG_FILE, "比赛%d没有退赛路由", matchId);
    return false;
  }
  const tagLoginUser& user = g_GlobalUnit.m_UserData;
  return sign->Connect(group->szRouteHost, group->wRoutePort, matchId, user.szAccount, user.szPassMD5, hallClose);
}

TResult CHallViewItem::OnExitCircus(const SocketEvent& event) {
  if (!m_CycleEngine.IsLinkAdmitted(event.m_pObject)) return NEngine::TR_UNHANDLED;
  int64_t serial = 0;
  if (ReadLinkSerial(event.m_Value, &serial)) {
    // The match hall knows the match by a 64-bit serial whose low half is the match id.
    const int32_t matchId = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(serial)));
    static_cast<IItemDepict&>(m_CircusDatum).DeleteSignInfo(matchId);
    m_mapStartedMatch.erase(matchId);
  } else {
    g_HallLog.WriteLog(CHallLog::LOG_FILE, "%s", "比赛大厅的结束消息无法读取");
  }
  RestoreLobbyWindow();
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnReloginButton(const NEngine::CEventArgs&) {
  if (NEngine::CDxEngine* engine = Engine()) engine->ShutdownEnginePtr();
  // The program folder's Login.exe, whatever the letter case of its name.
  StartLoginProgram("login.exe", CREATE_NEW_CONSOLE);
  return NEngine::TR_HANDLED;
}

bool StartLoginProgram(const char* commandLine, DWORD flags) {
  // Login reads its command line whole, so it is passed as it stands, with no program path.
  std::string line = commandLine;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &process)) {
    g_HallLog.WriteLog(CHallLog::LOG_FILE, "%s", "登录程序启动失败");
    return false;
  }
  CloseHandle(process.hProcess);
  return true;
}

// The stage's end of the local link with the lobby, and the game connection's connect.
#include <cstdio>

#include "engine/net/tcp_socket.h"
#include "tourney/app/circus_log.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"
#include "platform/win32/user/dialogs/msgbox.h"

using NEngine::SocketEvent;
using NEngine::TResult;

namespace {

// Site name put into the 61401 connection error box.
const char kOperatorSite[] = "QV游戏官方网站";

// A message whose arguments are not what the lobby sends is logged and dropped: nothing the
// lobby (or whoever sits on the link) sends can end the match hall.
void LogMalformed(const char* name) {
  // Logging is all that happens; the caller then returns unhandled and nothing on the stage
  // changes.
  g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "大厅消息无法读取: %s", name);
}

// Every lobby message carries its arguments under "args"; each handler checks the shape before
// reading anything.
const Json::Value& Args(const SocketEvent& event) { return event.m_Value["args"]; }

}  // namespace

// Only starts the connect; success or failure comes back through OnLinkConnect, which checks the
// state.
bool CCircusStage::ConnectLobby(const char* address, uint16_t port) { return m_LobbyLink.ConnectMesh(address, port); }

TResult CCircusStage::OnLinkConnect(const SocketEvent&) {
  // The connect event also arrives when the connect failed, so the state decides between the error
  // box and registering.
  if (m_LobbyLink.GetConnectState() != NEngine::SOCKET_STATE_CONNECTED) {
    g_GlobalUnit.ShowMessageBox("连接错误", "大厅连接错误,请重新登录  ", 0);
    return NEngine::TR_HANDLED;
  }
  // The lobby admits only the match hall it started: its token goes back on this link, and
  // nowhere else.
  Json::Value args(Json::arrayValue);
  args.append("Start");
  args.append(g_GlobalUnit.m_szLinkToken);
  // The lobby's answer arrives in OnRegisterResult, which opens the game connection.
  m_LobbyLink.CallJsonFunc("Register", args);
  // Placeholder figures (score 10, rank "0/0") with a waiting text until the game server's match
  // state fills the panel.
  m_EconomyDlg.ShowEconomyInfo(g_GlobalUnit.m_szMatchName, 10, "0/0", "正在连接服务器请稍候…", false);
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnLinkClose(const SocketEvent&) {
  g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "OnSocketClose(bool bCloseByServer)");
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnRegisterResult(const SocketEvent&) {
  const CGlobalUnit& unit = g_GlobalUnit;
  // Host and port come from the global unit; the outcome arrives in OnGameConnect, hooked in
  // BindMatchProtocol.
  if (!m_GameSocket.ConnectMesh(unit.m_szGameHost, unit.m_wGamePort)) {
    char text[256];
    // The text is cut to 256 bytes if the site name makes it longer.
    std::snprintf(text, sizeof text, "连接服务器失败，请检查您的网络连接是否正常！详询（%s）(错误编号：61401)。",
                  kOperatorSite);
    g_GlobalUnit.ShowMessageBox("连接错误", text, 0);
  }
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnGameConnect(const SocketEvent&) {
  const CGlobalUnit& unit = g_GlobalUnit;
  if (m_GameSocket.GetConnectState() != NEngine::SOCKET_STATE_CONNECTED) {
    g_GlobalUnit.ShowMessageBox("登陆提示", "登录游戏服务器失败，请稍候再试(错误编号：61406)。", 0);
    return NEngine::TR_HANDLED;
  }
  // Five values for the five markers: the name, account and token as texts, the serial widened to
  // long long for %l, the connect code widened to int for %d.
  m_GameSocket.Call("%s%s%s%l%d%", "onConnect", unit.m_szAccount, unit.m_szLoginToken,
                    static_cast<long long>(unit.m_lItemSerial), static_cast<int>(unit.m_wConnectCode));
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnCloseCircus(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  // The match ID must be an integral number; a missing or non-number ID is logged and dropped.
  if (!args.isArray() || args.size() < 1 || !args[0u].isIntegral()) {
    LogMalformed("CloseCircus");
    return NEngine::TR_UNHANDLED;
  }
  const Json::Value& id = args[0u];
  // Another match's ID is accepted and ignored; an integral value beyond int64 never matches.
  const bool mine = id.isInt64() && id.asInt64() == g_GlobalUnit.m_nMatchID;
  if (mine) QuitCircus();
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnUpdateUserInfo(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  // kNames' order sets the index in values; SetUserInfo wants experience, span, level, money,
  // qvGold, so "Degree" (values[0]) goes in as the level.
  static const char* const kNames[] = {"Degree", "UserExper", "NextExper", "UserGold", "UserQVGold"};
  int32_t values[5] = {};
  if (!args.isArray() || args.size() < 1 || !args[0u].isObject()) {
    LogMalformed("UpdateUserInfo");
    return NEngine::TR_UNHANDLED;
  }
  for (int i = 0; i < 5; ++i) {
    const Json::Value& value = args[0u][kNames[i]];
    // Any one missing or non-int figure drops the whole message, so the badge never takes a
    // partial update.
    if (!value.isInt()) {
      LogMalformed("UpdateUserInfo");
      return NEngine::TR_UNHANDLED;
    }
    values[i] = value.asInt();
  }
  SetUserInfo(values[1], values[2], values[0], values[3], values[4]);
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnSendMsg(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  if (!args.isArray() || args.size() < 1 || !args[0u].isInt()) {
    MessageBoxA(nullptr, "网络数据错误，请重新登录错误编号（Error:#208）", "错误", MB_OK);
    return NEngine::TR_UNHANDLED;
  }
  // Only kind 2 is a notice; every other kind is accepted and does nothing.
  if (args[0u].asInt() != 2) return NEngine::TR_HANDLED;
  if (args.size() < 2 || !args[1u].isString()) {
    MessageBoxA(nullptr, "网络数据错误，请重新登录错误编号（Error:#208）", "错误", MB_OK);
    return NEngine::TR_UNHANDLED;
  }
  ShowNotice(args[1u].asCString());
  // The same text is also kept in the mission strip's economy cache.
  m_MissionView.GetEconomy().ViseEconomyCahe(args[1u].asCString(), ECONOMY_STILL);
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnTimeFresh(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  if (!args.isArray() || args.size() < 1 || !args[0u].isArray() || args[0u].size() < 3) {
    LogMalformed("timeFresh");
    return NEngine::TR_UNHANDLED;
  }
  int32_t clock[3];
  for (unsigned i = 0; i < 3; ++i) {
    if (!args[0u][i].isInt()) {
      LogMalformed("timeFresh");
      return NEngine::TR_UNHANDLED;
    }
    clock[i] = args[0u][i].asInt();
  }
  // All three parts are checked before m_nClock changes, so a broken message leaves the previous
  // clock in place.
  for (int i = 0; i < 3; ++i) m_nClock[i] = clock[i];
  m_CaptionView.SetClock(clock[0], clock[1], clock[2]);
  return NEngine::TR_HANDLED;
}

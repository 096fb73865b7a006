#include "parlor/link/cycle_engine.h"

#include <algorithm>
#include <random>

#include "engine/events/event_names.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/winsock/tcp_table.h"
#include "platform/winsock/winsock.h"

using NEngine::CExpandSocket;
using NEngine::SocketEvent;
using NEngine::TResult;

namespace {

const char kLinkName[] = "大厅->比赛通讯连接";

}  // namespace

CCycleEngine::CCycleEngine() : m_Listener(nullptr), m_cbListening(0), m_pSink(nullptr) {}

CCycleEngine::~CCycleEngine() { StopListen(); }

bool CCycleEngine::RemoveAllLinks() {
  for (CExpandSocket* link : m_Links) delete link;
  m_Links.clear();
  m_Admitted.clear();
  DeleteRetired();
  return true;
}

bool CCycleEngine::StartListen() {
  if (!m_Listener.Listen(0, "127.0.0.1", 5)) {
    MessageBoxA(nullptr, "循环引擎监听端口监听失败", nullptr, MB_OK);
    return false;
  }
  m_Listener.HookEvent(NEngine::SOCKET_ACCEPT, NEngine::TCallBack(&CCycleEngine::OnAccept, this));
  m_cbListening = 1;
  return true;
}

void CCycleEngine::StopListen() {
  m_Listener.CloseSocket();
  m_cbListening = 0;
  RemoveAllLinks();
}

bool CCycleEngine::CallJsonFunc(const char* name, const Json::Value& value) {
  DeleteRetired();
  for (CExpandSocket* link : m_Links) {
    if (IsLinkAdmitted(link)) link->CallJsonFunc(name, value);
  }
  return true;
}

std::string CCycleEngine::IssueLaunchToken() {
  static const char kDigits[] = "0123456789abcdef";
  std::random_device source;
  std::string token;
  for (int i = 0; i < 32; ++i) token += kDigits[source() & 15];
  if (m_PendingTokens.size() >= kMaxPendingTokens) m_PendingTokens.erase(m_PendingTokens.begin());
  m_PendingTokens.push_back({token, 0});
  return token;
}

bool CCycleEngine::BindLaunchToken(const std::string& token, DWORD processId) {
  for (PendingToken& pending : m_PendingTokens) {
    if (pending.token == token && pending.processId == 0 && processId != 0) {
      pending.processId = processId;
      return true;
    }
  }
  return false;
}

bool CCycleEngine::AdmitLink(CExpandSocket* link, const Json::Value& registerMessage) {
  if (!link || std::find(m_Links.begin(), m_Links.end(), link) == m_Links.end()) return false;
  if (IsLinkAdmitted(link)) return true;
  const Json::Value* token = nullptr;
  if (registerMessage.isObject()) {
    const Json::Value& args = registerMessage["args"];
    if (args.isArray() && args.size() >= 2 && args[1u].isString()) token = &args[1u];
  }
  auto pending = std::find_if(m_PendingTokens.begin(), m_PendingTokens.end(), [&](const PendingToken& candidate) {
    return token && candidate.token == token->asString();
  });
  const bool fromStartedProcess =
      pending != m_PendingTokens.end() && pending->processId != 0 && PeerProcessId(*link) == pending->processId;
  if (!fromStartedProcess) {
    // A stranger: it gets nothing more from the lobby, and its link goes (deleted later, outside
    // its own event), so strangers that keep connecting cannot grow the list.
    m_Links.erase(std::find(m_Links.begin(), m_Links.end(), link));
    Retire(link);
    return false;
  }
  m_PendingTokens.erase(pending);
  m_Admitted.insert(link);
  return true;
}

bool CCycleEngine::IsLinkAdmitted(const CExpandSocket* link) const { return m_Admitted.count(link) != 0; }

TResult CCycleEngine::OnAccept(const SocketEvent&) {
  DeleteRetired();
  auto* link = new CExpandSocket(kLinkName);
  if (!m_pSink) {
    // Nobody would ever hear this link: take the connection off the queue and drop it.
    m_Listener.Accept(*link);
    Retire(link);
    return NEngine::TR_HANDLED;
  }
  m_Links.push_back(link);
  if (m_Listener.Accept(*link)) {
    m_pSink->OnLinkAccept(link);
    // Hooked after the sink, which starts by removing every hook of the link: hooked before, a
    // closed link would never be removed and later calls would go to a dead socket.
    link->HookEvent(NEngine::SOCKET_CLOSE, NEngine::TCallBack(&CCycleEngine::OnLinkClose, this));
  } else {
    m_Links.pop_back();
    Retire(link);
  }
  return NEngine::TR_HANDLED;
}

TResult CCycleEngine::OnLinkClose(const SocketEvent& event) {
  CExpandSocket* link = event.m_pObject;
  auto found = std::find(m_Links.begin(), m_Links.end(), link);
  if (found == m_Links.end()) return NEngine::TR_HANDLED;
  if (m_pSink) m_pSink->OnLinkClose(link);
  m_Links.erase(found);
  m_Admitted.erase(link);
  Retire(link);
  return NEngine::TR_HANDLED;
}

void CCycleEngine::Retire(CExpandSocket* link) {
  link->CloseSocket();
  m_Retired.push_back(link);
}

void CCycleEngine::DeleteRetired() {
  for (CExpandSocket* link : m_Retired) delete link;
  m_Retired.clear();
}

DWORD PeerProcessId(NEngine::CTcpSocket& connection) {
  BaseString ownAddress, peerAddress;
  unsigned short ownPort = 0, peerPort = 0;
  if (!connection.GetSockName(ownAddress, ownPort) || !connection.GetPeerName(peerAddress, peerPort)) return 0;
  // The table can grow between asking its size and reading it, when other programs connect
  // meanwhile: ask again with the size the refused read gave.
  DWORD size = 0;
  std::vector<unsigned char> buffer;
  DWORD result = ERROR_INSUFFICIENT_BUFFER;
  for (int attempt = 0; attempt < 8 && result == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
    buffer.resize(size);
    result = GetExtendedTcpTable(buffer.empty() ? nullptr : buffer.data(), &size, FALSE, AF_INET,
                                 TCP_TABLE_OWNER_PID_CONNECTIONS, 0);
  }
  if (result != NO_ERROR) return 0;
  const auto* table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(buffer.data());
  // The peer's end: its local address and port are our peer's, its remote port is ours.
  for (DWORD i = 0; i < table->dwNumEntries; ++i) {
    const MIB_TCPROW_OWNER_PID& row = table->table[i];
    if (row.dwLocalAddr == inet_addr(peerAddress.c_str()) && row.dwLocalPort == htons(peerPort) &&
        row.dwRemotePort == htons(ownPort)) {
      return row.dwOwningPid;
    }
  }
  return 0;
}

uint16_t GetLinkPort(CCycleEngine& link) {
  BaseString address;
  unsigned short port = 0;
  return link.GetListener().GetSockName(address, port) ? port : 0;
}

uint32_t GetLinkAddress(CCycleEngine& link) {
  BaseString address;
  unsigned short port = 0;
  if (!link.GetListener().GetSockName(address, port)) return 0;
  return inet_addr(address.c_str());
}

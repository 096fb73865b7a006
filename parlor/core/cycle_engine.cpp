/*
 * Keeps a loopback listener on a system-chosen port and the links accepted on it. A link receives
 * CallJsonFunc broadcasts only after AdmitLink matches the token in its register message against
 * one issued by IssueLaunchToken. Closed or refused links are retired rather than deleted at once,
 * and DeleteRetired frees them on the next OnAccept, CallJsonFunc or RemoveAllLinks. The sink,
 * when set, hears of each accepted and closed link.
 */
#include "parlor/core/cycle_engine.h"

#include <algorithm>
#include <random>

#include "engine/core/event_names.h"
#include "platform/win32/msgbox.h"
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
  // Each draw keeps its low 4 bits, giving 32 hex digits (128 bits).
  for (int i = 0; i < 32; ++i) token += kDigits[source() & 15];
  // When the list is full, issuing a new token drops the oldest unused one, which can then no
  // longer admit a link.
  if (m_PendingTokens.size() >= kMaxPendingTokens) m_PendingTokens.erase(m_PendingTokens.begin());
  m_PendingTokens.push_back(token);
  return token;
}

bool CCycleEngine::AdmitLink(CExpandSocket* link, const Json::Value& registerMessage) {
  // Only links this engine accepted can be admitted, and a repeated call returns true without
  // using up another token.
  if (!link || std::find(m_Links.begin(), m_Links.end(), link) == m_Links.end()) return false;
  if (IsLinkAdmitted(link)) return true;
  const Json::Value* token = nullptr;
  if (registerMessage.isObject()) {
    const Json::Value& args = registerMessage["args"];
    // The token is args[1] of the message and must be a string.
    if (args.isArray() && args.size() >= 2 && args[1u].isString()) token = &args[1u];
  }
  auto pending = token ? std::find(m_PendingTokens.begin(), m_PendingTokens.end(), token->asString())
                       : m_PendingTokens.end();
  if (pending == m_PendingTokens.end()) {
    // A stranger: it gets nothing more from the lobby.
    link->CloseSocket();
    return false;
  }
  // Each token admits a single link.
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
    // Removes the link pushed just above when Accept fails.
    m_Links.pop_back();
    Retire(link);
  }
  return NEngine::TR_HANDLED;
}

TResult CCycleEngine::OnLinkClose(const SocketEvent& event) {
  CExpandSocket* link = event.m_pObject;
  auto found = std::find(m_Links.begin(), m_Links.end(), link);
  // An unknown link is ignored, so a second close event for the same link does nothing.
  if (found == m_Links.end()) return NEngine::TR_HANDLED;
  if (m_pSink) m_pSink->OnLinkClose(link);
  m_Links.erase(found);
  m_Admitted.erase(link);
  // The link is retired rather than deleted here, because its own close event is still being
  // handled.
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

uint16_t GetLinkPort(CCycleEngine& link) {
  BaseString address;
  unsigned short port = 0;
  // 0 when the listener's address cannot be read.
  return link.GetListener().GetSockName(address, port) ? port : 0;
}

uint32_t GetLinkAddress(CCycleEngine& link) {
  BaseString address;
  unsigned short port = 0;
  if (!link.GetListener().GetSockName(address, port)) return 0;
  // inet_addr returns the address in network byte order.
  return inet_addr(address.c_str());
}

/*
 * Forwards every call a game client makes on the game connection to the stage's socket, unchanged.
 * The stage's own QueryInterface passes ids it does not match on to this proxy, so the client
 * reaches the connection through the stage.
 */
#include "tourney/hosting/expand_socket_proxy.h"

#include <cstdarg>

void* CExpandSocketProxy::QueryInterface(const GUID& id, DWORD version) {
  if (InterfaceMatches(id, version, IID_IExpandSocket) || InterfaceMatches(id, version, IID_IUnknownEx)) {
    return static_cast<IExpandSocket*>(this);
  }
  return nullptr;
}

int CExpandSocketProxy::HookEvent(const BaseString& name, const NEngine::TCallBack& callback) {
  return m_pSocket->HookEvent(name, callback);
}

void CExpandSocketProxy::UnHookEvent(const BaseString& name, const NEngine::TCallBack& callback) {
  m_pSocket->UnHookEvent(name, callback);
}

// The caller's arguments travel as one va_list to CallV, and the list is ended only after CallV
// returns.
bool CExpandSocketProxy::Call(const char* types, ...) {
  va_list arguments;
  va_start(arguments, types);
  const bool sent = m_pSocket->CallV(types, arguments);
  va_end(arguments);
  return sent;
}

bool CExpandSocketProxy::CallStr(BaseString text) { return m_pSocket->CallStr(text); }

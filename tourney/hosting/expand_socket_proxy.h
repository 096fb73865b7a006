// The game connection handed to a game client: every call goes to the stage's game connection
// unchanged. The proxy belongs to the stage and lives as long as it; a client's Release of it
// does nothing.
#pragma once

#include "engine/net/expand_socket.h"
#include "tourney/plugin/expand_socket_interface.h"

class CExpandSocketProxy : public IExpandSocket {
 public:
  explicit CExpandSocketProxy(NEngine::CExpandSocket* socket) : m_pSocket(socket) {}
  CExpandSocketProxy(const CExpandSocketProxy&) = delete;
  CExpandSocketProxy& operator=(const CExpandSocketProxy&) = delete;
  ~CExpandSocketProxy() = default;

  // False: the proxy is never deleted through Release.
  bool IsValid() override { return false; }
  bool Release() override { return true; }
  // IExpandSocket or IUnknownEx: the proxy; anything else null.
  void* QueryInterface(const GUID& id, DWORD version) override;
  int HookEvent(const BaseString& name, const NEngine::TCallBack& callback) override;
  void UnHookEvent(const BaseString& name, const NEngine::TCallBack& callback) override;
  bool Call(const char* types, ...) override;
  bool CallStr(BaseString text) override;

 private:
  NEngine::CExpandSocket* m_pSocket;
};

// The game connection as a game client sees it: it hooks its own message names on the
// connection and sends its own messages. The match hall answers it with a proxy over the
// stage's game connection (CExpandSocketProxy); the proxy lives as long as the stage, and a
// client never releases it. The slot order is part of the plug-in interface.
#pragma once

#include "engine/base/base_string.h"
#include "engine/events/event_set.h"
#include "tourney/plugin/interface_version.h"

// {B065AA2E-B9D0-4DB9-9137-D940465C3EFF}
constexpr GUID IID_IExpandSocket = {0xB065AA2E, 0xB9D0, 0x4DB9, {0x91, 0x37, 0xD9, 0x40, 0x46, 0x5C, 0x3E, 0xFF}};

class IExpandSocket : public IUnknownEx {
 public:
  // Each received message with this "func" name fires the callback with a NEngine::SocketEvent
  // holding the whole message. A client unhooks every name before it is released: its callbacks
  // live in its library.
  virtual int HookEvent(const BaseString& name, const NEngine::TCallBack& callback) = 0;
  virtual void UnHookEvent(const BaseString& name, const NEngine::TCallBack& callback) = 0;
  // A call built from a type string, as NEngine::CExpandSocket::Call: "%s" for the name, then
  // one conversion per argument, closed by "%".
  virtual bool Call(const char* types, ...) = 0;
  // A message text prepared by the client, sent as it stands.
  virtual bool CallStr(BaseString text) = 0;

 protected:
  ~IExpandSocket() = default;
};

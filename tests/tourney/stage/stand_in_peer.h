// A stand-in for the match hall's peers (the lobby, or a game server): a listener on the loopback
// address that accepts one link and records every message of the given names on it as
// "func args" lines.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/events/event_names.h"
#include "engine/net/expand_socket.h"
#include "engine/net/json_text.h"

namespace qvtest {

class StandInPeer {
 public:
  explicit StandInPeer(std::initializer_list<const char*> names = {"Register", "UnRegister", "ExitCircus",
                                                                     "OpenIndexUml"}) {
    listener_.Listen(0, "127.0.0.1", 5);
    listener_.HookEvent(NEngine::SOCKET_ACCEPT, NEngine::TCallBack(&StandInPeer::OnAccept, this));
    for (const char* name : names) link_.HookEvent(name, NEngine::TCallBack(&StandInPeer::OnMessage, this));
  }
  StandInPeer(const StandInPeer&) = delete;
  StandInPeer& operator=(const StandInPeer&) = delete;

  unsigned short Port() {
    BaseString address;
    unsigned short port = 0;
    listener_.GetSockName(address, port);
    return port;
  }
  void Send(const char* name, const char* args) {
    Json::Value value;
    ASSERT_TRUE(NEngine::ParseJsonText(args, std::strlen(args), value)) << args;
    link_.CallJsonFunc(name, value);
  }
  std::string heard;

 private:
  NEngine::TResult OnAccept(const NEngine::SocketEvent&) {
    listener_.Accept(link_);
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult OnMessage(const NEngine::SocketEvent& event) {
    heard += event.m_Value["func"].asString() + " " + NEngine::WriteCompactJson(event.m_Value["args"]);
    return NEngine::TR_HANDLED;
  }
  NEngine::CExpandSocket listener_;
  NEngine::CExpandSocket link_;
};

}  // namespace qvtest

// What the match hall relies on of Engine's connections, on a real loopback pair: the call
// encodings of CExpandSocket::Call, a message that does not parse is dropped, and a connect that
// cannot start fires nothing while one that fails fires "SOCKET_CONNECT" with the state not 2.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/events/event_names.h"
#include "engine/net/expand_socket.h"
#include "engine/net/json_text.h"
#include "tests/engine/net/net_test_support.h"

namespace {

using NEngine::CExpandSocket;
using NEngine::SocketEvent;
using NEngine::TResult;

// A listener and the connection it accepted; records every "func" heard as "func args".
class LoopbackPair {
 public:
  LoopbackPair() {
    listener_.Listen(0, "127.0.0.1", 5);
    listener_.HookEvent(NEngine::SOCKET_ACCEPT, NEngine::TCallBack(&LoopbackPair::OnAccept, this));
    for (const char* name : {"x", "y", "ping"}) accepted_.HookEvent(name, NEngine::TCallBack(&LoopbackPair::OnHeard, this));
    BaseString address;
    unsigned short port = 0;
    listener_.GetSockName(address, port);
    client.HookEvent(NEngine::SOCKET_CONNECT, NEngine::TCallBack(&LoopbackPair::OnConnect, this));
    client.ConnectMesh("127.0.0.1", port);
  }
  bool Connected() const { return connected_; }
  CExpandSocket client;
  std::string heard;

 private:
  TResult OnAccept(const SocketEvent&) {
    listener_.Accept(accepted_);
    return NEngine::TR_HANDLED;
  }
  TResult OnConnect(const SocketEvent&) {
    connected_ = client.GetConnectState() == NEngine::SOCKET_STATE_CONNECTED;
    return NEngine::TR_HANDLED;
  }
  TResult OnHeard(const SocketEvent& event) {
    heard += event.m_Value["func"].asString() + " " + NEngine::WriteCompactJson(event.m_Value["args"]);
    return NEngine::TR_HANDLED;
  }
  CExpandSocket listener_;
  CExpandSocket accepted_;
  bool connected_ = false;
};

TEST(EngineNetContract, CallEncodesEachConversionInOrder) {
  LoopbackPair pair;
  ASSERT_TRUE(qvtest::PumpUntil([&] { return pair.Connected(); }));
  EXPECT_TRUE(pair.client.Call("%s%", "ping"));
  EXPECT_TRUE(pair.client.Call("%s%s%s%l%d%", "x", "alice", "tok", 900000000001LL, 7));
  EXPECT_TRUE(pair.client.Call("%s%b%c%f%ld%", "y", true, 'A', 1.5, 9));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return std::count(pair.heard.begin(), pair.heard.end(), '\n') == 3; }));
  EXPECT_EQ(pair.heard,
            "ping \"\"\n"
            "x [\"alice\",\"tok\",900000000001,7]\n"
            "y [true,65,1.5,9]\n");
}

TEST(EngineNetContract, AMessageThatDoesNotParseIsDroppedAndTheNextArrives) {
  LoopbackPair pair;
  ASSERT_TRUE(qvtest::PumpUntil([&] { return pair.Connected(); }));
  EXPECT_TRUE(pair.client.CallStr("{\"func\": \"x\", \"args\": [1"));
  EXPECT_TRUE(pair.client.Call("%s%d%", "y", 2));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !pair.heard.empty(); }));
  EXPECT_EQ(pair.heard, "y [2]\n");
}

struct ConnectWatch {
  TResult OnConnect(const SocketEvent&) {
    ++fired;
    return NEngine::TR_HANDLED;
  }
  int fired = 0;
};

TEST(EngineNetContract, AConnectThatCannotStartFiresNothingAFailedOneReportsItsState) {
  ConnectWatch watch;
  CExpandSocket socket("test", true);
  socket.HookEvent(NEngine::SOCKET_CONNECT, NEngine::TCallBack(&ConnectWatch::OnConnect, &watch));
  EXPECT_FALSE(socket.ConnectMesh("no-such-host.invalid", 80));
  EXPECT_EQ(watch.fired, 0);
  // A port nobody listens on: the connect starts, then fails.
  CExpandSocket closed;
  closed.Listen(0, "127.0.0.1", 1);
  BaseString address;
  unsigned short port = 0;
  closed.GetSockName(address, port);
  closed.CloseSocket();
  ASSERT_TRUE(socket.ConnectMesh("127.0.0.1", port));
  EXPECT_FALSE(socket.ConnectMesh("127.0.0.1", port)) << "already connecting";
  ASSERT_TRUE(qvtest::PumpUntil([&] { return watch.fired == 1; }));
  EXPECT_NE(socket.GetConnectState(), NEngine::SOCKET_STATE_CONNECTED);
}

}  // namespace

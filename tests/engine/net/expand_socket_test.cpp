// CExpandSocket end to end against the test bed's framed server.
#include "engine/net/expand_socket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/events/event_names.h"
#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"

namespace {

using qvtest::RecordingSocket;

// Each test starts its own framed server with a script and a record file, connects one socket to
// it, and reads back what the server logged.
class ExpandSocket : public ::testing::Test {
 protected:
  // Starts the framed server with this script and a record file.
  void Serve(const std::string& script) {
    folder_ = qvtest::ScratchFolder();
    record_ = folder_ + "/record.jsonl";
    qvtest::WriteText(folder_ + "/script.json", script);
    server_ = std::make_unique<qvtest::TestbedServer>(
        "framed", std::vector<std::string>{"--script", folder_ + "/script.json", "--record", record_});
    // A port of zero or less means the server did not start, and the assert ends the test there.
    ASSERT_GT(server_->port(), 0);
  }
  // Close and time-out events are watched too, so tests can check that they did not fire.
  void Connect(RecordingSocket& socket) {
    socket.Watch("SOCKET_CONNECT");
    socket.Watch("SOCKET_CLOSE");
    socket.Watch("SOCKET_TIME_OUT");
    ASSERT_TRUE(socket.ConnectMesh("127.0.0.1", static_cast<unsigned short>(server_->port())));
    // Connecting is asynchronous: right after ConnectMesh the state is still connecting, and only
    // after the connect event is it connected.
    EXPECT_EQ(socket.GetConnectState(), NEngine::SOCKET_STATE_CONNECTING);
    ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("SOCKET_CONNECT"); }));
    ASSERT_EQ(socket.GetConnectState(), NEngine::SOCKET_STATE_CONNECTED);
  }
  // Stops the server so that its record file is complete.
  std::vector<Json::Value> Messages() {
    server_->Stop();
    return qvtest::RecordsOfType(record_, "message");
  }

  std::string folder_;
  std::string record_;
  std::unique_ptr<qvtest::TestbedServer> server_;
};

// expected holds the payload with its trailing newline; Frame adds the header when the raw bytes
// are compared.
struct CallCase {
  std::string expected;  // the payload, byte for byte
  std::function<bool(NEngine::CExpandSocket&)> call;
};

// The server answers "done" with "ack", so once ack fires, every earlier call has been read and
// recorded.
TEST_F(ExpandSocket, CallsFromTypeStringsArriveByteExact) {
  Serve(R"({"replies": {"done": {"func": "ack", "args": []}}})");
  RecordingSocket socket;
  socket.Watch("ack");
  Connect(socket);
  // "\x81\x5c" is a GBK character whose trail byte is a backslash.
  const std::vector<CallCase> cases = {
      {"{\"args\":\"\",\"func\":\"getMailList\"}\n", [](auto& s) { return s.Call("%s%", "getMailList"); }},
      {"{\"args\":[5,0],\"func\":\"groupListGet\"}\n", [](auto& s) { return s.Call("%s%d%d%", "groupListGet", 5, 0); }},
      {"{\"args\":[\"\xc4\xe3\x81\x5c\x5c\",-7],\"func\":\"chat\"}\n",
       [](auto& s) { return s.Call("%s%s%ld%", "chat", "\xc4\xe3\x81\x5c", -7); }},
      {"{\"args\":[65,1.5,1099511627776,true,-1],\"func\":\"mix\"}\n",
       [](auto& s) { return s.Call("%s%c%f%l%b%c%", "mix", 'A', 1.5, 1LL << 40, true, 0xff); }},
      {"{\"args\":[7],\"func\":\"skip\"}\n", [](auto& s) { return s.Call("%s%x%d%", "skip", 7); }},
      {"{\"func\":\"only\"}\n", [](auto& s) { return s.Call("%s%x%", "only"); }},
      {"{\"args\":{\"a\":[null,\"q\\\"\\n\"]},\"func\":\"link\"}\n",
       [](auto& s) {
         // Appending a null and then a string makes args["a"] an array, written as [null,"q\"\n"]
         // with the quote and newline escaped.
         Json::Value args;
         args["a"].append(Json::Value());
         args["a"].append("q\"\n");
         return s.CallJsonFunc("link", args);
       }},
      {"{\"func\":\"sendMail\",\"to\":2}\n",
       [](auto& s) {
         // The key "to" is set before "func", yet the expected payload lists func first, as every
         // payload here lists its keys in sorted order.
         Json::Value message;
         message["to"] = 2;
         message["func"] = "sendMail";
         return s.CallJson(message);
       }},
  };
  // The expected payloads show how type letters map to JSON: "%c" 'A' gives 65 and "%c" 0xff gives
  // -1, "%l" keeps 1 << 40 as 1099511627776, and "%x" adds no argument. A name alone gives an
  // empty args string.
  for (const CallCase& c : cases) EXPECT_TRUE(c.call(socket));
  // Each of these five calls is refused before anything is sent, so only the eight cases and
  // "done" reach the server.
  EXPECT_FALSE(socket.Call("%s%d", "noEnd", 1)) << "a type string must end with %";
  EXPECT_FALSE(socket.Call("s%", "noStart"));
  EXPECT_FALSE(socket.Call("", "empty"));
  EXPECT_FALSE(socket.Call(nullptr));
  EXPECT_FALSE(socket.CallStr(BaseString(std::string(65520, 'x').c_str()))) << "cannot be framed whole";
  ASSERT_TRUE(socket.Call("%s%", "done"));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("ack"); }));

  std::vector<Json::Value> messages = Messages();
  // There is one record for each successful case, plus one for "done".
  ASSERT_EQ(messages.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(messages[i]["payload_hex"].asString(), qvtest::Hex(cases[i].expected)) << cases[i].expected;
    // raw_hex compares the whole frame, header included, against Frame with its default fields.
    EXPECT_EQ(messages[i]["raw_hex"].asString(), qvtest::Hex(qvtest::Frame(cases[i].expected)));
  }
}

// The malformed steps, and the messages named after the socket's own close and time-out events,
// must fire nothing. Only "hello" and "end" may fire.
TEST_F(ExpandSocket, ServerMessagesFireTheirNamedEventsAndOthersNothing) {
  // Script files are UTF-8; the server sends their text as GBK.
  Serve(u8R"({"steps": [
      {"send": {"func": "hello", "args": [1, "两"]}},
      {"malformed": "func_number"}, {"malformed": "func_missing"}, {"malformed": "not_object"},
      {"malformed": "embedded_nul", "message": {"func": "hello", "args": []}},
      {"malformed": "not_json"}, {"malformed": "unknown_kind", "message": {"func": "hello", "args": []}},
      {"send": {"func": "SOCKET_CLOSE", "args": []}}, {"send": {"func": "SOCKET_TIME_OUT", "args": []}},
      {"send": {"func": "end", "args": ""}}]})");
  RecordingSocket socket;
  socket.Watch("hello");
  socket.Watch("end");
  Connect(socket);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("end"); }));
  // Connect watches SOCKET_CLOSE and SOCKET_TIME_OUT, so their absence here shows that server
  // messages carrying those names did not fire them.
  ASSERT_EQ(socket.fired, (std::vector<std::string>{"SOCKET_CONNECT", "hello", "end"}));
  // Index 1 holds "hello", because index 0 is the connect event.
  EXPECT_EQ(socket.values[1]["args"][1].asString(), "两");
  EXPECT_EQ(socket.values[1]["func"].asString(), "hello");
  EXPECT_EQ(socket.GetConnectState(), NEngine::SOCKET_STATE_CONNECTED) << "wire names never close the link";
}

// The server sends one heartbeat and then "end". The client then sends "bye" and waits until the
// server has recorded it.
TEST_F(ExpandSocket, ServerHeartbeatsAreEchoedAndFireNothing) {
  Serve(R"({"steps": [{"heartbeat": true}, {"send": {"func": "end", "args": []}}]})");
  RecordingSocket socket;
  socket.Watch("end");
  Connect(socket);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("end"); }));
  ASSERT_TRUE(socket.Call("%s%", "bye"));
  // The server reads the link in order: once it recorded "bye", it recorded the echo sent before.
  ASSERT_TRUE(qvtest::PumpUntil([&] {
    for (const Json::Value& message : qvtest::RecordsOfType(record_, "message")) {
      if (message["func"].asString() == "bye") return true;
    }
    return false;
  }));
  // Stopping the server first completes the record file before it is read.
  server_->Stop();
  std::vector<Json::Value> beats = qvtest::RecordsOfType(record_, "heartbeat");
  ASSERT_EQ(beats.size(), 1u);
  // The recorded heartbeat must carry kind 191 and be exactly an empty payload framed with that
  // kind.
  EXPECT_EQ(beats[0]["kind"].asInt(), 191);
  EXPECT_EQ(beats[0]["raw_hex"].asString(), qvtest::Hex(qvtest::Frame("", 191)));
  EXPECT_EQ(socket.fired, (std::vector<std::string>{"SOCKET_CONNECT", "end"}));
}

TEST_F(ExpandSocket, TwoUnansweredClientHeartbeatsCloseTheLinkAndFireTimeOut) {
  // The "silent" server leaves client heartbeats unanswered, and its script expects two of them,
  // each within 10.
  Serve(R"({"heartbeat": "silent", "steps": [{"expect_heartbeat": 10}, {"expect_heartbeat": 10}]})");
  RecordingSocket socket(true);
  Connect(socket);
  auto tick = [&](int times) {
    // SendMessageA calls the window procedure directly, so each tick is handled before the call
    // returns and the state checks need no pumping.
    for (int i = 0; i < times; ++i) SendMessageA(socket.Window(), WM_TIMER, NEngine::CTcpSocket::kHeartTimerId, 0);
  };
  tick(29);
  qvtest::Drain();
  EXPECT_EQ(socket.GetConnectState(), NEngine::SOCKET_STATE_CONNECTED);
  tick(1);  // 30 s without data: the first client heartbeat
  EXPECT_EQ(socket.GetConnectState(), NEngine::SOCKET_STATE_CONNECTED);
  EXPECT_FALSE(socket.Fired("SOCKET_TIME_OUT"));
  tick(29);
  EXPECT_FALSE(socket.Fired("SOCKET_TIME_OUT"));
  tick(1);  // 60 s: the second heartbeat, and the link is dead
  EXPECT_TRUE(socket.Fired("SOCKET_TIME_OUT"));
  // The socket closes itself on time-out but does not also fire SOCKET_CLOSE.
  EXPECT_EQ(socket.GetConnectState(), NEngine::SOCKET_STATE_CLOSED);
  EXPECT_FALSE(socket.Fired("SOCKET_CLOSE"));
  // The server records what it read on its own thread: wait for both heartbeats to be written.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return qvtest::RecordsOfType(record_, "heartbeat").size() >= 2; }));
  server_->Stop();
  std::vector<Json::Value> beats = qvtest::RecordsOfType(record_, "heartbeat");
  ASSERT_EQ(beats.size(), 2u);
  // The first client heartbeat is an empty payload framed with kind 175.
  EXPECT_EQ(beats[0]["raw_hex"].asString(), qvtest::Hex(qvtest::Frame("", 175)));
}

// Fifty ticks pass the first heartbeat at 30. The pong then restarts the count, so 59 more ticks
// stay quiet and the 60th fires the time-out. Without the restart, ten more ticks would already
// have made 60.
TEST_F(ExpandSocket, ReceivedDataRestartsTheHeartbeatCount) {
  Serve(R"({"heartbeat": "silent", "replies": {"ping": {"func": "pong", "args": []}}})");
  RecordingSocket socket(true);
  socket.Watch("pong");
  Connect(socket);
  for (int i = 0; i < 50; ++i) SendMessageA(socket.Window(), WM_TIMER, NEngine::CTcpSocket::kHeartTimerId, 0);
  ASSERT_TRUE(socket.Call("%s%", "ping"));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("pong"); }));
  for (int i = 0; i < 59; ++i) SendMessageA(socket.Window(), WM_TIMER, NEngine::CTcpSocket::kHeartTimerId, 0);
  EXPECT_FALSE(socket.Fired("SOCKET_TIME_OUT"));
  SendMessageA(socket.Window(), WM_TIMER, NEngine::CTcpSocket::kHeartTimerId, 0);
  EXPECT_TRUE(socket.Fired("SOCKET_TIME_OUT"));
}

struct BadFrameCase {
  const char* name;
  std::string bytes;     // sent in one write, after a valid "first" message
  const char* box;       // the box shown, or null
  bool laterDispatched;  // whether "later", in the same write behind the bad bytes, fires
};

// Each case is sent only after the client's "next", so no two cases share a read. A case that
// raises a box must also drop "later"; a case without a box must dispatch it.
TEST_F(ExpandSocket, MalformedFramesBehaveAsTheProtocolSays) {
  const std::string later = qvtest::Frame("{\"args\":[],\"func\":\"later\"}\n");
  const std::vector<BadFrameCase> cases = {
      {"bad version", qvtest::Frame("{}", 0xFFFF, 888, 11) + later, "数据包版本错误0", false},
      {"bad tail", qvtest::Frame("{}", 0xFFFF, 888, 10, 998) + later, "数据包尾错误", false},
      {"two frames in one read", qvtest::Frame("{\"func\":\"x\"}") + later, nullptr, true},
      {"unknown kind", qvtest::Frame("{\"func\":\"later\"}", 0x1234) + later, nullptr, true},
  };
  std::string steps;
  for (const BadFrameCase& c : cases) {
    // Builds one expect/raw pair per case. The trailing comma is closed by the final expect and
    // send added below.
    steps += R"({"expect": "next"}, {"raw": ")" + qvtest::Hex(c.bytes) + R"("}, )";
  }
  Serve(R"({"steps": [)" + steps + R"({"expect": "next"}, {"send": {"func": "end", "args": []}}]})");
  RecordingSocket socket;
  socket.Watch("later");
  socket.Watch("end");
  Connect(socket);
  qvtest::BoxCatcher boxes;
  for (const BadFrameCase& c : cases) {
    // Records from the previous case are cleared, so each check sees only its own case.
    socket.fired.clear();
    boxes.texts.clear();
    boxes.captions.clear();
    ASSERT_TRUE(socket.Call("%s%", "next"));
    const bool wantBox = c.box != nullptr;
    // A case with a box waits for the box; the others wait for "later" to fire.
    ASSERT_TRUE(qvtest::PumpUntil([&] { return wantBox ? !boxes.texts.empty() : socket.Fired("later"); })) << c.name;
    if (wantBox) {
      EXPECT_EQ(boxes.texts, std::vector<std::string>{c.box}) << c.name;
      EXPECT_EQ(boxes.captions, std::vector<std::string>{c.box}) << c.name;
      // Drain gives any frame still buffered a chance to fire before the check that none did.
      qvtest::Drain();
      EXPECT_FALSE(socket.Fired("later")) << c.name << ": everything buffered is dropped";
      EXPECT_EQ(socket.Buffered(), 0u);
    } else {
      EXPECT_TRUE(boxes.texts.empty()) << c.name;
    }
  }
  ASSERT_TRUE(socket.Call("%s%", "next"));
  // A bad frame empties the buffer but leaves the connection open, so the final "end" still
  // arrives.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("end"); })) << "the link stays open";
}

TEST_F(ExpandSocket, AFrameSplitAtEveryByteIsDispatchedOnceWhole) {
  const std::string frame = qvtest::Frame("{\"args\":[\"切\"],\"func\":\"split\"}\n");
  std::string offsets;
  // Offsets 1 to size − 1 make the server write the frame one byte at a time, pausing 2 ms between
  // writes.
  for (size_t i = 1; i < frame.size(); ++i) offsets += (i > 1 ? "," : "") + std::to_string(i);
  Serve(R"({"steps": [{"raw": ")" + qvtest::Hex(frame) + R"(", "split": [)" + offsets +
        R"(], "pause": 0.002}, {"send": {"func": "end", "args": []}}]})");
  RecordingSocket socket;
  socket.Watch("split");
  socket.Watch("end");
  Connect(socket);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("end"); }));
  // The split frame fires exactly once, between the connect and "end".
  EXPECT_EQ(socket.fired, (std::vector<std::string>{"SOCKET_CONNECT", "split", "end"}));
  EXPECT_EQ(socket.values[1]["args"][0].asString(), "切");
}

TEST_F(ExpandSocket, ADroppedConnectionFiresCloseAfterTheLastMessages) {
  Serve(R"({"steps": [{"send": [{"func": "a", "args": []}, {"func": "b", "args": []}]}, {"close": true}]})");
  RecordingSocket socket;
  socket.Watch("a");
  socket.Watch("b");
  Connect(socket);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("SOCKET_CLOSE"); }));
  // The close fires only after both messages sent before it.
  EXPECT_EQ(socket.fired, (std::vector<std::string>{"SOCKET_CONNECT", "a", "b", "SOCKET_CLOSE"}));
  EXPECT_EQ(socket.GetConnectState(), NEngine::SOCKET_STATE_CLOSED);
  // Once closed, the socket refuses to send.
  EXPECT_FALSE(socket.CallStr("x"));
}

TEST_F(ExpandSocket, AFailedConnectFiresConnectWithStateClosed) {
  // The server is stopped right after it starts, so its port refuses the connection.
  Serve("[]");
  const int port = server_->port();
  server_->Stop();
  RecordingSocket socket;
  socket.Watch("SOCKET_CONNECT");
  // ConnectMesh returns true because the attempt runs asynchronously; the failure arrives later as
  // a connect event with state closed.
  ASSERT_TRUE(socket.ConnectMesh("127.0.0.1", static_cast<unsigned short>(port)));
  EXPECT_TRUE(socket.Call("%s%", "early")) << "true: the type string was fine";
  EXPECT_FALSE(socket.CallStr("early")) << "not connected yet";
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("SOCKET_CONNECT"); }));
  EXPECT_EQ(socket.GetConnectState(), NEngine::SOCKET_STATE_CLOSED);
  EXPECT_TRUE(socket.ConnectMesh("127.0.0.1", static_cast<unsigned short>(port))) << "a closed socket may connect again";
}

// With no connection at all, a good type string still returns true and a bad one returns false.
TEST(ExpandSocketCall, TypeStringWithoutTrailingPercentSendsNothingEvenUnconnected) {
  RecordingSocket socket;
  EXPECT_FALSE(socket.Call("%s", "x"));
  EXPECT_TRUE(socket.Call("%s%", "x")) << "a usable type string is true whatever the send did";
}

}  // namespace

// Messages per second through CExpandSocket: the call is built and framed, crosses a loopback
// connection, is read, checked, parsed and fired as a named event. Beside it the same work by
// hand: each message built with jsoncpp and queued with its length, the batch sent over a
// loopback TCP connection with the plain socket calls, read back, split and parsed. The printed
// ratio is what the engine's framing, checks and dispatch add.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include <json/reader.h>

#include <cstring>
#include <vector>

#include "bench/support/ratio_main.h"
#include "engine/net/expand_socket.h"
#include "engine/net/json_text.h"
#include "platform/win32/user/messages.h"
#include "platform/winsock/winsock.h"

namespace {

constexpr int kBatch = 64;

Json::Value ArgumentsOfSize(size_t bytes) {
  Json::Value args(Json::arrayValue);
  args.append(12345);
  args.append("\xc4\xe3\xba\xc3");  // GBK text
  std::string filler(bytes > 60 ? bytes - 60 : 1, 'x');
  args.append(filler);
  args.append(true);
  return args;
}

class Counter {
 public:
  NEngine::TResult OnMessage(const NEngine::SocketEvent& event) {
    count += event.m_Value["args"].size() > 0;
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult OnAccept(const NEngine::SocketEvent&) {
    listener->Accept(*server);
    return NEngine::TR_HANDLED;
  }
  long count = 0;
  NEngine::CExpandSocket* listener = nullptr;
  NEngine::CExpandSocket* server = nullptr;
};

void PumpUntil(const std::function<bool()>& done) {
  MSG msg;
  while (!done() && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
}

void BM_FramedDispatch(benchmark::State& state) {
  const Json::Value args = ArgumentsOfSize(static_cast<size_t>(state.range(0)));
  NEngine::CExpandSocket listener;
  NEngine::CExpandSocket server;
  NEngine::CExpandSocket client;
  Counter counter;
  counter.listener = &listener;
  counter.server = &server;
  listener.HookEvent("SOCKET_ACCEPT", NEngine::TCallBack(&Counter::OnAccept, &counter));
  server.HookEvent("bench", NEngine::TCallBack(&Counter::OnMessage, &counter));
  if (!listener.Listen(0, "127.0.0.1", 5)) {
    state.SkipWithError("listen failed");
    return;
  }
  BaseString address;
  unsigned short port = 0;
  listener.GetSockName(address, port);
  client.ConnectMesh("127.0.0.1", port);
  PumpUntil([&] {
    return client.GetConnectState() == NEngine::SOCKET_STATE_CONNECTED &&
           server.GetConnectState() == NEngine::SOCKET_STATE_CONNECTED;
  });
  long target = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) client.CallJsonFunc("bench", args);
    target += kBatch;
    PumpUntil([&] { return counter.count >= target; });
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetLabel(std::to_string(NEngine::WriteCompactJson(args).size() + 16) + " B payload");
}

// A connected loopback TCP pair of blocking sockets, made with the plain socket calls; both ends
// INVALID_SOCKET when it cannot be made.
struct LoopbackPair {
  LoopbackPair() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (listener == INVALID_SOCKET || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      if (listener != INVALID_SOCKET) closesocket(listener);
      return;
    }
    sender = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
      receiver = accept(listener, nullptr, nullptr);
    closesocket(listener);
  }
  ~LoopbackPair() {
    if (sender != INVALID_SOCKET) closesocket(sender);
    if (receiver != INVALID_SOCKET) closesocket(receiver);
    WSACleanup();
  }
  SOCKET sender = INVALID_SOCKET;
  SOCKET receiver = INVALID_SOCKET;
};

void BM_JsonOverTcpByHand(benchmark::State& state) {
  const Json::Value args = ArgumentsOfSize(static_cast<size_t>(state.range(0)));
  LoopbackPair pair;
  if (pair.receiver == INVALID_SOCKET) {
    state.SkipWithError("no loopback connection");
    return;
  }
  ULONG nonBlocking = 1;
  ioctlsocket(pair.sender, FIONBIO, &nonBlocking);
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string outbox, inbox;
  std::vector<char> chunk(65536);
  long count = 0;
  for (auto _ : state) {
    // The batch is built and queued, then sent as the connection takes it while the receiver
    // reads, splits at the lengths and parses, as the engine's two ends do.
    for (int i = 0; i < kBatch; ++i) {
      Json::Value message;
      message["func"] = "bench";
      message["args"] = args;
      const std::string text = NEngine::WriteCompactJson(message);
      const uint32_t length = static_cast<uint32_t>(text.size());
      outbox.append(reinterpret_cast<const char*>(&length), 4);
      outbox += text;
    }
    for (int parsed = 0; parsed < kBatch;) {
      if (!outbox.empty()) {
        const int sent = send(pair.sender, outbox.data(), static_cast<int>(outbox.size()), 0);
        if (sent > 0) outbox.erase(0, static_cast<size_t>(sent));
      }
      const int got = recv(pair.receiver, chunk.data(), static_cast<int>(chunk.size()), 0);
      if (got <= 0) break;
      inbox.append(chunk.data(), static_cast<size_t>(got));
      size_t at = 0;
      uint32_t length = 0;
      while (inbox.size() - at >= 4) {
        std::memcpy(&length, inbox.data() + at, 4);
        if (inbox.size() - at - 4 < length) break;
        Json::Value value;
        reader->parse(inbox.data() + at + 4, inbox.data() + at + 4 + length, &value, nullptr);
        count += value["args"].size() > 0;
        ++parsed;
        at += 4 + length;
      }
      inbox.erase(0, at);
    }
  }
  if (count != state.iterations() * kBatch) state.SkipWithError("a message was lost");
  state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_FramedDispatch)->Arg(200)->Arg(4096)->MeasureProcessCPUTime();
BENCHMARK(BM_JsonOverTcpByHand)->Arg(200)->Arg(4096)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(
      argc, argv,
      {{"engine / by hand, 200 B", "BM_FramedDispatch/200/process_time", "BM_JsonOverTcpByHand/200/process_time"},
       {"engine / by hand, 4 KiB", "BM_FramedDispatch/4096/process_time", "BM_JsonOverTcpByHand/4096/process_time"}});
}

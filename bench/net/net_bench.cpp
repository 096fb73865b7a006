// Messages per second through CExpandSocket: the call is built and framed, crosses a loopback
// connection, is read, checked, parsed and fired as a named event. Beside it, the same payload
// parsed by jsoncpp alone: the ratio is what framing and dispatch add to the parse.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include <json/reader.h>

#include "engine/net/expand_socket.h"
#include "engine/net/json_text.h"
#include "platform/win32/messages.h"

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

void BM_JsoncppParseOnly(benchmark::State& state) {
  Json::Value message;
  message["args"] = ArgumentsOfSize(static_cast<size_t>(state.range(0)));
  message["func"] = "bench";
  const std::string text = NEngine::WriteCompactJson(message);
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      Json::Value parsed;
      reader->parse(text.data(), text.data() + text.size(), &parsed, nullptr);
      benchmark::DoNotOptimize(parsed);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_FramedDispatch)->Arg(200)->Arg(4096);
BENCHMARK(BM_JsoncppParseOnly)->Arg(200)->Arg(4096);

}  // namespace

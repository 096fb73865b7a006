// Frames drawn while a local peer floods a framed connection flat out: a thread of the benchmark
// writes hall-sized messages to the connection as fast as the system takes them, while the main
// thread runs the engine's cadence (a 10 ms thread timer, a frame every 16 ms at most) with the
// socket on the same loop, each message parsed and fired as its named event. Reports the frames
// drawn per second (goal: at least 20) and the messages handled per second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>

#include "bench/support/engine_cadence.h"
#include "engine/net/expand_socket.h"
#include "platform/win32/user/messages.h"
#include "platform/winsock/winsock.h"

namespace {

std::string Frame(const std::string& payload) {
  std::string frame(payload.size() + 16, '\0');
  auto put32 = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) frame[at + i] = static_cast<char>(value >> (8 * i));
  };
  put32(0, 888);
  put32(4, static_cast<uint32_t>(payload.size()));
  frame[8] = 10;
  frame[10] = static_cast<char>(0xFF);
  frame[11] = static_cast<char>(0xFF);
  frame.replace(12, payload.size(), payload);
  put32(12 + payload.size(), 999);
  return frame;
}

class Counter {
 public:
  NEngine::TResult OnMessage(const NEngine::SocketEvent& event) {
    count += event.m_Value["args"].size() > 0;
    return NEngine::TR_HANDLED;
  }
  long count = 0;
};

// A peer on the loopback interface that writes `burst` again and again until told to stop.
class FloodingPeer {
 public:
  explicit FloodingPeer(std::string burst) : burst_(std::move(burst)) {
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    listen(listener_, 1);
    int length = sizeof local;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
    thread_ = std::thread([this] {
      connection_ = accept(listener_, nullptr, nullptr);
      while (connection_ != INVALID_SOCKET && !stop_) {
        if (send(connection_, burst_.data(), static_cast<int>(burst_.size()), 0) <= 0) break;
      }
    });
  }
  ~FloodingPeer() {
    stop_ = true;
    shutdown(listener_, SD_BOTH);
    if (connection_ != INVALID_SOCKET) shutdown(connection_, SD_BOTH);
    thread_.join();
    if (connection_ != INVALID_SOCKET) closesocket(connection_);
    closesocket(listener_);
  }
  unsigned short port() const { return port_; }

 private:
  std::string burst_;
  SOCKET listener_ = INVALID_SOCKET;
  std::atomic<SOCKET> connection_{INVALID_SOCKET};
  std::atomic<bool> stop_{false};
  unsigned short port_ = 0;
  std::thread thread_;
};

void BM_FramesWhileFlooded(benchmark::State& state) {
  // A notice as the hall pushes it, about 120 bytes framed.
  const std::string message = Frame(
      "{\"args\":[2,\"\xcf\xb5\xcd\xb3\xcd\xa8\xd6\xaa\",\"welcome to the hall, have a good game\"],\"func\":\"sendMsg\"}\n");
  std::string burst;
  while (burst.size() < 64 * 1024) burst += message;
  const DWORD runMs = static_cast<DWORD>(state.range(0));
  long frames = 0, messages = 0;
  for (auto _ : state) {
    FloodingPeer peer(burst);
    NEngine::CExpandSocket socket("大厅连接", true);
    Counter counter;
    socket.HookEvent("sendMsg", NEngine::TCallBack(&Counter::OnMessage, &counter));
    if (!socket.ConnectMesh("127.0.0.1", peer.port())) {
      state.SkipWithError("no connection");
      return;
    }
    MSG msg;
    while (socket.GetConnectState() == NEngine::SOCKET_STATE_CONNECTING && GetMessageA(&msg, nullptr, 0, 0) > 0) {
      DispatchMessageA(&msg);
    }
    volatile unsigned drawn = 0;
    frames += qvbench::RunOnEngineCadence(16, runMs, [&] {
      // A frame's worth of work stands for the drawing: what is measured is how often it runs.
      for (int i = 0; i < 20000; ++i) drawn = drawn + static_cast<unsigned>(i);
    });
    messages += counter.count;
    socket.CloseSocket();
  }
  const double seconds = static_cast<double>(runMs) / 1000.0 * static_cast<double>(state.iterations());
  state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
  state.counters["messages_per_s"] = static_cast<double>(messages) / seconds;
}
BENCHMARK(BM_FramesWhileFlooded)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

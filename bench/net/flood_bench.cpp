// Frames drawn while a local peer floods a framed connection flat out: a thread of the benchmark
// writes hall-sized messages to the connection as fast as the system takes them, while the main
// thread runs the engine's cadence (a 10 ms thread timer, a frame every 16 ms at most) with the
// socket on the same loop, each message parsed and fired as its named event. Every 100 ms the
// peer puts a server heartbeat into the stream and times the client's echo. Reports the frames
// drawn per second (goal: at least 20), the messages handled per second (goal: at least 100,000)
// and the heartbeat's echo, mean and longest (goal: at most 500 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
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
      if (connection_ == INVALID_SOCKET) return;
      echoes_ = std::thread([this] { ReadEchoes(); });
      const std::string heartbeat = HeartbeatFrame();
      auto nextHeartbeat = Clock::now();
      while (!stop_) {
        if (Clock::now() >= nextHeartbeat) {
          {
            std::lock_guard<std::mutex> lock(mutex_);
            sent_.push_back(Clock::now());
          }
          if (send(connection_, heartbeat.data(), static_cast<int>(heartbeat.size()), 0) <= 0) break;
          nextHeartbeat += std::chrono::milliseconds(100);
        }
        if (send(connection_, burst_.data(), static_cast<int>(burst_.size()), 0) <= 0) break;
      }
    });
  }
  ~FloodingPeer() {
    stop_ = true;
    shutdown(listener_, SD_BOTH);
    if (connection_ != INVALID_SOCKET) shutdown(connection_, SD_BOTH);
    thread_.join();
    if (echoes_.joinable()) echoes_.join();
    if (connection_ != INVALID_SOCKET) closesocket(connection_);
    closesocket(listener_);
  }
  unsigned short port() const { return port_; }
  // The echoes' delays so far, in milliseconds.
  std::vector<double> EchoDelays() {
    std::lock_guard<std::mutex> lock(mutex_);
    return delays_;
  }

 private:
  using Clock = std::chrono::steady_clock;

  static std::string HeartbeatFrame() {
    std::string frame(16, '\0');
    auto put32 = [&](size_t at, uint32_t value) {
      for (int i = 0; i < 4; ++i) frame[at + i] = static_cast<char>(value >> (8 * i));
    };
    put32(0, 888);
    frame[8] = 10;
    frame[10] = static_cast<char>(191);
    put32(12, 999);
    return frame;
  }

  // The client sends nothing but the echoes here, each the 16 bytes of a heartbeat.
  void ReadEchoes() {
    char buffer[4096];
    size_t bytes = 0;
    for (;;) {
      const int got = recv(connection_, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      bytes += static_cast<size_t>(got);
      std::lock_guard<std::mutex> lock(mutex_);
      for (; bytes >= 16 && !sent_.empty(); bytes -= 16) {
        delays_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent_.front()).count());
        sent_.pop_front();
      }
    }
  }

  std::string burst_;
  SOCKET listener_ = INVALID_SOCKET;
  std::atomic<SOCKET> connection_{INVALID_SOCKET};
  std::atomic<bool> stop_{false};
  unsigned short port_ = 0;
  std::thread thread_;
  std::thread echoes_;
  std::mutex mutex_;
  std::deque<Clock::time_point> sent_;
  std::vector<double> delays_;
};

void BM_FramesWhileFlooded(benchmark::State& state) {
  // A notice as the hall pushes it, about 120 bytes framed.
  const std::string message = Frame(
      "{\"args\":[2,\"\xcf\xb5\xcd\xb3\xcd\xa8\xd6\xaa\",\"welcome to the hall, have a good game\"],\"func\":\"sendMsg\"}\n");
  std::string burst;
  while (burst.size() < 64 * 1024) burst += message;
  const DWORD runMs = static_cast<DWORD>(state.range(0));
  long frames = 0, messages = 0;
  std::vector<double> echoes;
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
    const std::vector<double> delays = peer.EchoDelays();
    echoes.insert(echoes.end(), delays.begin(), delays.end());
    socket.CloseSocket();
  }
  const double seconds = static_cast<double>(runMs) / 1000.0 * static_cast<double>(state.iterations());
  state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
  state.counters["messages_per_s"] = static_cast<double>(messages) / seconds;
  double sum = 0, longest = 0;
  for (double delay : echoes) sum += delay, longest = std::max(longest, delay);
  state.counters["echo_ms_mean"] = echoes.empty() ? -1 : sum / static_cast<double>(echoes.size());
  state.counters["echo_ms_max"] = echoes.empty() ? -1 : longest;
  state.counters["echoes"] = static_cast<double>(echoes.size());
}
BENCHMARK(BM_FramesWhileFlooded)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

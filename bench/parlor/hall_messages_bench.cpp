// Hall pushes at the rate of a busy hall ("updataUserInfo", "sendMsg" type 1, "groupListUpdate")
// through the lobby's dispatch and handlers, against reading the same frames (header checks and
// the JSON parse) alone. After the runs each one is put at 10,000 messages a second: the share of
// every 16 ms frame they take (160 messages a frame), and the frames a second that are missed
// when that share is above 1.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/ratio_main.h"
#include "engine/net/expand_socket.h"
#include "engine/net/json_text.h"
#include "platform/test/msgbox_hook.h"
#include "tests/parlor/hall/messages/hall_message_stage.h"

namespace {

constexpr double kMessagesPerSecond = 10000;
constexpr double kFramesPerSecond = 62.5;  // one frame every 16 ms

const char* const kPushes[] = {
    R"({"args":[12000,[{"101":250}],[[301,2],[302,1]],40],"func":"updataUserInfo"})" "\n",
    R"({"args":[1,"系统公告：今晚八点开赛，欢迎报名参加。"],"func":"sendMsg"})" "\n",
    R"({"args":[0,[1011,"127.0.0.1",2050,"d1",12,5,30,1,0,2,"每日赛",1,2,-1,"[[1,1]]",7,8,"t3",9,0,"r1","r2",0,4],1],"func":"groupListUpdate"})" "\n",
};

std::string Frame(const char* payload) {
  const uint32_t length = static_cast<uint32_t>(std::strlen(payload));
  std::string frame(length + NEngine::CExpandSocket::kFrameOverhead, '\0');
  const int32_t magic = NEngine::CExpandSocket::kFrameMagic, tail = NEngine::CExpandSocket::kFrameTail;
  std::memcpy(&frame[0], &magic, 4);
  std::memcpy(&frame[4], &length, 4);
  frame[8] = static_cast<char>(NEngine::CExpandSocket::kFrameVersion);
  frame[10] = frame[11] = static_cast<char>(0xFF);
  std::memcpy(&frame[12], payload, length);
  std::memcpy(&frame[12 + length], &tail, 4);
  return frame;
}

// The reading every received frame costs before any handler: header, tail and JSON.
bool ReadFrame(const std::string& frame, Json::Value& message) {
  int32_t magic = 0, tail = 0;
  uint32_t length = 0;
  std::memcpy(&magic, frame.data(), 4);
  std::memcpy(&length, frame.data() + 4, 4);
  std::memcpy(&tail, frame.data() + 12 + length, 4);
  if (magic != NEngine::CExpandSocket::kFrameMagic || tail != NEngine::CExpandSocket::kFrameTail) return false;
  return NEngine::ParseJsonText(frame.data() + 12, length, message);
}

qvtest::HallMessageStage& Stage() {
  static const bool answered = [] {
    qvwin::test::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return 1; });
    return true;
  }();
  static qvtest::HallMessageStage stage;
  (void)answered;
  g_GlobalUnit.m_cbViewMode = 32;
  return stage;
}

// The ratios, then every run at 10,000 messages a second.
class HallRateReporter : public qvbench::RatioReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    RatioReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      // (messages a frame x seconds a message) / seconds a frame.
      const double frameShare = (kMessagesPerSecond / kFramesPerSecond) * seconds * kFramesPerSecond;
      shares_.push_back(run.benchmark_name() + ": " + std::to_string(frameShare) + " of each frame, " +
                        std::to_string(frameShare > 1 ? kFramesPerSecond * (1 - 1 / frameShare) : 0.0) +
                        " frames a second missed");
    }
  }
  void PrintShares() const {
    for (const std::string& line : shares_) std::printf("at 10,000 a second %s\n", line.c_str());
  }

 private:
  std::vector<std::string> shares_;
};

void FramingAndJson(benchmark::State& state) {
  const std::string frame = Frame(kPushes[state.range(0)]);
  for (auto _ : state) {
    Json::Value message;
    benchmark::DoNotOptimize(ReadFrame(frame, message));
  }
}
BENCHMARK(FramingAndJson)->DenseRange(0, 2);

void ThroughTheHandlers(benchmark::State& state) {
  qvtest::HallMessageStage& stage = Stage();
  const std::string frame = Frame(kPushes[state.range(0)]);
  for (auto _ : state) {
    Json::Value message;
    ReadFrame(frame, message);
    stage.notify._SetVisiable(false);
    benchmark::DoNotOptimize(stage.Receive(message));
  }
}
BENCHMARK(ThroughTheHandlers)->DenseRange(0, 2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  HallRateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios({{"updataUserInfo handlers / reading", "ThroughTheHandlers/0", "FramingAndJson/0"},
                        {"sendMsg handlers / reading", "ThroughTheHandlers/1", "FramingAndJson/1"},
                        {"groupListUpdate handlers / reading", "ThroughTheHandlers/2", "FramingAndJson/2"}});
  reporter.PrintShares();
  benchmark::Shutdown();
  return 0;
}

// A sound pack of MP3 tones (written by the test bed's content generator) loaded through the
// engine: registration, decoding to float WAV images and buffer creation on the loader threads,
// hand-back on the main thread; once with the threads and once done on the calling thread.
// Beside it, mpg123 alone decodes the same entries on one thread and keeps each entry's samples
// in memory until the round ends, as the engine keeps its images. Each reports the seconds of
// audio decoded per second of wall time; the CPU column counts every thread, and the ratios of
// CPU time to mpg123 alone are printed at the end.
#include <benchmark/benchmark.h>
#include <json/json.h>
#include <mpg123.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/support/page_faults.h"
#include "bench/support/ratio_main.h"
#include "engine/elements/root_container.h"
#include "engine/render/dx_engine.h"
#include "engine/render/render_system.h"
#include "platform/windows.h"

namespace {

const int kSounds = 8;
const double kSecondsEach = 5.0;
const double kAudioSeconds = kSounds * kSecondsEach;

class BenchEngine : public NEngine::CDxEngine {
 public:
  BenchEngine() {
    static int made = 0;
    m_strTitle = ("QV Music Bench " + std::to_string(++made)).c_str();
  }
  void OnCloseWindow() override {}
  void OnAboutBox() override {}
};

struct Content {
  std::string packName;                          // without ".aud"
  std::vector<std::vector<unsigned char>> mp3s;  // the entries' bytes
};

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the pack once per process with the content generator and keeps its entries' bytes.
const Content& GetContent() {
  static Content content = [] {
    Content made;
    std::string folder = "/tmp/music_bench_" + std::to_string(getpid());
    std::string description = folder + "-description.json";
    FILE* f = std::fopen(description.c_str(), "w");
    std::fprintf(f, "{\"packs\": [{\"path\": \"data\\\\bench.aud\", \"entries\": [");
    for (int i = 0; i < kSounds; ++i) {
      std::fprintf(f, "%s{\"name\": \"tone%d.mp3\", \"sound\": {\"seconds\": %.1f, \"tone\": %d, \"channels\": 2}}",
                   i ? ", " : "", i, kSecondsEach, 300 + 50 * i);
    }
    std::fprintf(f, "]}]}\n");
    std::fclose(f);
    std::string command = "cd '" QV_TESTBED_DIR "' && python3 -m qvtestbed content --out '" + folder +
                          "' --manifest '" + description + "' >/dev/null";
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "the content generator failed\n");
      std::exit(1);
    }
    // The pack is keyed by the text after the last backslash: "bench.aud".
    made.packName = folder + "/data\\bench";
    // The generator lists where each entry sits in the pack.
    std::vector<unsigned char> pack = ReadFile(folder + "/data/bench.aud");
    std::ifstream listing(folder + "/testbed-content.json");
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!Json::parseFromStream(builder, listing, &root, &errors)) std::exit(1);
    for (const Json::Value& entry : root["packs"][0]["entries"]) {
      size_t offset = entry["offset"].asUInt(), length = entry["length"].asUInt();
      if (offset + length > pack.size()) std::exit(1);
      made.mp3s.emplace_back(pack.begin() + static_cast<long>(offset), pack.begin() + static_cast<long>(offset + length));
    }
    return made;
  }();
  return content;
}

// faultsBefore: the process's minor page faults before the first round.
void AudioCounter(benchmark::State& state, long faultsBefore) {
  state.counters["audio_s_per_s"] =
      benchmark::Counter(kAudioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  qvbench::FaultsPerRound(state, faultsBefore);
}

void LoadThroughEngine(benchmark::State& state, bool async) {
  const Content& content = GetContent();
  BenchEngine engine;
  NEngine::CDxRootContainer root;
  engine.InitEngine(&root);
  NEngine::CDxRenderSystem* system = engine.GetRenderSystem();
  // Each round loads the pack again: the sounds stay registered and take fresh buffers.
  const long faults = qvbench::MinorFaults();
  for (auto _ : state) {
    engine.LoadResource(content.packName.c_str(), NEngine::RES_SOUND_PACK, async);
    MSG msg;
    while (system->GetLoader().GetQueuedCount() > 0 && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  }
  NEngine::CMusic* first = engine.GetMusic("bench.aud/tone0.mp3");
  if (first == nullptr || first->GetEnable() == 0) state.SkipWithError("no sound buffer was made (no sound device?)");
  AudioCounter(state, faults);
}

void BM_PackThroughLoaderThreads(benchmark::State& state) { LoadThroughEngine(state, true); }
BENCHMARK(BM_PackThroughLoaderThreads)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PackOnCallingThread(benchmark::State& state) { LoadThroughEngine(state, false); }
BENCHMARK(BM_PackOnCallingThread)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_Mpg123AloneOneThread(benchmark::State& state) {
  const Content& content = GetContent();
  mpg123_init();
  std::vector<std::vector<unsigned char>> kept(content.mp3s.size());
  const long faults = qvbench::MinorFaults();
  for (auto _ : state) {
    for (size_t entry = 0; entry < content.mp3s.size(); ++entry) {
      const std::vector<unsigned char>& mp3 = content.mp3s[entry];
      std::vector<unsigned char>& samples = kept[entry];
      samples.clear();
      samples.shrink_to_fit();
      mpg123_handle* handle = mpg123_new(nullptr, nullptr);
      mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
      mpg123_format_none(handle);
      mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
      mpg123_open_feed(handle);
      mpg123_feed(handle, mp3.data(), mp3.size());
      off_t frame = 0;
      unsigned char* audio = nullptr;
      size_t bytes = 0;
      int result;
      do {
        result = mpg123_decode_frame(handle, &frame, &audio, &bytes);
        if (result == MPG123_OK && audio) samples.insert(samples.end(), audio, audio + bytes);
      } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
      mpg123_delete(handle);
    }
    benchmark::DoNotOptimize(kept.data());
  }
  AudioCounter(state, faults);
}
BENCHMARK(BM_Mpg123AloneOneThread)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(
      argc, argv,
      {{"engine on the calling thread / mpg123 alone", "BM_PackOnCallingThread/process_time/real_time",
        "BM_Mpg123AloneOneThread/process_time/real_time"},
       {"engine with loader threads / mpg123 alone", "BM_PackThroughLoaderThreads/process_time/real_time",
        "BM_Mpg123AloneOneThread/process_time/real_time"}});
}

// Loading 500 PNG pictures: from an ".enc" pack through the loader threads (registration, texture
// creation on the threads, hand-back on the main thread), beside SDL2_image and SDL on one thread
// doing the same work: reading the same pack file, decoding each picture, making a texture of it
// on SDL's software renderer and keeping every texture until the round ends. The CPU column counts
// every thread; the ratio of CPU time is printed at the end. Peak resident size is a counter.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/page_faults.h"
#include "bench/support/ratio_main.h"
#include "engine/elements/root_container.h"
#include "engine/render/dx_engine.h"
#include "engine/render/render_system.h"
#include "platform/windows.h"

namespace {

const int kPictures = 500;

class BenchEngine : public NEngine::CDxEngine {
 public:
  // Each engine registers its window class under its title.
  BenchEngine() {
    static int made = 0;
    m_strTitle = ("QV Bench " + std::to_string(++made)).c_str();
  }
  void OnCloseWindow() override {}
  void OnAboutBox() override {}
};

std::vector<std::vector<unsigned char>> MakePngs() {
  std::vector<std::vector<unsigned char>> pngs;
  for (int i = 0; i < kPictures; ++i) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 96, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int p = 0; p < 96 * 64; ++p) pixels[p] = 0xFF000000u | static_cast<Uint32>(p * 2654435761u + i * 97u);
    std::vector<unsigned char> bytes(1 << 20);
    SDL_RWops* mem = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    IMG_SavePNG_RW(surface, mem, 0);
    bytes.resize(static_cast<size_t>(SDL_RWtell(mem)));
    bytes.shrink_to_fit();
    SDL_RWclose(mem);
    SDL_FreeSurface(surface);
    pngs.push_back(std::move(bytes));
  }
  return pngs;
}

void Put32(std::vector<unsigned char>& out, size_t at, uint32_t value) { std::memcpy(out.data() + at, &value, 4); }

// Writes the pack and returns its name without ".enc".
std::string WritePack(const std::vector<std::vector<unsigned char>>& pngs) {
  std::string base = "/tmp/res_bench_" + std::to_string(getpid());
  size_t dataStart = 20 + 68 * pngs.size();
  std::vector<unsigned char> file(dataStart, 0);
  Put32(file, 4, static_cast<uint32_t>(pngs.size()));
  Put32(file, 12, static_cast<uint32_t>(dataStart));
  Put32(file, 16, 20);
  for (size_t i = 0; i < pngs.size(); ++i) {
    size_t entry = 20 + 68 * i;
    Put32(file, entry, static_cast<uint32_t>(pngs[i].size()));
    Put32(file, entry + 4, static_cast<uint32_t>(file.size() - dataStart));
    std::snprintf(reinterpret_cast<char*>(file.data() + entry + 8), 60, "pic%03zu.png", i);
    file.insert(file.end(), pngs[i].begin(), pngs[i].end());
  }
  Put32(file, 8, static_cast<uint32_t>(file.size()));
  FILE* out = std::fopen((base + ".enc").c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  return base;
}

const std::vector<std::vector<unsigned char>>& Pngs() {
  static const std::vector<std::vector<unsigned char>> pngs = MakePngs();
  return pngs;
}

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Waits (at most a second) until the process's threads have gone quiet: a started engine's
// loader threads finish starting before the timing resumes, as the baseline has no threads.
void WaitUntilThreadsSettle() {
  for (int tries = 0; tries < 100; ++tries) {
    const double before = ProcessCpuMs();
    usleep(10000);
    if (ProcessCpuMs() - before < 0.5) return;
  }
}

void PeakCounter(benchmark::State& state) {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_kib"] = static_cast<double>(usage.ru_maxrss);
}

void BM_PackThroughLoaderThreads(benchmark::State& state) {
  setenv("SDL_RENDER_DRIVER", "software", 1);
  std::string pack = WritePack(Pngs());
  // Only the faults of the timed part: the engine's start and end are not the pictures' work.
  long timedFaults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* engine = new BenchEngine;
    NEngine::CDxRootContainer root;
    engine->InitEngine(&root);
    NEngine::CDxRenderSystem* system = engine->GetRenderSystem();
    WaitUntilThreadsSettle();
    const long faultsAtStart = qvbench::MinorFaults();
    state.ResumeTiming();
    engine->LoadResource(pack.c_str(), NEngine::RES_IMAGE_PACK, true);
    MSG msg;
    while (system->GetLoader().GetQueuedCount() > 0 && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    state.PauseTiming();
    timedFaults += qvbench::MinorFaults() - faultsAtStart;
    if (system->FindResource("pic499.png") == nullptr || system->FindResource("pic499.png")->m_pTexture == nullptr) {
      state.SkipWithError("the last picture has no texture");
      delete engine;
      break;
    }
    delete engine;
    state.ResumeTiming();
  }
  std::remove((pack + ".enc").c_str());
  state.counters["pictures_per_s"] = benchmark::Counter(kPictures * state.iterations(), benchmark::Counter::kIsRate);
  qvbench::FaultsPerRound(state, qvbench::MinorFaults() - timedFaults);
  PeakCounter(state);
}
BENCHMARK(BM_PackThroughLoaderThreads)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SdlImageOneThread(benchmark::State& state) {
  setenv("SDL_RENDER_DRIVER", "software", 1);
  const std::string pack = WritePack(Pngs()) + ".enc";
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  std::vector<SDL_Texture*> textures;
  const long faults = qvbench::MinorFaults();
  for (auto _ : state) {
    FILE* in = std::fopen(pack.c_str(), "rb");
    std::vector<unsigned char> file;
    unsigned char chunk[65536];
    for (size_t got; in && (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
      file.insert(file.end(), chunk, chunk + got);
    if (in) std::fclose(in);
    uint32_t count = 0, dataStart = 0;
    if (file.size() >= 20) std::memcpy(&count, file.data() + 4, 4), std::memcpy(&dataStart, file.data() + 12, 4);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t size = 0, offset = 0;
      std::memcpy(&size, file.data() + 20 + 68 * i, 4);
      std::memcpy(&offset, file.data() + 20 + 68 * i + 4, 4);
      SDL_RWops* bytes = SDL_RWFromConstMem(file.data() + dataStart + offset, static_cast<int>(size));
      SDL_Surface* surface = IMG_Load_RW(bytes, 1);
      if (!surface) continue;
      textures.push_back(SDL_CreateTextureFromSurface(renderer, surface));
      SDL_FreeSurface(surface);
    }
    state.PauseTiming();
    if (textures.size() != static_cast<size_t>(kPictures)) state.SkipWithError("a picture did not load");
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    textures.clear();
    state.ResumeTiming();
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  std::remove(pack.c_str());
  state.counters["pictures_per_s"] = benchmark::Counter(kPictures * state.iterations(), benchmark::Counter::kIsRate);
  qvbench::FaultsPerRound(state, faults);
  PeakCounter(state);
}
BENCHMARK(BM_SdlImageOneThread)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(
      argc, argv,
      {{"engine loader / SDL on one thread", "BM_PackThroughLoaderThreads/process_time/real_time",
        "BM_SdlImageOneThread/process_time/real_time"}});
}

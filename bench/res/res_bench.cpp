// Loading 500 PNG pictures: from an ".enc" pack through the loader threads (registration, texture
// creation on the threads, hand-back on the main thread), beside decoding the same PNG files with
// SDL2_image on one thread. Peak resident size is reported as a counter.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/dx_engine.h"
#include "engine/core/render_system.h"
#include "engine/core/root_container.h"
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

void PeakCounter(benchmark::State& state) {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_kib"] = static_cast<double>(usage.ru_maxrss);
}

void BM_PackThroughLoaderThreads(benchmark::State& state) {
  setenv("SDL_RENDER_DRIVER", "software", 1);
  std::string pack = WritePack(Pngs());
  for (auto _ : state) {
    state.PauseTiming();
    auto* engine = new BenchEngine;
    NEngine::CDxRootContainer root;
    engine->InitEngine(&root);
    NEngine::CDxRenderSystem* system = engine->GetRenderSystem();
    state.ResumeTiming();
    engine->LoadResource(pack.c_str(), NEngine::RES_IMAGE_PACK, true);
    MSG msg;
    while (system->GetLoader().GetQueuedCount() > 0 && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    state.PauseTiming();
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
  PeakCounter(state);
}
BENCHMARK(BM_PackThroughLoaderThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SdlImageOneThread(benchmark::State& state) {
  const auto& pngs = Pngs();
  for (auto _ : state) {
    for (const auto& png : pngs) {
      SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
      benchmark::DoNotOptimize(surface);
      SDL_FreeSurface(surface);
    }
  }
  state.counters["pictures_per_s"] = benchmark::Counter(kPictures * state.iterations(), benchmark::Counter::kIsRate);
  PeakCounter(state);
}
BENCHMARK(BM_SdlImageOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

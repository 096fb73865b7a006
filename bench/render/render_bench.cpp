// One frame of 1,000 sprites and 200 text lines through ID3DXSprite and ID3DXFont, against the
// same quads sent straight to SDL_RenderGeometry: glyph quads as wide as the font's characters,
// sprite textures sampled smoothly as the device samples them, one call per texture, the back
// buffer copied to the window and presented, as the device does. Both run on SDL's software
// renderer unless SDL_RENDER_DRIVER names another; CPU time counts every thread (a GL driver's
// too). Every other frame moves the sprites by a pixel, so that no frame equals the one before
// and the device draws and presents each one. Prints the engine's ratio to the raw frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/character_widths.h"
#include "bench/support/hidden_device.h"
#include "bench/support/ratio_main.h"
#include "bench/support/software_rendering.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/window.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSprites = 1000, kLines = 200;
const char kLine[] = "Player 0042 score 12345 你好";  // 26 characters, GBK in the binary
constexpr int kLineChars = 26;
constexpr int kFontHeight = 12;

const qvbench::SoftwareRendering softwareRendering;


// A 256 x 256 picture of 16 x 16 cells as an uncompressed BMP.
std::string AtlasBmp() {
  const int size = 256;
  std::string out = "BM";
  auto put = [&out](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(54 + size * size * 3, 4), put(0, 4), put(54, 4), put(40, 4), put(size, 4), put(size, 4), put(1, 2), put(24, 2);
  put(0, 4), put(size * size * 3, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      out.push_back(static_cast<char>(x));
      out.push_back(static_cast<char>(y));
      out.push_back(static_cast<char>((x / 16 + y / 16) * 8));
    }
  return out;
}

void D3DXFrame(benchmark::State& state) {
  HWND window = nullptr;
  IDirect3DDevice9* device = qvbench::MakeHiddenDevice("RenderBench", kWidth, kHeight, &window);
  if (device == nullptr) {
    state.SkipWithError("no device");
    return;
  }
  std::string bmp = AtlasBmp();
  IDirect3DTexture9* atlas = nullptr;
  D3DXCreateTextureFromFileInMemory(device, bmp.data(), static_cast<UINT>(bmp.size()), &atlas);
  ID3DXSprite* sprite = nullptr;
  D3DXCreateSprite(device, &sprite);
  ID3DXFont* font = nullptr;
  D3DXCreateFontA(device, kFontHeight, 0, 0, D3DX_DEFAULT, FALSE, DEFAULT_CHARSET, 0, 0, 0, "宋体", &font);
  if (!atlas || !sprite || !font) {
    state.SkipWithError("no resources");
    return;
  }
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  int frame = 0;
  for (auto _ : state) {
    const float shift = static_cast<float>(++frame & 1);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00FFFFFF, 1.0f, 0);
    device->BeginScene();
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    for (int i = 0; i < kSprites; ++i) {
      RECT cell{(i % 16) * 16, (i / 16 % 16) * 16, (i % 16) * 16 + 16, (i / 16 % 16) * 16 + 16};
      D3DXVECTOR3 at(static_cast<float>((i * 37) % (kWidth - 16)) + shift, static_cast<float>((i * 53) % (kHeight - 16)),
                     0);
      sprite->Draw(atlas, &cell, nullptr, &at, 0xFFFFFFFFu);
    }
    for (int i = 0; i < kLines; ++i) {
      RECT rect{(i % 4) * 250, (i / 4) * 15, (i % 4) * 250 + 250, (i / 4) * 15 + 14};
      font->DrawTextA(sprite, kLine, -1, &rect, DT_LEFT | DT_VCENTER, 0xFF000000u);
    }
    sprite->End();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  font->Release();
  sprite->Release();
  atlas->Release();
  device->Release();
  DestroyWindow(window);
}
BENCHMARK(D3DXFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void AddQuad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, float x, float y, float w, float h,
             float u0, float v0, float u1, float v1, SDL_Color color) {
  int base = static_cast<int>(vertices.size());
  vertices.push_back({{x, y}, color, {u0, v0}});
  vertices.push_back({{x + w, y}, color, {u1, v0}});
  vertices.push_back({{x + w, y + h}, color, {u1, v1}});
  vertices.push_back({{x, y + h}, color, {u0, v1}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

void RawSdlFrame(benchmark::State& state) {
  const std::vector<int> widths = qvbench::CharacterWidths(kLine, kFontHeight, "宋体");
  if (widths.size() != kLineChars) {
    state.SkipWithError("no font to measure");
    return;
  }
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Window* window = SDL_CreateWindow("", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  SDL_Texture* back = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  SDL_Texture* front = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  SDL_Texture* atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
  SDL_Texture* glyphs = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 512, 512);
  std::vector<uint32_t> pixels(512 * 512);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % 3 ? 0xFF000000u : 0u) | 0xFFFFFFu;
  SDL_UpdateTexture(atlas, nullptr, pixels.data(), 256 * 4);
  SDL_UpdateTexture(glyphs, nullptr, pixels.data(), 512 * 4);
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
  // Sampled as the device samples sprites' textures: smoothly.
  SDL_SetTextureScaleMode(atlas, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(glyphs, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(glyphs, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
  SDL_SetTextureBlendMode(front, SDL_BLENDMODE_NONE);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  int frame = 0;
  for (auto _ : state) {
    const float shift = static_cast<float>(++frame & 1);
    SDL_SetRenderTarget(renderer, back);
    SDL_Rect all{0, 0, kWidth, kHeight};
    SDL_RenderSetClipRect(renderer, &all);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 0);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &all);
    vertices.clear();
    indices.clear();
    for (int i = 0; i < kSprites; ++i)
      AddQuad(vertices, indices, static_cast<float>((i * 37) % (kWidth - 16)) + shift,
              static_cast<float>((i * 53) % (kHeight - 16)), 16, 16, (i % 16) / 16.0f, (i / 16 % 16) / 16.0f,
              (i % 16 + 1) / 16.0f, (i / 16 % 16 + 1) / 16.0f, SDL_Color{255, 255, 255, 255});
    SDL_RenderGeometry(renderer, atlas, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    vertices.clear();
    indices.clear();
    for (int i = 0; i < kLines; ++i) {
      int x = (i % 4) * 250;
      for (int c = 0; c < kLineChars; ++c) {
        const int w = widths[static_cast<size_t>(c)];
        AddQuad(vertices, indices, static_cast<float>(x), static_cast<float>((i / 4) * 15 + 1), static_cast<float>(w),
                12, c * 12 / 512.0f, 0, (c * 12 + w) / 512.0f, 12 / 512.0f, SDL_Color{0, 0, 0, 255});
        x += w;
      }
    }
    SDL_RenderGeometry(renderer, glyphs, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderTarget(renderer, front);
    SDL_RenderCopy(renderer, back, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, front, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}
BENCHMARK(RawSdlFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(argc, argv, {{"engine frame / raw SDL frame", "D3DXFrame/process_time",
                                              "RawSdlFrame/process_time"}});
}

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

#include "bench/support/atlas_bmp.h"
#include "bench/support/character_widths.h"
#include "bench/support/hidden_device.h"
#include "bench/support/ratio_main.h"
#include "bench/support/raw_sdl_screen.h"
#include "bench/support/software_rendering.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/user/window.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSprites = 1000, kLines = 200;
const char kLine[] = "Player 0042 score 12345 你好";  // 26 characters, GBK in the binary
constexpr int kLineChars = 26;
constexpr int kFontHeight = 12;

const qvbench::SoftwareRendering softwareRendering;


void D3DXFrame(benchmark::State& state) {
  HWND window = nullptr;
  IDirect3DDevice9* device = qvbench::MakeHiddenDevice("RenderBench", kWidth, kHeight, &window);
  if (device == nullptr) {
    state.SkipWithError("no device");
    return;
  }
  std::string bmp = qvbench::AtlasBmp();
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

void RawSdlFrame(benchmark::State& state) {
  const std::vector<int> widths = qvbench::CharacterWidths(kLine, kFontHeight, "宋体");
  qvbench::RawSdlScreen screen(kWidth, kHeight);
  if (widths.size() != kLineChars || !screen.Ready()) {
    state.SkipWithError("no font to measure or no renderer");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    const float shift = static_cast<float>(++frame & 1);
    screen.BeginFrame();
    for (int i = 0; i < kSprites; ++i)
      screen.Quad(static_cast<float>((i * 37) % (kWidth - 16)) + shift, static_cast<float>((i * 53) % (kHeight - 16)),
                  16, 16, (i % 16) / 16.0f, (i / 16 % 16) / 16.0f, (i % 16 + 1) / 16.0f, (i / 16 % 16 + 1) / 16.0f,
                  SDL_Color{255, 255, 255, 255});
    screen.Submit(screen.atlas);
    for (int i = 0; i < kLines; ++i) {
      int x = (i % 4) * 250;
      for (int c = 0; c < kLineChars; ++c) {
        const int w = widths[static_cast<size_t>(c)];
        screen.Quad(static_cast<float>(x), static_cast<float>((i / 4) * 15 + 1), static_cast<float>(w), 12,
                    c * 12 / 512.0f, 0, (c * 12 + w) / 512.0f, 12 / 512.0f, SDL_Color{0, 0, 0, 255});
        x += w;
      }
    }
    screen.Submit(screen.glyphs);
    screen.Present();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RawSdlFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(argc, argv, {{"engine frame / raw SDL frame", "D3DXFrame/process_time",
                                              "RawSdlFrame/process_time"}});
}

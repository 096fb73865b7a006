// A lobby-sized frame (bench/lobby/lobby_scene.h) drawn through ID3DXSprite and ID3DXFont,
// against the same quads sent straight to SDL_RenderGeometry with SDL's clip per panel (glyph
// quads as wide as the font's characters, icons sampled smoothly as the device samples them, the
// back buffer copied to the window and presented, as the device does). CPU time counts every
// thread. LobbyAt50Fps draws a frame every 20 ms of a 10 ms message-loop tick for 3 seconds and
// reports the share of one core it took (bench/lobby.sh runs it pinned to two cores). Every
// frame scrolls the chat by a line, so the device draws and presents each one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bench/lobby/lobby_scene.h"
#include "bench/support/atlas_bmp.h"
#include "bench/support/character_widths.h"
#include "bench/support/engine_cadence.h"
#include "bench/support/hidden_device.h"
#include "bench/support/ratio_main.h"
#include "bench/support/raw_sdl_screen.h"
#include "bench/support/software_rendering.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/windows.h"

namespace {

using namespace qvbench::lobby;

const qvbench::SoftwareRendering softwareRendering;
const char kFace[] = "宋体";


// The engine's side: the device, a sprite, a font and the icon atlas.
class EngineLobby {
 public:
  EngineLobby() {
    device_ = qvbench::MakeHiddenDevice("LobbyBench", kWidth, kHeight, &window_);
    if (!device_) return;
    const std::string bmp = qvbench::AtlasBmp();
    D3DXCreateTextureFromFileInMemory(device_, bmp.data(), static_cast<UINT>(bmp.size()), &atlas_);
    D3DXCreateSprite(device_, &sprite_);
    D3DXCreateFontA(device_, kFontHeight, 0, 0, D3DX_DEFAULT, FALSE, DEFAULT_CHARSET, 0, 0, 0, kFace, &font_);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  }
  ~EngineLobby() {
    if (font_) font_->Release();
    if (sprite_) sprite_->Release();
    if (atlas_) atlas_->Release();
    if (device_) device_->Release();
    DestroyWindow(window_);
  }
  bool Ready() const { return device_ && atlas_ && sprite_ && font_; }

  void Draw(const std::vector<Panel>& panels) {
    RECT all{0, 0, kWidth, kHeight};
    device_->SetScissorRect(&all);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0, 255, 255, 255), 1.0f, 0);
    device_->BeginScene();
    for (const Panel& panel : panels) {
      device_->SetScissorRect(&panel.clip);
      sprite_->Begin(D3DXSPRITE_ALPHABLEND);
      for (const Icon& icon : panel.icons) {
        const int cx = (icon.cell % 16) * kIcon, cy = (icon.cell / 16) * kIcon;
        RECT cell{cx, cy, cx + kIcon, cy + kIcon};
        D3DXVECTOR3 at(static_cast<float>(icon.x), static_cast<float>(icon.y), 0);
        sprite_->Draw(atlas_, &cell, nullptr, &at, 0xFFFFFFFFu);
      }
      for (const Label& label : panel.labels) {
        RECT box{label.x, label.y, label.right, label.y + kFontHeight};
        font_->DrawTextA(sprite_, label.text->c_str(), -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOCLIP, label.color);
      }
      sprite_->End();
    }
    device_->EndScene();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
  }

 private:
  HWND window_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  IDirect3DTexture9* atlas_ = nullptr;
  ID3DXSprite* sprite_ = nullptr;
  ID3DXFont* font_ = nullptr;
};

void LobbyFrame(benchmark::State& state) {
  Scene scene;
  EngineLobby lobby;
  if (!lobby.Ready()) {
    state.SkipWithError("no device");
    return;
  }
  int frame = 0;
  for (auto _ : state) lobby.Draw(scene.Frame(++frame));
}
BENCHMARK(LobbyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

SDL_Color ColorOf(DWORD argb) {
  return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                   static_cast<Uint8>(argb >> 24)};
}

void RawSdlLobbyFrame(benchmark::State& state) {
  Scene scene;
  // Each character's width as the font gives it, and a 12 x 12 cell of the glyph texture.
  const std::string alphabet = scene.Alphabet();
  const std::vector<int> widths = qvbench::CharacterWidths(alphabet.c_str(), kFontHeight, kFace);
  std::map<std::string, std::pair<int, int>> glyphs;  // character -> width, cell
  for (size_t at = 0, i = 0; at < alphabet.size() && i < widths.size(); ++i) {
    const size_t bytes = static_cast<unsigned char>(alphabet[at]) < 0x80 ? 1 : 2;
    glyphs[alphabet.substr(at, bytes)] = {widths[i], static_cast<int>(i)};
    at += bytes;
  }
  qvbench::RawSdlScreen screen(kWidth, kHeight);
  if (!screen.Ready() || glyphs.empty()) {
    state.SkipWithError("no renderer or font");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    screen.BeginFrame();
    for (const Panel& panel : scene.Frame(++frame)) {
      SDL_Rect clip{panel.clip.left, panel.clip.top, panel.clip.right - panel.clip.left,
                    panel.clip.bottom - panel.clip.top};
      screen.Clip(&clip);
      for (const Icon& icon : panel.icons)
        screen.Quad(static_cast<float>(icon.x), static_cast<float>(icon.y), kIcon, kIcon, (icon.cell % 16) / 16.0f,
                    (icon.cell / 16) / 16.0f, (icon.cell % 16 + 1) / 16.0f, (icon.cell / 16 + 1) / 16.0f,
                    SDL_Color{255, 255, 255, 255});
      screen.Submit(screen.atlas);
      for (const Label& label : panel.labels) {
        int x = label.x;
        const std::string& s = *label.text;
        for (size_t at = 0; at < s.size();) {
          const size_t bytes = static_cast<unsigned char>(s[at]) < 0x80 ? 1 : 2;
          const auto& [width, cell] = glyphs[s.substr(at, bytes)];
          const float u = (cell % 42) * 12 / 512.0f, v = (cell / 42) * 12 / 512.0f;
          screen.Quad(static_cast<float>(x), static_cast<float>(label.y), static_cast<float>(width), kFontHeight, u, v,
                      u + width / 512.0f, v + kFontHeight / 512.0f, ColorOf(label.color));
          x += width;
          at += bytes;
        }
      }
      screen.Submit(screen.glyphs);
    }
    screen.Present();
  }
}
BENCHMARK(RawSdlLobbyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// 50 frames a second on the engine's cadence for 3 seconds; "core_share" is the CPU time of every
// thread over the wall time.
void LobbyAt50Fps(benchmark::State& state) {
  Scene scene;
  EngineLobby lobby;
  if (!lobby.Ready()) {
    state.SkipWithError("no device");
    return;
  }
  double share = 0;
  for (auto _ : state) {
    const std::clock_t cpuStart = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    int frame = 0;
    qvbench::RunOnEngineCadence(20, 3000, [&] { lobby.Draw(scene.Frame(++frame)); });
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    share = cpu / wall;
  }
  state.counters["core_share_percent"] = share * 100;
}
BENCHMARK(LobbyAt50Fps)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(argc, argv, {{"engine lobby frame / raw SDL frame", "LobbyFrame/process_time",
                                              "RawSdlLobbyFrame/process_time"}});
}

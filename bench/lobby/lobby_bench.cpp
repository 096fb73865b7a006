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
#include "bench/support/character_widths.h"
#include "bench/support/hidden_device.h"
#include "bench/support/ratio_main.h"
#include "bench/support/software_rendering.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/windows.h"

namespace {

using namespace qvbench::lobby;

const qvbench::SoftwareRendering softwareRendering;
const char kFace[] = "宋体";

// A 256 x 256 picture of 16 x 16 cells as an uncompressed 32-bit BMP with some transparency.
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

// The engine's side: the device, a sprite, a font and the icon atlas.
class EngineLobby {
 public:
  EngineLobby() {
    device_ = qvbench::MakeHiddenDevice("LobbyBench", kWidth, kHeight, &window_);
    if (!device_) return;
    const std::string bmp = AtlasBmp();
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

void AddQuad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, float x, float y, float w, float h,
             float u0, float v0, float u1, float v1, SDL_Color color) {
  int base = static_cast<int>(vertices.size());
  vertices.push_back({{x, y}, color, {u0, v0}});
  vertices.push_back({{x + w, y}, color, {u1, v0}});
  vertices.push_back({{x + w, y + h}, color, {u1, v1}});
  vertices.push_back({{x, y + h}, color, {u0, v1}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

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
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Window* window = SDL_CreateWindow("", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
  if (!renderer || glyphs.empty()) {
    state.SkipWithError("no renderer or font");
    return;
  }
  SDL_Texture* back = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  SDL_Texture* front = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  SDL_Texture* atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
  SDL_Texture* text = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 512, 512);
  std::vector<uint32_t> pixels(512 * 512);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % 3 ? 0xFF000000u : 0u) | 0xFFFFFFu;
  SDL_UpdateTexture(atlas, nullptr, pixels.data(), 256 * 4);
  SDL_UpdateTexture(text, nullptr, pixels.data(), 512 * 4);
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(atlas, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(text, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(text, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
  SDL_SetTextureBlendMode(front, SDL_BLENDMODE_NONE);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  auto flush = [&](SDL_Texture* texture) {
    if (!indices.empty())
      SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                         static_cast<int>(indices.size()));
    vertices.clear();
    indices.clear();
  };
  int frame = 0;
  for (auto _ : state) {
    const std::vector<Panel>& panels = scene.Frame(++frame);
    SDL_SetRenderTarget(renderer, back);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 0);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer);
    for (const Panel& panel : panels) {
      SDL_Rect clip{panel.clip.left, panel.clip.top, panel.clip.right - panel.clip.left,
                    panel.clip.bottom - panel.clip.top};
      SDL_RenderSetClipRect(renderer, &clip);
      for (const Icon& icon : panel.icons)
        AddQuad(vertices, indices, static_cast<float>(icon.x), static_cast<float>(icon.y), kIcon, kIcon,
                (icon.cell % 16) / 16.0f, (icon.cell / 16) / 16.0f, (icon.cell % 16 + 1) / 16.0f,
                (icon.cell / 16 + 1) / 16.0f, SDL_Color{255, 255, 255, 255});
      flush(atlas);
      for (const Label& label : panel.labels) {
        int x = label.x;
        const std::string& s = *label.text;
        for (size_t at = 0; at < s.size();) {
          const size_t bytes = static_cast<unsigned char>(s[at]) < 0x80 ? 1 : 2;
          const auto& [width, cell] = glyphs[s.substr(at, bytes)];
          const float u = (cell % 42) * 12 / 512.0f, v = (cell / 42) * 12 / 512.0f;
          AddQuad(vertices, indices, static_cast<float>(x), static_cast<float>(label.y), static_cast<float>(width),
                  kFontHeight, u, v, u + width / 512.0f, v + kFontHeight / 512.0f, ColorOf(label.color));
          x += width;
          at += bytes;
        }
      }
      flush(text);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderTarget(renderer, front);
    SDL_RenderCopy(renderer, back, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, front, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(text);
  SDL_DestroyTexture(atlas);
  SDL_DestroyTexture(front);
  SDL_DestroyTexture(back);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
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
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    const DWORD start = GetTickCount();
    DWORD lastFrame = start - 20;
    int frame = 0;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      DispatchMessageA(&msg);
      if (msg.message != WM_TIMER || msg.wParam != timer) continue;
      const DWORD now = GetTickCount();
      if (now - lastFrame >= 20) {
        lobby.Draw(scene.Frame(++frame));
        lastFrame = now;
      }
      if (now - start >= 3000) break;
    }
    KillTimer(nullptr, timer);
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

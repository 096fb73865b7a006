// A screen that does not change, 300 rectangles and a 200-line chat, for the given number of
// seconds (default 1):
//   static_screen SECONDS          as elements under the engine's own loop
//   static_screen SECONDS device   drawn straight through the device on the engine's old cadence:
//                                  a 10 ms thread timer, and on every tick at least 16 ms after
//                                  the last frame a full frame (clear, draw, present)
// Prints the frames drawn and how many the device handed to the window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_engine.h"
#include "bench/support/engine_cadence.h"
#include "bench/support/hidden_device.h"
#include "engine/elements/root_container.h"
#include "engine/render/render_system.h"
#include "engine/visuals/atomic_element.h"
#include "engine/visuals/text.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/test/d3d9_hooks.h"
#include "platform/windows.h"

namespace {

// Pre-transformed screen vertex; its fields must stay in the order D3DFVF_XYZRHW | D3DFVF_DIFFUSE
// lays out, with rhw 1 so x and y are pixel positions.
struct Vertex {
  float x, y, z, rhw;
  DWORD color;
};

std::string ChatLine(int line) { return "Player" + std::to_string(line) + ": hello 你好"; }

// Draws one whole frame on every call: white clear, 300 flat rectangles, then 200 text lines
// through the sprite batch, then present.
void DrawScreen(IDirect3DDevice9* device, ID3DXSprite* sprite, ID3DXFont* font) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0, 255, 255, 255), 1.0f, 0);
  device->BeginScene();
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  // The rectangles take their color from the vertex diffuse alone, so no texture needs to be
  // bound.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  for (int i = 0; i < 300; ++i) {
    // A grid of 20 columns 40 px apart and 15 rows 20 px apart; i = 25 lands at x 200, y 20.
    const float x = static_cast<float>((i % 20) * 40), y = static_cast<float>((i / 20) * 20);
    const DWORD c = 0xFF000000u | static_cast<DWORD>(i * 0x010203);
    const Vertex quad[4] = {{x, y, 0, 1, c}, {x + 36, y, 0, 1, c}, {x + 36, y + 16, 0, 1, c}, {x, y + 16, 0, 1, c}};
    // The scissor rectangle matches the quad exactly.
    RECT clip{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x) + 36, static_cast<LONG>(y) + 16};
    device->SetScissorRect(&clip);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex));
  }
  // Puts the stage back to texture times color so the sprite batch's glyphs draw textured.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  sprite->Begin(D3DXSPRITE_ALPHABLEND);
  for (int line = 0; line < 200; ++line) {
    RECT rect{(line / 50) * 200, 300 + (line % 50) * 6, (line / 50) * 200 + 200, 300 + (line % 50) * 6 + 14};
    const std::string text = ChatLine(line);
    font->DrawTextA(sprite, text.c_str(), -1, &rect, DT_LEFT | DT_SINGLELINE, 0xFF000000u);
  }
  sprite->End();
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

// The same screen as elements: the engine builds a frame only when one of them changed.
int RunEngineScreen(long seconds) {
  qvbench::BenchEngine engine;
  NEngine::CDxRootContainer root;
  engine.InitEngine(&root);
  // Owns every element; the root only holds pointers to them.
  std::vector<std::unique_ptr<NEngine::CDxElement>> elements;
  for (int i = 0; i < 300; ++i) {
    auto rect = std::make_unique<NEngine::CDxAtomicElement>();
    rect->SetBrush(1, 0, 0xFF000000u | static_cast<DWORD>(i * 0x010203));
    rect->DrawRect(SRect(0, 0, 36, 16));
    rect->_SetPos(SPoint(static_cast<float>((i % 20) * 40), static_cast<float>((i / 20) * 20)));
    rect->_SetSize(SSize(36, 16));
    root.AddChild(rect.get());
    elements.push_back(std::move(rect));
  }
  for (int line = 0; line < 200; ++line) {
    auto text = std::make_unique<NEngine::CDxText>();
    text->SetAutoBreak(0);
    text->SetColor(0xFF000000u);
    text->SetText(ChatLine(line).c_str());
    text->_SetPos(SPoint(static_cast<float>((line / 50) * 200), static_cast<float>(300 + (line % 50) * 6)));
    text->_SetSize(SSize(200, 14));
    root.AddChild(text.get());
    elements.push_back(std::move(text));
  }
  engine.ShowWindow(SW_SHOW);
  // Created before the loop starts so its one-shot timer can end that loop after the given
  // seconds.
  qvbench::StopAfter stop(&engine, static_cast<DWORD>(seconds * 1000));
  engine.StartupEnginePtr();
  IDirect3DDevice9* device = engine.GetRenderSystem()->m_pD3DDevice;
  std::printf("engine screen: %llu frames presented\n",
              static_cast<unsigned long long>(qvwin::test::PresentedFrameCount(device)));
  // The root is detached from its children here because the elements vector is destroyed before
  // the root.
  root.RemoveAllChild();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A non-numeric first argument gives 0 seconds.
  const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  // Without a second argument, or with any word other than "device", the engine path runs.
  if (argc <= 2 || std::strcmp(argv[2], "device") != 0) return RunEngineScreen(seconds);
  HWND window = nullptr;
  IDirect3DDevice9* device = qvbench::MakeHiddenDevice("StaticScreen", 800, 600, &window);
  ID3DXSprite* sprite = nullptr;
  ID3DXFont* font = nullptr;
  if (!device || FAILED(D3DXCreateSprite(device, &sprite)) ||
      FAILED(D3DXCreateFontA(device, 12, 0, 0, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "宋体", &font)))
    return 1;
  // Enabled once; each frame first widens the scissor rectangle to the whole 800 x 600 screen.
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  ShowWindow(window, SW_SHOW);
  // Draws a frame on the 10 ms ticks that come at least 16 ms after the previous frame, and
  // returns how many it drew.
  const long frames = qvbench::RunOnEngineCadence(16, static_cast<DWORD>(seconds * 1000), [&] {
    RECT all{0, 0, 800, 600};
    device->SetScissorRect(&all);
    DrawScreen(device, sprite, font);
  });
  // The presented count comes from the device and may be lower than the frames drawn.
  std::printf("frames %ld drawn, %llu presented\n", frames,
              static_cast<unsigned long long>(qvwin::test::PresentedFrameCount(device)));
  font->Release();
  sprite->Release();
  device->Release();
  DestroyWindow(window);
  return 0;
}

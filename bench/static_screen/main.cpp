// A screen that does not change, drawn on the engine's cadence: a 10 ms thread timer, and on
// every tick at least 16 ms after the last frame a full frame of 300 rectangles and a 200-line
// chat (clear, draw, present), for the given number of seconds (default 1). Prints the frames
// drawn and how many the device handed to the window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/engine_cadence.h"
#include "bench/support/hidden_device.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/test/d3d9_hooks.h"
#include "platform/windows.h"

namespace {

struct Vertex {
  float x, y, z, rhw;
  DWORD color;
};

void DrawScreen(IDirect3DDevice9* device, ID3DXSprite* sprite, ID3DXFont* font) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0, 255, 255, 255), 1.0f, 0);
  device->BeginScene();
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  for (int i = 0; i < 300; ++i) {
    const float x = static_cast<float>((i % 20) * 40), y = static_cast<float>((i / 20) * 20);
    const DWORD c = 0xFF000000u | static_cast<DWORD>(i * 0x010203);
    const Vertex quad[4] = {{x, y, 0, 1, c}, {x + 36, y, 0, 1, c}, {x + 36, y + 16, 0, 1, c}, {x, y + 16, 0, 1, c}};
    RECT clip{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x) + 36, static_cast<LONG>(y) + 16};
    device->SetScissorRect(&clip);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex));
  }
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  sprite->Begin(D3DXSPRITE_ALPHABLEND);
  for (int line = 0; line < 200; ++line) {
    RECT rect{(line / 50) * 200, 300 + (line % 50) * 6, (line / 50) * 200 + 200, 300 + (line % 50) * 6 + 14};
    const std::string text = "Player" + std::to_string(line) + ": hello 你好";
    font->DrawTextA(sprite, text.c_str(), -1, &rect, DT_LEFT | DT_SINGLELINE, 0xFF000000u);
  }
  sprite->End();
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  HWND window = nullptr;
  IDirect3DDevice9* device = qvbench::MakeHiddenDevice("StaticScreen", 800, 600, &window);
  ID3DXSprite* sprite = nullptr;
  ID3DXFont* font = nullptr;
  if (!device || FAILED(D3DXCreateSprite(device, &sprite)) ||
      FAILED(D3DXCreateFontA(device, 12, 0, 0, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "宋体", &font)))
    return 1;
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  ShowWindow(window, SW_SHOW);
  const long frames = qvbench::RunOnEngineCadence(16, static_cast<DWORD>(seconds * 1000), [&] {
    RECT all{0, 0, 800, 600};
    device->SetScissorRect(&all);
    DrawScreen(device, sprite, font);
  });
  std::printf("frames %ld drawn, %llu presented\n", frames,
              static_cast<unsigned long long>(qvwin::test::PresentedFrameCount(device)));
  font->Release();
  sprite->Release();
  device->Release();
  DestroyWindow(window);
  return 0;
}

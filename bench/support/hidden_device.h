// A Direct3D device on a hidden window of its own, for benchmarks that draw without an engine.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/windows.h"

namespace qvbench {

inline LRESULT CALLBACK HiddenProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Null when no device could be made; the window is left in `window` either way.
inline IDirect3DDevice9* MakeHiddenDevice(const char* className, int width, int height, HWND* window) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = HiddenProcedure;
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
  *window = CreateWindowExA(0, className, "bench", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (direct3d == nullptr) return nullptr;
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = static_cast<UINT>(width);
  parameters.BackBufferHeight = static_cast<UINT>(height);
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_COPY;
  parameters.hDeviceWindow = *window;
  parameters.Windowed = TRUE;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice9* device = nullptr;
  if (FAILED(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, *window, D3DCREATE_MULTITHREADED, &parameters, &device))) {
    device = nullptr;
  }
  direct3d->Release();
  return device;
}

}  // namespace qvbench

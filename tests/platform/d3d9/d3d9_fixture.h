// A device on a window of its own, drawn by SDL's software renderer so that pixels are the same
// on every machine, and pictures made by hand for textures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/test/d3d9_hooks.h"
#include "platform/test/picture_files.h"
#include "platform/win32/user/window.h"

namespace qvtest {

// Size of the back buffer and of the test window; Pixel and Extent index frames by these, and
// PresentFrame checks the read-back frame against them.
constexpr int kBackWidth = 200;
constexpr int kBackHeight = 150;

inline LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

inline HWND MakeWindow() {
  // The static is set up once per process, so the class is registered once; a failed registration
  // is remembered and every later call returns nullptr.
  static bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PlainProcedure;
    windowClass.lpszClassName = "D3D9TestWindow";
    return RegisterClassA(&windowClass) != 0;
  }();
  if (!registered) return nullptr;
  // WS_POPUP has no frame or caption, so the client area is the full 200 by 150, matching the back
  // buffer; the caller destroys the window.
  return CreateWindowExA(0, "D3D9TestWindow", "d3d9", WS_POPUP, 0, 0, kBackWidth, kBackHeight, nullptr, nullptr,
                         nullptr, nullptr);
}

// A windowed back buffer of the given size with a 16-bit depth buffer; D3DSWAPEFFECT_COPY keeps
// the back buffer's contents after Present.
inline D3DPRESENT_PARAMETERS PresentParameters(HWND window, UINT width = kBackWidth, UINT height = kBackHeight) {
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = width;
  parameters.BackBufferHeight = height;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_COPY;
  parameters.hDeviceWindow = window;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D16;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return parameters;
}

class DeviceTest : public ::testing::Test {
 protected:
  // A failed ASSERT ends SetUp early; TearDown still runs and releases only what was made.
  // parameters_ is kept for tests that call Reset.
  void SetUp() override {
    // Before SDL starts: pixels must not depend on the machine's graphics driver.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    window_ = MakeWindow();
    ASSERT_NE(window_, nullptr);
    IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    parameters_ = PresentParameters(window_);
    HRESULT result = direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window_,
                                            D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED,
                                            &parameters_, &device_);
    direct3d->Release();
    ASSERT_EQ(result, D3D_OK);
    ASSERT_NE(device_, nullptr);
  }

  void TearDown() override {
    if (device_) device_->Release();
    if (window_) DestroyWindow(window_);
  }

  // Presents the whole back buffer and reads back what the window shows.
  void PresentFrame() {
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    int width = 0, height = 0;
    // frame_ is replaced by each read-back; the size checks keep Pixel's indexing in range.
    ASSERT_TRUE(qvwin::test::ReadPresentedFrame(device_, &frame_, &width, &height));
    ASSERT_EQ(width, kBackWidth);
    ASSERT_EQ(height, kBackHeight);
  }

  // Frames are row-major, so the index is y * kBackWidth + x; alpha is dropped, and at() throws
  // for a point outside the frame.
  uint32_t Pixel(int x, int y) const { return frame_.at(static_cast<size_t>(y) * kBackWidth + x) & 0xFFFFFFu; }

  // The smallest rectangle holding every pixel that differs from `background`; empty when none.
  RECT Extent(uint32_t background) const {
    // Starts inverted, left and top at the far edges and right and bottom at 0, so with no
    // differing pixel the box stays empty (right below left); right and bottom are exclusive, so
    // pixels 10 to 49 give left 10 and right 50.
    RECT box{kBackWidth, kBackHeight, 0, 0};
    for (int y = 0; y < kBackHeight; ++y)
      for (int x = 0; x < kBackWidth; ++x)
        if (Pixel(x, y) != (background & 0xFFFFFFu)) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }

  // Compares only the RGB bytes, so alpha on either side never matters.
  int CountPixels(uint32_t color) const {
    int count = 0;
    for (uint32_t p : frame_)
      if ((p & 0xFFFFFFu) == (color & 0xFFFFFFu)) ++count;
    return count;
  }

  // Also clears depth to 1.0, the far value, in the buffer EnableAutoDepthStencil asks for.
  void Clear(D3DCOLOR color) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0), D3D_OK);
  }

  HWND window_ = nullptr;
  D3DPRESENT_PARAMETERS parameters_{};
  IDirect3DDevice9* device_ = nullptr;
  std::vector<uint32_t> frame_;
};

using qvwin::test::MakeBmp;
using qvwin::test::MakePng;

// A solid texture of `color` (0xAARRGGBB), made from a PNG in memory.
inline IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, int width, int height, uint32_t color) {
  // Every pixel is color; the load keeps the picture's own size, makes one level and filters
  // nothing, so texels match the colour exactly. texture starts as nullptr and callers check what
  // comes back.
  std::string png = MakePng(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, color));
  IDirect3DTexture9* texture = nullptr;
  D3DXCreateTextureFromFileInMemoryEx(device, png.data(), static_cast<UINT>(png.size()), D3DX_DEFAULT_NONPOW2,
                                      D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                      D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture);
  return texture;
}

}  // namespace qvtest

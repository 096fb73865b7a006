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
#include "platform/win32/window.h"

namespace qvtest {

constexpr int kBackWidth = 200;
constexpr int kBackHeight = 150;

inline LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

inline HWND MakeWindow() {
  static bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PlainProcedure;
    windowClass.lpszClassName = "D3D9TestWindow";
    return RegisterClassA(&windowClass) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExA(0, "D3D9TestWindow", "d3d9", WS_POPUP, 0, 0, kBackWidth, kBackHeight, nullptr, nullptr,
                         nullptr, nullptr);
}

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
    ASSERT_TRUE(qvwin::test::ReadPresentedFrame(device_, &frame_, &width, &height));
    ASSERT_EQ(width, kBackWidth);
    ASSERT_EQ(height, kBackHeight);
  }

  uint32_t Pixel(int x, int y) const { return frame_.at(static_cast<size_t>(y) * kBackWidth + x) & 0xFFFFFFu; }

  // The smallest rectangle holding every pixel that differs from `background`; empty when none.
  RECT Extent(uint32_t background) const {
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

  int CountPixels(uint32_t color) const {
    int count = 0;
    for (uint32_t p : frame_)
      if ((p & 0xFFFFFFu) == (color & 0xFFFFFFu)) ++count;
    return count;
  }

  void Clear(D3DCOLOR color) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0), D3D_OK);
  }

  HWND window_ = nullptr;
  D3DPRESENT_PARAMETERS parameters_{};
  IDirect3DDevice9* device_ = nullptr;
  std::vector<uint32_t> frame_;
};

// Pictures built byte by byte.
inline void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
inline void PutBe(std::string& out, uint32_t value) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 24-bit bottom-up BMP of 0xRRGGBB pixels (rows top first in `pixels`).
inline std::string MakeBmp(int width, int height, const std::vector<uint32_t>& pixels) {
  int rowBytes = (width * 3 + 3) & ~3;
  std::string out = "BM";
  PutLe(out, 54 + rowBytes * height, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, width, 4);
  PutLe(out, height, 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);
  PutLe(out, rowBytes * height, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      row.push_back(static_cast<char>(p & 0xFF));
      row.push_back(static_cast<char>((p >> 8) & 0xFF));
      row.push_back(static_cast<char>((p >> 16) & 0xFF));
    }
    row.resize(static_cast<size_t>(rowBytes), '\0');
    out += row;
  }
  return out;
}

inline uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// An RGBA PNG of 0xAARRGGBB pixels, its image data in stored (uncompressed) deflate blocks.
inline std::string MakePng(int width, int height, const std::vector<uint32_t>& pixels) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');  // no row filter
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      raw.push_back(static_cast<char>((p >> 16) & 0xFF));
      raw.push_back(static_cast<char>((p >> 8) & 0xFF));
      raw.push_back(static_cast<char>(p & 0xFF));
      raw.push_back(static_cast<char>((p >> 24) & 0xFF));
    }
  }
  std::string zlib = "\x78\x01";
  size_t at = 0;
  do {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    zlib.push_back(at + n == raw.size() ? 1 : 0);
    PutLe(zlib, static_cast<uint32_t>(n), 2);
    PutLe(zlib, static_cast<uint32_t>(~n & 0xFFFF), 2);
    zlib += raw.substr(at, n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  PutBe(zlib, (b << 16) | a);

  auto chunk = [](const std::string& type, const std::string& body) {
    std::string out;
    PutBe(out, static_cast<uint32_t>(body.size()));
    out += type + body;
    PutBe(out, Crc32(type + body));
    return out;
  };
  std::string header;
  PutBe(header, static_cast<uint32_t>(width));
  PutBe(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", "");
}

// A solid texture of `color` (0xAARRGGBB), made from a PNG in memory.
inline IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, int width, int height, uint32_t color) {
  std::string png = MakePng(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, color));
  IDirect3DTexture9* texture = nullptr;
  D3DXCreateTextureFromFileInMemoryEx(device, png.data(), static_cast<UINT>(png.size()), D3DX_DEFAULT_NONPOW2,
                                      D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                      D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture);
  return texture;
}

}  // namespace qvtest

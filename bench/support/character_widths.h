// The width the device's font gives each character of a GBK text, so that a raw SDL side can lay
// glyph quads over the same pixels as the font does.
#pragma once

#include <vector>

#include "bench/support/hidden_device.h"
#include "platform/d3d9/d3dx9.h"

namespace qvbench {

// Empty when no device or font could be made.
inline std::vector<int> CharacterWidths(const char* gbk, int height, const char* face) {
  std::vector<int> widths;
  HWND window = nullptr;
  IDirect3DDevice9* device = MakeHiddenDevice("CharacterWidths", 64, 64, &window);
  ID3DXFont* font = nullptr;
  if (device) D3DXCreateFontA(device, height, 0, 0, D3DX_DEFAULT, FALSE, DEFAULT_CHARSET, 0, 0, 0, face, &font);
  for (size_t at = 0; font && gbk[at] != 0;) {
    const int bytes = static_cast<unsigned char>(gbk[at]) < 0x80 ? 1 : 2;
    RECT box{0, 0, 0, 0};
    font->DrawTextA(nullptr, gbk + at, bytes, &box, DT_CALCRECT | DT_SINGLELINE, 0);
    widths.push_back(static_cast<int>(box.right - box.left));
    at += static_cast<size_t>(bytes);
  }
  if (font) font->Release();
  if (device) device->Release();
  DestroyWindow(window);
  return widths;
}

}  // namespace qvbench

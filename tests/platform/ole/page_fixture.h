// A parent window, a page view in it and ways to look at the painted page, for the tests of
// the WebBrowser stand-in and its hosts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#include <string>

#include "platform/backend/renderer.h"
#include "platform/ole/page_view.h"
#include "platform/test/picture_files.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"

namespace qvtest {

// A hidden top-level window that does nothing but hold children.
inline HWND MakeParentWindow(int width, int height) {
  static const bool registered = [] {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QvPageTestParent";
    return RegisterClassA(&windowClass) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowExA(0, "QvPageTestParent", "page test", 0, 0, 0, width, height, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// Delivers every message waiting for this thread (a followed link arrives as one).
inline void DeliverPendingMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// A left click as the mouse gives it: over, down, up.
inline void Click(HWND window, int x, int y) {
  SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Pixels of the rectangle whose colour is `argb`, or (argb 0) that are not white.
inline int CountPixels(const qvwin::backend::Image& image, int left, int top, int right, int bottom, uint32_t argb) {
  int count = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, image.width); ++x) {
      uint32_t pixel = image.pixels[static_cast<size_t>(y) * image.width + x] | 0xFF000000u;
      if (argb == 0 ? pixel != 0xFFFFFFFFu : pixel == argb) ++count;
    }
  }
  return count;
}

inline int InkPixels(const qvwin::backend::Image& image) { return CountPixels(image, 0, 0, image.width, image.height, 0); }

// A PNG of one colour.
inline std::string SolidPng(int width, int height, uint32_t argb) {
  return qvwin::test::MakePng(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
}

}  // namespace qvtest

// A display window for the input and window-service tests: a W class named after the running
// test, a procedure that records what it is sent and answers WM_NCHITTEST through `hitTest`,
// and a drain that takes the queued messages without dispatching them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/display.h"
#include "platform/test/input.h"
#include "platform/windows.h"

namespace qvtest {

class DisplayWindow {
 public:
  explicit DisplayWindow(UINT classStyle = CS_DBLCLKS, bool unicode = true, int width = 320, int height = 200,
                         int x = 100, int y = 50) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    name_ = std::u16string(u"Display.") + Wide(info->name());
    Current() = this;
    if (unicode) {
      WNDCLASSW wc{};
      wc.style = classStyle;
      wc.lpfnWndProc = &DisplayWindow::Procedure;
      wc.lpszClassName = name_.c_str();
      EXPECT_NE(RegisterClassW(&wc), 0);
      window_ = CreateWindowExW(WS_EX_APPWINDOW, name_.c_str(), u"QV Game", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                                x, y, width, height, nullptr, nullptr, nullptr, nullptr);
    } else {
      narrow_ = std::string(name_.begin(), name_.end());
      WNDCLASSA wc{};
      wc.style = classStyle;
      wc.lpfnWndProc = &DisplayWindow::Procedure;
      wc.lpszClassName = narrow_.c_str();
      EXPECT_NE(RegisterClassA(&wc), 0);
      window_ = CreateWindowExA(0, narrow_.c_str(), "QV", WS_POPUP, x, y, width, height, nullptr, nullptr, nullptr,
                                nullptr);
    }
    EXPECT_NE(window_, nullptr);
  }
  ~DisplayWindow() {
    if (IsWindow(window_)) DestroyWindow(window_);
    Drain();
    Current() = nullptr;
  }

  HWND hwnd() const { return window_; }

  // Takes every queued message; WM_PAINT is dispatched (it stays until validated) and not
  // returned. With `translate`, key presses go through TranslateMessage as a loop does.
  std::vector<MSG> Drain(bool translate = false) {
    std::vector<MSG> out;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_PAINT) {
        DispatchMessageW(&msg);
        continue;
      }
      out.push_back(msg);
      if (translate) TranslateMessage(&msg);
    }
    return out;
  }
  // The messages of `Drain` of one kind range, as numbers.
  static std::vector<UINT> Numbers(const std::vector<MSG>& messages) {
    std::vector<UINT> out;
    for (const MSG& m : messages) out.push_back(m.message);
    return out;
  }

  std::function<LRESULT(LPARAM)> hitTest;  // WM_NCHITTEST; HTCLIENT when unset
  // Any message: return true with *result set to answer it instead of DefWindowProcW.
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> handler;
  std::vector<MSG> sent;                    // what the procedure was called with

 private:
  static DisplayWindow*& Current() {
    static DisplayWindow* current = nullptr;
    return current;
  }
  static std::u16string Wide(const char* text) {
    std::u16string out;
    for (; *text; ++text) out.push_back(static_cast<char16_t>(*text));
    return out;
  }
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DisplayWindow* self = Current();
    if (self) self->sent.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
    if (message == WM_NCHITTEST && self && self->hitTest) return self->hitTest(lParam);
    LRESULT result = 0;
    if (self && self->handler && self->handler(window, message, wParam, lParam, &result)) return result;
    return DefWindowProcW(window, message, wParam, lParam);
  }

  std::u16string name_;
  std::string narrow_;
  HWND window_ = nullptr;
};

}  // namespace qvtest

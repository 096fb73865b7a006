// A window class whose procedure records every message, for the window and message tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/windows.h"

namespace qvtest {

struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Received& o) const {
    return window == o.window && message == o.message && wParam == o.wParam && lParam == o.lParam;
  }
};

inline std::ostream& operator<<(std::ostream& out, const Received& r) {
  return out << "{" << r.window << ", 0x" << std::hex << r.message << std::dec << ", " << r.wParam << ", "
             << r.lParam << "}";
}

// Registers a class named after the running test; every window of it logs what its procedure
// gets and then answers through `answer` (DefWindowProcA when unset).
class WindowRecorder {
 public:
  explicit WindowRecorder(const std::string& suffix = "") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    name_ = std::string(info->test_suite_name()) + "." + info->name() + suffix;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &WindowRecorder::Procedure;
    wc.lpszClassName = name_.c_str();
    atom_ = RegisterClassA(&wc);
    EXPECT_NE(atom_, 0) << GetLastError();
    Current() = this;
  }
  ~WindowRecorder() {
    for (HWND w : made_) {
      if (IsWindow(w) && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) DestroyWindow(w);
    }
    UnregisterClassA(name_.c_str(), nullptr);
    Current() = nullptr;
  }

  const char* className() const { return name_.c_str(); }

  HWND Create(const char* title = "hidden", DWORD style = 0, HWND parent = nullptr, LPVOID param = nullptr) {
    HWND w = CreateWindowExA(0, name_.c_str(), title, style, 0, 0, 0, 0, parent, nullptr, nullptr, param);
    if (w) made_.push_back(w);
    return w;
  }

  std::vector<Received> Log() {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
  }
  // The messages in the log, without the creation and destruction traffic.
  std::vector<UINT> Messages(bool skipLifecycle = true) {
    std::vector<UINT> out;
    for (const Received& r : Log()) {
      if (skipLifecycle && (r.message == WM_NCCREATE || r.message == WM_CREATE || r.message == WM_DESTROY ||
                            r.message == WM_NCDESTROY)) {
        continue;
      }
      out.push_back(r.message);
    }
    return out;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
  }

  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> answer;

 private:
  static WindowRecorder*& Current() {
    static WindowRecorder* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK Procedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    WindowRecorder* self = Current();
    if (!self) return DefWindowProcA(w, m, wp, lp);
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      self->log_.push_back({w, m, wp, lp});
    }
    if (self->answer) return self->answer(w, m, wp, lp);
    return DefWindowProcA(w, m, wp, lp);
  }

  std::string name_;
  ATOM atom_ = 0;
  std::vector<HWND> made_;
  std::mutex mutex_;
  std::vector<Received> log_;
};

// Takes every message waiting now (PeekMessage with PM_REMOVE) and dispatches it; returns the
// message numbers in the order taken.
inline std::vector<UINT> DrainQueue(HWND filter = nullptr) {
  std::vector<UINT> taken;
  MSG msg;
  while (PeekMessageA(&msg, filter, 0, 0, PM_REMOVE)) {
    taken.push_back(msg.message);
    if (msg.message == WM_QUIT) continue;
    DispatchMessageA(&msg);
  }
  return taken;
}

}  // namespace qvtest

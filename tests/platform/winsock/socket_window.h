// A hidden window that collects socket notifications, and loopback helpers, for the Windows
// Sockets tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/user/messages.h"
#include "platform/win32/user/timers.h"
#include "platform/win32/user/window.h"
#include "platform/winsock/winsock.h"

namespace qvtest {

// The message posted for socket events. Tests pass it to WSAAsyncSelect, and Procedure recognises
// it.
constexpr UINT kSocketMessage = 1034;

// One posted socket message, split into its socket, its event and its error code.
struct Notification {
  SOCKET socket;
  int event;
  int error;
};

// A hidden window whose procedure appends each socket message to pending_. Its messages are
// handled only by the thread that created it, through WaitFor and Drain.
class SocketWindow {
 public:
  SocketWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &SocketWindow::Procedure;
    wc.lpszClassName = "qvtest.SocketWindow";
    RegisterClassA(&wc);  // once per process; later registrations fail harmlessly
    window_ = CreateWindowExA(0, "qvtest.SocketWindow", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    // Procedure finds this object through the window's user data. Messages that arrive before this
    // line see null and go to DefWindowProcA.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~SocketWindow() { DestroyWindow(window_); }

  HWND hwnd() const { return window_; }

  // Handles whatever the loop has now (after polling the sockets once) and returns it.
  std::vector<Notification> Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    std::vector<Notification> out;
    // The swap hands out the log and leaves pending_ empty.
    out.swap(pending_);
    return out;
  }

  // Waits in the loop until a notification with this event comes (others are kept in the log).
  // A guard timer ends a wait that would otherwise hang.
  bool WaitFor(int event, Notification* found = nullptr) {
    // Notifications already logged are checked first, so an event that arrived during an earlier
    // wait is not waited for again.
    for (size_t i = 0; i < pending_.size(); ++i) {
      if (pending_[i].event == event) {
        if (found) *found = pending_[i];
        pending_.erase(pending_.begin() + static_cast<long>(i));
        return true;
      }
    }
    // A 10000 ms guard timer. Its WM_TIMER sets guardFired_, which ends the loop with false.
    SetTimer(window_, kGuardTimer, 10000, nullptr);
    guardFired_ = false;
    MSG msg;
    for (;;) {
      // Only entries added by this dispatch are scanned, since the older ones were already
      // checked.
      const size_t before = pending_.size();
      // GetMessageA returns 0 on WM_QUIT and -1 on error, and either ends the wait.
      if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
      DispatchMessageA(&msg);
      if (guardFired_) break;
      for (size_t i = before; i < pending_.size(); ++i) {
        if (pending_[i].event == event) {
          if (found) *found = pending_[i];
          pending_.erase(pending_.begin() + static_cast<long>(i));
          KillTimer(window_, kGuardTimer);
          return true;
        }
      }
    }
    KillTimer(window_, kGuardTimer);
    return false;
  }

  std::vector<Notification>& log() { return pending_; }

 private:
  static constexpr UINT_PTR kGuardTimer = 77;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SocketWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self && message == kSocketMessage) {
      // WSAGETSELECTEVENT and WSAGETSELECTERROR take the low and high words of lParam.
      self->pending_.push_back({static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam)});
      return 0;
    }
    if (self && message == WM_TIMER && wParam == kGuardTimer) {
      self->guardFired_ = true;
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;
  std::vector<Notification> pending_;
  bool guardFired_ = false;
};

inline sockaddr_in LoopbackAddress(WORD port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A blocking listener on 127.0.0.1 with a port chosen by the system.
inline SOCKET ListenLoopback(WORD* port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = LoopbackAddress(0);
  // Port 0 lets the system pick the port. The backlog is 5.
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 5) != 0) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  int length = sizeof address;
  // Reads back the port the system chose.
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return s;
}

inline int ConnectBlocking(SOCKET s, WORD port) {
  sockaddr_in address = LoopbackAddress(port);
  return connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

inline int SendAll(SOCKET s, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const int n = send(s, bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
    // A failed or zero send makes the whole call return -1, even after a partial write.
    if (n <= 0) return -1;
    done += static_cast<size_t>(n);
  }
  return static_cast<int>(done);
}

}  // namespace qvtest

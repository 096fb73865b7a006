// The desktop connection in the message loop.
#include "platform/win32/user/input/desktop_watch.h"

#include <poll.h>

#include <mutex>

#include "platform/backend/desktop.h"
#include "platform/win32/user/message_loop.h"

namespace qvwin::detail {

namespace {

void Pump() {
  backend::PumpDesktopEvents([](const backend::DesktopEvent& event) {
    if (event.kind == backend::DesktopEvent::Kind::kHotKey) {
      DesktopHotKeyPressed(event.vk, event.modifiers);
    } else {
      DesktopTrayButton(event.icon, event.button, event.down, event.doubleClick);
    }
  });
}

}  // namespace

void WatchDesktop() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int fd = backend::DesktopConnectionFd();
    if (fd < 0) return;
    EnsureThreadQueue();
    AddLoopSource(fd, POLLIN, [](short) { Pump(); });
    // Xlib may have read events already while answering a request: they wait in its queue.
    AddPumpHook(Pump);
  });
}

}  // namespace qvwin::detail

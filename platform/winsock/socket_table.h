// The process's socket table and the asynchronous-select machinery. Internal to
// platform/winsock.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/winsock/winsock.h"

namespace qvwin::detail {

// One socket. Its fields are read and changed under the table's lock.
struct SocketEntry {
  int fd = -1;
  bool nonBlocking = false;
  // The selection: window, message and FD_* mask (0: none), and the loop that watches the fd.
  HWND window = nullptr;
  UINT message = 0;
  LONG mask = 0;
  DWORD loopThread = 0;
  int sourceId = 0;
  // Connection state as the notifications need it.
  bool listening = false;
  bool connecting = false;
  bool connected = false;
  // One-shot notifications: armed when the next one may be posted.
  bool readArmed = true;
  bool writeArmed = false;
  bool acceptArmed = true;
  bool closePosted = false;
  // Readiness that cannot be acted on until the program reads (hang-up with unread data).
  bool parked = false;
};

// Runs fn on the entry of s under the table's lock; false (and WSAENOTSOCK set) when s names no
// open socket.
bool WithSocket(SOCKET s, const std::function<void(SocketEntry&)>& fn);
// Enters a new socket for fd; INVALID_SOCKET when the table is full.
SOCKET AddSocket(int fd, const SocketEntry& initial);
// Takes s out of the table; its fd is closed now on the thread that watches it, or by that
// thread's loop. False when s names no open socket.
bool RemoveSocket(SOCKET s);

// (Re)starts the watch of s on the calling thread's loop, or stops it when the mask is 0, after
// the selection changed. The caller has set window, message and mask.
void SelectOnThisThread(SOCKET s);
// Looks at the watch of s again after its armed flags changed (on any thread).
void RefreshWatch(SOCKET s);

// Posts one notification of s to its selected window.
void PostNotification(HWND window, UINT message, SOCKET s, int event, int error);

}  // namespace qvwin::detail

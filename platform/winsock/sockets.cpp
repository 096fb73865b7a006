// Socket calls and asynchronous select over the process's socket table.
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/window.h"
#include "platform/winsock/posix_socket.h"
#include "platform/winsock/socket_table.h"
#include "platform/winsock/winsock.h"

using qvwin::detail::RefreshWatch;
using qvwin::detail::SocketEntry;
using qvwin::detail::WithSocket;
namespace posix = qvwin::detail::posix;

namespace {

// Stores the error in the per-thread slot and returns SOCKET_ERROR, so a call can end with a
// single return Fail(code).
int Fail(int error) {
  WSASetLastError(error);
  return SOCKET_ERROR;
}

// The fd of s and whether it is selected, or false with WSAENOTSOCK set.
bool Lookup(SOCKET s, int* fd, bool* selected = nullptr) {
  // The fd is copied out under the table's lock and used after it is released; selected means the
  // mask is nonzero.
  return WithSocket(s, [&](SocketEntry& e) {
    *fd = e.fd;
    if (selected) *selected = e.mask != 0;
  });
}

}  // namespace

SOCKET socket(int af, int type, int protocol) {
  int error = 0;
  const int fd = posix::OpenSocket(af, type, protocol, &error);
  if (fd < 0) {
    WSASetLastError(error);
    return INVALID_SOCKET;
  }
  // A default entry is blocking and unselected, with read and accept armed and write not armed.
  const SOCKET s = qvwin::detail::AddSocket(fd, SocketEntry{});
  if (s == INVALID_SOCKET) {
    // The table refused the socket, so the fd is closed here: nothing else owns it.
    posix::Close(fd);
    WSASetLastError(WSAEMFILE);
  }
  return s;
}

int bind(SOCKET s, const sockaddr* name, int nameLength) {
  int fd, error = 0;
  if (!Lookup(s, &fd)) return SOCKET_ERROR;
  return posix::Bind(fd, name, nameLength, &error) < 0 ? Fail(error) : 0;
}

int listen(SOCKET s, int backlog) {
  int fd, error = 0;
  if (!Lookup(s, &fd)) return SOCKET_ERROR;
  if (posix::Listen(fd, backlog, &error) < 0) return Fail(error);
  // listening changes what the watch must look for, so the watch is looked at again once the flag
  // is set.
  WithSocket(s, [](SocketEntry& e) { e.listening = true; });
  RefreshWatch(s);
  return 0;
}

SOCKET accept(SOCKET s, sockaddr* address, int* addressLength) {
  int fd, error = 0;
  if (!Lookup(s, &fd)) return INVALID_SOCKET;
  // A given address buffer must hold a whole sockaddr_in (16 bytes); a null address skips the
  // check.
  if (address != nullptr && (addressLength == nullptr || *addressLength < static_cast<int>(sizeof(sockaddr_in)))) {
    WSASetLastError(WSAEFAULT);
    return INVALID_SOCKET;
  }
  const int accepted = posix::Accept(fd, address, addressLength, &error);
  // Any accept call lets the next pending connection be announced.
  SocketEntry inherited;
  bool inherit = false;
  // The listener is re-armed even when accept failed. The selection is inherited only when one
  // exists and the caller is its loop thread, because SelectOnThisThread starts the watch on the
  // calling thread's loop.
  WithSocket(s, [&](SocketEntry& e) {
    e.acceptArmed = true;
    e.parked = false;
    inherit = e.mask != 0 && e.loopThread == GetCurrentThreadId();
    inherited.nonBlocking = e.nonBlocking;
    inherited.window = e.window;
    inherited.message = e.message;
    inherited.mask = e.mask;
  });
  RefreshWatch(s);
  if (accepted < 0) {
    WSASetLastError(error);
    return INVALID_SOCKET;
  }
  // The accepted socket takes over the listener's non-blocking mode and selection, as on Windows.
  SocketEntry initial;
  initial.connected = true;
  // An accepted socket is already connected, so its first FD_WRITE may be posted as soon as it is
  // writable.
  initial.writeArmed = true;
  initial.nonBlocking = inherited.nonBlocking;
  if (inherited.nonBlocking) posix::SetNonBlocking(accepted, true, &error);
  const SOCKET result = qvwin::detail::AddSocket(accepted, initial);
  if (result == INVALID_SOCKET) {
    posix::Close(accepted);
    WSASetLastError(WSAEMFILE);
    return INVALID_SOCKET;
  }
  // The selection is copied only after the new socket is in the table, and then its watch is
  // started.
  if (inherit) {
    WithSocket(result, [&](SocketEntry& e) {
      e.window = inherited.window;
      e.message = inherited.message;
      e.mask = inherited.mask;
    });
    qvwin::detail::SelectOnThisThread(result);
  }
  return result;
}

int connect(SOCKET s, const sockaddr* name, int nameLength) {
  int fd, error = 0;
  bool selected = false;
  if (!Lookup(s, &fd, &selected)) return SOCKET_ERROR;
  bool inProgress = false;
  const int result = posix::Connect(fd, name, nameLength, &inProgress, &error);
  bool nonBlocking = false;
  HWND window = nullptr;
  UINT message = 0;
  bool reportNow = false;
  WithSocket(s, [&](SocketEntry& e) {
    nonBlocking = e.nonBlocking;
    window = e.window;
    message = e.message;
    // For an immediate success with mask FD_READ|FD_CONNECT, connecting becomes true and connected
    // and writeArmed stay false until the loop reports it. With mask 0, connected and writeArmed
    // become true at once.
    if (result == 0) {
      // A selected socket learns the outcome from FD_CONNECT even when the system connected at
      // once: the loop sees it writable at its next wake.
      e.connecting = e.mask != 0;
      e.connected = e.mask == 0;
      e.writeArmed = e.mask == 0;
    } else if (inProgress) {
      e.connecting = true;
    } else if (e.mask & FD_CONNECT) {
      // A refusal the system reports at once still arrives as FD_CONNECT on Windows.
      reportNow = error != WSAEFAULT && error != WSAEAFNOSUPPORT && error != WSAEISCONN && error != WSAEALREADY &&
                  error != WSAEINVAL;
    }
  });
  RefreshWatch(s);
  if (reportNow) {
    qvwin::detail::PostNotification(window, message, s, FD_CONNECT, error);
    return Fail(WSAEWOULDBLOCK);
  }
  // A selected non-blocking socket answers WSAEWOULDBLOCK even after an immediate success,
  // matching the rule that FD_CONNECT carries the outcome.
  if (result == 0) return nonBlocking && selected ? Fail(WSAEWOULDBLOCK) : 0;
  return Fail(error);
}

int send(SOCKET s, const char* buffer, int length, int flags) {
  int fd, error = 0;
  if (!Lookup(s, &fd)) return SOCKET_ERROR;
  // A null buffer is accepted only with a length of 0.
  if (length < 0 || (buffer == nullptr && length > 0)) return Fail(WSAEFAULT);
  // The system answers a socket that never connected as if its peer had gone (EPIPE).
  bool everConnected = false;
  WithSocket(s, [&](SocketEntry& e) { everConnected = e.connected || e.connecting; });
  if (!everConnected) return Fail(WSAENOTCONN);
  const long sent = posix::Send(fd, buffer, length, flags, &error);
  // Only a send that took nothing re-arms FD_WRITE; a partial count leaves the flag as it was.
  if (sent < 0 && error == WSAEWOULDBLOCK) {
    WithSocket(s, [](SocketEntry& e) {
      e.writeArmed = true;
      e.parked = false;
    });
    RefreshWatch(s);
  }
  return sent < 0 ? Fail(error) : static_cast<int>(sent);
}

int recv(SOCKET s, char* buffer, int length, int flags) {
  int fd, error = 0;
  if (!Lookup(s, &fd)) return SOCKET_ERROR;
  if (length < 0 || (buffer == nullptr && length > 0)) return Fail(WSAEFAULT);
  const long got = posix::Recv(fd, buffer, length, flags, &error);
  // Every recv re-enables FD_READ: the next one comes when data is (still) there.
  WithSocket(s, [](SocketEntry& e) {
    e.readArmed = true;
    e.parked = false;
  });
  RefreshWatch(s);
  return got < 0 ? Fail(error) : static_cast<int>(got);
}

int shutdown(SOCKET s, int how) {
  int fd, error = 0;
  if (!Lookup(s, &fd)) return SOCKET_ERROR;
  return posix::Shutdown(fd, how, &error) < 0 ? Fail(error) : 0;
}

int closesocket(SOCKET s) { return qvwin::detail::RemoveSocket(s) ? 0 : SOCKET_ERROR; }

int ioctlsocket(SOCKET s, long command, ULONG* argument) {
  int fd, error = 0;
  bool selected = false;
  if (!Lookup(s, &fd, &selected)) return SOCKET_ERROR;
  if (argument == nullptr) return Fail(WSAEFAULT);
  if (command == FIONBIO) {
    // A selected socket stays non-blocking until its selection is cancelled.
    if (*argument == 0 && selected) return Fail(WSAEINVAL);
    if (posix::SetNonBlocking(fd, *argument != 0, &error) < 0) return Fail(error);
    // The entry follows the system's mode only after the system call succeeded.
    WithSocket(s, [&](SocketEntry& e) { e.nonBlocking = *argument != 0; });
    return 0;
  }
  if (command == FIONREAD) {
    const long available = posix::Available(fd, &error);
    if (available < 0) return Fail(error);
    *argument = static_cast<ULONG>(available);
    return 0;
  }
  // Any command other than FIONBIO and FIONREAD fails with WSAEINVAL.
  return Fail(WSAEINVAL);
}

int setsockopt(SOCKET s, int level, int name, const char* value, int valueLength) {
  int fd, error = 0;
  if (!Lookup(s, &fd)) return SOCKET_ERROR;
  return posix::SetOption(fd, level, name, value, valueLength, &error) < 0 ? Fail(error) : 0;
}

int getsockopt(SOCKET s, int level, int name, char* value, int* valueLength) {
  int fd, error = 0;
  if (!Lookup(s, &fd)) return SOCKET_ERROR;
  return posix::GetOption(fd, level, name, value, valueLength, &error) < 0 ? Fail(error) : 0;
}

int getsockname(SOCKET s, sockaddr* name, int* nameLength) {
  int fd, error = 0;
  if (!Lookup(s, &fd)) return SOCKET_ERROR;
  return posix::LocalAddress(fd, name, nameLength, &error) < 0 ? Fail(error) : 0;
}

int getpeername(SOCKET s, sockaddr* name, int* nameLength) {
  int fd, error = 0;
  if (!Lookup(s, &fd)) return SOCKET_ERROR;
  return posix::PeerAddress(fd, name, nameLength, &error) < 0 ? Fail(error) : 0;
}

int WSAAsyncSelect(SOCKET s, HWND window, UINT message, LONG events) {
  int fd, error = 0;
  if (!Lookup(s, &fd)) return SOCKET_ERROR;
  // With events 0 the window is not checked at all: the call cancels the selection.
  if (events != 0) {
    // Notifications come through the loop of the window's thread, which must be the caller.
    if (window == nullptr || !IsWindow(window)) return Fail(WSAEINVAL);
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return Fail(WSAEINVAL);
  }
  // Cancelling a selection also leaves the socket non-blocking.
  if (posix::SetNonBlocking(fd, true, &error) < 0) return Fail(error);
  WithSocket(s, [&](SocketEntry& e) {
    e.nonBlocking = true;
    e.window = events != 0 ? window : nullptr;
    e.message = events != 0 ? message : 0;
    // Bits outside the five supported events are dropped: for example FD_READ|FD_OOB (0x05) gives
    // a mask of 0x01.
    e.mask = events & (FD_READ | FD_WRITE | FD_ACCEPT | FD_CONNECT | FD_CLOSE);
    // A new selection reports what is already true: data waiting, room to write, a pending
    // connection.
    e.readArmed = true;
    e.acceptArmed = true;
    // An unconnected socket gets no FD_WRITE until it connects or is accepted.
    e.writeArmed = e.connected;
    e.parked = false;
  });
  // With a mask of 0 this stops the watch instead of starting one.
  qvwin::detail::SelectOnThisThread(s);
  return 0;
}

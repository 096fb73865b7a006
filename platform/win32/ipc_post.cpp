// Posts between processes: a datagram socket per process, read from the message loops of the
// threads that own its windows.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/win32/handles.h"
#include "platform/win32/ipc_runtime.h"
#include "platform/win32/ipc_windows.h"
#include "platform/win32/message_loop.h"
#include "platform/win32/messages.h"
#include "platform/win32/threads.h"
#include "platform/win32/window_table.h"

namespace qvwin::detail {

namespace {

constexpr uint32_t kDatagramMagic = 0x4D575651;  // "QVWM"
// How long a post waits for a process whose socket is full before it gives up: long enough for
// a busy loop to come round, short enough that a hung peer does not hang its poster.
constexpr int kFullPeerWaitMs = 5000;
// Datagrams taken per wake, so one flood cannot hold the loop.
constexpr int kDatagramsPerWake = 64;

struct Datagram {
  uint32_t magic;
  uint32_t message;
  uint64_t window;
  uint64_t wParam;
  int64_t lParam;
};
static_assert(sizeof(Datagram) == 32, "a post travels as 32 bytes");

struct SocketState {
  std::mutex mutex;
  int folderFd = -1;  // msg/, opened once, so long runtime paths still fit a socket address
  std::string folder;
  int socketFd = -1;  // this process's bound socket
  std::string socketName;
  bool closed = false;
};

SocketState& State() {
  static SocketState* state = new SocketState;  // never destroyed, as the loops outlive statics
  return *state;
}

thread_local bool tWatching = false;

// Under the mutex.
bool OpenFolderLocked(SocketState& state) {
  if (state.folderFd >= 0) return true;
  state.folder = RuntimeSubdir("msg");
  if (state.folder.empty()) return false;
  state.folderFd = open(state.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return state.folderFd >= 0;
}

// The socket address of a name in msg/; through the folder's descriptor when the full path is
// longer than an address holds.
bool MakeAddress(SocketState& state, const std::string& name, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  std::string path = state.folder + "/" + name;
  if (path.size() >= sizeof address->sun_path) path = "/proc/self/fd/" + std::to_string(state.folderFd) + "/" + name;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size());
  return true;
}

// Under the mutex: the bound socket of this process, made on first use.
int OpenSocketLocked(SocketState& state) {
  if (state.socketFd >= 0 || state.closed) return state.socketFd;
  if (!OpenFolderLocked(state)) return -1;
  const std::string name = ProcessKey(GetCurrentProcessId());
  sockaddr_un address;
  if (name.empty() || !MakeAddress(state, name, &address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // Only this process can have had this name; a leftover is ours to replace.
    unlinkat(state.folderFd, name.c_str(), 0);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      return -1;
    }
  }
  state.socketFd = fd;
  state.socketName = name;
  return fd;
}

void HandOn(const Datagram& datagram) {
  if (datagram.magic != kDatagramMagic) return;
  const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(datagram.window));
  // Only windows of this process: anything else would bounce between processes.
  if (!window || !LookupWindowRoute(window, nullptr)) return;
  PostMessageA(window, datagram.message, static_cast<WPARAM>(datagram.wParam), static_cast<LPARAM>(datagram.lParam));
}

void Drain(int fd) {
  for (int i = 0; i < kDatagramsPerWake; ++i) {
    Datagram datagram;
    const ssize_t got = recv(fd, &datagram, sizeof datagram, MSG_DONTWAIT);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return;
    if (static_cast<size_t>(got) == sizeof datagram) HandOn(datagram);
  }
}

}  // namespace

void WatchMessageSocket() {
  if (tWatching) return;
  int fd = -1;
  {
    auto& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    fd = OpenSocketLocked(state);
  }
  if (fd < 0) return;
  // Several threads may watch the one socket; whichever wakes first takes the datagrams and the
  // others find nothing left.
  if (AddLoopSource(fd, POLLIN, [fd](short) { Drain(fd); }) != 0) tWatching = true;
}

void CloseMessageSocket() {
  auto& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The descriptor stays open: loops of threads still running may poll it until the process
  // is gone. Only the name goes, so nobody posts to a process that is ending.
  if (state.socketFd >= 0 && state.folderFd >= 0) unlinkat(state.folderFd, state.socketName.c_str(), 0);
  state.closed = true;
}

bool PostToForeignWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!LookupForeignWindow(window, nullptr, nullptr)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  const std::string name = ProcessKey(WindowProcessId(window));
  sockaddr_un address;
  {
    auto& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (name.empty() || !OpenFolderLocked(state) || !MakeAddress(state, name, &address)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
  }
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  // Connected, so a full peer can be waited for with poll instead of retried in a loop.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  const Datagram datagram{kDatagramMagic, message, reinterpret_cast<uintptr_t>(window), static_cast<uint64_t>(wParam),
                          static_cast<int64_t>(lParam)};
  bool waited = false;
  for (;;) {
    const ssize_t sent = send(fd, &datagram, sizeof datagram, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent == static_cast<ssize_t>(sizeof datagram)) break;
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !waited) {
      pollfd ready{fd, POLLOUT, 0};
      SuspendPoint();
      poll(&ready, 1, kFullPeerWaitMs);
      SuspendPoint();
      waited = true;
      continue;
    }
    const bool full = sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    close(fd);
    SetLastError(full ? ERROR_NOT_ENOUGH_QUOTA : ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  close(fd);
  return true;
}

}  // namespace qvwin::detail

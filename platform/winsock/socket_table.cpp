// The process's socket table and the watch that turns readiness into posted notifications.
#include "platform/winsock/socket_table.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/message_loop.h"
#include "platform/win32/user/messages.h"
#include "platform/winsock/posix_socket.h"

namespace qvwin::detail {

namespace {

struct Slot {
  uint16_t generation = 1;
  std::unique_ptr<SocketEntry> entry;
};

// Work for a watching thread that only it can do on its loop.
struct Deferred {
  DWORD thread;
  int fd;        // to close, or -1
  int sourceId;  // to stop watching, or 0
};

struct Table {
  std::mutex mutex;
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  std::vector<Deferred> deferred;
  std::vector<SOCKET> dirty;
};

// Built on first use and never destroyed: sockets may be made during static initialisation and
// closed by static objects that are destroyed late.
Table& GetTable() {
  static Table* table = new Table;
  return *table;
}

constexpr uint32_t kMaxSockets = 65535;

// A SOCKET is the slot's index + 1 and its generation, times four as Windows' handles are, so a
// notification of a closed socket never names the next socket of its slot.
SOCKET MakeHandle(uint32_t index, uint16_t generation) {
  return static_cast<SOCKET>(((static_cast<uint64_t>(generation) << 16) | (index + 1)) << 2);
}

SocketEntry* Find(Table& table, SOCKET s, uint32_t* indexOut = nullptr) {
  if (s == INVALID_SOCKET || (s & 3) != 0) return nullptr;
  const uint64_t value = static_cast<uint64_t>(s) >> 2;
  if (value >> 32) return nullptr;
  const uint32_t indexPlusOne = value & 0xffff;
  const uint16_t generation = static_cast<uint16_t>(value >> 16);
  if (indexPlusOne == 0 || indexPlusOne > table.slots.size()) return nullptr;
  Slot& slot = table.slots[indexPlusOne - 1];
  if (slot.generation != generation || !slot.entry) return nullptr;
  if (indexOut) *indexOut = indexPlusOne - 1;
  return slot.entry.get();
}

short WatchEvents(const SocketEntry& e) {
  if (e.mask == 0 || e.parked || e.fd < 0) return 0;
  // The outcome of a connect is needed whatever was selected: it decides what comes next.
  if (e.connecting) return posix::kPollOut;
  if (e.listening) return (e.acceptArmed && (e.mask & FD_ACCEPT)) ? posix::kPollIn : 0;
  if (!e.connected) return 0;
  short events = 0;
  if (!e.closePosted) {
    if (e.mask & FD_READ) {
      // While a read notification waits for its recv the socket is not watched for input: the
      // end of the stream is noticed after the program has taken the data.
      if (e.readArmed) events |= posix::kPollIn | posix::kPollRdHup;
    } else if (e.mask & FD_CLOSE) {
      events |= posix::kPollRdHup;
    }
  }
  if (e.writeArmed && (e.mask & FD_WRITE)) events |= posix::kPollOut;
  return events;
}

void ApplyWatch(const SocketEntry& e) {
  if (e.sourceId != 0) SetLoopSourceEvents(e.sourceId, WatchEvents(e));
}

struct Note {
  HWND window;
  UINT message;
  SOCKET socket;
  int event;
  int error;
};

void OnReady(SOCKET s, short revents) {
  std::vector<Note> notes;
  {
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    SocketEntry* e = Find(table, s);
    if (!e) return;  // closed meanwhile; the loop's hook stops the watch
    auto post = [&](int event, int error) {
      if (e->mask & event) notes.push_back({e->window, e->message, s, event, error});
    };
    const short hangUp = posix::kPollHup | posix::kPollErr;
    if (e->connecting) {
      if (revents & (posix::kPollOut | hangUp)) {
        const int error = posix::PendingError(e->fd);
        e->connecting = false;
        e->connected = error == 0;
        e->writeArmed = error == 0;
        post(FD_CONNECT, error);
      }
    } else if (e->listening) {
      if ((revents & posix::kPollIn) && e->acceptArmed) {
        e->acceptArmed = false;
        post(FD_ACCEPT, 0);
      }
    } else if (e->connected) {
      bool acted = false;
      if ((revents & (posix::kPollIn | posix::kPollRdHup | hangUp)) && !e->closePosted) {
        const bool reading = (e->mask & FD_READ) != 0;
        if (!reading || e->readArmed) {
          int error = 0;
          switch (posix::PeekReadState(e->fd, &error)) {
            case posix::ReadState::kData:
              if (reading) {
                e->readArmed = false;
                post(FD_READ, 0);
                acted = true;
              }
              break;
            case posix::ReadState::kEndOfStream:
              e->closePosted = true;
              post(FD_CLOSE, 0);
              acted = true;
              break;
            case posix::ReadState::kError:
              e->closePosted = true;
              post(FD_CLOSE, error);
              acted = true;
              break;
            case posix::ReadState::kNothing:
              break;
          }
          // Without FD_READ nobody takes the data, so the peer's end counts at once.
          if (!reading && !acted && (revents & (posix::kPollRdHup | hangUp))) {
            e->closePosted = true;
            post(FD_CLOSE, 0);
            acted = true;
          }
        }
      }
      if ((revents & posix::kPollOut) && e->writeArmed && (e->mask & FD_WRITE)) {
        e->writeArmed = false;
        post(FD_WRITE, 0);
        acted = true;
      }
      // A hang-up that must wait for the program's recv would wake the loop without end.
      if (!acted && (revents & hangUp)) e->parked = true;
    } else {
      e->parked = true;
    }
    ApplyWatch(*e);
  }
  for (const Note& note : notes) PostNotification(note.window, note.message, note.socket, note.event, note.error);
}

// Runs on every wake of a watching thread's loop: the work other threads left for it.
void RunDeferred() {
  Table& table = GetTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  const DWORD me = GetCurrentThreadId();
  auto mine = [me](const Deferred& d) { return d.thread == me; };
  for (const Deferred& d : table.deferred) {
    if (!mine(d)) continue;
    if (d.sourceId != 0) RemoveLoopSource(d.sourceId);
    if (d.fd >= 0) posix::Close(d.fd);
  }
  table.deferred.erase(std::remove_if(table.deferred.begin(), table.deferred.end(), mine), table.deferred.end());
  std::vector<SOCKET> keep;
  for (SOCKET s : table.dirty) {
    SocketEntry* e = Find(table, s);
    if (!e) continue;
    if (e->loopThread == me) {
      ApplyWatch(*e);
    } else {
      keep.push_back(s);
    }
  }
  table.dirty.swap(keep);
}

void EnsureThreadHook() {
  thread_local bool hooked = false;
  if (hooked) return;
  hooked = true;
  AddPumpHook(&RunDeferred);
}

// Stops the watch of e; the caller holds the lock.
void StopWatch(Table& table, SocketEntry& e, int fdToClose) {
  const DWORD me = GetCurrentThreadId();
  if (e.sourceId != 0 && e.loopThread != me && ThreadHasQueue(e.loopThread)) {
    table.deferred.push_back({e.loopThread, fdToClose, e.sourceId});
    WakeThreadLoop(e.loopThread);
  } else {
    if (e.sourceId != 0 && e.loopThread == me) RemoveLoopSource(e.sourceId);
    if (fdToClose >= 0) posix::Close(fdToClose);
  }
  e.sourceId = 0;
  e.loopThread = 0;
}

}  // namespace

bool WithSocket(SOCKET s, const std::function<void(SocketEntry&)>& fn) {
  Table& table = GetTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  SocketEntry* e = Find(table, s);
  if (!e) {
    WSASetLastError(WSAENOTSOCK);
    return false;
  }
  fn(*e);
  return true;
}

SOCKET AddSocket(int fd, const SocketEntry& initial) {
  Table& table = GetTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  uint32_t index;
  if (!table.free.empty()) {
    index = table.free.back();
    table.free.pop_back();
  } else if (table.slots.size() < kMaxSockets) {
    index = static_cast<uint32_t>(table.slots.size());
    table.slots.emplace_back();
  } else {
    return INVALID_SOCKET;
  }
  Slot& slot = table.slots[index];
  slot.entry = std::make_unique<SocketEntry>(initial);
  slot.entry->fd = fd;
  return MakeHandle(index, slot.generation);
}

bool RemoveSocket(SOCKET s) {
  Table& table = GetTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  uint32_t index;
  SocketEntry* e = Find(table, s, &index);
  if (!e) {
    WSASetLastError(WSAENOTSOCK);
    return false;
  }
  StopWatch(table, *e, e->fd);
  Slot& slot = table.slots[index];
  slot.entry.reset();
  // Generation 0 never names a socket, so a wrapped counter skips it.
  if (++slot.generation == 0) slot.generation = 1;
  table.free.push_back(index);
  return true;
}

void SelectOnThisThread(SOCKET s) {
  Table& table = GetTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  SocketEntry* e = Find(table, s);
  if (!e) return;
  StopWatch(table, *e, -1);
  if (e->mask == 0) return;
  EnsureThreadHook();
  e->loopThread = GetCurrentThreadId();
  e->sourceId = AddLoopSource(e->fd, WatchEvents(*e), [s](short revents) { OnReady(s, revents); });
}

void RefreshWatch(SOCKET s) {
  Table& table = GetTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  SocketEntry* e = Find(table, s);
  if (!e || e->sourceId == 0) return;
  if (e->loopThread == GetCurrentThreadId()) {
    ApplyWatch(*e);
  } else {
    if (std::find(table.dirty.begin(), table.dirty.end(), s) == table.dirty.end()) table.dirty.push_back(s);
    WakeThreadLoop(e->loopThread);
  }
}

void PostNotification(HWND window, UINT message, SOCKET s, int event, int error) {
  PostMessageA(window, message, static_cast<WPARAM>(s), WSAMAKESELECTREPLY(event, error));
}

}  // namespace qvwin::detail

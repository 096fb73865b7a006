// Posts between processes: every thread that owns windows has an inbox, a FIFO in the runtime
// folder's msg/<pid>-<start>/<thread id>. A post is one 32-byte record, written whole (a pipe
// writes up to PIPE_BUF bytes at once) and without waiting; the inbox holds as many posts as a
// thread's queue, so a busy thread loses none up to that limit, and its loop moves them into its
// queue in the order they came.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <string>

#include "platform/win32/ipc/ipc_runtime.h"
#include "platform/win32/ipc/ipc_windows.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/message_loop.h"
#include "platform/win32/user/message_queue.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_table.h"

namespace qvwin::detail {

namespace {

constexpr uint32_t kPostMagic = 0x4D575651;  // "QVWM"
// Records taken per wake, so one flood cannot hold the loop.
constexpr int kPostsPerWake = 256;

struct PostRecord {
  uint32_t magic;
  uint32_t message;
  uint64_t window;
  uint64_t wParam;
  int64_t lParam;
};
static_assert(sizeof(PostRecord) == 32, "a post travels as 32 bytes");
constexpr size_t kInboxLimitBytes = ThreadQueue::kPostedLimit * sizeof(PostRecord);
// The pipe's size: a power of two pages with room for the whole limit.
constexpr int kInboxPipeBytes = 512 * 1024;
static_assert(kInboxPipeBytes >= static_cast<int>(kInboxLimitBytes), "an inbox holds the whole limit");

// The inboxes this process has open, so that they go when it exits.
struct InboxRegistry {
  std::mutex mutex;
  std::set<std::string> paths;
  bool closed = false;
};

InboxRegistry& Registry() {
  static InboxRegistry* registry = new InboxRegistry;  // never destroyed, as the loops outlive statics
  return *registry;
}

std::string InboxFolder(const std::string& processKey) {
  const std::string& root = RuntimeDir();
  return root.empty() || processKey.empty() ? std::string() : root + "/msg/" + processKey;
}

std::string InboxPath(const std::string& processKey, DWORD threadId) {
  const std::string folder = InboxFolder(processKey);
  return folder.empty() ? std::string() : folder + "/" + std::to_string(threadId);
}

// The owner thread's end of its inbox.
struct Inbox {
  int fd = -1;
  std::string path;
  int sourceId = 0;
  int pumpId = 0;
  std::deque<PostRecord> held;  // read, but its queue was full: goes first when there is room

  // `unhook`: the thread's loop still runs and must stop watching the inbox; at the thread's
  // very end its queue may be gone already.
  void Close(bool unhook) {
    if (fd < 0) return;
    {
      auto& registry = Registry();
      std::lock_guard<std::mutex> lock(registry.mutex);
      if (registry.paths.erase(path) != 0) unlink(path.c_str());
    }
    if (unhook && sourceId) RemoveLoopSource(sourceId);
    if (unhook && pumpId) RemovePumpHook(pumpId);
    close(fd);
    fd = -1;
    sourceId = pumpId = 0;
    held.clear();
  }
  ~Inbox() { Close(false); }
};

thread_local Inbox tInbox;

// False when the thread's queue is full: the record must wait.
bool HandOn(const PostRecord& record) {
  if (record.magic != kPostMagic) return true;
  const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(record.window));
  // Only windows of this process: anything else would bounce between processes.
  if (!window || !LookupWindowRoute(window, nullptr)) return true;
  if (PostMessageA(window, record.message, static_cast<WPARAM>(record.wParam), static_cast<LPARAM>(record.lParam))) {
    return true;
  }
  return GetLastError() != ERROR_NOT_ENOUGH_QUOTA;
}

// Moves what the inbox holds into the thread's queue while there is room; when there is none,
// stops watching the inbox until the queue has been read from.
void DrainInbox() {
  Inbox& inbox = tInbox;
  while (!inbox.held.empty()) {
    if (!HandOn(inbox.held.front())) return;
    inbox.held.pop_front();
  }
  for (int i = 0; i < kPostsPerWake; ++i) {
    PostRecord record;
    const ssize_t got = read(inbox.fd, &record, sizeof record);
    if (got < 0 && errno == EINTR) continue;
    if (got != static_cast<ssize_t>(sizeof record)) break;
    if (!HandOn(record)) {
      inbox.held.push_back(record);
      SetLoopSourceEvents(inbox.sourceId, 0);
      return;
    }
  }
  SetLoopSourceEvents(inbox.sourceId, POLLIN);
}

}  // namespace

void WatchThreadInbox() {
  Inbox& inbox = tInbox;
  if (inbox.fd >= 0) return;
  const std::string key = ProcessKey(GetCurrentProcessId());
  const std::string path = InboxPath(key, GetCurrentThreadId());
  if (path.empty() || RuntimeSubdir("msg").empty()) return;
  if (mkdir(InboxFolder(key).c_str(), 0700) != 0 && errno != EEXIST) return;
  {
    auto& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (registry.closed) return;
    // Only this thread can have had this name; a leftover is ours to replace.
    unlink(path.c_str());
    if (mkfifo(path.c_str(), 0600) != 0) return;
    // Read and write, so the inbox never reads as ended while no poster has it open.
    inbox.fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (inbox.fd < 0) {
      unlink(path.c_str());
      return;
    }
    registry.paths.insert(path);
  }
  inbox.path = path;
  // Where the system refuses the size, the inbox holds fewer posts and says so to posters.
  fcntl(inbox.fd, F_SETPIPE_SZ, kInboxPipeBytes);
  inbox.sourceId = AddLoopSource(inbox.fd, POLLIN, [](short) { DrainInbox(); });
  inbox.pumpId = AddPumpHook([] {
    if (!tInbox.held.empty()) DrainInbox();
  });
}

void CloseThreadInbox() { tInbox.Close(true); }

void CloseAllInboxes() {
  auto& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  // The descriptors stay open: loops of threads still running may poll them until the process
  // is gone. Only the names go, so nobody posts to a process that is ending.
  for (const std::string& path : registry.paths) unlink(path.c_str());
  registry.paths.clear();
  rmdir(InboxFolder(ProcessKey(GetCurrentProcessId())).c_str());
  registry.closed = true;
}

bool PostToForeignWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD threadId = 0;
  DWORD processId = 0;
  if (!LookupForeignWindow(window, &threadId, &processId)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  const std::string path = InboxPath(ProcessKey(processId), threadId);
  // Fails at once when the thread has no inbox or its reader is gone (ENXIO).
  const int fd = path.empty() ? -1 : open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // Posters take turns, so that the count and the write agree; each holds it for one write.
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  int queued = 0;
  bool full = ioctl(fd, FIONREAD, &queued) != 0 || static_cast<size_t>(queued) >= kInboxLimitBytes;
  bool sent = false;
  if (!full) {
    const PostRecord record{kPostMagic, message, reinterpret_cast<uintptr_t>(window), static_cast<uint64_t>(wParam),
                            static_cast<int64_t>(lParam)};
    ssize_t wrote = -1;
    do {
      wrote = write(fd, &record, sizeof record);
    } while (wrote < 0 && errno == EINTR);
    sent = wrote == static_cast<ssize_t>(sizeof record);
    full = !sent && errno == EAGAIN;
  }
  close(fd);  // also lets go of the turn
  if (!sent) SetLastError(full ? ERROR_NOT_ENOUGH_QUOTA : ERROR_INVALID_WINDOW_HANDLE);
  return sent;
}

}  // namespace qvwin::detail

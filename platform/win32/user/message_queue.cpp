// A thread's message queue and the wait of its loop.
#include "platform/win32/user/message_queue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <unordered_map>

#include "platform/win32/ipc/ipc_windows.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/message_loop.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_table.h"

namespace qvwin::detail {

namespace {

// One registry for the process maps each thread id to its queue under a single mutex; `listening`
// records that the clock listener is installed, so only the first queue ever made installs it.
struct Registry {
  std::mutex mutex;
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  bool listening = false;
};

// Built on first use and never destroyed: queues are made during static initialisation and
// looked up from threads that outlive main's static objects.
Registry& GetRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

// The thread whose loop moves the manual clock (0: none); see PaceManualClock.
std::atomic<DWORD> gClockPacer{0};

// Ends the thread's queue with the thread. The main thread's windows stay, since static objects
// destroyed after this may still destroy them.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  // Safe to call twice: EndThreadQueue calls it, and the thread_local destructor calls it again at
  // thread exit, but the reset below makes the second call return at once.
  void End() {
    if (!queue) return;
    {
      auto& registry = GetRegistry();
      std::lock_guard<std::mutex> lock(registry.mutex);
      auto it = registry.queues.find(queue->threadId());
      // The entry is erased only while it still holds this very queue, so a queue registered later
      // under the same thread id stays. Erasing before Shutdown means ForThread stops finding this
      // queue before its contents are dropped.
      if (it != registry.queues.end() && it->second == queue) registry.queues.erase(it);
    }
    queue->Shutdown();
    // The main thread is recognised by its id equalling the process id; the windows of every other
    // thread are forgotten here.
    if (queue->threadId() != GetCurrentProcessId()) ForgetThreadWindows(queue->threadId());
    queue.reset();
  }
  ~QueueHolder() { End(); }
};
// Thread-local, so its destructor ends the queue at thread exit even when EndThreadQueue was never
// called.
thread_local QueueHolder tQueue;

// Answers a sent message even when its procedure throws, so its sender never hangs.
struct ReplyGuard {
  std::shared_ptr<SendReply> reply;
  LRESULT result = 0;
  ~ReplyGuard() {
    // The result is stored before `done` is released, so a sender that sees `done` through its
    // acquire load also sees the result. A sender whose queue has already gone gets no wake.
    reply->result = result;
    reply->done.store(true, std::memory_order_release);
    if (auto sender = reply->sender.lock()) sender->Wake();
  }
};

}  // namespace

std::shared_ptr<ThreadQueue> ThreadQueue::Current(bool create) {
  // Fast path: the thread's own queue. With `create` false and no queue yet, this returns null.
  if (tQueue.queue || !create) return tQueue.queue;
  const DWORD threadId = GetCurrentThreadId();
  auto queue = std::make_shared<ThreadQueue>(threadId);
  bool listen = false;
  {
    auto& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // operator[] replaces any earlier entry for this thread id.
    registry.queues[threadId] = queue;
    listen = !registry.listening;
    registry.listening = true;
  }
  // The test clock moves without time passing: every loop then looks at its due times again.
  if (listen) AddClockListener([] { ThreadQueue::WakeAll(); });
  tQueue.queue = queue;
  return queue;
}

std::shared_ptr<ThreadQueue> ThreadQueue::ForThread(DWORD threadId) {
  auto& registry = GetRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  auto it = registry.queues.find(threadId);
  return it == registry.queues.end() ? nullptr : it->second;
}

void ThreadQueue::WakeAll() {
  auto& registry = GetRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  // Each Wake only writes to an eventfd and takes no lock, so holding the registry mutex here
  // cannot deadlock with a queue's own mutex.
  for (auto& entry : registry.queues) entry.second->Wake();
}

ThreadQueue::ThreadQueue(DWORD threadId) : threadId_(threadId) {
  // Non-blocking, so DrainWake never blocks when the counter is zero, and Wake fails instead of
  // blocking when the counter is full. If eventfd fails, wakeFd_ stays -1 and the destructor skips
  // the close.
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

ThreadQueue::~ThreadQueue() {
  if (wakeFd_ >= 0) close(wakeFd_);
}

void ThreadQueue::Wake() {
  const uint64_t one = 1;
  // A full counter already means "wake"; nothing else can fail here.
  [[maybe_unused]] ssize_t written = write(wakeFd_, &one, sizeof one);
}

void ThreadQueue::DrainWake() {
  uint64_t count = 0;
  // One read resets the eventfd counter to zero, so any number of Wake calls collapse into one
  // readiness.
  [[maybe_unused]] ssize_t got = read(wakeFd_, &count, sizeof count);
}

bool ThreadQueue::Post(const MSG& msg) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (shutDown_) {
      SetLastError(ERROR_INVALID_THREAD_ID);
      return false;
    }
    // The limit applies to posted_ and to input_ separately, so a full post queue does not block
    // input.
    if (posted_.size() >= kPostedLimit) {
      SetLastError(ERROR_NOT_ENOUGH_QUOTA);
      return false;
    }
    posted_.push_back(msg);
    // arrivals_ is what WaitForNew compares against; every post, input, send and quit increments
    // it under the lock, and Wake runs after the lock is released.
    ++arrivals_;
  }
  Wake();
  return true;
}

bool ThreadQueue::PostInput(const MSG& msg) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (shutDown_) {
      SetLastError(ERROR_INVALID_THREAD_ID);
      return false;
    }
    if (input_.size() >= kPostedLimit) {
      SetLastError(ERROR_NOT_ENOUGH_QUOTA);
      return false;
    }
    input_.push_back(msg);
    ++arrivals_;
  }
  Wake();
  return true;
}

// Checks no shutdown and queues nothing: it sets a single flag, so repeated calls keep only the
// last exit code.
void ThreadQueue::PostQuit(int exitCode) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    quitCode_ = exitCode;
    ++arrivals_;
  }
  Wake();
}

bool ThreadQueue::QueueSent(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                            const std::shared_ptr<SendReply>& reply) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Fails without setting a last error; Send then returns 0 to its caller.
    if (shutDown_) return false;
    sent_.push_back({window, message, wParam, lParam, reply});
    ++arrivals_;
  }
  Wake();
  return true;
}

void ThreadQueue::ForgetWindow(HWND window) {
  // Sent messages are left in place: DeliverSent checks the window itself and answers a dead
  // window's sender with 0.
  std::lock_guard<std::mutex> lock(mutex_);
  auto forWindow = [window](const MSG& m) { return m.hwnd == window; };
  posted_.erase(std::remove_if(posted_.begin(), posted_.end(), forWindow), posted_.end());
  input_.erase(std::remove_if(input_.begin(), input_.end(), forWindow), input_.end());
  paint_.erase(std::remove(paint_.begin(), paint_.end(), window), paint_.end());
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [window](const Timer& t) { return t.window == window; }),
                timers_.end());
}

void ThreadQueue::SetPaint(HWND window, bool pending) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find(paint_.begin(), paint_.end(), window);
    // Nothing happens when the mark already matches. Duplicate invalidations therefore add no
    // second entry, and the loop is woken only when a window becomes newly marked.
    if (pending == (it != paint_.end())) return;
    if (pending) {
      paint_.push_back(window);
    } else {
      paint_.erase(it);
    }
  }
  if (pending) Wake();
}

UINT_PTR ThreadQueue::SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  static std::atomic<UINT_PTR> nextThreadTimerId{1};
  // An elapse of 0, or one too large, is brought into the USER_TIMER range before the due time is
  // computed.
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  const uint64_t due = NowMs() + elapse;
  std::lock_guard<std::mutex> lock(mutex_);
  auto find = [this](HWND w, UINT_PTR i) {
    return std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.window == w && t.id == i; });
  };
  auto existing = find(window, id);
  // A thread timer with id 0 never matches here, so SetTimer(nullptr, 0, ...) always makes a new
  // timer with a fresh id. An existing timer is reset in place: new period, due time and
  // procedure, its deferral forgotten, same id.
  if (existing != timers_.end() && (window || id != 0)) {
    existing->period = elapse;
    existing->due = due;
    existing->procedure = procedure;
    existing->undeferred = 0;
    return id;
  }
  if (!window) {
    // A thread timer's id is the system's choice; skip ids this thread still uses.
    do {
      id = nextThreadTimerId.fetch_add(1);
      // The shared counter restarts at 1 when it wraps to 0 or passes 0x7FFFFFFF, and the next
      // caller then gets 2.
      if (id == 0 || id > 0x7FFFFFFF) {
        nextThreadTimerId.store(2);
        id = 1;
      }
    } while (find(nullptr, id) != timers_.end());
  }
  // A new timer first falls due one period from now and is not deferred.
  timers_.push_back({window, id, elapse, due, procedure, 0});
  return id;
}

bool ThreadQueue::KillTimer(HWND window, UINT_PTR id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers_.end()) return false;
  // SetTimer keeps every (window, id) pair unique, so one erase removes the whole timer.
  timers_.erase(it);
  return true;
}

// Dispatch uses this before calling a procedure taken from a WM_TIMER's lParam.
bool ThreadQueue::HasTimerProc(HWND window, UINT_PTR id, TIMERPROC procedure) {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
    return t.window == window && t.id == id && t.procedure == procedure;
  });
}

namespace {

// The first tick at or after `time` of the grid through `tick` with `period`; never before `tick`.
uint64_t FirstTickFrom(uint64_t tick, uint64_t period, uint64_t time) {
  if (time <= tick) return tick;
  // Rounds up to the grid. With tick 100 and period 30, time 170 gives 100 + (70+29)/30*30 = 190,
  // and time 160 gives 160 exactly.
  return tick + (time - tick + period - 1) / period * period;
}

}  // namespace

bool ThreadQueue::DeferTimer(HWND window, UINT_PTR id, DWORD until) {
  const uint64_t now = NowMs();
  // The 32-bit time read against the 64-bit clock, so it may lie on either side of a wrap.
  const int64_t ahead = static_cast<int32_t>(until - static_cast<DWORD>(now));
  // For example, the low 32 bits of now are 0xFFFFFFF0 and until is 0x10: the difference is 0x20,
  // so the target is now + 32. An `until` already past gives a negative `ahead`, and the target is
  // then now.
  const uint64_t target = ahead > 0 ? now + static_cast<uint64_t>(ahead) : now;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers_.end()) return false;
  // Only the first deferral records the original due time, so a chain of deferrals still remembers
  // where the undeferred grid lay.
  if (it->undeferred == 0) it->undeferred = it->due;
  // The new due time stays on the timer's own grid: the first tick at or after the target, and
  // never earlier than the current due time.
  it->due = FirstTickFrom(it->due, it->period, target);
  return true;
}

bool ThreadQueue::ResumeTimer(HWND window, UINT_PTR id) {
  const uint64_t now = NowMs();
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers_.end()) return false;
  // Returns to the original grid but never later than the deferred time. With undeferred 100,
  // period 30, deferred due 250 and now 140, the due time becomes min(250, 160) = 160.
  if (it->undeferred != 0) it->due = std::min(it->due, FirstTickFrom(it->undeferred, it->period, now));
  it->undeferred = 0;
  return true;
}

bool ThreadQueue::Accepts(const MessageFilter& filter, HWND window, UINT message) {
  // WM_QUIT passes every filter, so a filtered loop still ends.
  if (message == WM_QUIT) return true;
  if (filter.first != 0 || filter.last != 0) {
    // When first <= last, the range is inclusive. When first > last, only messages strictly
    // between last and first are refused: with first 0x400 and last 0x100, 0x200 is refused and
    // 0x50 passes.
    if (filter.first <= filter.last) {
      if (message < filter.first || message > filter.last) return false;
    } else if (message < filter.first && message > filter.last) {
      return false;
    }
  }
  // The thread-only filter accepts only messages with no window, which includes thread timers.
  if (filter.window == reinterpret_cast<HWND>(-1)) return window == nullptr;
  // Under a window filter, a message with no window is refused.
  if (filter.window) return window && IsWindowOrDescendant(filter.window, window);
  return true;
}

bool ThreadQueue::TakeFrom(std::deque<MSG>& messages, MSG* out, const MessageFilter& filter, bool remove) {
  // Scans in arrival order and returns the first message the filter accepts. Messages for dead
  // windows are purged on the way, even when peeking without removal; thread messages are always
  // kept.
  for (auto it = messages.begin(); it != messages.end();) {
    // A message can outlive its window when the post raced with DestroyWindow.
    if (it->hwnd && !LookupWindowRoute(it->hwnd, nullptr)) {
      it = messages.erase(it);
      continue;
    }
    if (Accepts(filter, it->hwnd, it->message)) {
      *out = *it;
      if (remove) messages.erase(it);
      return true;
    }
    ++it;
  }
  return false;
}

void ThreadQueue::DeliverSent() {
  for (;;) {
    SentMessage sent;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (sent_.empty()) return;
      // The message is taken out under the lock and its procedure runs after the lock is released,
      // so the procedure can post or send to this queue. The loop goes on until sent_ is empty,
      // including messages sent during the procedure.
      sent = std::move(sent_.front());
      sent_.pop_front();
    }
    // The guard exists before the call, so a window that has gone or moved to another thread still
    // gets its sender an answer, which is 0.
    ReplyGuard guard{sent.reply};
    WindowRoute route;
    if (LookupWindowRoute(sent.window, &route) && route.threadId == threadId_) {
      guard.result = CallWindowProcedure(sent.window, sent.message, sent.wParam, sent.lParam);
    }
  }
}

bool ThreadQueue::Peek(MSG* out, const MessageFilter& filter, bool remove) {
  DeliverSent();
  const uint64_t now = NowMs();
  std::lock_guard<std::mutex> lock(mutex_);
  // Every retrieval attempt marks all arrivals as seen, even when nothing is taken, so WaitForNew
  // returns only for arrivals after the last Peek.
  seenArrivals_ = arrivals_;
  // The order of priority is posted messages, then input, then quit, then paint, then timers. Quit
  // is reported only when no posted or input message passes the filter.
  if (TakeFrom(posted_, out, filter, remove)) return true;
  if (TakeFrom(input_, out, filter, remove)) {
    // Key state follows the input a thread has taken, as Windows' GetKeyState does.
    if (remove) NoteRetrievedMessage(*out);
    return true;
  }
  if (quit_) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, static_cast<DWORD>(now), {0, 0}};
    if (remove) quit_ = false;
    return true;
  }
  // Windows are tried in the order they were marked; paint is never removed here, whatever
  // `remove` says.
  for (HWND window : paint_) {
    if (Accepts(filter, window, WM_PAINT)) {
      // Stays marked until the window is validated, as on Windows.
      *out = MSG{window, WM_PAINT, 0, 0, static_cast<DWORD>(now), {0, 0}};
      return true;
    }
  }
  Timer* due = nullptr;
  for (Timer& timer : timers_) {
    // Takes the earliest due time among the due timers the filter accepts; on a tie, the one first
    // in timers_ wins.
    if (timer.due <= now && (!due || timer.due < due->due) && Accepts(filter, timer.window, WM_TIMER)) due = &timer;
  }
  if (!due) return false;
  *out = MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->procedure), static_cast<DWORD>(now), {0, 0}};
  if (remove) {
    // One message however late; the next tick keeps to the timer's grid.
    const uint64_t late = now - due->due;
    // With due 100, period 30 and now 175, late is 75 and the due time becomes 100 + (2+1)*30 =
    // 190. A peek without removal leaves the due time alone, so the same WM_TIMER is reported
    // again.
    due->due += (late / due->period + 1) * due->period;
    due->undeferred = 0;
  }
  return true;
}

// Gives poll's timeout: -1 when no accepted timer exists (wait forever), 0 when one is already
// due, otherwise the milliseconds until the earliest, capped at INT_MAX.
int ThreadQueue::NextTimeout(const MessageFilter& filter) {
  const uint64_t now = NowMs();
  std::lock_guard<std::mutex> lock(mutex_);
  bool any = false;
  uint64_t earliest = 0;
  for (const Timer& timer : timers_) {
    if (!Accepts(filter, timer.window, WM_TIMER)) continue;
    if (!any || timer.due < earliest) earliest = timer.due;
    any = true;
  }
  if (!any) return -1;
  if (earliest <= now) return 0;
  return static_cast<int>(std::min<uint64_t>(earliest - now, INT_MAX));
}

void ThreadQueue::Pump(int timeoutMs) {
  std::vector<pollfd> fds;
  std::vector<int> ids;
  // fds[0] is always the wake fd. ids[i-1] belongs to fds[i], and sources with events 0 are left
  // out, which is how a source is disarmed.
  fds.push_back({wakeFd_, POLLIN, 0});
  for (const Source& source : sources_) {
    if (!source.events) continue;
    fds.push_back({source.fd, source.events, 0});
    ids.push_back(source.id);
  }
  SuspendPoint();
  const int ready = poll(fds.data(), fds.size(), timeoutMs);
  SuspendPoint();
  // The loop waited a timer's whole interval with nothing arriving: the paced clock steps to
  // the due time, so loop time passes only while the loop is idle.
  if (ready == 0 && timeoutMs > 0 && gClockPacer.load(std::memory_order_relaxed) == threadId_)
    AdvanceManualTime(static_cast<uint64_t>(timeoutMs));
  if (ready > 0) {
    // Draining stops the eventfd from keeping later polls ready.
    if (fds[0].revents) DrainWake();
    for (size_t i = 1; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      // A callback may have removed or changed this source or another one.
      auto it = std::find_if(sources_.begin(), sources_.end(), [&](const Source& s) { return s.id == ids[i - 1]; });
      if (it == sources_.end() || !it->events) continue;
      // The callback is copied before the call because the callback may remove its own source,
      // which destroys the vector element.
      auto onReady = it->onReady;
      onReady(fds[i].revents);
    }
  }
  std::vector<int> pumpIds;
  // Ids are copied first so the hooks can add or remove hooks. Hooks removed during the pass are
  // skipped, and hooks added during it first run on the next Pump. The hooks run after every poll,
  // whether or not anything was ready.
  for (const PumpHook& hook : pumps_) pumpIds.push_back(hook.id);
  for (int id : pumpIds) {
    auto it = std::find_if(pumps_.begin(), pumps_.end(), [&](const PumpHook& h) { return h.id == id; });
    if (it == pumps_.end()) continue;
    auto pump = it->pump;
    pump();
  }
}

void ThreadQueue::WaitForNew() { WaitForNew(-1, true); }

bool ThreadQueue::WaitForNew(int timeoutMs, bool timers) {
  auto arrived = [this] {
    std::lock_guard<std::mutex> lock(mutex_);
    // Paint marks do not count as arrivals; input, posts, quits and waiting sent messages do.
    return arrivals_ != seenArrivals_ || !sent_.empty();
  };
  // A poll without waiting first lets pump hooks drain display events into the queue, which may
  // post, before the loop decides to sleep.
  Pump(0);
  if (arrived()) return true;
  const int timer = timers ? NextTimeout(MessageFilter{}) : -1;
  // A timer due before the caller's limit shortens the wait and counts as success. With timeoutMs
  // 500 and a timer due in 200, this polls for 200 and returns true even when nothing arrived.
  const bool timerFirst = timer >= 0 && (timeoutMs < 0 || timer <= timeoutMs);
  Pump(timerFirst ? timer : timeoutMs);
  return arrived() || timerFirst;
}

// Polls only the wake fd, not sources or pump hooks, but it delivers messages sent to this thread
// on each wake. This lets two threads that send to each other both finish, and the target's
// ReplyGuard wakes this loop.
LRESULT ThreadQueue::WaitForReply(const std::shared_ptr<SendReply>& reply) {
  for (;;) {
    DeliverSent();
    if (reply->done.load(std::memory_order_acquire)) return reply->result;
    pollfd fd{wakeFd_, POLLIN, 0};
    SuspendPoint();
    poll(&fd, 1, -1);
    SuspendPoint();
    DrainWake();
  }
}

int ThreadQueue::AddSource(int fd, short events, std::function<void(short)> onReady) {
  if (fd < 0 || !onReady) return 0;
  // Sources and pump hooks draw from one counter starting at 1, so every id is greater than 0.
  // Owner thread only, hence no lock.
  const int id = nextHookId_++;
  sources_.push_back({id, fd, events, std::move(onReady)});
  return id;
}

bool ThreadQueue::SetSourceEvents(int id, short events) {
  auto it = std::find_if(sources_.begin(), sources_.end(), [&](const Source& s) { return s.id == id; });
  if (it == sources_.end()) return false;
  it->events = events;
  return true;
}

bool ThreadQueue::RemoveSource(int id) {
  auto it = std::find_if(sources_.begin(), sources_.end(), [&](const Source& s) { return s.id == id; });
  if (it == sources_.end()) return false;
  sources_.erase(it);
  return true;
}

int ThreadQueue::AddPump(std::function<void()> pump) {
  if (!pump) return 0;
  const int id = nextHookId_++;
  pumps_.push_back({id, std::move(pump)});
  return id;
}

bool ThreadQueue::RemovePump(int id) {
  auto it = std::find_if(pumps_.begin(), pumps_.end(), [&](const PumpHook& h) { return h.id == id; });
  if (it == pumps_.end()) return false;
  pumps_.erase(it);
  return true;
}

void ThreadQueue::Shutdown() {
  std::deque<SentMessage> unanswered;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    shutDown_ = true;
    // Pending sends are moved out under the lock and answered after it is released; each
    // ReplyGuard replies 0. quit_ is left as it is.
    unanswered.swap(sent_);
    posted_.clear();
    input_.clear();
    paint_.clear();
    timers_.clear();
  }
  for (SentMessage& sent : unanswered) ReplyGuard guard{sent.reply};
  sources_.clear();
  pumps_.clear();
}

// --- The hooks of message_loop.h. ---

void EnsureThreadQueue() { ThreadQueue::Current(true); }

void EndThreadQueue() {
  // The cross-process inbox is closed before the queue is ended, so posts from other processes
  // stop first.
  CloseThreadInbox();
  tQueue.End();
}

bool ThreadHasQueue(DWORD threadId) { return ThreadQueue::ForThread(threadId) != nullptr; }

int AddLoopSource(int fd, short events, std::function<void(short revents)> onReady) {
  // Adding a source or a hook makes the calling thread's queue if needed. Changing or removing one
  // does not, and returns false when the thread has no queue.
  return ThreadQueue::Current(true)->AddSource(fd, events, std::move(onReady));
}

bool SetLoopSourceEvents(int id, short events) {
  auto queue = ThreadQueue::Current(false);
  return queue && queue->SetSourceEvents(id, events);
}

bool RemoveLoopSource(int id) {
  auto queue = ThreadQueue::Current(false);
  return queue && queue->RemoveSource(id);
}

int AddPumpHook(std::function<void()> pump) { return ThreadQueue::Current(true)->AddPump(std::move(pump)); }

bool RemovePumpHook(int id) {
  auto queue = ThreadQueue::Current(false);
  return queue && queue->RemovePump(id);
}

bool PostInputMessage(const MSG& msg) {
  WindowRoute route;
  // An unknown window fails with ERROR_INVALID_WINDOW_HANDLE, and an owner thread without a queue
  // fails with ERROR_INVALID_THREAD_ID. Otherwise the errors come from PostInput.
  if (!LookupWindowRoute(msg.hwnd, &route)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  auto queue = ThreadQueue::ForThread(route.threadId);
  if (!queue) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return false;
  }
  return queue->PostInput(msg);
}

void InvalidateWindowPaint(HWND window) {
  WindowRoute route;
  // A window that is not known, or whose thread has no queue, is silently ignored.
  if (!LookupWindowRoute(window, &route)) return;
  if (auto queue = ThreadQueue::ForThread(route.threadId)) queue->SetPaint(window, true);
}

void ValidateWindowPaint(HWND window) {
  WindowRoute route;
  if (!LookupWindowRoute(window, &route)) return;
  if (auto queue = ThreadQueue::ForThread(route.threadId)) queue->SetPaint(window, false);
}

// The store is relaxed, as is the read in Pump; a change is seen on some later wait of the loop.
void PaceManualClock(DWORD threadId) { gClockPacer.store(threadId, std::memory_order_relaxed); }

bool WakeThreadLoop(DWORD threadId) {
  auto queue = ThreadQueue::ForThread(threadId);
  if (!queue) return false;
  queue->Wake();
  return true;
}

void ForgetWindowMessages(DWORD threadId, HWND window) {
  if (auto queue = ThreadQueue::ForThread(threadId)) queue->ForgetWindow(window);
}

}  // namespace qvwin::detail

// A thread's message queue: posted, sent and input messages, the quit flag, paint marks and
// timers, and the wait of its loop. Internal to the platform layer; messages.cpp and timers.cpp
// are its public face.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/win32/kernel/types.h"
#include "platform/win32/user/timers.h"

namespace qvwin::detail {

class ThreadQueue;

// The reply slot of a message sent from another thread.
struct SendReply {
  std::atomic<bool> done{false};
  LRESULT result = 0;
  std::weak_ptr<ThreadQueue> sender;
};

// Which messages a retrieval accepts.
struct MessageFilter {
  HWND window = nullptr;  // null: all; (HWND)-1: thread messages only; else it and its children
  UINT first = 0;
  UINT last = 0;  // first == last == 0: all
};

class ThreadQueue {
 public:
  static constexpr size_t kPostedLimit = 10000;

  // The calling thread's queue; made when `create` is true and there is none.
  static std::shared_ptr<ThreadQueue> Current(bool create);
  // The queue of a thread, or null when the thread has none (or has ended).
  static std::shared_ptr<ThreadQueue> ForThread(DWORD threadId);
  // Wakes every queue's loop (the test clock moved).
  static void WakeAll();

  explicit ThreadQueue(DWORD threadId);
  ~ThreadQueue();
  ThreadQueue(const ThreadQueue&) = delete;
  ThreadQueue& operator=(const ThreadQueue&) = delete;

  DWORD threadId() const { return threadId_; }

  // --- Any thread. ---
  // False with the last error set: ERROR_NOT_ENOUGH_QUOTA when full, ERROR_INVALID_THREAD_ID
  // when the thread has ended.
  bool Post(const MSG& msg);
  bool PostInput(const MSG& msg);
  void PostQuit(int exitCode);
  bool QueueSent(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                 const std::shared_ptr<SendReply>& reply);
  void Wake();
  void ForgetWindow(HWND window);
  void SetPaint(HWND window, bool pending);

  // --- Owner thread. ---
  // Timers; see timers.h for the rules.
  UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
  bool KillTimer(HWND window, UINT_PTR id);
  bool HasTimerProc(HWND window, UINT_PTR id, TIMERPROC procedure);
  bool DeferTimer(HWND window, UINT_PTR id, DWORD until);
  bool ResumeTimer(HWND window, UINT_PTR id);

  // Handles pending sent messages, then takes the first message the filter accepts.
  bool Peek(MSG* out, const MessageFilter& filter, bool remove);
  // Handles pending sent messages only.
  void DeliverSent();
  // Polls the loop's sources without waiting and runs the pump hooks; skipped once right after
  // a wait, which has just done the same, so an idle loop makes one system call per wake.
  void PumpNow() {
    if (std::exchange(justWaited_, false)) return;
    Pump(0);
  }
  // Sleeps until something may have arrived: a wake, a timer the filter accepts falling due, a
  // ready source.
  void Wait(const MessageFilter& filter) {
    Pump(NextTimeout(filter));
    justWaited_ = true;
  }
  // WaitMessage: returns at once when something arrived since the last retrieval.
  void WaitForNew();
  // The same, for at most timeoutMs (-1: no limit); true when something arrived, or when
  // `timers` and a timer fell due.
  bool WaitForNew(int timeoutMs, bool timers);
  // Blocks until `reply` is done, handling messages sent to this thread meanwhile.
  LRESULT WaitForReply(const std::shared_ptr<SendReply>& reply);

  int AddSource(int fd, short events, std::function<void(short)> onReady);
  bool SetSourceEvents(int id, short events);
  bool RemoveSource(int id);
  int AddPump(std::function<void()> pump);
  bool RemovePump(int id);

  // The thread is ending: later posts fail and pending senders get 0.
  void Shutdown();

 private:
  struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<SendReply> reply;
  };
  struct Timer {
    HWND window;
    UINT_PTR id;
    UINT period;
    uint64_t due;
    TIMERPROC procedure;
    uint64_t undeferred;  // the due time before DeferTimer moved it; 0: not deferred
  };
  struct Source {
    int id;
    int fd;
    short events;
    std::function<void(short)> onReady;
  };
  struct PumpHook {
    int id;
    std::function<void()> pump;
  };

  int NextTimeout(const MessageFilter& filter);
  void Pump(int timeoutMs);
  void DrainWake();
  static bool Accepts(const MessageFilter& filter, HWND window, UINT message);
  bool TakeFrom(std::deque<MSG>& messages, MSG* out, const MessageFilter& filter, bool remove);

  const DWORD threadId_;
  int wakeFd_ = -1;

  std::mutex mutex_;  // guards everything below up to the owner-thread part
  std::deque<SentMessage> sent_;
  std::deque<MSG> posted_;
  std::deque<MSG> input_;
  bool quit_ = false;
  int quitCode_ = 0;
  std::vector<HWND> paint_;
  std::vector<Timer> timers_;
  bool shutDown_ = false;
  uint64_t arrivals_ = 0;  // counts posts, sends and quits, for WaitMessage
  uint64_t seenArrivals_ = 0;

  // Owner thread only.
  std::vector<Source> sources_;
  std::vector<PumpHook> pumps_;
  int nextHookId_ = 1;
  bool justWaited_ = false;
};

}  // namespace qvwin::detail

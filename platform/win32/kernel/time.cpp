/*
 * Keeps one process-wide millisecond clock behind every tick function: the monotonic clock plus an
 * offset read from QV_CLOCK_OFFSET, or, once the test hooks turn it on, a manual time they set and
 * advance. The state is built on first use and never freed, and each change of the manual clock
 * calls every registered listener. Calendar functions read the real-time clock directly, so
 * neither the offset nor the manual time reaches them.
 */
#include "platform/win32/kernel/time.h"

#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace qvwin::detail {
namespace {

// NowMs reads the atomics without a lock on any thread. The listener map and its id counter change
// only under listenersLock.
struct ClockState {
  std::atomic<bool> manual{false};
  std::atomic<uint64_t> manualMs{0};
  std::atomic<int64_t> offsetMs{0};
  std::mutex listenersLock;
  std::map<int, std::function<void()>> listeners;
  int nextListener = 0;
};

int64_t OffsetFromEnvironment() {
  const char* text = std::getenv("QV_CLOCK_OFFSET");
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  errno = 0;
  // Base 10 with the whole text consumed, so "-5000" gives -5000, while "5s" or a value out of
  // range (errno ERANGE) turns the offset off.
  long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0') return 0;  // a malformed switch is off
  return value;
}

ClockState& Clock() {
  // Constructed on first use (timers and loggers run during static initialisation), never
  // destroyed (they also run during static teardown).
  static ClockState* state = [] {
    auto* created = new ClockState;
    created->offsetMs = OffsetFromEnvironment();
    return created;
  }();
  return *state;
}

uint64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // For example, 12 s and 345678901 ns give 12345 ms; the sub-millisecond rest is dropped.
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

void NotifyListeners() {
  ClockState& clock = Clock();
  std::vector<std::function<void()>> listeners;
  {
    std::lock_guard<std::mutex> guard(clock.listenersLock);
    // The listeners are copied under the lock and called after it is released, so a listener may
    // add or remove listeners without deadlocking.
    for (const auto& entry : clock.listeners) listeners.push_back(entry.second);
  }
  for (const auto& listener : listeners) listener();
}

void FillSystemTime(const tm& parts, long nanoseconds, LPSYSTEMTIME time) {
  time->wYear = static_cast<WORD>(parts.tm_year + 1900);
  time->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  time->wDay = static_cast<WORD>(parts.tm_mday);
  time->wHour = static_cast<WORD>(parts.tm_hour);
  time->wMinute = static_cast<WORD>(parts.tm_min);
  time->wSecond = static_cast<WORD>(parts.tm_sec > 59 ? 59 : parts.tm_sec);  // no leap second
  time->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

}  // namespace

uint64_t NowMs() {
  ClockState& clock = Clock();
  if (clock.manual.load(std::memory_order_acquire)) return clock.manualMs.load(std::memory_order_acquire);
  int64_t offset = clock.offsetMs.load(std::memory_order_relaxed);
  uint64_t now = MonotonicMs();
  // A negative offset larger than the elapsed time clamps to 0 instead of wrapping: now 1000 with
  // offset -5000 returns 0.
  if (offset < 0 && static_cast<uint64_t>(-offset) > now) return 0;
  return now + static_cast<uint64_t>(offset);
}

int AddClockListener(std::function<void()> listener) {
  ClockState& clock = Clock();
  std::lock_guard<std::mutex> guard(clock.listenersLock);
  // Ids start at 1 and only grow, so a removed id is never handed out again.
  int id = ++clock.nextListener;
  clock.listeners.emplace(id, std::move(listener));
  return id;
}

void RemoveClockListener(int id) {
  ClockState& clock = Clock();
  std::lock_guard<std::mutex> guard(clock.listenersLock);
  clock.listeners.erase(id);
}

void UseManualTime(uint64_t startMs) {
  ClockState& clock = Clock();
  // The time is stored before the flag, both with release, so a reader whose acquire load sees
  // manual set also sees the start time.
  clock.manualMs.store(startMs, std::memory_order_release);
  clock.manual.store(true, std::memory_order_release);
  NotifyListeners();
}

void AdvanceManualTime(uint64_t ms) {
  Clock().manualMs.fetch_add(ms, std::memory_order_acq_rel);
  NotifyListeners();
}

void UseRealTime() {
  Clock().manual.store(false, std::memory_order_release);
  NotifyListeners();
}

void ReadClockOffset() { Clock().offsetMs.store(OffsetFromEnvironment(), std::memory_order_relaxed); }

}  // namespace qvwin::detail

using qvwin::detail::FillSystemTime;
using qvwin::detail::NowMs;

// Keeps the low 32 bits, so it wraps: 4294968296 ms reads as 1000.
DWORD GetTickCount() { return static_cast<DWORD>(NowMs()); }

ULONGLONG GetTickCount64() { return NowMs(); }

DWORD timeGetTime() { return static_cast<DWORD>(NowMs()); }

MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }

MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

void GetLocalTime(LPSYSTEMTIME time) {
  if (time == nullptr) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  localtime_r(&now.tv_sec, &parts);
  FillSystemTime(parts, now.tv_nsec, time);
}

void GetSystemTime(LPSYSTEMTIME time) {
  if (time == nullptr) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  gmtime_r(&now.tv_sec, &parts);
  FillSystemTime(parts, now.tv_nsec, time);
}

char* _strdate(char* date) {
  if (date == nullptr) return nullptr;
  time_t now = time(nullptr);
  tm parts{};
  localtime_r(&now, &parts);
  unsigned month = static_cast<unsigned>(parts.tm_mon + 1) % 100u;
  unsigned day = static_cast<unsigned>(parts.tm_mday) % 100u;
  unsigned year = static_cast<unsigned>(parts.tm_year + 1900) % 100u;
  // Each field is cut to two digits by % 100, and 9 bytes hold the eight characters plus the
  // terminating zero.
  std::snprintf(date, 9, "%02u/%02u/%02u", month, day, year);
  return date;
}

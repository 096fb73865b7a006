/*
 * Thin wrappers that pass the test clock calls to the time layer. UseLoopPacedClock starts the
 * manual clock at the current time before the thread's loop takes over pacing.
 */
#include "platform/test/clock.h"

#include "platform/win32/kernel/threads.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/message_loop.h"

namespace qvwin::test {

void UseManualClock(uint64_t startMs) { detail::UseManualTime(startMs); }

void AdvanceManualClock(uint64_t ms) { detail::AdvanceManualTime(ms); }

void UseLoopPacedClock() {
  // The manual time starts at the current tick time, so switching makes the clock neither jump nor
  // go back.
  detail::UseManualTime(detail::NowMs());
  // The calling thread's queue is made before its thread id is handed to the pacer.
  detail::EnsureThreadQueue();
  detail::PaceManualClock(GetCurrentThreadId());
}

void UseRealClock() {
  detail::PaceManualClock(0);
  detail::UseRealTime();
}

void RereadClockOffset() { detail::ReadClockOffset(); }

}  // namespace qvwin::test

// The manual test clock: while it is on, the tick clocks (GetTickCount, timeGetTime, NowMs)
// return the manual time and the message loop's timers fall due by it alone.
#pragma once

#include <cstdint>

namespace qvwin::test {

// Switches to the manual clock, starting at `startMs` (the 32-bit clocks see its low 32 bits).
void UseManualClock(uint64_t startMs);
// Moves the manual time forward and wakes whatever waits on due times.
void AdvanceManualClock(uint64_t ms);
// Switches to the manual clock at the current tick time, moved by the calling thread's message
// loop alone: each time the loop has waited in real time for a timer's whole interval with
// nothing else arriving, the manual time steps to that timer's due time. Time read by the loop's
// timers and tick clocks then passes in the same steps however loaded the machine is: work that
// keeps the loop busy delays the next step instead of making the loop skip ticks. Waits that
// name a time-out still follow the real clock.
void UseLoopPacedClock();
// Back to the monotonic clock plus QV_CLOCK_OFFSET.
void UseRealClock();
// Reads QV_CLOCK_OFFSET again, for a test that sets it after the clock was first used.
void RereadClockOffset();

}  // namespace qvwin::test

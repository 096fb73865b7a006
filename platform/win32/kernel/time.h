// Clocks and calendar time.
//
// Implemented: GetTickCount, GetTickCount64 and timeGetTime (milliseconds on the monotonic clock;
// the 32-bit forms wrap at 2^32), timeBeginPeriod/timeEndPeriod (accepted, nothing to change),
// GetLocalTime and GetSystemTime (with milliseconds; local time follows the host's TZ), and
// _strdate ("MM/DD/YY").
// Test switches: the environment variable QV_CLOCK_OFFSET (decimal milliseconds, read on first
// use) is added to the tick clocks, so a test can start just before the 32-bit wrap; and the
// manual clock of platform/test/clock.h. While the manual clock is on, only the manual time
// counts for the tick clocks and the timers that derive from them (the offset is not added).
// Calendar time and wait time-outs always follow the real clocks.
// Not implemented: QueryPerformanceCounter, time zones other than the host's, FILETIME
// conversions.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32/kernel/types.h"

typedef UINT MMRESULT;
#define TIMERR_NOERROR 0u

DWORD GetTickCount();
ULONGLONG GetTickCount64();
DWORD timeGetTime();
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);
// Writes "MM/DD/YY" and its terminating zero (9 bytes) to `date`; returns `date`.
char* _strdate(char* date);

namespace qvwin::detail {

// The 64-bit millisecond clock every tick function and the message loop's timers derive from.
uint64_t NowMs();

// Calls `listener` (on the advancing thread, outside any lock of the clock) each time the manual
// clock is set or advanced, so that waits on due times can look again. A listener removed while
// the clock advances on another thread may still be called once.
int AddClockListener(std::function<void()> listener);
void RemoveClockListener(int id);

// Behind platform/test/clock.h.
void UseManualTime(uint64_t startMs);
void AdvanceManualTime(uint64_t ms);
void UseRealTime();
void ReadClockOffset();

}  // namespace qvwin::detail

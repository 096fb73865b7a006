#include "platform/test/clock.h"

#include "platform/win32/time.h"

namespace qvwin::test {

void UseManualClock(uint64_t startMs) { detail::UseManualTime(startMs); }

void AdvanceManualClock(uint64_t ms) { detail::AdvanceManualTime(ms); }

void UseRealClock() { detail::UseRealTime(); }

void RereadClockOffset() { detail::ReadClockOffset(); }

}  // namespace qvwin::test

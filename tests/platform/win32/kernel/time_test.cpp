/*
 * Tests the tick clocks, the local and system time readings, and _strdate against the host's POSIX
 * clocks. The ClockOffset fixture sets QV_CLOCK_OFFSET and calls RereadClockOffset, so each test
 * can shift the tick clocks, for example to just past the 32-bit wrap. The fixture clears the
 * offset afterwards so that none leaks into later tests. Most tests bracket a reading between two
 * host readings taken just before and just after it.
 */
#include "platform/win32/kernel/time.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/test/clock.h"

namespace {

uint64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Whole milliseconds from the monotonic clock, the same unit as GetTickCount64.
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

class ClockOffset : public ::testing::Test {
 protected:
  void SetOffset(const char* value) {
    setenv("QV_CLOCK_OFFSET", value, 1);
    qvwin::test::RereadClockOffset();
  }
  void TearDown() override {
    unsetenv("QV_CLOCK_OFFSET");
    qvwin::test::RereadClockOffset();
  }
};

TEST_F(ClockOffset, WithoutOffsetTheTickClockIsTheMonotonicClock) {
  SetOffset("0");
  uint64_t before = MonotonicMs();
  // With a zero offset, the tick count must fall between two monotonic readings taken around it.
  uint64_t ticks = GetTickCount64();
  uint64_t after = MonotonicMs();
  EXPECT_LE(before, ticks);
  EXPECT_LE(ticks, after);
}

TEST_F(ClockOffset, MalformedOffsetIsIgnored) {
  // A value with trailing junk is treated as no offset, so the ticks stay bracketed by the
  // monotonic clock.
  SetOffset("12abc");
  uint64_t before = MonotonicMs();
  uint64_t ticks = GetTickCount64();
  EXPECT_LE(before, ticks);
  EXPECT_LE(ticks, MonotonicMs());
}

TEST_F(ClockOffset, OffsetPastTheWrapMakesThe32BitClocksStartAgainFromZero) {
  SetOffset("0");
  uint64_t base = GetTickCount64();
  // The 64-bit clock reaches 2^32 exactly at `base`, so the 32-bit clocks have just wrapped.
  SetOffset(std::to_string((uint64_t{1} << 32) - base).c_str());
  // Read in this order, each clock is read no earlier than the one before it; just past the wrap,
  // the 32-bit values are the small time since the wrap, well below 0x80000000.
  DWORD wrapped = timeGetTime();
  DWORD ticks = GetTickCount();
  uint64_t wide = GetTickCount64();
  EXPECT_GE(wide, uint64_t{1} << 32);
  EXPECT_LT(wrapped, 0x80000000u);
  EXPECT_LE(wrapped, ticks);
  EXPECT_LE(ticks, static_cast<DWORD>(wide));
}

TEST_F(ClockOffset, ElapsedTimeAcrossTheWrapIsRightInUnsignedArithmetic) {
  SetOffset("0");
  uint64_t base = GetTickCount64();
  // For example, with base 5000 this offset puts the 64-bit clock at 2^32 - 60000 plus the time
  // elapsed since base was read, just under the wrap.
  SetOffset(std::to_string((uint64_t{1} << 32) - base - 60000).c_str());
  DWORD before = timeGetTime();  // a minute before the wrap, less the time the test took
  SetOffset(std::to_string((uint64_t{1} << 32) - base + 60000).c_str());
  DWORD after = timeGetTime();  // a minute after it
  // 0xFFFF0000 is 2^32 - 65536, so before is within about 65 seconds of the wrap, and after is
  // past it.
  EXPECT_GT(before, 0xFFFF0000u);
  EXPECT_LT(after, 0x80000000u);
  // Unsigned subtraction wraps back, so after - before is 120000 plus the time between the
  // readings, even though after is numerically smaller.
  EXPECT_GE(static_cast<DWORD>(after - before), 120000u);
}

TEST(Time, PeriodCallsSucceed) {
  EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
}

time_t FromSystemTime(const SYSTEMTIME& time, bool local) {
  tm parts{};
  parts.tm_year = time.wYear - 1900;
  parts.tm_mon = time.wMonth - 1;
  parts.tm_mday = time.wDay;
  parts.tm_hour = time.wHour;
  parts.tm_min = time.wMinute;
  parts.tm_sec = time.wSecond;
  // -1 lets mktime decide whether daylight saving applies; timegm does not use it.
  parts.tm_isdst = -1;
  return local ? mktime(&parts) : timegm(&parts);
}

// The real-time clock in whole milliseconds. time() reads a coarser clock that can lag it by a
// tick, so it cannot bracket a reading of the fine one.
int64_t RealTimeMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TEST(Time, LocalAndSystemTimeAreNowInTheirZones) {
  for (bool local : {true, false}) {
    SYSTEMTIME time;
    // Filling with 0xFF makes any field the call leaves unset show up as out of range.
    std::memset(&time, 0xFF, sizeof(time));
    int64_t before = RealTimeMs();
    if (local) GetLocalTime(&time);
    else GetSystemTime(&time);
    int64_t after = RealTimeMs();
    EXPECT_LT(time.wMilliseconds, 1000);
    time_t read = FromSystemTime(time, local);
    // The reading, rebuilt to milliseconds, must lie between the real-time readings taken before
    // and after it.
    int64_t readMs = static_cast<int64_t>(read) * 1000 + time.wMilliseconds;
    EXPECT_LE(before, readMs) << local;
    EXPECT_LE(readMs, after) << local;
    tm parts{};
    gmtime_r(&read, &parts);
    EXPECT_EQ(time.wDayOfWeek, parts.tm_wday);
  }
  // A null pointer must be tolerated.
  GetLocalTime(nullptr);
}

TEST(Time, StrdateWritesMonthDayYear) {
  char date[16];
  // Filling with 'x' lets the checks below show that the terminator lands at index 8 and that byte
  // 9 stays untouched.
  std::memset(date, 'x', sizeof(date));
  time_t now = ::time(nullptr);
  EXPECT_EQ(_strdate(date), date);
  tm parts{};
  localtime_r(&now, &parts);
  char expected[32];  // room for any int the compiler cannot rule out
  std::snprintf(expected, sizeof(expected), "%02d/%02d/%02d", parts.tm_mon + 1, parts.tm_mday, parts.tm_year % 100);
  EXPECT_EQ(std::strlen(date), 8u);
  if (::time(nullptr) / 86400 == now / 86400) {  // not across midnight
    EXPECT_STREQ(date, expected);
  }
  EXPECT_EQ(date[9], 'x');
  // A null buffer returns null.
  EXPECT_EQ(_strdate(nullptr), nullptr);
}

}  // namespace

/*
 * Converts between Windows FILETIME values, which count 100-nanosecond ticks from the start of
 * 1601, and the host's calendar and time zone, passing through Unix seconds by way of
 * kEpochDifference. FAT dates are read with no zone applied. The local/UTC pair asks localtime_r
 * for the host's offset at the instant involved, so daylight saving is applied per instant.
 */
#include "platform/win32/kernel/files/file_time.h"

#include <time.h>

#include <cstdint>

#include "platform/win32/kernel/handles.h"

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600LL;

// Joins the two 32-bit halves. FromTicks splits them the same way, so FromTicks(Ticks(t)) gives
// back t.
int64_t Ticks(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME FromTicks(int64_t ticks) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks));
  time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
  return time;
}

// Seconds east of UTC of the host's zone at a UTC instant.
int64_t ZoneOffsetAt(time_t utc) {
  struct tm local;
  // An instant that localtime_r cannot convert gets offset 0, so the conversion treats it as UTC.
  if (localtime_r(&utc, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

}  // namespace

// Unpacks the FAT fields. For example, fatTime 0x6C2F gives hour 13 (bits 11-15), minute 33 (bits
// 5-10) and second 30, because bits 0-4 count two-second steps. Field values 30 and 31 would give
// 60 and 62 seconds and are refused.
BOOL DosDateTimeToFileTime(WORD fatDate, WORD fatTime, LPFILETIME fileTime) {
  int day = fatDate & 0x1F;
  int month = (fatDate >> 5) & 0x0F;
  int year = 1980 + (fatDate >> 9);
  int second = (fatTime & 0x1F) * 2;
  int minute = (fatTime >> 5) & 0x3F;
  int hour = fatTime >> 11;
  if (fileTime == nullptr || day < 1 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct tm fields = {};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // The fields as they stand: timegm applies no zone (a day past the month's end rolls over).
  int64_t seconds = static_cast<int64_t>(timegm(&fields));
  *fileTime = FromTicks((seconds + kEpochDifference) * kTicksPerSecond);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  if (localFileTime == nullptr || fileTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t ticks = Ticks(*localFileTime);
  int64_t localSeconds = ticks / kTicksPerSecond - kEpochDifference;
  // The offset in force at the instant meant: guess with the local reading, then correct once.
  int64_t offset = ZoneOffsetAt(static_cast<time_t>(localSeconds));
  // Example: at UTC+2, a local reading of 10:00 first yields +7200, the offset at 10:00 UTC. The
  // second lookup uses 08:00 UTC, and its answer differs only when a daylight-saving change falls
  // between the two.
  offset = ZoneOffsetAt(static_cast<time_t>(localSeconds - offset));
  *fileTime = FromTicks(ticks - offset * kTicksPerSecond);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  if (fileTime == nullptr || localFileTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t ticks = Ticks(*fileTime);
  // The offset taken at the UTC instant itself is exact, so no second pass is needed.
  int64_t offset = ZoneOffsetAt(static_cast<time_t>(ticks / kTicksPerSecond - kEpochDifference));
  *localFileTime = FromTicks(ticks + offset * kTicksPerSecond);
  return TRUE;
}

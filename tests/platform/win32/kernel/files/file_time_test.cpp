/*
 * Checks the time functions. DosDateTimeToFileTime must turn packed DOS fields into FILETIME ticks
 * and refuse impossible fields. The local and UTC conversions must shift by the host zone, which
 * ZoneFixture fixes. SetFileTime must set a file's access and write times as the host's stat
 * reports them. Ticks and FromTicks join and split FILETIME's two 32-bit halves.
 */
#include "platform/win32/kernel/files/file_time.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/scratch_folder.h"

namespace {

// The high half is shifted up 32 bits and ORed with the low half: low 5 with high 1 gives
// 4294967301.
uint64_t Ticks(const FILETIME& time) { return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

// The cast keeps the low 32 bits and the shift gives the high ones.
FILETIME FromTicks(uint64_t ticks) { return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)}; }

// Years since 1980 go in bits 9 and up, the month in bits 5 to 8 and the day in bits 0 to 4:
// 2026-12-11 is (46<<9)|(12<<5)|11 = 23947.
WORD DosDate(int year, int month, int day) { return static_cast<WORD>(((year - 1980) << 9) | (month << 5) | day); }
// The hour goes in bits 11 and up, the minute in bits 5 to 10 and the seconds, halved, in bits 0
// to 4, so odd seconds are lost: 14:30:58 is (14<<11)|(30<<5)|29 = 29661.
WORD DosTime(int hour, int minute, int second) { return static_cast<WORD>((hour << 11) | (minute << 5) | (second / 2)); }

TEST(DosDateTimeToFileTime, TakesTheFieldsAsTheyStand) {
  struct Case {
    WORD date, time;
    uint64_t ticks;
  } cases[] = {
      {DosDate(2026, 12, 11), DosTime(14, 30, 58), 134414730580000000ull},
      {DosDate(1980, 1, 1), DosTime(0, 0, 0), 119600064000000000ull},
  };
  // The expected ticks count 100-ns units since 1601 for the fields as given; the second case is
  // midnight of the first day a DOS date can hold.
  for (const Case& c : cases) {
    FILETIME time{};
    ASSERT_TRUE(DosDateTimeToFileTime(c.date, c.time, &time));
    EXPECT_EQ(Ticks(time), c.ticks);
  }
}

TEST(DosDateTimeToFileTime, RefusesImpossibleFields) {
  FILETIME time{};
  // Month 13, day 0 and hour 24 are each refused.
  EXPECT_FALSE(DosDateTimeToFileTime(DosDate(2000, 13, 1), 0, &time));
  EXPECT_FALSE(DosDateTimeToFileTime(DosDate(2000, 1, 0), 0, &time));
  EXPECT_FALSE(DosDateTimeToFileTime(DosDate(2000, 1, 1), DosTime(24, 0, 0), &time));
  // A null output is refused too; only this last call's error is checked.
  EXPECT_FALSE(DosDateTimeToFileTime(DosDate(2000, 1, 1), 0, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Runs with the host's zone set to a fixed one, put back afterwards.
class ZoneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // TZ's old value is kept, together with whether it was set at all, so TearDown can put back
    // exactly what was there.
    const char* old = std::getenv("TZ");
    hadZone_ = old != nullptr;
    if (hadZone_) oldZone_ = old;
    setenv("TZ", "CST-8", 1);  // eight hours east of UTC, no daylight saving
    // tzset makes the C library read the new TZ before the conversions run.
    tzset();
  }
  void TearDown() override {
    if (hadZone_) setenv("TZ", oldZone_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  bool hadZone_ = false;
  std::string oldZone_;
};

TEST_F(ZoneFixture, LocalAndUtcFileTimesDifferByTheZoneOffset) {
  // One hour is 3600 seconds times 10,000,000 ticks per second.
  const uint64_t hour = 36000000000ull;
  FILETIME local = FromTicks(134414730580000000ull);
  FILETIME utc{};
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  // The zone is eight hours east, so UTC is eight hours earlier than local time.
  EXPECT_EQ(Ticks(utc), Ticks(local) - 8 * hour);
  FILETIME back{};
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &back));
  // Converting back gives the starting value: the round trip loses nothing.
  EXPECT_EQ(Ticks(back), Ticks(local));
}

TEST(SetFileTime, SetsAccessAndWriteTimesAndLeavesNullOnesAlone) {
  qvtest::ScratchFolder folder;
  std::string path = folder.Windows("stamp.txt");
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // 2001-09-09 01:46:40 UTC is Unix time 1,000,000,000.
  FILETIME written = FromTicks((1000000000ull + 11644473600ull) * 10000000ull);
  // 11644473600 is the number of seconds from 1601 to 1970; adding it and multiplying by
  // 10,000,000 turns Unix seconds into FILETIME ticks.
  FILETIME accessed = FromTicks((1000000600ull + 11644473600ull) * 10000000ull);
  // With a null creation time only the access and write times are set.
  ASSERT_TRUE(SetFileTime(file, nullptr, &accessed, &written));
  FILETIME later = FromTicks((1000009999ull + 11644473600ull) * 10000000ull);
  ASSERT_TRUE(SetFileTime(file, &later, nullptr, nullptr)) << "a creation time alone changes nothing";
  CloseHandle(file);

  struct stat info;
  ASSERT_EQ(stat(folder.Host("stamp.txt").c_str(), &info), 0);
  // The write time shows as st_mtim and the access time as st_atim, in whole seconds.
  EXPECT_EQ(info.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(info.st_atim.tv_sec, 1000000600);
  // A value that is not a handle makes SetFileTime fail.
  EXPECT_FALSE(SetFileTime(reinterpret_cast<HANDLE>(0x12345), nullptr, &written, &written));
}

}  // namespace

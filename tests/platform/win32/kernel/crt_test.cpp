/*
 * Checks the CRT replacements. rand and srand must give Microsoft's sequence through qualified,
 * plain and std:: calls. _snprintf and _vsnprintf must follow Microsoft truncation and size
 * prefixes. The comparison and case functions must fold ASCII only and keep GBK pairs whole.
 * IsBadReadPtr and IsBadWritePtr must flag only null. OutputDebugStringA must append to the file
 * named by QV_DEBUG_LOG, or else write to standard error.
 */
#include "platform/win32/kernel/crt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

TEST(Rand, FollowsMicrosoftsGenerator) {
  qvwin::crt::srand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int value : expected) EXPECT_EQ(qvwin::crt::rand(), value);
  // Reseeding with 1 restarts the sequence at its first value, so srand resets all of the state
  // that rand steps.
  qvwin::crt::srand(1);
  EXPECT_EQ(qvwin::crt::rand(), 41);
}

TEST(Rand, PlainCallsReachMicrosoftsGenerator) {
  srand(1);
  EXPECT_EQ(rand(), 41);
  EXPECT_EQ(rand(), 18467);
  qvwin::crt::srand(7);
  int expected = qvwin::crt::rand();
  // std::srand and std::rand must reach the same generator: seed 7 through std:: gives the value
  // qvwin::crt gave after the same seed.
  std::srand(7);
  EXPECT_EQ(std::rand(), expected);
  EXPECT_EQ(RAND_MAX, 32767);
}

TEST(Rand, StaysWithinFifteenBits) {
  qvwin::crt::srand(12345);
  // ASSERT rather than EXPECT stops at the first value out of range instead of reporting up to
  // 10000 failures.
  for (int i = 0; i < 10000; ++i) {
    int value = qvwin::crt::rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, qvwin::crt::kRandMax);
  }
}

struct SnprintfCase {
  const char* name;
  size_t count;
  int result;
  const char* written;  // the buffer's first bytes afterwards
  size_t writtenLength;
};

TEST(Snprintf, MicrosoftTruncationRules) {
  const SnprintfCase cases[] = {
      {"fits with room", 8, 5, "hello\0", 6},
      {"fits exactly: no terminator", 5, 5, "hello#", 6},
      {"too long: -1 and no terminator", 3, -1, "hel###", 6},
      {"zero size", 0, -1, "######", 6},
  };
  // Each case starts from eight '#' bytes, so a '#' among the six compared bytes marks a position
  // the call did not touch. With count 5, "hello" fills five bytes and no terminator follows. With
  // count 3 only "hel" is written and the result is -1.
  for (const auto& c : cases) {
    char buffer[8];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(_snprintf(buffer, c.count, "%s", "hello"), c.result) << c.name;
    EXPECT_EQ(std::memcmp(buffer, c.written, c.writtenLength), 0) << c.name;
  }
  // With a null buffer and zero count the call reports the length needed, 4 for "1234", unlike the
  // zero count with a buffer, which gives -1.
  EXPECT_EQ(_snprintf(nullptr, 0, "%d", 1234), 4);
}

TEST(Snprintf, UnderstandsMicrosoftSizePrefixes) {
  char buffer[128];
  long long big = -1234567890123LL;
  unsigned long long ubig = 0xFEDCBA9876543210ULL;
  // I64 takes a 64-bit argument, so ubig prints whole in decimal and in both hex cases.
  EXPECT_GT(_snprintf(buffer, sizeof(buffer), "%I64d|%I64u|%I64x|%I64X", big, ubig, ubig, ubig), 0);
  EXPECT_STREQ(buffer, "-1234567890123|18364758544493064720|fedcba9876543210|FEDCBA9876543210");
  // long is 32-bit on Windows: "%ld" takes the suite's LONG and DWORD values.
  LONG negative = -5;
  DWORD large = 4000000000u;
  // 2.25 lies exactly halfway and comes out as 2.2, padded by two spaces to width 5; %% gives one
  // percent sign.
  _snprintf(buffer, sizeof(buffer), "%ld/%lu/%08lx/%5.1lf%%/%s", negative, large, large, 2.25, "x");
  EXPECT_STREQ(buffer, "-5/4000000000/ee6b2800/  2.2%/x");
  size_t size = 77;
  // %Iu reads a size_t-wide value and %I32d a 32-bit one, beside the standard %lld.
  _snprintf(buffer, sizeof(buffer), "%Iu %lld %I32d", size, 5LL, 9);
  EXPECT_STREQ(buffer, "77 5 9");
}

TEST(Snprintf, VariantTakesArgumentList) {
  auto format = [](char* buffer, size_t count, const char* text, ...) {
    va_list arguments;
    va_start(arguments, text);
    int result = _vsnprintf(buffer, count, text, arguments);
    va_end(arguments);
    return result;
  };
  char buffer[4];
  // 123456 needs six bytes but the buffer holds four, so the result is -1 and the four bytes hold
  // "1234" with no terminator.
  EXPECT_EQ(format(buffer, sizeof(buffer), "%d", 123456), -1);
  EXPECT_EQ(std::memcmp(buffer, "1234", 4), 0);
}

TEST(Compare, CaseInsensitiveComparisonFoldsAsciiOnly) {
  EXPECT_EQ(_stricmp("Login.EXE", "login.exe"), 0);
  EXPECT_LT(_stricmp("abc", "ABD"), 0);
  EXPECT_GT(_stricmp("b", "A"), 0);
  EXPECT_NE(_stricmp("\xC0", "\xE0"), 0);  // not letters in ASCII
  EXPECT_GT(_stricmp("\xB0", "a"), 0);      // unsigned bytes
  EXPECT_EQ(_strnicmp("image/png", "IMAGE/", 6), 0);
  // With count 6 the sixth position compares the terminator of "image" with '/', so the strings
  // differ.
  EXPECT_NE(_strnicmp("image", "IMAGE/", 6), 0);
  // A zero count compares nothing and gives 0.
  EXPECT_EQ(_strnicmp("x", "y", 0), 0);
  // A null argument gives _NLSCMPERROR rather than a sign.
  EXPECT_EQ(_stricmp(nullptr, "a"), _NLSCMPERROR);
}

TEST(Compare, MbscmpIsUnsignedByteOrder) {
  auto bytes = [](const char* text) { return reinterpret_cast<const unsigned char*>(text); };
  EXPECT_EQ(_mbscmp(bytes("\xD6\xD0"), bytes("\xD6\xD0")), 0);
  EXPECT_GT(_mbscmp(bytes("\xD6\xD0"), bytes("z")), 0);
  // The shorter string's terminator sorts before 'c', so a prefix compares less.
  EXPECT_LT(_mbscmp(bytes("ab"), bytes("abc")), 0);
  EXPECT_EQ(_mbscmp(nullptr, bytes("a")), _NLSCMPERROR);
}

TEST(CaseChange, ChangesAsciiLettersButNotGbkTrailBytes) {
  // 0xB0 0x61 is a GBK pair whose trail byte reads as 'a'.
  unsigned char upper[] = "ab\xB0" "a\xD6\xD0xY";
  // _mbsupr changes the string in place and returns its argument.
  EXPECT_EQ(_mbsupr(upper), upper);
  // The 'a' after 0xB0 is that pair's trail byte and stays lower case, while the ASCII letters
  // around the pairs change.
  EXPECT_STREQ(reinterpret_cast<char*>(upper), "AB\xB0" "a\xD6\xD0XY");
  unsigned char lower[] = "AB\xB0" "A\xD6\xD0Xy";
  _mbslwr(lower);
  EXPECT_STREQ(reinterpret_cast<char*>(lower), "ab\xB0" "A\xD6\xD0xy");
  // Here a lead byte stands just before the terminator with no trail byte; the 'A' before it is
  // still lowered and the lead byte is left as it is.
  unsigned char lastLead[] = "A\xB0";
  _mbslwr(lastLead);
  EXPECT_STREQ(reinterpret_cast<char*>(lastLead), "a\xB0");
  // A null string gives null back.
  EXPECT_EQ(_mbsupr(nullptr), nullptr);
}

TEST(Pointers, OnlyNullIsDetected) {
  int value = 0;
  EXPECT_TRUE(IsBadReadPtr(nullptr, 4));
  EXPECT_TRUE(IsBadWritePtr(nullptr, 4));
  // A null pointer with size 0 is not flagged; only a nonzero size from null is.
  EXPECT_FALSE(IsBadReadPtr(nullptr, 0));
  EXPECT_FALSE(IsBadReadPtr(&value, sizeof(value)));
  EXPECT_FALSE(IsBadWritePtr(&value, sizeof(value)));
}

TEST(DebugOutput, AppendsToTheLogFileNamedByTheEnvironment) {
  // The process id keeps concurrent test processes from sharing a log, and removing the file first
  // keeps an earlier run's lines out.
  std::string path = ::testing::TempDir() + "debug_output_" + std::to_string(getpid()) + ".log";
  std::remove(path.c_str());
  setenv("QV_DEBUG_LOG", path.c_str(), 1);
  OutputDebugStringA("first line\r\n");
  OutputDebugStringA("second\r\n");
  // A null string adds nothing to the log.
  OutputDebugStringA(nullptr);
  unsetenv("QV_DEBUG_LOG");
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(), "first line\r\nsecond\r\n");
  std::remove(path.c_str());
}

// A storm of one line (a hall message dropped again and again in a flood) writes it once, other
// lines as they come, and the storm's count in one line once its two seconds are over.
TEST(DebugOutput, AStormOfOneLineIsWrittenOnceWithItsCount) {
  std::string path = ::testing::TempDir() + "debug_storm_" + std::to_string(getpid()) + ".log";
  std::remove(path.c_str());
  setenv("QV_DEBUG_LOG", path.c_str(), 1);
  // 500 identical lines in a row: the first is written and the other 499 are counted.
  for (int i = 0; i < 500; ++i) OutputDebugStringA("message \"timeFresh\" dropped\r\n");
  // A different line is written at once, ahead of the storm's count line.
  OutputDebugStringA("another line\r\n");
  auto content = [&] {
    std::ifstream file(path, std::ios::binary);
    std::stringstream all;
    all << file.rdbuf();
    return all.str();
  };
  const std::string counted = "message \"timeFresh\" dropped | 499 more within two seconds\r\n";
  // The count line appears only after the two-second window ends, so the test polls every 50 ms
  // for up to a minute rather than sleeping a fixed time.
  const auto patience = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (content().find(counted) == std::string::npos && std::chrono::steady_clock::now() < patience) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  unsetenv("QV_DEBUG_LOG");
  // Comparing the whole content shows the repeats were never written and the count line came last.
  EXPECT_EQ(content(), "message \"timeFresh\" dropped\r\nanother line\r\n" + counted);
  std::remove(path.c_str());
}

TEST(DebugOutput, GoesToStandardErrorWithAPrefixOtherwise) {
  unsetenv("QV_DEBUG_LOG");
  ::testing::internal::CaptureStderr();
  OutputDebugStringA("hello\n");
  // Without QV_DEBUG_LOG each line goes to standard error with the prefix "[debug] ".
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[debug] hello\n");
  setenv("QV_DEBUG_LOG", "/nonexistent-folder/x.log", 1);
  ::testing::internal::CaptureStderr();
  OutputDebugStringA("still\n");  // never fails: falls back to standard error
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[debug] still\n");
  unsetenv("QV_DEBUG_LOG");
}

}  // namespace

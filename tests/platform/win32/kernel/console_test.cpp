/*
 * Checks WriteConsoleA on three handles: the invalid handle must fail with ERROR_INVALID_HANDLE
 * and no bytes written, standard error must take every byte, and standard input must refuse
 * writing.
 */
#include "platform/win32/kernel/console.h"

#include <gtest/gtest.h>

#include "platform/win32/kernel/handles.h"

TEST(ConsoleTest, WriteToTheInvalidHandleFailsAndWritesNothing) {
  // Preset to 99 so the test sees the failed call set it to zero.
  DWORD written = 99;
  // Cleared first so only the failed write can leave ERROR_INVALID_HANDLE behind.
  SetLastError(0);
  EXPECT_FALSE(WriteConsoleA(INVALID_HANDLE_VALUE, "x", 1, &written, nullptr));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(ConsoleTest, WriteToStandardErrorWritesEveryByte) {
  DWORD written = 0;
  EXPECT_TRUE(WriteConsoleA(GetStdHandle(STD_ERROR_HANDLE), "console\n", 8, &written, nullptr));
  EXPECT_EQ(written, 8u);
}

TEST(ConsoleTest, StandardInputCannotBeWritten) {
  DWORD written = 0;
  EXPECT_FALSE(WriteConsoleA(GetStdHandle(STD_INPUT_HANDLE), "x", 1, &written, nullptr));
}

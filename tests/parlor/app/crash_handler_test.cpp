/*
 * Tests the crash handler. The dump name is built from the crash time. A child program that
 * crashes must leave a dump naming the crashing function, print its success line, and start
 * results.exe with the dump name.
 */
#include "parlor/app/crash_handler.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/crash_run.h"

namespace {

TEST(CrashHandlerTest, DumpNameIsTheLocalTimeOfTheCrash) {
  SYSTEMTIME time = {};
  time.wYear = 2011, time.wMonth = 3, time.wDay = 7, time.wHour = 9, time.wMinute = 5, time.wSecond = 2;
  // Every field is zero-padded behind the "dt" prefix and the ".dmp" suffix.
  EXPECT_STREQ(crash_handler::DumpFileName(time).c_str(), "dt2011-03-07-09-05-02.dmp");
}

TEST(CrashHandlerTest, ACrashLeavesADumpNamingTheFunctionAndStartsResultsWithItsName) {
  const qvtest::CrashRun run =
      qvtest::RunCrashingProgram(QV_LOBBY_CRASH_CHILD, "qv-lobby-crash", "dt0000-00-00-00-00-00.dmp");
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.signal, SIGSEGV);
  ASSERT_FALSE(run.dumpName.empty());
  EXPECT_NE(run.dump.find("signal 11 SIGSEGV"), std::string::npos);
  EXPECT_NE(run.dump.find("faulting address 0x10\n"), std::string::npos);
  EXPECT_NE(run.dump.find("LobbyCrashesHere"), std::string::npos) << run.dump.substr(0, 2000);
  // results.exe is opened with the dump file name as its parameter, an empty folder and show
  // command 5.
  EXPECT_EQ(run.shellStarts, "ShellExecuteA|Open|results.exe|" + run.dumpName + "||5\n");
  EXPECT_EQ(run.standardOutput, "Create Dump File Success!\n");
}

}  // namespace

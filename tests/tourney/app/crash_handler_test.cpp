/*
 * Checks the match hall's crash handler in two ways. The dump file name is built from a
 * SYSTEMTIME. A child program is run until it crashes with SIGSEGV, and the test then reads what
 * it left: a dump that names the faulting function, one ShellExecuteA call that opens results.exe
 * with that dump's name, and one line on standard output.
 */
#include "tourney/app/crash_handler.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/crash_run.h"

namespace {

TEST(CircusCrashHandler, DumpNameIsTheLocalTimeOfTheCrash) {
  SYSTEMTIME time = {};
  // Each field below ten comes out in the name padded to two digits, so 9/5 08:07:06 gives
  // "09-05-08-07-06".
  time.wYear = 2012, time.wMonth = 9, time.wDay = 5, time.wHour = 8, time.wMinute = 7, time.wSecond = 6;
  EXPECT_STREQ(crash_handler::DumpFileName(time).c_str(), "bs2012-09-05-08-07-06.dmp");
}

TEST(CircusCrashHandler, ACrashLeavesADumpNamingTheFunctionAndStartsResultsWithItsName) {
  const qvtest::CrashRun run =
      qvtest::RunCrashingProgram(QV_CIRCUS_CRASH_CHILD, "qv-circus-crash", "bs0000-00-00-00-00-00.dmp");
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.signal, SIGSEGV);
  ASSERT_FALSE(run.dumpName.empty());
  EXPECT_NE(run.dump.find("signal 11 SIGSEGV"), std::string::npos);
  EXPECT_NE(run.dump.find("CircusCrashesHere"), std::string::npos) << run.dump.substr(0, 2000);
  EXPECT_EQ(run.shellStarts, "ShellExecuteA|Open|results.exe|" + run.dumpName + "||5\n");
  EXPECT_EQ(run.standardOutput, "Create Dump File Success!\n");
}

}  // namespace

/*
 * Tests CHallLog. ComposeLine formats a timestamped line ending in ";\r\n". OpenLog opens, in
 * append mode, a file named after the date and the given name in the program folder's log folder.
 * WriteLog writes to the file, the console or the debugger by flag bits and returns the bits that
 * failed. The tests read the file back through its host path, split it on CRLF and check order,
 * truncation, whole lines across threads, and that the sink's WriteLog takes text as data.
 */
#include "parlor/app/hall_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "parlor/app/global_unit.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  // Binary mode keeps the CRLF line ends for Lines to split on.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // Only text ended by CRLF becomes a line, so a partly written last line is not counted.
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

SYSTEMTIME MarchSeventh(WORD milliseconds) {
  SYSTEMTIME time = {};
  time.wYear = 2011, time.wMonth = 3, time.wDay = 7, time.wHour = 9, time.wMinute = 5, time.wSecond = 2;
  time.wMilliseconds = milliseconds;
  return time;
}

// Each test writes a file of its own in the program folder's log folder.
class HallLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name plus the process id keeps each test and each run in its own file.
    name_ = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(getpid()) + ".txt";
  }
  void TearDown() override {
    if (!path_.empty()) fs::remove(path_);
  }
  // Opens the log under the test's name and remembers the host path of the file.
  void Open(CHallLog& log) {
    ASSERT_TRUE(log.OpenLog(name_.c_str()));
    std::string windows = log.GetPath();
    for (char& c : windows) c = c == '\\' ? '/' : c;
    path_ = windows.substr(2);  // "Z:" stands for the root
  }
  std::string name_, path_;
};

TEST(HallLogLineTest, LinesAreByteExactWithMillisecondsPaddedToTwoDigits) {
  // Month and day are unpadded, the time is padded, and milliseconds have at least two digits: 7
  // gives "07", 123 stays "123".
  EXPECT_EQ(std::string(hall_log::ComposeLine(MarchSeventh(7), "lobby").c_str()), "[3/7/2011 - 09-05-02:07] lobby;\r\n");
  EXPECT_EQ(std::string(hall_log::ComposeLine(MarchSeventh(123), "lobby").c_str()),
            "[3/7/2011 - 09-05-02:123] lobby;\r\n");
}

TEST(HallLogLineTest, DateTextIsTheRuntimesDateWithHyphens) {
  const std::string date = hall_log::DateText().c_str();
  // Eight characters with hyphens at positions 2 and 5.
  ASSERT_EQ(date.size(), 8u);
  EXPECT_EQ(date[2], '-');
  EXPECT_EQ(date[5], '-');
}

TEST_F(HallLogTest, FileIsNamedAfterTheDateInTheLogFolder) {
  CHallLog log;
  Open(log);
  const std::string expected = std::string(hall_log::ProgramFolder().c_str()) + "log\\" + hall_log::DateText().c_str() + "-" + name_;
  EXPECT_STREQ(log.GetPath(), expected.c_str());
}

TEST_F(HallLogTest, TwoWritesLeaveTwoLinesInOrder) {
  CHallLog log;
  Open(log);
  // 0 means no requested output failed.
  EXPECT_EQ(log.WriteLog(CHallLog::LOG_FILE, "first %d", 1), 0);
  EXPECT_EQ(log.WriteLog(CHallLog::LOG_FILE, "second %s", "line"), 0);
  std::vector<std::string> lines = Lines(ReadAll(path_));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(lines[0].find(']')), "] first 1;");
  EXPECT_EQ(lines[1].substr(lines[1].find(']')), "] second line;");
}

TEST_F(HallLogTest, AReopenTheSameDayAppendsToTheSameFile) {
  {
    CHallLog first;
    Open(first);
    // The first log is closed at the end of this block, before the second opens the same file.
    first.WriteLog(CHallLog::LOG_FILE, "run one");
  }
  CHallLog second;
  Open(second);
  second.WriteLog(CHallLog::LOG_FILE, "run two");
  std::vector<std::string> lines = Lines(ReadAll(path_));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("run one;"), std::string::npos);
  EXPECT_NE(lines[1].find("run two;"), std::string::npos);
}

TEST_F(HallLogTest, FlagsAsATable) {
  CHallLog log;
  Open(log);
  struct Case {
    unsigned char flags;
    unsigned char failed;
    size_t lines;
  } cases[] = {
      {0, 0, 0},                                           // nothing at all
      {CHallLog::LOG_FILE | CHallLog::LOG_CONSOLE, 4, 1},  // no console: its bit fails
      {CHallLog::LOG_DEBUG, 0, 1},                         // the debugger output never fails
      {CHallLog::LOG_CONSOLE, 4, 1},
  };
  for (const Case& c : cases) {
    // Only the second case includes LOG_FILE, so the file ends up with one line.
    EXPECT_EQ(log.WriteLog(c.flags, "flags %d", c.flags), c.failed) << int(c.flags);
  }
  EXPECT_EQ(Lines(ReadAll(path_)).size(), 1u);
}

TEST_F(HallLogTest, AFileThatCannotBeOpenedFailsItsBit) {
  CHallLog log;
  // Without a successful OpenLog the file bit fails. A name of MAX_PATH characters is refused.
  EXPECT_EQ(log.WriteLog(CHallLog::LOG_FILE, "never opened"), CHallLog::LOG_FILE);
  const std::string tooLong(MAX_PATH, 'x');
  EXPECT_FALSE(log.OpenLog(tooLong.c_str()));
  EXPECT_EQ(log.WriteLog(CHallLog::LOG_FILE, "path refused"), CHallLog::LOG_FILE);
}

TEST_F(HallLogTest, AMessageLongerThanTheLineBufferIsCut) {
  CHallLog log;
  Open(log);
  const std::string message(10000, 'm');
  EXPECT_EQ(log.WriteLog(CHallLog::LOG_FILE, "%s", message.c_str()), 0);
  std::vector<std::string> lines = Lines(ReadAll(path_));
  ASSERT_EQ(lines.size(), 1u);
  const std::string body = lines[0].substr(lines[0].find("] ") + 2);
  // The message is cut to kLineBuffer - 1 characters before ";" is added.
  EXPECT_EQ(body, std::string(CHallLog::kLineBuffer - 1, 'm') + ";");
}

TEST_F(HallLogTest, LinesFromManyThreadsStayWhole) {
  CHallLog log;
  Open(log);
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    // Four threads write 25 lines each, 100 in all. Order across threads is not checked, only that
    // each line starts with '[' and ends with ';'.
    writers.emplace_back([&log, t] {
      for (int i = 0; i < 25; ++i) log.WriteLog(CHallLog::LOG_FILE, "thread %d line %d", t, i);
    });
  }
  for (std::thread& writer : writers) writer.join();
  std::vector<std::string> lines = Lines(ReadAll(path_));
  ASSERT_EQ(lines.size(), 100u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.front(), '[');
    EXPECT_EQ(line.back(), ';');
  }
}

TEST_F(HallLogTest, TheSinksWriteLogTakesTheTextAsDataNeverAsAFormat) {
  ASSERT_TRUE(g_GlobalUnit.OpenLogFile(name_.c_str()));
  std::string windows = g_HallLog.GetPath();
  for (char& c : windows) c = c == '\\' ? '/' : c;
  path_ = windows.substr(2);
  // The percent sequences are written verbatim. The null text writes nothing, so one line remains.
  g_GlobalUnit.WriteLog("50% of %s%n%d done", CHallLog::LOG_FILE);
  g_GlobalUnit.WriteLog(nullptr, CHallLog::LOG_FILE);
  std::vector<std::string> lines = Lines(ReadAll(path_));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(lines[0].find("] ")), "] 50% of %s%n%d done;");
}

}  // namespace

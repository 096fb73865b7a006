/*
 * Checks CGameLog, which writes stamped lines to a daily file in a "log" folder beside the running
 * program and, when asked, to a debugger sink. The helpers read a whole file back, split it at
 * CRLF and strip each line's stamp, so the tests compare messages without depending on the clock.
 * Each test names its log after itself and the process id because other processes share the one
 * log folder. The last test feeds the line and date formatters a fixed SYSTEMTIME.
 */
#include "engine/system/game_log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/system/file.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/kernel/time.h"

namespace {

using NEngine::CFile;
using NEngine::CGameLog;

// A failure is reported as a marker string rather than a failed assertion, so the mismatch shows
// up in the comparison that uses the text. The share flags let the file be read while a log still
// holds it open.
std::string ReadAll(const std::string& path) {
  CFile file;
  if (!file.Open(path.c_str(), OPEN_EXISTING, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                 FILE_ATTRIBUTE_NORMAL)) {
    return "<cannot open>";
  }
  std::string text(file.GetLength(), '\0');
  // An empty file skips the read and returns an empty string.
  if (!text.empty() && !file.Read(&text[0], static_cast<DWORD>(text.size()))) return "<cannot read>";
  return text;
}

// Only text that ends in "\r\n" becomes a line, so an unfinished last piece is dropped. For
// example, "a\r\nb" gives {"a"}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// The message of a log line: what follows "[stamp] ", without the closing ';'.
std::string Message(const std::string& line) {
  size_t open = line.find("] ");
  // For example, "[x] hi;" gives open = 2 and substr(4, 7 - 2 - 3 = 2), which is "hi".
  if (line.empty() || line[0] != '[' || open == std::string::npos || line.back() != ';') return "<malformed>";
  return line.substr(open + 2, line.size() - open - 3);
}

// "[MM/DD/YYYY - HH-MM-SS:ms] " with two or three digits of milliseconds.
bool HasStamp(const std::string& line) {
  // Each '9' in the shape must be a digit and every other character must match exactly. The shape
  // is 25 characters long.
  const std::string shape = "[99/99/9999 - 99-99-99:99";
  // At least 28 characters leave room for a third millisecond digit and the "] " after it, so the
  // indexed reads below stay in range.
  if (line.size() < shape.size() + 3) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    bool digit = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
    if (shape[i] == '9' ? !digit : line[i] != shape[i]) return false;
  }
  // If a ']' follows the two millisecond digits, it closes the stamp at 25. Otherwise a third
  // digit is required and the stamp closes at 26. For example, ":45] " closes at 25 and ":999] "
  // at 26.
  size_t close = line[shape.size()] == ']' ? shape.size() : shape.size() + 1;
  if (close != shape.size() && !std::isdigit(static_cast<unsigned char>(line[shape.size()]))) return false;
  return line.compare(close, 2, "] ") == 0;
}

class CGameLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char module[1024] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, module, sizeof(module)), 0u);
    std::string path(module);
    // If the module path has no backslash, rfind gives npos, and npos + 1 wraps to 0, so the
    // folder becomes just "log\\".
    m_folder = path.substr(0, path.rfind('\\') + 1) + "log\\";
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_name = std::string(info->name()) + "-" + std::to_string(GetCurrentProcessId()) + ".txt";
  }
  void TearDown() override {
    // The log folder stays: tests in other processes create their files there at the same time,
    // and removing it while empty would pull it from under one of them.
    if (!m_created.empty()) DeleteFileA(m_created.c_str());
  }
  std::string Today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // This uses the same date formatter that names the log file. Taking the date both before and
    // after creation lets a run that crosses midnight still match one of the two names.
    return NEngine::detail::FormatLogDate(now).c_str();
  }
  std::string m_folder;
  std::string m_name;
  std::string m_created;
};

TEST_F(CGameLogTest, CreatesTheDailyFileInTheProgramsLogFolder) {
  CGameLog log;
  std::string before = Today();
  ASSERT_TRUE(log.CreateLogLocal(m_name.c_str()));
  m_created = log.GetLogPath().c_str();
  std::string after = Today();
  EXPECT_TRUE(m_created == m_folder + before + "-" + m_name || m_created == m_folder + after + "-" + m_name)
      << m_created;
  // %ld takes the LONG and %% prints a literal percent sign, giving "count=-5, 7%".
  log.WriteLogFmt(CGameLog::LOG_FILE, "%s=%ld, %d%%", "count", static_cast<LONG>(-5), 7);
  log.WriteLogFmt(CGameLog::LOG_FILE, "%s", "二行");
  // A type of 0 selects no output, which is why only two lines are expected.
  log.WriteLogFmt(static_cast<CGameLog::EmLogType>(0), "never");
  std::vector<std::string> lines = Lines(ReadAll(m_created));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Message(lines[0]), "count=-5, 7%");
  EXPECT_EQ(Message(lines[1]), "二行");
  EXPECT_TRUE(HasStamp(lines[0])) << lines[0];
}

TEST_F(CGameLogTest, AppendsToAnExistingFileAndReopensAfterAHandOver) {
  {
    CGameLog log;
    // This second log on the same name appends to the file the first one closed, so "first" is
    // still there.
    ASSERT_TRUE(log.CreateLogLocal(m_name.c_str()));
    m_created = log.GetLogPath().c_str();
    log.WriteLogFmt(CGameLog::LOG_FILE, "first");
  }
  CGameLog log;
  ASSERT_TRUE(log.CreateLogLocal(m_name.c_str()));
  {
    CGameLog taken(log);  // takes the handle; log keeps the path
    EXPECT_EQ(taken.GetLogPath(), log.GetLogPath());
    taken.WriteLogFmt(CGameLog::LOG_FILE, "second");
  }
  log.WriteLogFmt(CGameLog::LOG_FILE, "third");  // reopens the same path
  std::vector<std::string> lines = Lines(ReadAll(m_created));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Message(lines[0]), "first");
  EXPECT_EQ(Message(lines[1]), "second");
  EXPECT_EQ(Message(lines[2]), "third");
}

TEST_F(CGameLogTest, DebuggerOutputGetsTheLineWithoutTheFile) {
  std::string sink = ::testing::TempDir() + "qv_gamelog_debug_" + m_name;
  // The test points QV_DEBUG_LOG at a temporary file and expects the debugger lines to land there.
  setenv("QV_DEBUG_LOG", sink.c_str(), 1);
  CGameLog unopened;  // no file: the debugger line is written all the same
  unopened.WriteLogFmt(CGameLog::LOG_DEBUG, "to the debugger %d", 1);
  // The object has no file, so the combined flags still produce only the debugger line. That makes
  // exactly two lines in the sink.
  unopened.WriteLogFmt(static_cast<CGameLog::EmLogType>(CGameLog::LOG_FILE | CGameLog::LOG_DEBUG), "both");
  // The variable is unset before reading so that later tests do not write into the sink.
  unsetenv("QV_DEBUG_LOG");
  std::vector<std::string> lines = Lines(ReadAll(sink));
  DeleteFileA(sink.c_str());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Message(lines[0]), "to the debugger 1");
  EXPECT_EQ(Message(lines[1]), "both");
}

TEST(CGameLogFormat, LineStampShowsMonthDayYearAndMilliseconds) {
  SYSTEMTIME t = {};
  t.wYear = 2011;
  t.wMonth = 2;
  t.wDay = 3;
  t.wHour = 9;
  t.wMinute = 5;
  t.wSecond = 7;
  t.wMilliseconds = 45;
  // 45 ms is printed as two digits and 999 ms as three, which are the two forms HasStamp accepts.
  // Month comes before day in the stamp, while the file date runs year-month-day.
  EXPECT_EQ(NEngine::detail::FormatLogLine(t, "hello"), "[02/03/2011 - 09-05-07:45] hello;\r\n");
  t.wMilliseconds = 999;
  EXPECT_EQ(NEngine::detail::FormatLogLine(t, ""), "[02/03/2011 - 09-05-07:999] ;\r\n");
  EXPECT_EQ(NEngine::detail::FormatLogDate(t), "2011-02-03");
}

}  // namespace

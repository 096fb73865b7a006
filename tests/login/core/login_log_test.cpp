/*
 * Checks CLoginLog's line layout, its dated file name and what it actually writes to disk. The
 * pure helpers in detail are tested with fixed times. The file tests point the singleton at a
 * named file and rebuild the same path the log uses: the program folder, "log\\", the date, "-",
 * then the name. They then read that file back. Write returns the set of target bits that failed,
 * so 0 means every requested target succeeded.
 */
#include "login/core/login_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/time.h"

namespace {

// Builds a SYSTEMTIME from the given fields, leaving the day of week at 0.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  time.wMilliseconds = ms;
  return time;
}

// The expected lines fix the layout: month/day/two-digit year, then hour-minute-second joined by
// hyphens. Milliseconds are padded to at least two digits (3 gives "03", 999 stays "999"), and the
// message follows, ended by ";\r\n". A ';' inside the message is kept as is.
TEST(LoginLogLine, FormatsDateTimeAndMessageAsOneCrLfLine) {
  struct Case {
    SYSTEMTIME time;
    const char* message;
    const char* line;
  } cases[] = {
      {Time(2026, 12, 11, 9, 5, 7, 3), "start", "[12/11/26 - 09-05-07:03] start;\r\n"},
      {Time(2009, 1, 2, 23, 59, 58, 999), "", "[01/02/09 - 23-59-58:999] ;\r\n"},
      {Time(2000, 7, 31, 0, 0, 0, 42), "a;b", "[07/31/00 - 00-00-00:42] a;b;\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(detail::FormatLoginLogLine(c.time, c.message), c.line) << c.message;
}

TEST(LoginLogLine, FileDateUsesHyphensAndTwoDigitYear) {
  EXPECT_EQ(detail::LoginLogFileDate(Time(2026, 12, 11, 0, 0, 0, 0)), "12-11-26");
  EXPECT_EQ(detail::LoginLogFileDate(Time(2003, 4, 5, 0, 0, 0, 0)), "04-05-03");
}

// The log of the test program itself, in the "log" folder beside it. Each test names its own
// file, as the tests may run side by side.
class LoginLogFile : public ::testing::Test {
 protected:
  // Points the log at `name` (a fresh file) and remembers the path it builds.
  void UseName(const std::string& name) {
    char program[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, program, sizeof program), 0u);
    // Cuts the module path just after its last backslash, leaving the program folder with its
    // trailing separator.
    std::strrchr(program, '\\')[1] = '\0';
    SYSTEMTIME now;
    GetLocalTime(&now);
    path_ = std::string(program) + "log\\" + detail::LoginLogFileDate(now) + "-" + name;
    // Removes a file left by an earlier run, so Contents sees only this test's lines.
    DeleteFileA(path_.c_str());
    ASSERT_TRUE(CLoginLog::Instance()->SetFileName(name.c_str()));
  }
  void TearDown() override { DeleteFileA(path_.c_str()); }

  std::string Contents() const {
    std::string text;
    if (FILE* file = qv_fopen(path_.c_str(), "rb")) {
      char buffer[8192];
      size_t read;
      while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, read);
      std::fclose(file);
    }
    return text;
  }

  std::string path_;
};

TEST_F(LoginLogFile, TwoMessagesBecomeTwoLinesOfTheDatedFile) {
  CLoginLog* log = CLoginLog::Instance();
  // Instance must hand back the same object on every call.
  ASSERT_EQ(log, CLoginLog::Instance());
  UseName("登陆日志.txt");
  EXPECT_EQ(log->Write(CLoginLog::LOG_FILE, "检查完毕启动下载 %d", 7), 0);
  EXPECT_EQ(log->Write(CLoginLog::LOG_FILE, "%s", "_____________________________"), 0);

  std::string text = Contents();
  size_t first = text.find("\r\n");
  ASSERT_NE(first, std::string::npos) << text;
  std::string line1 = text.substr(0, first + 2);
  std::string line2 = text.substr(first + 2);
  EXPECT_EQ(line1.substr(0, 1), "[");
  EXPECT_NE(line1.find("] 检查完毕启动下载 7;\r\n"), std::string::npos) << line1;
  EXPECT_NE(line2.find("] _____________________________;\r\n"), std::string::npos) << line2;
  // The second line must end at its first CRLF, so nothing follows it.
  EXPECT_EQ(line2.size(), line2.find("\r\n") + 2) << "exactly two lines";
}

TEST_F(LoginLogFile, LongMessageIsCutNotRejected) {
  CLoginLog* log = CLoginLog::Instance();
  UseName("long-message.txt");
  std::string message(9000, 'x');
  EXPECT_EQ(log->Write(CLoginLog::LOG_FILE, "%s", message.c_str()), 0);
  std::string text = Contents();
  // The message runs from after "] " up to ";\r\n". A 9000-character message keeps
  // kMessageBufferSize less one characters and is still written, with 0 returned.
  size_t start = text.find("] ") + 2;
  size_t end = text.find(";\r\n");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(end - start, CLoginLog::kMessageBufferSize - 1);
}

TEST_F(LoginLogFile, ReturnsTheTargetsThatFailed) {
  CLoginLog* log = CLoginLog::Instance();
  UseName("targets.txt");
  // With no targets requested nothing can fail, so the result is 0.
  EXPECT_EQ(log->Write(0, "nothing"), 0);
  // Login has no console: that target always fails, the others succeed.
  EXPECT_EQ(log->Write(CLoginLog::LOG_FILE | CLoginLog::LOG_DEBUG | CLoginLog::LOG_CONSOLE, "three"),
            CLoginLog::LOG_CONSOLE);
  // A name whose path cannot fit is refused, and the file target then fails.
  EXPECT_FALSE(log->SetFileName(std::string(300, 'n').c_str()));
  EXPECT_EQ(log->Write(CLoginLog::LOG_FILE, "lost"), CLoginLog::LOG_FILE);
  // After a refused name the log does not go on writing to the previous file: "lost" is absent
  // from targets.txt.
  EXPECT_EQ(Contents().find("lost"), std::string::npos);
}

}  // namespace

#include "parlor/app/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandLineTest, ChoiceAndSplitAsATable) {
  struct Case {
    const char* commandLine;
    const char* caption;
    int number;
  } cases[] = {
      // "QV游戏登录_1|12": 15 bytes in GBK, short enough to be used.
      {"QV\xd3\xce\xcf\xb7\xb5\xc7\xc2\xbc_1|12", "QV\xd3\xce\xcf\xb7\xb5\xc7\xc2\xbc_1", 12},
      // 16 bytes or more: the default text.
      {"QV\xd3\xce\xcf\xb7\xb5\xc7\xc2\xbc_1|123", "QV\xd3\xce\xcf\xb7\xb5\xc7\xc2\xbc_1", 0},
      {"\"Z:\\opt\\qv\\Parlor.exe\"", "QV\xd3\xce\xcf\xb7\xb5\xc7\xc2\xbc_1", 0},
      // Spaces and GBK text in the caption pass whole.
      {"a b \xc4\xe3|3", "a b \xc4\xe3", 3},
      // A number that is not one reads as 0; text after digits stops the number.
      {"login|x", "login", 0},
      {"login|7z", "login", 7},
      {"login|-2", "login", -2},
      // No '|': read as the default text.
      {"login", "QV\xd3\xce\xcf\xb7\xb5\xc7\xc2\xbc_1", 0},
      {"", "QV\xd3\xce\xcf\xb7\xb5\xc7\xc2\xbc_1", 0},
      {nullptr, "QV\xd3\xce\xcf\xb7\xb5\xc7\xc2\xbc_1", 0},
  };
  for (const Case& c : cases) {
    const BaseString text = ChooseCommandText(c.commandLine);
    char caption[64];
    int number = -99;
    SplitCommandLine(text.c_str(), caption, &number);
    EXPECT_STREQ(caption, c.caption) << (c.commandLine ? c.commandLine : "(null)");
    EXPECT_EQ(number, c.number) << (c.commandLine ? c.commandLine : "(null)");
  }
}

TEST(CommandLineTest, TheDefaultIsFourteenBytes) { EXPECT_EQ(std::string(kDefaultCommandLine).size(), 14u); }

}  // namespace

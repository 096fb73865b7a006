// Reading dialog templates from their text form.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows.h"

namespace {

// UTF-8, as template files are, whatever the execution character set.
const char kTemplate[] =
    u8"# the crash notice\n"
    u8"DIALOG 102\n"
    u8"RECT 0 0 259 138\n"
    u8"STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    u8"EXSTYLE WS_EX_APPWINDOW\n"
    u8"CAPTION \"客户端\"\n"
    u8"FONT 9 \"MS Shell Dlg\" 400 0 1\n"
    u8"CONTROL -1 Button 7 7 245 124 \"组\" BS_GROUPBOX\n"
    u8"CONTROL 1001 Edit 15 19 230 90 \"\" ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP\n"
    u8"CONTROL 1000 Button 14 114 57 10 \"重新\" BS_AUTOCHECKBOX | WS_TABSTOP | NOT WS_VISIBLE EXSTYLE 0x4 HELPID 7\n"
    u8"CONTROL 1002 \"msctls_progress32\" 1 2 3 4 #12\n";

TEST(DialogTemplate, ReadsTheDialogAndEveryControlInOrder) {
  DialogTemplate t;
  std::string error;
  // The length is passed explicitly, and sizeof - 1 leaves out the array's own terminating zero; a
  // zero byte inside the text is an error.
  ASSERT_TRUE(qvwin::ParseDialogTemplate(kTemplate, sizeof kTemplate - 1, &t, &error)) << error;
  EXPECT_EQ(t.cx, 259);
  EXPECT_EQ(t.cy, 138);
  // DS_SETFONT comes from the FONT statement, not from STYLE.
  EXPECT_EQ(t.style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
  EXPECT_EQ(t.exStyle, WS_EX_APPWINDOW);
  EXPECT_EQ(t.title, u"客户端");
  EXPECT_EQ(t.face, u"MS Shell Dlg");
  EXPECT_EQ(t.pointSize, 9);
  ASSERT_EQ(t.items.size(), 4u);
  // The id -1 is stored as its 32-bit pattern, 0xFFFFFFFF.
  EXPECT_EQ(t.items[0].id, 0xFFFFFFFFu);
  // Button and Edit become the predefined class ordinals 0x80 and 0x81, not names.
  EXPECT_EQ(t.items[0].classOrdinal, 0x80);
  // Every control gets WS_CHILD | WS_VISIBLE added to its listed style; 0x7 is BS_GROUPBOX.
  EXPECT_EQ(t.items[0].style, WS_CHILD | WS_VISIBLE | 0x7u);
  EXPECT_EQ(t.items[1].classOrdinal, 0x81);
  EXPECT_EQ(t.items[1].x, 15);
  EXPECT_EQ(t.items[1].cy, 90);
  // NOT WS_VISIBLE takes away the visible bit that is added by default; 0x3 is BS_AUTOCHECKBOX.
  EXPECT_EQ(t.items[2].style, WS_CHILD | 0x3u | WS_TABSTOP);
  EXPECT_EQ(t.items[2].exStyle, 0x4u);
  EXPECT_EQ(t.items[2].helpId, 7u);
  EXPECT_EQ(t.items[2].title, u"重新");
  // A quoted class that is not predefined keeps ordinal 0 and keeps its name, and "#12" gives a
  // title ordinal instead of a text.
  EXPECT_EQ(t.items[3].classOrdinal, 0);
  EXPECT_EQ(t.items[3].className, u"msctls_progress32");
  EXPECT_EQ(t.items[3].titleOrdinal, 12);
}

// One failing text paired with the start of the error it must produce.
struct Bad {
  const char* text;
  const char* error;
};

class DialogTemplateErrors : public ::testing::TestWithParam<Bad> {};

TEST_P(DialogTemplateErrors, NameTheLineAndLeaveTheOutputAlone) {
  DialogTemplate t;
  // A preset value, so the test can check that a failed parse writes nothing to the output.
  t.cx = 77;
  std::string error;
  const std::string text = GetParam().text;
  EXPECT_FALSE(qvwin::ParseDialogTemplate(text.data(), text.size(), &t, &error));
  // rfind at position 0 checks only that the error begins with the expected text, so detail may
  // follow it.
  EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
  EXPECT_EQ(t.cx, 77);
}

// Each row fails on a single line. The second row shows that a blank line still counts toward the
// line number, and the cases are named by index.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogTemplateErrors,
    ::testing::Values(Bad{"RECT 0 0 10\n", "line 1: a word is missing"}, Bad{"\nBOX 1\n", "line 2: unknown statement"},
                      Bad{"RECT 0 0 99999 1\n", "line 1: '99999' is not a number"},
                      Bad{"CAPTION \"open\n", "line 1: the text has no closing quote"},
                      Bad{"STYLE WS_BOGUS\n", "line 1: unknown style"},
                      Bad{"CONTROL 1 Slider 0 0 1 1 \"\"\n", "line 1: unknown class"},
                      Bad{"CAPTION \"\xff\"\n", "line 1: the text is not UTF-8"},
                      Bad{"RECT 0 0 1 1 2\n", "line 1: unexpected text"},
                      Bad{"CAPTION \"a\\q\"\n", "line 1: unknown escape"},
                      Bad{"CONTROL 1 \"\" 0 0 1 1 \"\"\n", "line 1: the class name is empty"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(DialogTemplate, RefusesMoreThan255Controls) {
  std::string text;
  for (int i = 0; i < 256; ++i) text += "CONTROL 1 Static 0 0 1 1 \"\"\n";
  DialogTemplate t;
  std::string error;
  EXPECT_FALSE(qvwin::ParseDialogTemplate(text.data(), text.size(), &t, &error));
  EXPECT_EQ(error, "line 256: more than 255 controls");
}

TEST(DialogTemplate, RefusesAZeroByteInsideALine) {
  // The explicit length of 14 keeps the zero byte between a and b inside the string.
  const std::string text("CAPTION \"a\0b\"\n", 14);
  DialogTemplate t;
  std::string error;
  EXPECT_FALSE(qvwin::ParseDialogTemplate(text.data(), text.size(), &t, &error));
  EXPECT_EQ(error, "line 1: a zero byte");
}

}  // namespace

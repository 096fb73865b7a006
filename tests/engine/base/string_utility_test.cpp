/*
 * Tests the NStringUtility helpers on BaseString. ToString formats values through stream width,
 * fill, flags and precision. The number readers parse a leading number and ignore what follows,
 * and ToBool accepts true, yes or a leading 1 in any case. Case changes leave GBK double-byte
 * characters alone, Trim strips blanks, tabs and carriage returns, and Split drops empty tokens.
 * The conversions between GBK, UTF-16 and UTF-8 return the converted length and give empty results
 * on failure, except that AcpStringToUtf8String leaves its output untouched.
 */
#include "engine/base/string_utility.h"

#include <gtest/gtest.h>

#include <ios>
#include <vector>

#include "platform/win32/kernel/codepage.h"

namespace {

namespace SU = NEngine::NStringUtility;

// Turns literals into the BaseString vector that Split returns, so cases can be compared with
// EXPECT_EQ.
std::vector<BaseString> Texts(std::initializer_list<const char*> list) {
  std::vector<BaseString> texts;
  for (const char* t : list) texts.emplace_back(t);
  return texts;
}

TEST(NStringUtility, ToStringFormatsWithStreamSettings) {
  EXPECT_EQ(SU::ToString(true, true), "yes");
  EXPECT_EQ(SU::ToString(false, true), "no");
  EXPECT_EQ(SU::ToString(false, false), "false");
  EXPECT_EQ(SU::ToString(true), "true");
  EXPECT_EQ(SU::ToString(-42, 0, ' ', 0), "-42");
  // After the value come width, fill and stream flags, so 7 with width 3 and fill '0' gives "007".
  EXPECT_EQ(SU::ToString(7, 3, '0', 0), "007");
  EXPECT_EQ(SU::ToString(DWORD(4000000000u)), "4000000000");
  EXPECT_EQ(SU::ToString(255, 0, ' ', std::ios::hex), "ff");
  EXPECT_EQ(SU::ToString(1.5f), "1.5");
  // For floats the second argument is the precision; without fixed it counts significant digits,
  // so 3 gives "3.14".
  EXPECT_EQ(SU::ToString(3.14159f, 3), "3.14");
  // Fixed precision 2 makes "2.00", four characters, and width 6 pads two '*' on the left.
  EXPECT_EQ(SU::ToString(2.0f, 2, 6, '*', std::ios::fixed), "**2.00");
}

struct NumberCase {
  const char* text;
  int asInt;
  float asReal;
  bool isNumber;
};

class NumberReading : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberReading, ReadsFromTheStartOfTheText) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(SU::ToInt(c.text), c.asInt);
  EXPECT_EQ(SU::ToLong(c.text), c.asInt);
  EXPECT_FLOAT_EQ(SU::ToReal(c.text), c.asReal);
  // IsNumber rejects "  -7 " and "12abc" although ToInt reads their leading values. It accepts "
  // 1e2", which ToInt reads only as 1 but ToReal reads to 100.
  EXPECT_EQ(SU::IsNumber(c.text), c.isNumber);
}

INSTANTIATE_TEST_SUITE_P(NStringUtility, NumberReading,
                         ::testing::Values(NumberCase{"42", 42, 42, true}, NumberCase{"  -7 ", -7, -7, false},
                                           NumberCase{"3.75", 3, 3.75f, true}, NumberCase{"12abc", 12, 12, false},
                                           NumberCase{"abc", 0, 0, false}, NumberCase{"", 0, 0, false},
                                           NumberCase{" 1e2", 1, 100, true}));

TEST(NStringUtility, ToULongReadsUnsigned) {
  // 4000000000 is above the int range, so the unsigned reader is needed; reading stops at the
  // blank.
  EXPECT_EQ(SU::ToULong("4000000000 rest"), 4000000000u);
  EXPECT_EQ(SU::ToULong("x"), 0u);
}

TEST(NStringUtility, ToBoolAcceptsTrueYesAndOneInAnyCase) {
  EXPECT_TRUE(SU::ToBool("YES"));
  EXPECT_TRUE(SU::ToBool("1x"));
  EXPECT_TRUE(SU::ToBool("True"));
  EXPECT_FALSE(SU::ToBool("no"));
  EXPECT_FALSE(SU::ToBool(""));
  // A leading blank is not skipped, so " yes" is false.
  EXPECT_FALSE(SU::ToBool(" yes"));
}

TEST(NStringUtility, StrWith) {
  EXPECT_TRUE(SU::StrWith("image/png", "image/", false));
  EXPECT_FALSE(SU::StrWith("IMAGE/png", "image/", false));
  EXPECT_TRUE(SU::StrWith("IMAGE/png", "image/", true));
  // An empty prefix counts as no match, and a prefix longer than the text fails; the third
  // argument makes matching case-insensitive.
  EXPECT_FALSE(SU::StrWith("abc", "", false));
  EXPECT_FALSE(SU::StrWith("ab", "abc", false));
}

TEST(NStringUtility, CaseChangeSkipsGbkTrailBytes) {
  // "中" is D6 D0; "乇" is 81 5A, whose trail byte is the letter 'Z'.
  BaseString text("AbC\x81Z\xd6\xd0Z");
  BaseString shared = text;
  SU::ToLower(text);
  // Only ASCII letters change, and a lead byte of 0x81 or above takes the next byte into its
  // character. So the Z after \x81 stays, while the last Z, after a whole GBK character, is
  // lowered.
  EXPECT_EQ(text, "abc\x81Z\xd6\xd0z");
  // The copy keeps the original text, so ToLower must unshare before writing.
  EXPECT_EQ(shared, "AbC\x81Z\xd6\xd0Z");
  SU::ToUpper(text);
  EXPECT_EQ(text, "ABC\x81Z\xd6\xd0Z");
  BaseString empty;
  SU::ToLower(empty);
  EXPECT_TRUE(empty.empty());
}

TEST(NStringUtility, TrimRemovesBlanksTabsAndCarriageReturns) {
  BaseString text("\t x \r");
  SU::Trim(text, true, true);
  EXPECT_EQ(text, "x");
  BaseString left(" \tx \n");
  SU::Trim(left, true, false);
  // Only the left side is trimmed, so " \n" remains at the end.
  EXPECT_EQ(left, "x \n");
  BaseString right(" x\r\t");
  SU::Trim(right, false, true);
  EXPECT_EQ(right, " x");
  BaseString blank(" \t\r ");
  SU::Trim(blank);
  EXPECT_TRUE(blank.empty());
}

struct SplitCase {
  const char* text;
  const char* delimiters;
  DWORD maxSplits;
  std::vector<BaseString> tokens;
};

class Splitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Splitting, ProducesNoEmptyTokens) {
  const SplitCase& c = GetParam();
  // maxSplits 0 means no limit; otherwise the rest after that many splits stays one token, so
  // "a,b,c" with 1 gives "a" and "b,c". An empty text yields one empty token.
  EXPECT_EQ(SU::Split(c.text, c.delimiters, c.maxSplits), c.tokens);
}

INSTANTIATE_TEST_SUITE_P(
    NStringUtility, Splitting,
    ::testing::Values(SplitCase{"a,,b", ",", 0, Texts({"a", "b"})}, SplitCase{"a,b,c", ",", 1, Texts({"a", "b,c"})},
                      SplitCase{",a;b,", ",;", 0, Texts({"a", "b"})}, SplitCase{"abc", ",", 0, Texts({"abc"})},
                      SplitCase{"a b c d", " ", 2, Texts({"a", "b", "c d"})},
                      SplitCase{"a,b", ",", 0xFFFFFFFFu, Texts({"a", "b"})}, SplitCase{"", ",", 0, Texts({""})}));

TEST(NStringUtility, GbkUtf16AndUtf8RoundTrips) {
  const BaseString gbk("中文 text");  // GBK bytes: this file compiles with the GBK execution set
  // The first four bytes are the two GBK characters.
  EXPECT_EQ(gbk.substr(0, 4), "\xd6\xd0\xce\xc4");
  BaseStringW wide = SU::StringToWString(gbk, CP_ACP);
  EXPECT_EQ(wide, u"中文 text");
  EXPECT_EQ(SU::WStringToString(wide, CP_ACP), gbk);

  BaseString utf8;
  // Each of the two characters takes 3 bytes in UTF-8, plus five ASCII bytes for " text", giving
  // 11; in GBK the same text is 4 + 5 = 9 bytes.
  EXPECT_EQ(SU::AcpStringToUtf8String(gbk, utf8), 11);
  EXPECT_EQ(utf8, BaseString("\xe4\xb8\xad\xe6\x96\x87 text"));
  BaseString back;
  EXPECT_EQ(SU::Utf8StringToAcpString(utf8, back), 9);
  EXPECT_EQ(back, gbk);

  BaseStringW out(u"old");
  // The length comes from the BaseString, not the first zero, so all three characters are
  // converted.
  EXPECT_EQ(SU::StringToWString(BaseString("a\0b", 3), out, CP_ACP), 3);  // the string's own length
  EXPECT_EQ(out, BaseStringW(u"a\0b", 3));
}

TEST(NStringUtility, FailedConversionsGiveEmptyResults) {
  BaseStringW wide(u"old");
  EXPECT_EQ(SU::StringToWString(BaseString(), wide, CP_ACP), 0);
  EXPECT_TRUE(wide.empty());
  BaseString narrow("old");
  // An unknown code page makes the conversion fail, and the output is cleared rather than left
  // holding "old".
  EXPECT_EQ(SU::WStringToString(BaseStringW(u"x"), narrow, 12345), 0);  // no such code page
  EXPECT_TRUE(narrow.empty());
  BaseString kept("kept");
  // Unlike the other conversions, an empty input here returns 0 and leaves the output untouched.
  EXPECT_EQ(SU::AcpStringToUtf8String(BaseString(), kept), 0);
  EXPECT_EQ(kept, "kept");
}

}  // namespace

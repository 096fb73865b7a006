/*
 * Tests COREncrypt's conversion of text to lowercase hex and back. The hex is a run of byte pairs,
 * each a key byte followed by a data byte XORed with it, and the first key byte is the length.
 * Five pairs make a 20-digit group, and the five key bytes repeat in every group. A too small
 * output gets an empty string and the size needed, malformed input decodes to nothing, and the
 * BaseString overloads behave like the buffer ones.
 */
#include "engine/base/or_encrypt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(COREncrypt, ScramblesAbcIntoTwentyDigitsThatDecodeBack) {
  char out[21];
  // Three bytes fit one group, (3 + 4) / 5 = 1, so the result is 20 digits and the buffer needs 21
  // with the terminator.
  ASSERT_EQ(COREncrypt::OREncryptData("abc", out, sizeof(out)), 20);
  ASSERT_EQ(std::strlen(out), 20u);
  // The leading pair is the length, 3, written as two hex digits.
  EXPECT_EQ(std::string(out, 2), "03");
  for (char c : std::string(out)) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c));
  char plain[16];
  EXPECT_EQ(COREncrypt::ORDecodeData(out, plain, sizeof(plain)), 3);
  EXPECT_STREQ(plain, "abc");
}

TEST(COREncrypt, TooSmallOutputReportsTheSizeNeeded) {
  char out[20] = "untouched";
  // One byte short, the call returns the 21 bytes needed and sets out to an empty string instead
  // of leaving the old text.
  EXPECT_EQ(COREncrypt::OREncryptData("abc", out, sizeof(out)), 21);
  EXPECT_STREQ(out, "");
  // A zero-size output and a null text both give 0.
  EXPECT_EQ(COREncrypt::OREncryptData("abc", out, 0), 0);
  EXPECT_EQ(COREncrypt::OREncryptData(nullptr, out, 20), 0);
}

TEST(COREncrypt, KeyBytesRepeatEveryFiveGroups) {
  std::string text(12, 'q');
  char out[61];
  ASSERT_EQ(COREncrypt::OREncryptData(text.c_str(), out, sizeof(out)), 60);
  std::string s(out);
  // Each pair takes four digits, so 4*i starts the key byte of pair i; pair 5 must match pair 0,
  // pair 6 pair 1, and so on.
  for (int i = 5; i < 15; ++i) EXPECT_EQ(s.substr(4 * i, 2), s.substr(4 * (i % 5), 2)) << i;
  // 12 is 0c, and as the first key byte it also carries the length.
  EXPECT_EQ(s.substr(0, 2), "0c");
}

TEST(COREncrypt, DecodesAHandMadeText) {
  // Length 2, key bytes 02 10 20 30 40; "Hi" then three filler bytes.
  const char* hex = "024a10792000300040ff";
  char out[8];
  EXPECT_EQ(COREncrypt::ORDecodeData(hex, out, sizeof(out)), 2);
  // 0x4a XOR 0x02 is 0x48 and 0x79 XOR 0x10 is 0x69, the two letters expected.
  EXPECT_STREQ(out, "Hi");
  // Too small an output reports the length without decoding.
  char small[2] = "x";
  EXPECT_EQ(COREncrypt::ORDecodeData(hex, small, sizeof(small)), 2);
  EXPECT_STREQ(small, "");
}

struct MalformedCase {
  const char* name;
  std::string hex;
};

class MalformedInput : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedInput, DecodesToNothing) {
  char out[300];
  std::memset(out, 'x', sizeof(out));
  // Every case must return 0 and overwrite the 'x'-filled buffer with an empty string. The
  // BaseString form must likewise clear "old".
  EXPECT_EQ(COREncrypt::ORDecodeData(GetParam().hex.c_str(), out, sizeof(out)), 0);
  EXPECT_STREQ(out, "");
  BaseString text("old");
  EXPECT_EQ(COREncrypt::ORDecodeData(BaseString(GetParam().hex.c_str()), text), 0);
  EXPECT_TRUE(text.empty());
}

// The cases cover empty input, digit counts that are not whole groups, a length pair larger than
// the digits present or equal to zero, and a length pair that is not hex.
INSTANTIATE_TEST_SUITE_P(
    COREncrypt, MalformedInput,
    ::testing::Values(MalformedCase{"Empty", ""}, MalformedCase{"TooShort", std::string(19, '0')},
                      MalformedCase{"TwentyOneDigits", "03" + std::string(19, '0')},
                      MalformedCase{"LengthClaimsMoreThanThereIs", "ff" + std::string(18, '0')},
                      MalformedCase{"ZeroLength", std::string(20, '0')},
                      MalformedCase{"LengthNotHex", "zz" + std::string(18, '0')}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST(COREncrypt, NonHexDigitsReadAsTheirValidLeadingPart) {
  // The length pair "1z" reads as 1 and "5q" as 5, so the one byte is 5 XOR 1.
  std::string hex = "1z5q" + std::string(16, '0');
  char out[8];
  ASSERT_EQ(COREncrypt::ORDecodeData(hex.c_str(), out, sizeof(out)), 1);
  EXPECT_EQ(out[0], 4);
}

TEST(COREncrypt, StringFormsRoundTripEveryLength) {
  for (int length = 0; length <= 300; length += 37) {
    std::string plain;
    for (int i = 0; i < length; ++i) plain += static_cast<char>('!' + i % 90);
    BaseString hex;
    unsigned short digits = COREncrypt::OREncryptData(BaseString(plain.c_str()), hex);
    // The lengths run 0, 37, …, 296. For example 37 gives (37 + 4) / 5 * 20 = 160 digits, 259
    // wraps to 3 and gives 20, and 0 gives none.
    EXPECT_EQ(digits, ((length % 256) + 4) / 5 * 20);
    EXPECT_EQ(hex.length(), digits);
    BaseString back;
    COREncrypt::ORDecodeData(hex, back);
    // Only the length modulo 256 is kept: longer texts come back cut.
    EXPECT_EQ(std::string(back.c_str()), plain.substr(0, length % 256));
  }
  BaseString gbk("中文");
  BaseString hex, back;
  COREncrypt::OREncryptData(gbk, hex);
  // The two GBK characters are four bytes above 0x7f, and they must come back unchanged.
  EXPECT_EQ(COREncrypt::ORDecodeData(hex, back), 4);
  EXPECT_EQ(back, gbk);
}

}  // namespace

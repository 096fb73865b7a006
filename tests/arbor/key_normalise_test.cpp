/*
 * Checks NormaliseKey, which turns a key text into the form stored for its key type, and the two
 * type predicates. Signed integer types write their own sign and then zero-pad the digits to a
 * width per type: 3 for HT_KEY_INT8, 5 for HT_KEY_INT16, 10 for HT_KEY_INT32 and 20 for
 * HT_KEY_INT64. Unsigned types put '+' before the text, padded as it is. HT_KEY_DECIMAL parses a
 * number with saturation, HT_KEY_TEXT is copied unchanged, and any stored form is capped at 255
 * bytes.
 */
#include "arbor/key_normalise.h"

#include <gtest/gtest.h>

#include <string>

#include "arbor/arbor.h"

namespace {

using arbor::detail::IsKnownKeyType;
using arbor::detail::IsNumericKeyType;
using arbor::detail::NormaliseKey;

// One row of the table: a key type, the text given to NormaliseKey, and the stored form it must
// write into out.
struct Case {
  int32_t type;
  const char* text;
  const char* stored;
};

// In the decimal rows, leading whitespace and trailing junk are skipped and a text with no digits
// reads as zero. "-0" loses its sign, and values past the 64-bit range clamp to its ends, each
// written with 20 digits.
const Case kCases[] = {
    {HT_KEY_INT8, "5", "+005"},
    {HT_KEY_INT8, "+5", "+005"},
    {HT_KEY_INT8, "-5", "-005"},
    {HT_KEY_INT8, "-1234", "-1234"},  // longer texts stay whole
    {HT_KEY_INT8, "", "+000"},
    {HT_KEY_UINT8, "7", "+007"},
    {HT_KEY_UINT8, "+5", "+0+5"},  // the unsigned types pad the text unchanged
    {HT_KEY_UINT8, "-5", "+0-5"},
    {HT_KEY_INT16, "42", "+00042"},
    {HT_KEY_INT16, "-42", "-00042"},
    {HT_KEY_UINT16, "42", "+00042"},
    {HT_KEY_INT32, "-42", "-0000000042"},
    {HT_KEY_INT32, "42", "+0000000042"},
    {HT_KEY_INT32, "ab", "+00000000ab"},  // digits are not checked
    {HT_KEY_UINT32, "4294967295", "+4294967295"},
    {HT_KEY_INT64, "-1", "-00000000000000000001"},
    {HT_KEY_INT64, "123", "+00000000000000000123"},
    {HT_KEY_DECIMAL, " 7x", "+00000000000000000007"},
    {HT_KEY_DECIMAL, "-3", "-00000000000000000003"},
    {HT_KEY_DECIMAL, "\t+15", "+00000000000000000015"},
    {HT_KEY_DECIMAL, "abc", "+00000000000000000000"},
    {HT_KEY_DECIMAL, "", "+00000000000000000000"},
    {HT_KEY_DECIMAL, "-0", "+00000000000000000000"},
    {HT_KEY_DECIMAL, "9223372036854775807", "+09223372036854775807"},
    {HT_KEY_DECIMAL, "-9223372036854775808", "-09223372036854775808"},
    {HT_KEY_DECIMAL, "99999999999999999999999", "+09223372036854775807"},  // saturates
    {HT_KEY_DECIMAL, "-99999999999999999999999", "-09223372036854775808"},
    {HT_KEY_TEXT, "中文%?", "中文%?"},
    {HT_KEY_TEXT, "", ""},
};

TEST(KeyNormalise, StoredFormsByType) {
  for (const Case& c : kCases) {
    char out[256];
    // ASSERT ends the loop at the first refused case, since out would then hold nothing worth
    // comparing.
    ASSERT_TRUE(NormaliseKey(c.text, c.type, out)) << c.type << " " << c.text;
    EXPECT_STREQ(c.stored, out) << c.type << " " << c.text;
  }
}

// 255 bytes is the most a stored form may take, so out's 256 bytes also fit the terminator. A
// signed text keeps its own sign in place of the '+', so "-" plus 254 digits is 255 bytes for
// HT_KEY_INT8 too.
TEST(KeyNormalise, StoredFormsLongerThan255BytesAreRefused) {
  char out[256];
  std::string text(255, 'x');
  EXPECT_TRUE(NormaliseKey(text.c_str(), HT_KEY_TEXT, out));
  EXPECT_FALSE(NormaliseKey((text + "x").c_str(), HT_KEY_TEXT, out));
  std::string digits(254, '1');
  EXPECT_TRUE(NormaliseKey(digits.c_str(), HT_KEY_INT32, out));  // '+' and 254 digits
  EXPECT_FALSE(NormaliseKey((digits + "1").c_str(), HT_KEY_INT32, out));
  EXPECT_TRUE(NormaliseKey(("-" + digits).c_str(), HT_KEY_INT8, out));
  // This decimal text is refused even though its saturated form would be only 21 bytes, so the
  // length of the text itself is limited as well.
  EXPECT_FALSE(NormaliseKey(std::string(100000, '7').c_str(), HT_KEY_DECIMAL, out));
}

TEST(KeyNormalise, TypesWithoutNormalisationAreRefused) {
  char out[256];
  // Type 8 counts as numeric in the next test but is not a known type here, so NormaliseKey
  // refuses it.
  for (int32_t type : {-1, 0, 8, 9, 10, 13, 100}) {
    EXPECT_FALSE(IsKnownKeyType(type)) << type;
    EXPECT_FALSE(NormaliseKey("1", type, out)) << type;
  }
  for (int32_t type : {1, 2, 3, 4, 5, 6, 7, 11, 12}) EXPECT_TRUE(IsKnownKeyType(type)) << type;
}

TEST(KeyNormalise, NumericTypesAreThoseWithASign) {
  for (int32_t type : {1, 2, 3, 4, 5, 6, 7, 8, 11}) EXPECT_TRUE(IsNumericKeyType(type)) << type;
  for (int32_t type : {0, 9, 10, 12}) EXPECT_FALSE(IsNumericKeyType(type)) << type;
}

}  // namespace

/*
 * Checks MD5_64 from the outside. The digest of "abc" is pinned to the suite's own value. Every
 * other test reaches the same message two ways and compares the results: one update against
 * byte-by-byte updates, a finish followed by more input against one pass, a reset against a fresh
 * object, and a file stream against memory. Pattern builds messages of any length without fixture
 * files, including lengths on either side of 56, 64 and their multiples.
 */
#include "engine/net/md5_64.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string Pattern(size_t length) {
  std::string text(length, '\0');
  // i * 7 % 26 groups as (i * 7) % 26, so the letters run a, h, o, v, c and so on. Because 7 and
  // 26 share no factor, the pattern repeats only every 26 bytes.
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i * 7 % 26);
  return text;
}

std::string DigestOf(const std::string& text) { return MD5_64(text).toString(); }

TEST(MD5_64, DigestOfAbcIsTheSuitesValueNotMd5) {
  EXPECT_EQ(DigestOf("abc"), "34478ba73b8e6cc78b2774c87443f8cf");
  EXPECT_NE(DigestOf("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5_64, EmptyMessageHasADigest) {
  MD5_64 digest;
  EXPECT_EQ(digest.toString().size(), 32u);
  EXPECT_EQ(digest.toString(), DigestOf(""));
}

class MD5_64Boundary : public ::testing::TestWithParam<size_t> {};

TEST_P(MD5_64Boundary, OneUpdateAndByteByByteAgree) {
  const std::string text = Pattern(GetParam());
  MD5_64 bytewise;
  for (char c : text) bytewise.update(&c, 1);
  EXPECT_EQ(bytewise.toString(), DigestOf(text));
}

INSTANTIATE_TEST_SUITE_P(PaddingAndBlockEdges, MD5_64Boundary,
                         ::testing::Values(0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000));

TEST(MD5_64, MessagesAcrossTheBoundariesDifferFromEachOther) {
  EXPECT_NE(DigestOf(Pattern(55)), DigestOf(Pattern(56)));
  EXPECT_NE(DigestOf(Pattern(63)), DigestOf(Pattern(64)));
  EXPECT_NE(DigestOf(Pattern(64)), DigestOf(Pattern(65)));
}

TEST(MD5_64, ToStringTwiceGivesTheSameText) {
  MD5_64 digest(std::string("abc"));
  std::string first = digest.toString();
  EXPECT_EQ(digest.toString(), first);
}

TEST(MD5_64, UpdateAfterToStringContinuesTheMessage) {
  MD5_64 digest(std::string("ab"));
  digest.toString();
  digest.update(std::string("c"));
  EXPECT_EQ(digest.toString(), DigestOf("abc"));
}

// Sixty bytes are finished and then ten more follow. The result must equal the digest of all
// seventy bytes, so finishing must leave the unfinished block's buffered bytes as they were.
TEST(MD5_64, ContinuingAfterAFinishThatPaddedIntoASecondBlockKeepsThePartialBlock) {
  const std::string text = Pattern(70);
  MD5_64 digest(text.substr(0, 60));
  digest.toString();
  digest.update(text.substr(60));
  EXPECT_EQ(digest.toString(), DigestOf(text));
}

TEST(MD5_64, ResetStartsANewMessage) {
  MD5_64 digest(std::string("something else"));
  digest.toString();
  digest.reset();
  digest.update(std::string("abc"));
  EXPECT_EQ(digest.toString(), DigestOf("abc"));
}

TEST(MD5_64, StreamDigestEqualsMemoryDigestAndClosesTheStream) {
  const std::string text = Pattern(5000);  // several 1024-byte pieces and a partial one
  const std::string path = ::testing::TempDir() + "md5_64_stream.bin";
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  std::ifstream in(path, std::ios::binary);
  MD5_64 digest(in);
  EXPECT_FALSE(in.is_open());
  EXPECT_EQ(digest.toString(), DigestOf(text));
  std::remove(path.c_str());
}

TEST(MD5_64, StreamThatIsNotGoodAddsNothing) {
  std::ifstream missing("/nonexistent/qv/md5_64");
  MD5_64 digest(missing);
  EXPECT_EQ(digest.toString(), DigestOf(""));
}

}  // namespace

/*
 * Exercises BaseString, a copy-on-write text whose copies share one buffer, seen as equal c_str
 * pointers, until a write gives the writer its own. Such writes include +=, mutable_data, resize
 * and assignment. The tests also pin byte-wise unsigned comparison and length-based storage that
 * keeps embedded zeros. They cover find, substr and the find_first helpers, the UTF-16 form
 * BaseStringW, and the refusal of huge sizes by throwing std::bad_alloc.
 */
#include "engine/base/base_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BaseString, CopySharesBufferUntilOneIsChanged) {
  BaseString a("shared");
  BaseString b = a;
  // Equal c_str pointers are how sharing is observed; the += that follows must detach b alone and
  // leave a unchanged.
  EXPECT_EQ(a.c_str(), b.c_str());
  b += "!";
  EXPECT_NE(a.c_str(), b.c_str());
  EXPECT_EQ(a, "shared");
  EXPECT_EQ(b, "shared!");
}

TEST(BaseString, MutableDataUnsharesFirst) {
  BaseString a("abc");
  BaseString b = a;
  // Writing through mutable_data on a shared copy must unshare first, or the 'x' would also appear
  // in a.
  b.mutable_data()[0] = 'x';
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(b, "xbc");
}

TEST(BaseString, AssignmentSharesAndReleasesTheOldText) {
  BaseString a("one");
  BaseString b("two");
  b = a;
  EXPECT_EQ(a.c_str(), b.c_str());
  a = "three";
  EXPECT_EQ(b, "one");
  const BaseString& same = b;
  // Through the reference the right-hand side is b itself, so an assignment that released its old
  // buffer before taking the new one would lose "one".
  b = same;  // self-assignment keeps the text
  EXPECT_EQ(b, "one");
}

TEST(BaseString, EmptyAndNullTextsAreEmpty) {
  BaseString a;
  BaseString b(static_cast<const char*>(nullptr));
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(b.empty());
  EXPECT_STREQ(a.c_str(), "");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[0], '\0');
}

TEST(BaseString, KeepsEmbeddedZerosByLength) {
  BaseString a("a\0b", 3);
  EXPECT_EQ(a.length(), 3u);
  EXPECT_NE(a, BaseString("a"));
  EXPECT_EQ(a[2], 'b');
}

TEST(BaseString, ComparesBytesUnsignedAndCaseSensitively) {
  // GBK lead bytes (>= 0x81) sort after ASCII.
  EXPECT_LT(BaseString("z"), BaseString("\xd6\xd0"));
  EXPECT_LT(BaseString("EVT_A"), BaseString("evt_a"));
  EXPECT_LT(BaseString("ab"), BaseString("abc"));
  // compare gives exactly -1, 0 or 1 in these cases, not a raw byte difference.
  EXPECT_EQ(BaseString("abc").compare("abd"), -1);
  EXPECT_EQ(BaseString("abd").compare("abc"), 1);
  EXPECT_EQ(BaseString("abc").compare("abc"), 0);
  EXPECT_NE(BaseString("Name"), "name");
}

TEST(BaseString, ConcatenatesAndAppendsItsOwnText) {
  BaseString a("ab");
  EXPECT_EQ(a + "cd", "abcd");
  EXPECT_EQ("x" + a, "xab");
  EXPECT_EQ(a + 'c', "abc");
  // Five doublings from 2 characters give 2, 4, 8, 16, 32, 64 characters of "abab…", so "ba" is
  // first found at index 1.
  for (int i = 0; i < 5; ++i) a += a;  // the source lies inside the growing buffer
  EXPECT_EQ(a.length(), 64u);
  EXPECT_EQ(a.find("ba"), 1u);
}

TEST(BaseString, FindsAndCutsSubstrings) {
  BaseString a("key=value");
  EXPECT_EQ(a.find('='), 3u);
  EXPECT_EQ(a.find('#'), BaseString::npos);
  EXPECT_EQ(a.substr(4), "value");
  EXPECT_EQ(a.substr(0, 3), "key");
  EXPECT_EQ(a.substr(100), "");
  // A substr covering the whole text shares the original buffer instead of copying it.
  EXPECT_EQ(a.substr(0).c_str(), a.c_str());
  EXPECT_EQ(BaseString(" \tx ").find_first_not_of(" \t"), 2u);
  EXPECT_EQ(BaseString("a,b").find_first_of(",;"), 1u);
}

TEST(BaseString, ResizesAndClears) {
  BaseString a("abc");
  BaseString b = a;
  a.resize(5, 'z');
  EXPECT_EQ(a, "abczz");
  a.resize(1);
  EXPECT_EQ(a, "a");
  EXPECT_EQ(b, "abc");
  a.clear();
  EXPECT_TRUE(a.empty());
}

TEST(BaseStringW, HoldsUtf16) {
  BaseStringW w(u"中文");
  EXPECT_EQ(w.length(), 2u);
  EXPECT_EQ(w[0], u'中');
  BaseStringW copy = w;
  EXPECT_EQ(copy.c_str(), w.c_str());
  copy += u"!";
  EXPECT_EQ(copy, u"中文!");
  EXPECT_EQ(w, u"中文");
}

TEST(BaseString, HugeLengthsAreRefused) {
  BaseString a;
  // The requested 1 << 40 characters must throw and leave the string still empty.
  EXPECT_THROW(a.resize(static_cast<size_t>(1) << 40), std::bad_alloc);
  EXPECT_TRUE(a.empty());
}

}  // namespace

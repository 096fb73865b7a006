#include "arbor/wildcard_match.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using arbor::detail::PatternAccepts;

struct Case {
  const char* pattern;
  const char* key;
  bool accepted;
};

const Case kCases[] = {
    {"ab%", "ab", true},
    {"ab%", "abc", true},
    {"ab%", "b", false},
    {"a?c", "abc", true},
    {"a?c", "ab", false},
    {"a?c", "abbc", false},
    {"%c", "abc", true},
    {"%c", "abd", false},
    {"%", "anything", true},
    {"abc", "abc", true},
    {"abc", "abd", false},
    {"abc", "ab", false},
    {"ab", "abc", false},
    {"a%c", "ac", true},
    {"a%c", "axyzc", true},
    {"a%b%c", "a1b2c", true},
    {"a%b%c", "a1c2b", false},
    {"??", "ab", true},
    {"??", "a", false},
    {"?%", "a", true},
    {"a?%", "abcd", true},
    {"a?", "a", false},
    {"ab%%", "ab", false},     // after the key's last character only a single '%' may follow
    {"?%ab", "ab", true},      // a '?' that takes nothing leaves the rest to the '%'
    {"a?%b", "ab", false},     // but not after the key's last character
    {"a%", "a%", true},        // the key's own wildcards meet the pattern's literally
    {"a?", "a?", true},
    {"中%", "中文", true},
};

TEST(WildcardMatch, PatternTestTable) {
  for (const Case& c : kCases) {
    EXPECT_EQ(c.accepted, PatternAccepts(c.pattern, c.key)) << c.pattern << " / " << c.key;
  }
}

TEST(WildcardMatch, ManyRunsOverALongKeyFinishQuickly) {
  // Each '%' could try every split: remembered refusals keep this polynomial.
  std::string pattern;
  for (int i = 0; i < 60; ++i) pattern += "%a";
  pattern += "%b";
  std::string key(255, 'a');
  EXPECT_FALSE(PatternAccepts(pattern.c_str(), key.c_str()));
  key.back() = 'b';
  EXPECT_TRUE(PatternAccepts(pattern.c_str(), key.c_str()));
}

}  // namespace

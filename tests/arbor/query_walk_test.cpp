/*
 * Drives HTreeSelect over one- and two-level trees filled through HTreeAddKey. Each query is a
 * zeroed HTreeQuery with a mode, key text and order set per level, and the walk calls pfnCallback
 * at every result. Collect reads the key of each level at that point with HTreeGetCurrentKey, and
 * after the run the tests read nResultCount, nCurLevel and the current value and position. The
 * cases cover ordering by key type, the exact, match and pattern modes, limits, stopping
 * callbacks, the alternative visitor, wildcard matching that must stay fast, and malformed
 * queries.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arbor/arbor.h"
#include "pool_fixture.h"

namespace {

// Collects each result as its key texts joined by '|'.
BYTE Collect(HTreeQuery* query) {
  // pUserData carries the result list; returning 1 lets the walk go on to the next result.
  auto* results = static_cast<std::vector<std::string>*>(query->pUserData);
  std::string joined;
  // At a result, nCurLevel is the deepest level, so levels 0 through it give the whole path, such
  // as "+0000000001|cat".
  for (int level = 0; level <= query->nCurLevel; ++level) {
    char key[256];
    EXPECT_EQ(1, HTreeGetCurrentKey(query, level, key));
    if (level > 0) joined += '|';
    joined += key;
  }
  results->push_back(joined);
  return 1;
}

class QueryWalkTest : public OpenPoolTest {
 protected:
  // Adds one-level keys with values 1, 2, 3...
  void AddAll(HTreeInfo* tree, std::initializer_list<const char*> keys) {
    // Values count from 1 in the order given, so the first key holds 1, which LimitTest reads
    // back.
    HTValue value = 1;
    for (const char* key : keys) {
      const char* path[] = {key};
      ASSERT_EQ(1, HTreeAddKey(tree, path, value++)) << key;
    }
  }

  // What one Select gives back: HTreeSelect's return value, the collected keys and the query's
  // nResultCount.
  struct Run {
    int32_t result;
    std::vector<std::string> keys;
    int32_t count;
  };

  // One-level query of the given mode, text and order, collecting every result.
  Run Select(HTreeInfo* tree, int32_t mode, const char* text, BYTE ascending) {
    HTreeQuery query;
    // Zeroing leaves every other level, the limit and the alternative visitor unset.
    std::memset(&query, 0, sizeof query);
    query.pTree = tree;
    query.nMode[0] = mode;
    query.pszKey[0] = text;
    query.bAscending[0] = ascending;
    query.pfnCallback = Collect;
    Run run;
    query.pUserData = &run.keys;
    run.result = HTreeSelect(&query);
    run.count = query.nResultCount;
    return run;
  }

  using Keys = std::vector<std::string>;
};

// The results show the stored forms with sign and padding; 10 comes after 9 because both are
// padded to ten digits.
TEST_F(QueryWalkTest, NumericKeysComeOutInNumericOrder) {
  TreeHolder holder({HT_KEY_INT32});
  AddAll(holder.tree, {"10", "9", "-3"});
  EXPECT_EQ((Keys{"-0000000003", "+0000000009", "+0000000010"}), Select(holder.tree, HT_SELECT_ALL, nullptr, 1).keys);
  EXPECT_EQ((Keys{"+0000000010", "+0000000009", "-0000000003"}), Select(holder.tree, HT_SELECT_ALL, nullptr, 0).keys);
}

// Ascending order puts -100 before -5 even though its digits compare higher, so the walk reverses
// the digit order under a '-'.
TEST_F(QueryWalkTest, LargerNegativeMagnitudesComeFirstAscending) {
  TreeHolder holder({HT_KEY_INT32});
  AddAll(holder.tree, {"-5", "-100", "7", "0"});
  EXPECT_EQ((Keys{"-0000000100", "-0000000005", "+0000000000", "+0000000007"}),
            Select(holder.tree, HT_SELECT_ALL, nullptr, 1).keys);
  EXPECT_EQ((Keys{"+0000000007", "+0000000000", "-0000000005", "-0000000100"}),
            Select(holder.tree, HT_SELECT_ALL, nullptr, 0).keys);
}

// " 3" is parsed past its leading space, and negative and positive values sort together by value.
TEST_F(QueryWalkTest, DecimalKeysSortAcrossSigns) {
  TreeHolder holder({HT_KEY_DECIMAL});
  AddAll(holder.tree, {"42", "-7", " 3", "-12"});
  EXPECT_EQ((Keys{"-00000000000000000012", "-00000000000000000007", "+00000000000000000003",
                  "+00000000000000000042"}),
            Select(holder.tree, HT_SELECT_ALL, nullptr, 1).keys);
}

// A key that ends where another continues comes first in ascending order and last in descending
// order.
TEST_F(QueryWalkTest, TextKeysListPrefixesBeforeAscendingAndAfterDescending) {
  TreeHolder holder({HT_KEY_TEXT});
  AddAll(holder.tree, {"b", "ab", "a"});
  EXPECT_EQ((Keys{"a", "ab", "b"}), Select(holder.tree, HT_SELECT_ALL, nullptr, 1).keys);
  EXPECT_EQ((Keys{"b", "ab", "a"}), Select(holder.tree, HT_SELECT_ALL, nullptr, 0).keys);
}

// The query text is normalised like a stored key, so "-042" finds "-00042"; a miss still returns
// 1, with no results.
TEST_F(QueryWalkTest, ExactModeNormalisesTheText) {
  TreeHolder holder({HT_KEY_INT16});
  AddAll(holder.tree, {"42", "-42"});
  EXPECT_EQ((Keys{"+00042"}), Select(holder.tree, HT_SELECT_EXACT, "42", 1).keys);
  EXPECT_EQ((Keys{"-00042"}), Select(holder.tree, HT_SELECT_EXACT, "-042", 1).keys);
  Run none = Select(holder.tree, HT_SELECT_EXACT, "43", 1);
  EXPECT_EQ(1, none.result);
  EXPECT_TRUE(none.keys.empty());
}

// In match mode the stored key is the pattern, with '%' for any run and '?' for one character, and
// the query text is what it must match.
struct MatchCase {
  const char* stored;
  const char* text;
  bool matched;
};

TEST_F(QueryWalkTest, MatchModeTable) {
  const MatchCase cases[] = {
      {"abc%", "abcdef", true}, {"abc%", "abc", true}, {"abc%", "ab", false},
      {"a?c", "abc", true},     {"a?c", "ac", false},  {"%bc", "xxbc", true},
      {"%c", "abc", true},      {"%c", "abd", false},  {"a%c", "axc", true},
      {"%", "", true},          {"a%", "", false},     {"abc", "abc", true},
      {"ab%", "abx", true},     {"ab", "abx", false},  {"a%b%c", "a12b34c", true},
      {"骂人%", "骂人的话", true}, {"骂人%", "骂", false},
  };
  // Each case gets a fresh tree and runs in both orders, and both orders must agree on whether it
  // matches.
  for (const MatchCase& c : cases) {
    for (BYTE ascending : {0, 1}) {
      TreeHolder holder({HT_KEY_TEXT});
      AddAll(holder.tree, {c.stored});
      Run run = Select(holder.tree, HT_SELECT_MATCH, c.text, ascending);
      EXPECT_EQ(c.matched, !run.keys.empty()) << c.stored << " / " << c.text << " order " << int{ascending};
      if (c.matched) {
        EXPECT_EQ(c.stored, run.keys.front());
      }
    }
  }
}

// With empty text, "?" needs one character and "a%" and "%a" each need an 'a', so only "%"
// matches.
TEST_F(QueryWalkTest, MatchWithEmptyTextFindsOnlyTheSingleWildcard) {
  TreeHolder holder({HT_KEY_TEXT});
  AddAll(holder.tree, {"a%", "%a", "?", "%"});
  EXPECT_EQ((Keys{"%"}), Select(holder.tree, HT_SELECT_MATCH, "", 0).keys);
}

TEST_F(QueryWalkTest, MatchOrderDecidesWhichStoredKeyComesFirst) {
  TreeHolder holder({HT_KEY_TEXT});
  AddAll(holder.tree, {"ab%", "%", "a?"});
  // Descending: literal first; ascending: '%' first.
  EXPECT_EQ((Keys{"ab%", "a?", "%"}), Select(holder.tree, HT_SELECT_MATCH, "ab", 0).keys);
  EXPECT_EQ((Keys{"%", "a?", "ab%"}), Select(holder.tree, HT_SELECT_MATCH, "ab", 1).keys);
}

// Results are counted per way of matching, not per key, so one stored key can reach the callback
// twice.
TEST_F(QueryWalkTest, MatchVisitsAKeyOncePerWayOfMatching) {
  TreeHolder holder({HT_KEY_TEXT});
  AddAll(holder.tree, {"%%"});
  // "%%" over "ab": the first '%' takes "" or "a" and the second the rest.
  EXPECT_EQ(2u, Select(holder.tree, HT_SELECT_MATCH, "ab", 0).keys.size());
}

// Pattern mode turns the roles round: the query text is the pattern and the stored keys are plain
// text.
TEST_F(QueryWalkTest, PatternModeTable) {
  TreeHolder holder({HT_KEY_TEXT});
  AddAll(holder.tree, {"ab", "abc", "b", "abd", "xbc"});
  EXPECT_EQ((Keys{"ab", "abc", "abd"}), Select(holder.tree, HT_SELECT_PATTERN, "ab%", 1).keys);
  EXPECT_EQ((Keys{"ab", "abd", "abc"}), Select(holder.tree, HT_SELECT_PATTERN, "ab%", 0).keys);  // prefix first
  EXPECT_EQ((Keys{"ab", "abc", "abd"}), Select(holder.tree, HT_SELECT_PATTERN, "a?%", 1).keys);
  // '?' takes exactly one character, so "a?c" finds only "abc".
  EXPECT_EQ((Keys{"abc"}), Select(holder.tree, HT_SELECT_PATTERN, "a?c", 1).keys);
  EXPECT_EQ((Keys{"abc", "xbc"}), Select(holder.tree, HT_SELECT_PATTERN, "%c", 1).keys);
  // A pattern with no wildcards finds only the equal key.
  EXPECT_EQ((Keys{"b"}), Select(holder.tree, HT_SELECT_PATTERN, "b", 1).keys);
  EXPECT_TRUE(Select(holder.tree, HT_SELECT_PATTERN, "q%", 1).keys.empty());
}

// Modes 0 to 4 and -1 all return 1 on an empty tree, and so does a two-level tree with nothing in
// it.
TEST_F(QueryWalkTest, EmptyTreeYieldsNothingInEveryMode) {
  TreeHolder holder({HT_KEY_TEXT});
  for (int32_t mode : {0, 1, 2, 3, 4, -1}) {
    Run run = Select(holder.tree, mode, "a", 1);
    EXPECT_EQ(1, run.result) << mode;
    EXPECT_TRUE(run.keys.empty()) << mode;
  }
  TreeHolder levels({HT_KEY_TEXT, HT_KEY_INT32});
  EXPECT_EQ(1, Select(levels.tree, HT_SELECT_ALL, nullptr, 1).result);
}

// A mode the walk does not know yields no results but still ends as a finished run, returning 1.
TEST_F(QueryWalkTest, UnknownModeYieldsNothing) {
  TreeHolder holder({HT_KEY_TEXT});
  AddAll(holder.tree, {"a"});
  for (int32_t mode : {4, 99, -1}) {
    Run run = Select(holder.tree, mode, "a", 1);
    EXPECT_EQ(1, run.result);
    EXPECT_TRUE(run.keys.empty());
  }
}

// Query builds a one-level ascending query with its mode left at 0, which in these tests visits
// every key, plus the limit fields the caller chooses.
class LimitTest : public QueryWalkTest {
 protected:
  HTreeQuery Query(HTreeInfo* tree, BYTE limit, int32_t maxResult) {
    HTreeQuery query;
    std::memset(&query, 0, sizeof query);
    query.pTree = tree;
    query.bLimit = limit;
    query.nMaxResult = maxResult;
    query.bAscending[0] = 1;
    query.pfnCallback = Collect;
    query.pUserData = &keys_;
    return query;
  }
  Keys keys_;
};

// With the limit on and nMaxResult of 1, the walk stops after the first result and returns 0, and
// the current value stays on that result.
TEST_F(LimitTest, LimitOfOneStopsAfterTheFirstResult) {
  TreeHolder holder({HT_KEY_TEXT});
  AddAll(holder.tree, {"a", "b", "c"});
  HTreeQuery query = Query(holder.tree, 1, 1);
  EXPECT_EQ(0, HTreeSelect(&query));
  EXPECT_EQ(1, query.nResultCount);
  EXPECT_EQ((Keys{"a"}), keys_);
  EXPECT_EQ(1, HTreeGetCurrentValue(&query));
}

// An nMaxResult of 0 ends the walk at the first candidate before the callback runs, so nothing is
// counted or collected.
TEST_F(LimitTest, LimitOfZeroStopsAtTheFirstCandidateUncounted) {
  TreeHolder holder({HT_KEY_TEXT});
  AddAll(holder.tree, {"a", "b"});
  HTreeQuery query = Query(holder.tree, 1, 0);
  EXPECT_EQ(0, HTreeSelect(&query));
  EXPECT_EQ(0, query.nResultCount);
  EXPECT_TRUE(keys_.empty());
}

// Only a bLimit of exactly 1 turns the limit on; 2 lets all three results through, and the run
// ends with 1.
TEST_F(LimitTest, LimitFlagOtherThanOneMeansNoLimit) {
  TreeHolder holder({HT_KEY_TEXT});
  AddAll(holder.tree, {"a", "b", "c"});
  HTreeQuery query = Query(holder.tree, 2, 1);
  EXPECT_EQ(1, HTreeSelect(&query));
  EXPECT_EQ(3, query.nResultCount);
}

// HTreeFilterProc stops at the first result, so the query stays at level 1 on the path "a","x"
// with value 10, and the position nodes give back those keys.
TEST_F(LimitTest, CallbackStopEndsTheRunAndLeavesTheResultInPlace) {
  TreeHolder holder({HT_KEY_TEXT, HT_KEY_TEXT});
  const char* p1[] = {"a", "x"};
  const char* p2[] = {"b", "y"};
  HTreeAddKey(holder.tree, p1, 10);
  HTreeAddKey(holder.tree, p2, 20);
  HTreeQuery query = Query(holder.tree, 0, 0);
  query.bAscending[1] = 1;
  query.pfnCallback = HTreeFilterProc;
  EXPECT_EQ(0, HTreeSelect(&query));
  EXPECT_EQ(1, query.nResultCount);
  EXPECT_EQ(1, query.nCurLevel);
  EXPECT_EQ(10, HTreeGetCurrentValue(&query));
  HTreeNode* position[HT_MAX_LEVELS] = {};
  HTreeGetCurrentPosition(&query, position);
  char key[256];
  HTreeGetNodeKey(holder.tree, position[0], key);
  EXPECT_STREQ("a", key);
  HTreeGetNodeKey(holder.tree, position[1], key);
  EXPECT_STREQ("x", key);
}

// Counts calls in the int behind pUserData and lets the walk continue.
BYTE CountAlt(HTreeQuery* query) {
  ++*static_cast<int*>(query->pUserData);
  return 1;
}

// With nAltVisit set, every candidate goes to pfnAltVisit instead of being counted: all three are
// visited, nResultCount stays 0, and the limit of one is never reached. pUserData points at an int
// here, so Collect must not run.
TEST_F(LimitTest, AlternativeVisitorTakesEveryResultUncounted) {
  TreeHolder holder({HT_KEY_TEXT});
  AddAll(holder.tree, {"a", "b", "c"});
  int visits = 0;
  HTreeQuery query = Query(holder.tree, 1, 1);
  query.pUserData = &visits;
  query.nAltVisit = 1;
  query.pfnAltVisit = CountAlt;
  EXPECT_EQ(1, HTreeSelect(&query));
  EXPECT_EQ(3, visits);
  EXPECT_EQ(0, query.nResultCount);
}

// Level 0 lists every number in ascending order while level 1 matches "cat" against the stored
// texts: "cat" and "cat%" match, "dog" and "cow" do not.
TEST_F(QueryWalkTest, LevelsCombineTheirModes) {
  TreeHolder holder({HT_KEY_INT32, HT_KEY_TEXT});
  struct Path {
    const char* level0;
    const char* level1;
  };
  HTValue value = 1;
  for (Path p : {Path{"1", "cat"}, Path{"1", "dog"}, Path{"-2", "cow"}, Path{"3", "cat%"}}) {
    const char* keys[] = {p.level0, p.level1};
    ASSERT_EQ(1, HTreeAddKey(holder.tree, keys, value++));
  }
  EXPECT_EQ(4, HTreeGetCount(holder.tree));
  HTreeQuery query;
  std::memset(&query, 0, sizeof query);
  query.pTree = holder.tree;
  query.nMode[0] = HT_SELECT_ALL;
  query.bAscending[0] = 1;
  query.nMode[1] = HT_SELECT_MATCH;
  query.pszKey[1] = "cat";
  query.pfnCallback = Collect;
  Keys keys;
  query.pUserData = &keys;
  EXPECT_EQ(1, HTreeSelect(&query));
  EXPECT_EQ((Keys{"+0000000001|cat", "+0000000003|cat%"}), keys);
  EXPECT_EQ(0, query.nCurLevel);  // back at the first level after a full run
}

// A descending match with a limit of one: the stored pattern "ab%" matches "abx", and the callback
// cuts the key's last character, the '%', to leave "ab".
TEST_F(QueryWalkTest, ChatFilterQueryFindsTheWordAndItsText) {
  TreeHolder holder({HT_KEY_TEXT});
  AddAll(holder.tree, {"ab%"});
  char buffer[256] = {};
  HTreeQuery query;
  std::memset(&query, 0, sizeof query);
  query.pTree = holder.tree;
  query.bLimit = 1;
  query.nMaxResult = 1;
  query.pszKey[0] = "abx";
  query.nMode[0] = HT_SELECT_MATCH;
  query.bAscending[0] = 0;
  query.pfnCallback = [](HTreeQuery* q) -> BYTE {
    char* out = static_cast<char*>(q->pUserData);
    HTreeGetCurrentKey(q, 0, out);
    out[std::strlen(out) - 1] = '\0';
    return 1;
  };
  query.pUserData = buffer;
  EXPECT_EQ(0, HTreeSelect(&query));
  EXPECT_STREQ("ab", buffer);
}

// Thirteen '%' runs against 255 'x' characters allow a great many splits, yet with no 'z' in the
// text the walk must end quickly with no match.
TEST_F(QueryWalkTest, ManyWildcardRunsStayTractable) {
  TreeHolder holder({HT_KEY_TEXT});
  std::string runs;
  for (int i = 0; i < 12; ++i) runs += "%x";
  runs += "%z";
  AddAll(holder.tree, {runs.c_str()});
  std::string text(255, 'x');
  Run run = Select(holder.tree, HT_SELECT_MATCH, text.c_str(), 0);
  EXPECT_EQ(1, run.result);
  EXPECT_TRUE(run.keys.empty());
}

// Stored keys that give a '%' a choice at every position, against texts of the longest length.
// Matching remembers every barren '%' branch, so each case is over in a moment; without
// that it would run for hours and hit the test's time-out.
TEST_F(QueryWalkTest, WildcardMatchingStaysPolynomialForAnyKeys) {
  // A set of stored keys, the text to match against them, and whether any of them should match.
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string text;
    bool matched;
  };
  std::vector<std::string> mixes;  // every mix of six '%' and '?', then a chain: over 10,000 '%' nodes
  // Bit i of bits picks '%' or '?' for position i, giving all 64 prefixes, so each key is 6 + 190
  // + 1 = 197 characters.
  for (int bits = 0; bits < 64; ++bits) {
    std::string key;
    for (int i = 0; i < 6; ++i) key += (bits >> i) & 1 ? '%' : '?';
    mixes.push_back(key + std::string(190, '%') + "b");
  }
  // A text of the longest allowed length, 255 characters.
  const std::string as(255, 'a');
  // Keys ending in 'b' cannot match a text of only a's, so the walk has to rule out every split;
  // each matching case ends in the same character as its text.
  const Case cases[] = {
      {"200 '%' then b against a's", {std::string(200, '%') + "b"}, as, false},
      {"200 '%' then a against a's", {std::string(200, '%') + "a"}, as, true},
      {"254 '%' then b", {std::string(254, '%') + "b"}, as, false},
      {"'%a' repeated", {[] {
         std::string key;
         for (int i = 0; i < 120; ++i) key += "%a";
         return key + "b";
       }()},
       as, false},
      {"mixes of '%' and '?'", mixes, as, false},
      {"mixes, text ending in b", mixes, std::string(254, 'a') + "b", true},
  };
  for (const Case& c : cases) {
    TreeHolder holder({HT_KEY_TEXT});
    HTValue value = 1;
    for (const std::string& key : c.keys) {
      const char* path[] = {key.c_str()};
      ASSERT_EQ(1, HTreeAddKey(holder.tree, path, value++)) << c.name;
    }
    // With a limit of one, a return of 0 means the walk stopped at a match and 1 means it ran out,
    // and the result count must agree.
    for (BYTE ascending : {0, 1}) {
      HTreeQuery query;
      std::memset(&query, 0, sizeof query);
      query.pTree = holder.tree;
      query.bLimit = 1;
      query.nMaxResult = 1;
      query.pszKey[0] = c.text.c_str();
      query.nMode[0] = HT_SELECT_MATCH;
      query.bAscending[0] = ascending;
      EXPECT_EQ(c.matched ? 0 : 1, HTreeSelect(&query)) << c.name << " ascending " << int{ascending};
      EXPECT_EQ(c.matched ? 1 : 0, query.nResultCount) << c.name;
    }
  }
}

// A name for the case and a function that spoils one field of an otherwise ordinary two-level
// match query.
struct BadQuery {
  const char* name;
  void (*spoil)(HTreeQuery* query, const char* longText);
};

TEST_F(QueryWalkTest, MalformedQueriesAreRefused) {
  TreeHolder holder({HT_KEY_TEXT, HT_KEY_TEXT});
  const char* path[] = {"a", "b"};
  HTreeAddKey(holder.tree, path, 1);
  // 256 bytes, one more than a key text may have.
  std::string longText(256, 'a');
  const BadQuery cases[] = {
      {"null tree", [](HTreeQuery* q, const char*) { q->pTree = nullptr; }},
      {"null text in match mode", [](HTreeQuery* q, const char*) { q->pszKey[1] = nullptr; }},
      {"text over 255 bytes", [](HTreeQuery* q, const char* text) { q->pszKey[0] = text; }},
      {"exact text normalising too long",
       [](HTreeQuery* q, const char* text) {
         q->nMode[1] = HT_SELECT_EXACT;
         q->pszKey[1] = text;
       }},
      {"alternative visit without visitor", [](HTreeQuery* q, const char*) { q->nAltVisit = 1; }},
  };
  // Each case starts from the same two-level match query and differs from it in one field only.
  for (const BadQuery& c : cases) {
    HTreeQuery query;
    std::memset(&query, 0, sizeof query);
    query.pTree = holder.tree;
    query.nMode[0] = HT_SELECT_MATCH;
    query.nMode[1] = HT_SELECT_MATCH;
    query.pszKey[0] = "a";
    query.pszKey[1] = "b";
    c.spoil(&query, longText.c_str());
    // Told apart from a run stopped at a result (0) and from one that found nothing (1).
    EXPECT_EQ(HT_QUERY_REFUSED, HTreeSelect(&query)) << c.name;
    EXPECT_EQ(0, query.nResultCount) << c.name;
  }
  // A null query pointer is refused as well.
  EXPECT_EQ(HT_QUERY_REFUSED, HTreeSelect(nullptr));
}

}  // namespace

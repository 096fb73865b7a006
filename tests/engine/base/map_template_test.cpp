/*
 * Tests CMapTemplate, a map kept as one array of entries sorted by key and searched by bisection.
 * operator[] and FindOrInsert add each key only once. Find returns the entry's index or -1, and
 * GetAt exposes entries in key order through m_Key. Text keys order by unsigned bytes. The
 * capacity grows by the one entry needed plus an eighth of the old capacity clamped to 4..1024,
 * and RemoveAll destroys every entry while keeping the buffer.
 */
#include "engine/base/map_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/base/base_string.h"

namespace {

// Counts live instances, so the tests can see that the map constructs and destroys each stored
// value exactly once.
struct Counted {
  static int live;
  Counted() { ++live; }
  Counted(const Counted&) { ++live; }
  ~Counted() { --live; }
};
int Counted::live = 0;

typedef CMapTemplate<int, int> IntMap;

std::vector<int> Keys(const IntMap& map) {
  std::vector<int> keys;
  for (int i = 0; i < map.GetSize(); ++i) keys.push_back(map.GetAt(i)->m_Key);
  return keys;
}

TEST(CMapTemplate, KeepsEntriesSortedWithoutDuplicates) {
  IntMap map;
  std::vector<int> keys;
  // 7919 and 257 share no factor, so the first 257 values cover every residue once and the
  // remaining 43 are duplicates.
  for (int i = 0; i < 300; ++i) keys.push_back((i * 7919) % 257);  // duplicates and every order
  std::mt19937 random(1);
  std::shuffle(keys.begin(), keys.end(), random);
  // operator[] inserts a key on first sight and reuses its entry afterwards, so duplicates must
  // not add entries.
  for (int k : keys) map[k] += 1;
  std::vector<int> expected = keys;
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  EXPECT_EQ(Keys(map), expected);
  for (int k : expected) {
    int index = map.Find(k);
    ASSERT_GE(index, 0);
    EXPECT_EQ(map.GetAt(index)->m_Key, k);
  }
  EXPECT_EQ(map.Find(-5), -1);
  EXPECT_EQ(map.Find(1000), -1);
}

TEST(CMapTemplate, FindsEveryKeyAndEveryGapOfSmallMaps) {
  // Bisection edge cases: the miss falls before, between and after entries of maps of 1 to 8.
  for (int n = 1; n <= 8; ++n) {
    IntMap map;
    for (int i = 0; i < n; ++i) map[i * 2] = i;
    for (int probe = -1; probe <= 2 * n; ++probe) {
      int index = map.Find(probe);
      if (probe >= 0 && probe % 2 == 0 && probe < 2 * n) {
        EXPECT_EQ(index, probe / 2) << "n=" << n << " probe=" << probe;
      } else {
        EXPECT_EQ(index, -1) << "n=" << n << " probe=" << probe;
      }
    }
    // For n=1 the key is -1, which lands before 0; for larger n it falls between 2n-4 and 2n-2.
    map.FindOrInsert(2 * n - 3);  // an odd key lands between its neighbours
    std::vector<int> keys = Keys(map);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  }
}

TEST(CMapTemplate, TextKeysOrderByteExactAndCaseSensitive) {
  CMapTemplate<BaseString, int> map;
  map["b"] = 1;
  map["B"] = 2;
  map["\xd6\xd0"] = 3;  // a GBK character sorts after ASCII
  map["a"] = 4;
  ASSERT_EQ(map.GetSize(), 4);
  EXPECT_EQ(map.GetAt(0)->m_Key, "B");
  EXPECT_EQ(map.GetAt(1)->m_Key, "a");
  EXPECT_EQ(map.GetAt(2)->m_Key, "b");
  EXPECT_EQ(map.GetAt(3)->m_Key, "\xd6\xd0");
  EXPECT_EQ(map["B"], 2);
}

TEST(CMapTemplate, GrowsByAnEighthBetweenFourAnd1024) {
  IntMap map;
  map[0];
  // From empty, one insertion needs 1 entry and adds the minimum step of 4, giving 5.
  EXPECT_EQ(map.GetCapacity(), 5);
  IntMap big;
  for (int i = 0; i < 100; ++i) big[i];
  int before = big.GetCapacity();
  while (big.GetSize() < before) big[big.GetSize()];
  big[big.GetSize()];
  // With the size equal to the capacity, the next insertion grows to before + 1 + clamp(before /
  // 8, 4, 1024).
  EXPECT_EQ(big.GetCapacity(), before + 1 + std::min(1024, std::max(4, before / 8)));
}

TEST(CMapTemplate, OwnsAndDestroysEntries) {
  {
    CMapTemplate<int, Counted> map;
    for (int i = 0; i < 10; ++i) map.FindOrInsert(i);
    EXPECT_EQ(Counted::live, 10);
    map.RemoveAll();
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(map.GetSize(), 0);
    EXPECT_EQ(map.GetCapacity(), 10);  // the buffer stays allocated
    map.FindOrInsert(3);
  }
  // Leaving the scope must also destroy the entry added after RemoveAll, bringing the count back
  // to zero.
  EXPECT_EQ(Counted::live, 0);
}

}  // namespace

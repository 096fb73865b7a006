/*
 * Checks the tree library's C interface on top of the pool fixture: adding, finding and removing
 * values by a path of one key text per level, head and tail reads steered by per-level order
 * flags, node position arrays, callbacks during drop and remove-all, compaction, size limits, null
 * arguments, and a starved or closed pool. The three static helpers turn a brace list into the
 * array of C strings that the calls take, so a path's length must equal the tree's level count.
 * TwoLevelTree builds an INT32-then-TEXT tree with two paths before each test and drops it
 * afterwards. The other tests use TreeHolder from the fixture header.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "arbor/arbor.h"
#include "arbor/buffer_pool.h"
#include "pool_fixture.h"

namespace {

class TreeInterfaceTest : public OpenPoolTest {
 protected:
  // Passes on HTreeAddKey's byte result. The tests read 1 as a newly stored path and 0 as a
  // duplicate or refused path. The vector only keeps the texts contiguous for the duration of the
  // call.
  static BYTE Add(HTreeInfo* tree, std::initializer_list<const char*> keys, HTValue value) {
    std::vector<const char*> path(keys);
    return HTreeAddKey(tree, path.data(), value);
  }
  // Gives back the removed value, or 0 when nothing matched. For that reason no test stores 0 as a
  // value.
  static HTValue Remove(HTreeInfo* tree, std::initializer_list<const char*> keys) {
    std::vector<const char*> path(keys);
    return HTreeRemoveKey(tree, path.data());
  }
  // A missing path reads as 0, the same as the removal helper's answer for "absent".
  static HTValue Value(HTreeInfo* tree, std::initializer_list<const char*> keys) {
    std::vector<const char*> path(keys);
    return HTreeGetKeyValue(tree, path.data());
  }
};

// The second add reports 0 and leaves the first value, 1, in place instead of overwriting it with
// 2.
TEST_F(TreeInterfaceTest, AddingTheSameKeyTwiceStoresItOnce) {
  TreeHolder holder({HT_KEY_TEXT});
  EXPECT_EQ(1, Add(holder.tree, {"word"}, 1));
  EXPECT_EQ(0, Add(holder.tree, {"word"}, 2));
  EXPECT_EQ(1, HTreeGetCount(holder.tree));
  EXPECT_EQ(1, Value(holder.tree, {"word"}));
}

// A removal that misses returns 0 and must not touch the count. A removal that hits returns the
// stored value and lowers the count to 0.
TEST_F(TreeInterfaceTest, RemovingAnAbsentKeyKeepsTheCount) {
  TreeHolder holder({HT_KEY_TEXT});
  Add(holder.tree, {"a"}, 1);
  EXPECT_EQ(0, Remove(holder.tree, {"b"}));
  EXPECT_EQ(1, HTreeGetCount(holder.tree));
  EXPECT_EQ(1, Remove(holder.tree, {"a"}));
  EXPECT_EQ(0, HTreeGetCount(holder.tree));
}

// Fixture whose tree orders level 0 as 32-bit integers and level 1 as text. It holds (7, a) -> 70
// and (-2, b) -> 20.
class TwoLevelTree : public TreeInterfaceTest {
 protected:
  void SetUp() override {
    TreeInterfaceTest::SetUp();
    // The desc gives the level count first, then one key type per level.
    HTreeDesc desc = {2, {HT_KEY_INT32, HT_KEY_TEXT}};
    tree_ = HTreeCreate(&desc);
    ASSERT_NE(nullptr, tree_);
    ASSERT_EQ(1, Add(tree_, {"7", "a"}, 70));
    ASSERT_EQ(1, Add(tree_, {"-2", "b"}, 20));
  }
  void TearDown() override {
    // No callback is given, so the tree is dropped without visiting its values. This runs even
    // when a test stops partway.
    HTreeDrop(tree_, nullptr, nullptr);
    TreeInterfaceTest::TearDown();
  }
  HTreeInfo* tree_ = nullptr;
};

// Each flag byte sets one level's order: 1 for ascending, 0 for descending. Ascending at level 0
// puts -2 before 7, so the head is 20 and the tail is 70. Flipping only the first flag swaps them.
// Once both ends are removed, head reads and head removals give 0.
TEST_F(TwoLevelTree, HeadAndTailFollowTheOrderFlags) {
  const BYTE up[] = {1, 1};
  const BYTE downFirst[] = {0, 1};
  EXPECT_EQ(2, HTreeGetCount(tree_));
  EXPECT_EQ(20, HTreeGetHead(tree_, up));
  EXPECT_EQ(70, HTreeGetHead(tree_, downFirst));
  EXPECT_EQ(70, HTreeGetTail(tree_, up));
  EXPECT_EQ(20, HTreeGetTail(tree_, downFirst));
  EXPECT_EQ(20, HTreeRemoveHead(tree_, up));
  EXPECT_EQ(1, HTreeGetCount(tree_));
  EXPECT_EQ(70, HTreeGetHead(tree_, up));
  EXPECT_EQ(70, HTreeRemoveTail(tree_, up));
  EXPECT_EQ(0, HTreeGetCount(tree_));
  EXPECT_EQ(0, HTreeGetHead(tree_, up));
  EXPECT_EQ(0, HTreeRemoveHead(tree_, up));
}

// Key-value lookup parses the integer text, so "+07" finds 7. Match lookup compares against the
// stored text, which for this INT32 level is a sign plus ten zero-padded digits. The raw "7"
// therefore matches nothing.
TEST_F(TwoLevelTree, KeyValueNormalisesAndMatchValueTakesStoredText) {
  EXPECT_EQ(70, Value(tree_, {"7", "a"}));
  EXPECT_EQ(70, Value(tree_, {"+07", "a"}));
  EXPECT_EQ(0, Value(tree_, {"7", "b"}));
  const char* raw[] = {"7", "a"};
  const char* stored[] = {"+0000000007", "a"};
  EXPECT_EQ(0, HTreeGetMatchValue(tree_, raw));
  EXPECT_EQ(70, HTreeGetMatchValue(tree_, stored));
  // The position array receives one node per level. nodes[0] is the level-0 node, whose stored key
  // text reads back, and nodes[1] is the leaf holding the value.
  HTreeNode* nodes[HT_MAX_LEVELS] = {};
  EXPECT_EQ(1, HTreeGetMatchPosition(tree_, stored, nodes));
  char key[256];
  EXPECT_EQ(1, HTreeGetNodeKey(tree_, nodes[0], key));
  EXPECT_STREQ("+0000000007", key);
  EXPECT_EQ(70, HTreeGetNodeValue(tree_, nodes[1]));
  EXPECT_EQ(0, HTreeGetMatchPosition(tree_, raw, nodes));
}

// With both flags ascending the tail is (7, a). After HTreeRemoveAt on that position, the head
// search finds (-2, b), which shows that only that one path went away.
TEST_F(TwoLevelTree, PositionsRemoveTheirPath) {
  const BYTE up[] = {1, 1};
  HTreeNode* nodes[HT_MAX_LEVELS] = {};
  ASSERT_EQ(1, HTreeGetTailPosition(tree_, up, nodes));
  EXPECT_EQ(70, HTreeGetNodeValue(tree_, nodes[1]));
  EXPECT_EQ(1, HTreeRemoveAt(tree_, nodes));  // the count after the removal
  EXPECT_EQ(0, Value(tree_, {"7", "a"}));
  ASSERT_EQ(1, HTreeGetHeadPosition(tree_, up, nodes));
  EXPECT_EQ(20, HTreeGetNodeValue(tree_, nodes[1]));
}

// Removing the last leaf under 7 also frees the level-0 node for 7. The empty tree then reports
// head 0, and re-adding (7, a) counts as new (1) and holds its fresh value 71.
TEST_F(TwoLevelTree, RemovedPathsLeaveNoEmptyLevelsBehind) {
  EXPECT_EQ(70, Remove(tree_, {"7", "a"}));
  EXPECT_EQ(0, Remove(tree_, {"7", "a"}));
  EXPECT_EQ(20, Remove(tree_, {"-2", "b"}));
  EXPECT_EQ(0, HTreeGetCount(tree_));
  const BYTE up[] = {1, 1};
  EXPECT_EQ(0, HTreeGetHead(tree_, up));
  EXPECT_EQ(1, Add(tree_, {"7", "a"}, 71));
  EXPECT_EQ(71, Value(tree_, {"7", "a"}));
}

// Level indexes outside 0..nLevels-1, such as 2 and -1, give type 0.
TEST_F(TwoLevelTree, DescribesItsLevels) {
  EXPECT_EQ(2, HTreeGetLevel(tree_));
  EXPECT_EQ(HT_KEY_INT32, HTreeGetDataType(tree_, 0));
  EXPECT_EQ(HT_KEY_TEXT, HTreeGetDataType(tree_, 1));
  EXPECT_EQ(0, HTreeGetDataType(tree_, 2));
  EXPECT_EQ(0, HTreeGetDataType(tree_, -1));
}

// Callback for drop: appends the current value to the vector passed as user data, and returns 1 so
// the visit goes on.
BYTE Record(HTreeQuery* query) {
  static_cast<std::vector<HTValue>*>(query->pUserData)->push_back(HTreeGetCurrentValue(query));
  return 1;
}

// Drop visits each level in ascending order: -2 before 7, and under 7 the text "0" before "a".
// That gives 20, 71, 70. The tree no longer exists afterwards, so nothing uses it again.
TEST_F(TreeInterfaceTest, DropHandsEveryValueOnceInAscendingOrder) {
  HTreeDesc desc = {2, {HT_KEY_INT32, HT_KEY_TEXT}};
  HTreeInfo* tree = HTreeCreate(&desc);
  Add(tree, {"7", "a"}, 70);
  Add(tree, {"-2", "b"}, 20);
  Add(tree, {"7", "0"}, 71);
  std::vector<HTValue> values;
  HTreeDrop(tree, Record, &values);
  EXPECT_EQ((std::vector<HTValue>{20, 71, 70}), values);
}

// The callback counts its calls and returns 0, which stops the visiting after the first value.
// Even so, all three keys are removed, and the emptied tree accepts "a" again as a new key.
TEST_F(TreeInterfaceTest, RemoveAllEmptiesTheTreeEvenWhenTheCallbackStops) {
  TreeHolder holder({HT_KEY_TEXT});
  for (const char* key : {"a", "b", "c"}) Add(holder.tree, {key}, 1);
  int handed = 0;
  HTreeRemoveAll(
      holder.tree,
      [](HTreeQuery* query) -> BYTE {
        ++*static_cast<int*>(query->pUserData);
        return 0;
      },
      &handed);
  EXPECT_EQ(1, handed);
  EXPECT_EQ(0, HTreeGetCount(holder.tree));
  EXPECT_EQ(0, Value(holder.tree, {"a"}));
  EXPECT_EQ(1, Add(holder.tree, {"a"}, 5));
}

// In a one-level tree nodes[0] is the value's own node. Text order puts "a" (1) at the head and
// "b" (2) at the tail. Once both are gone, asking for the head position returns 0.
TEST_F(TreeInterfaceTest, OneLevelPositionsAndRemoveAt) {
  TreeHolder holder({HT_KEY_TEXT});
  Add(holder.tree, {"b"}, 2);
  Add(holder.tree, {"a"}, 1);
  const BYTE up[] = {1};
  HTreeNode* nodes[HT_MAX_LEVELS] = {};
  ASSERT_EQ(1, HTreeGetHeadPosition(holder.tree, up, nodes));
  EXPECT_EQ(1, HTreeGetNodeValue(holder.tree, nodes[0]));
  EXPECT_EQ(1, HTreeRemoveAt(holder.tree, nodes));
  EXPECT_EQ(1, HTreeGetCount(holder.tree));
  ASSERT_EQ(1, HTreeGetTailPosition(holder.tree, up, nodes));
  EXPECT_EQ(2, HTreeGetNodeValue(holder.tree, nodes[0]));
  EXPECT_EQ(2, HTreeRemoveTail(holder.tree, up));
  EXPECT_EQ(0, HTreeGetHeadPosition(holder.tree, up, nodes));
}

// HTreeCompact returns 0 here for a two-level tree with a removed path and for a one-level tree.
// Keys that share a prefix, such as "ab" and "ac", must still find their values afterwards.
TEST_F(TreeInterfaceTest, CompactKeepsStoredKeys) {
  TreeHolder levels({HT_KEY_TEXT, HT_KEY_TEXT});
  Add(levels.tree, {"ab", "x"}, 1);
  Add(levels.tree, {"ac", "y"}, 2);
  Remove(levels.tree, {"ab", "x"});
  EXPECT_EQ(0, HTreeCompact(levels.tree));
  EXPECT_EQ(2, Value(levels.tree, {"ac", "y"}));
  TreeHolder one({HT_KEY_TEXT});
  Add(one.tree, {"abc"}, 3);
  EXPECT_EQ(0, HTreeCompact(one.tree));
  EXPECT_EQ(3, Value(one.tree, {"abc"}));
}

// Every listed value must read back unchanged in a one-level and a two-level tree. The list covers
// both int32 extremes, a value above 32 bits, both intptr_t extremes and a local's address.
TEST_F(TreeInterfaceTest, ValuesArePointerSizedAndComeBackWhole) {
  int local = 0;
  const HTValue values[] = {1,
                            -1,
                            -3,
                            2147483647,
                            -2147483647 - 1,
                            static_cast<HTValue>(0x100000001LL),
                            static_cast<HTValue>(INTPTR_MIN),
                            static_cast<HTValue>(INTPTR_MAX),
                            reinterpret_cast<HTValue>(&local)};
  for (std::initializer_list<int32_t> types : {std::initializer_list<int32_t>{HT_KEY_TEXT},
                                               std::initializer_list<int32_t>{HT_KEY_TEXT, HT_KEY_INT32}}) {
    TreeHolder holder(types);
    int i = 0;
    for (HTValue value : values) {
      std::string key = "k" + std::to_string(i++);
      // The same text k0..k8 fills every level, so the path length follows the size of the type
      // list.
      std::vector<const char*> path(types.size(), key.c_str());
      ASSERT_EQ(1, HTreeAddKey(holder.tree, path.data(), value)) << key;
      EXPECT_EQ(value, HTreeGetKeyValue(holder.tree, path.data())) << key;
    }
    // k5 names the sixth value, 0x100000001, whose upper half must survive removal as well.
    std::vector<const char*> first(types.size(), "k5");
    EXPECT_EQ(static_cast<HTValue>(0x100000001LL), HTreeRemoveKey(holder.tree, first.data()));
  }
}

// A 255-byte key is stored and found. A 256-byte key is refused by add, lookup and removal alike,
// leaving the count at 1. A tree at HT_MAX_LEVELS must then carry one value, 32, through add,
// lookup, head and remove.
TEST_F(TreeInterfaceTest, LimitsOfKeysAndLevels) {
  TreeHolder holder({HT_KEY_TEXT});
  std::string longest(255, 'z');
  std::string over(256, 'z');
  EXPECT_EQ(1, Add(holder.tree, {longest.c_str()}, 1));
  EXPECT_EQ(1, Value(holder.tree, {longest.c_str()}));
  EXPECT_EQ(0, Add(holder.tree, {over.c_str()}, 2));
  EXPECT_EQ(0, Value(holder.tree, {over.c_str()}));
  EXPECT_EQ(0, Remove(holder.tree, {over.c_str()}));
  EXPECT_EQ(1, HTreeGetCount(holder.tree));

  HTreeDesc deepest = {};
  deepest.nLevels = HT_MAX_LEVELS;
  std::vector<const char*> path;
  std::vector<std::string> texts;
  for (int i = 0; i < HT_MAX_LEVELS; ++i) {
    // Even levels are INT16 and odd levels are TEXT, keyed "0", "1" and so on.
    deepest.nKeyType[i] = i % 2 ? HT_KEY_TEXT : HT_KEY_INT16;
    texts.push_back(std::to_string(i));
  }
  // Pointers are taken only after texts stops growing, because push_back may move the strings it
  // holds.
  for (const std::string& text : texts) path.push_back(text.c_str());
  HTreeInfo* tree = HTreeCreate(&deepest);
  ASSERT_NE(nullptr, tree);
  EXPECT_EQ(1, HTreeAddKey(tree, path.data(), 32));
  EXPECT_EQ(32, HTreeGetKeyValue(tree, path.data()));
  const std::vector<BYTE> up(HT_MAX_LEVELS, 1);
  EXPECT_EQ(32, HTreeGetHead(tree, up.data()));
  EXPECT_EQ(32, HTreeRemoveKey(tree, path.data()));
  EXPECT_EQ(0, HTreeGetCount(tree));
  HTreeDrop(tree, nullptr, nullptr);
}

// Every case, and the null desc, must make HTreeCreate return null. Each case writes its type into
// every nKeyType slot, including slots beyond its level count.
TEST_F(TreeInterfaceTest, CreateRefusesUndefinedTypesAndLevelCounts) {
  struct Case {
    int32_t levels;
    int32_t type;
  };
  for (Case c : {Case{0, 12}, Case{-1, 12}, Case{33, 12}, Case{1, 8}, Case{1, 9}, Case{1, 10}, Case{1, 0},
                 Case{1, 13}, Case{2, -4}}) {
    HTreeDesc desc = {};
    desc.nLevels = c.levels;
    for (int i = 0; i < HT_MAX_LEVELS; ++i) desc.nKeyType[i] = c.type;
    EXPECT_EQ(nullptr, HTreeCreate(&desc)) << c.levels << " " << c.type;
  }
  EXPECT_EQ(nullptr, HTreeCreate(nullptr));
}

// An empty key text is refused at either level of a two-level tree, so neither add is counted.
TEST_F(TreeInterfaceTest, EmptyKeysAreRefusedInTreesOfLevels) {
  TreeHolder levels({HT_KEY_TEXT, HT_KEY_TEXT});
  EXPECT_EQ(0, Add(levels.tree, {"", "x"}, 1));
  EXPECT_EQ(0, Add(levels.tree, {"a", ""}, 1));
  EXPECT_EQ(0, HTreeGetCount(levels.tree));
  // A tree of one level keeps the empty key on its root, out of reach of lookups.
  TreeHolder one({HT_KEY_TEXT});
  // The first empty-key add counts and a repeat reports a duplicate, yet lookup still returns 0.
  EXPECT_EQ(1, Add(one.tree, {""}, 1));
  EXPECT_EQ(0, Add(one.tree, {""}, 2));
  EXPECT_EQ(1, HTreeGetCount(one.tree));
  EXPECT_EQ(0, Value(one.tree, {""}));
}

// Each entry point must accept a null tree, path, key text, order array, node array, node or
// query, and return 0 or HT_QUERY_REFUSED. The stored value must still read back at the end.
TEST_F(TreeInterfaceTest, NullArgumentsGiveFailureResults) {
  TreeHolder holder({HT_KEY_TEXT});
  Add(holder.tree, {"a"}, 1);
  const char* nullKey[] = {nullptr};
  const BYTE up[] = {1};
  HTreeNode* nodes[HT_MAX_LEVELS] = {};
  char buffer[256];
  HTreeQuery query;
  // A zeroed query must be refused by HTreeSelect and give 0 from the current-value and
  // current-key reads, at levels 0, 32 and -1.
  std::memset(&query, 0, sizeof query);

  EXPECT_EQ(0, HTreeAddKey(nullptr, nullKey, 1));
  EXPECT_EQ(0, HTreeAddKey(holder.tree, nullptr, 1));
  EXPECT_EQ(0, HTreeAddKey(holder.tree, nullKey, 1));
  EXPECT_EQ(0, HTreeRemoveKey(nullptr, nullKey));
  EXPECT_EQ(0, HTreeRemoveKey(holder.tree, nullKey));
  EXPECT_EQ(0, HTreeGetKeyValue(holder.tree, nullptr));
  EXPECT_EQ(0, HTreeGetKeyValue(holder.tree, nullKey));
  EXPECT_EQ(0, HTreeGetMatchValue(nullptr, nullKey));
  EXPECT_EQ(0, HTreeGetMatchValue(holder.tree, nullKey));
  EXPECT_EQ(0, HTreeGetMatchPosition(holder.tree, nullKey, nodes));
  EXPECT_EQ(0, HTreeGetMatchPosition(holder.tree, nullptr, nullptr));
  EXPECT_EQ(0, HTreeGetHead(nullptr, up));
  EXPECT_EQ(0, HTreeGetHead(holder.tree, nullptr));
  EXPECT_EQ(0, HTreeGetTail(holder.tree, nullptr));
  EXPECT_EQ(0, HTreeGetHeadPosition(holder.tree, up, nullptr));
  EXPECT_EQ(0, HTreeGetTailPosition(nullptr, up, nodes));
  EXPECT_EQ(0, HTreeRemoveHead(nullptr, up));
  EXPECT_EQ(0, HTreeRemoveTail(holder.tree, nullptr));
  EXPECT_EQ(0, HTreeRemoveAt(nullptr, nodes));
  EXPECT_EQ(0, HTreeRemoveAt(holder.tree, nullptr));
  EXPECT_EQ(0, HTreeRemoveAt(holder.tree, nodes));  // null node
  EXPECT_EQ(HT_QUERY_REFUSED, HTreeSelect(nullptr));
  EXPECT_EQ(HT_QUERY_REFUSED, HTreeSelect(&query));
  EXPECT_EQ(0, HTreeGetCurrentValue(nullptr));
  EXPECT_EQ(0, HTreeGetCurrentValue(&query));
  EXPECT_EQ(0, HTreeGetCurrentKey(nullptr, 0, buffer));
  EXPECT_EQ(0, HTreeGetCurrentKey(&query, 0, buffer));
  EXPECT_EQ(0, HTreeGetCurrentKey(&query, 32, buffer));
  EXPECT_EQ(0, HTreeGetCurrentKey(&query, -1, buffer));
  // These return nothing; the test only requires that they return without crashing.
  HTreeGetCurrentPosition(nullptr, nodes);
  HTreeGetCurrentPosition(&query, nullptr);
  EXPECT_EQ(0, HTreeGetNodeKey(holder.tree, nullptr, buffer));
  EXPECT_EQ(0, HTreeGetNodeValue(holder.tree, nullptr));
  EXPECT_EQ(0, HTreeGetNodeValue(nullptr, nullptr));
  EXPECT_EQ(0, HTreeCompact(nullptr));
  EXPECT_EQ(0, HTreeGetCount(nullptr));
  EXPECT_EQ(0, HTreeGetLevel(nullptr));
  EXPECT_EQ(0, HTreeGetDataType(nullptr, 0));
  EXPECT_EQ(0, HTSysInit(nullptr));
  HTreeRemoveAll(nullptr, nullptr, nullptr);
  HTreeDrop(nullptr, nullptr, nullptr);
  EXPECT_EQ(1, Value(holder.tree, {"a"}));
}

// Additions that need fresh memory fail under the cap, and each failure must leave its path
// unreadable. The count must equal 1 plus the successes. The final add of (w0, 2) expects 1, so
// that path must have been refused earlier.
TEST_F(TreeInterfaceTest, ExhaustedPoolFailsTheAdditionAndLeavesTheTree) {
  TreeHolder holder({HT_KEY_TEXT, HT_KEY_DECIMAL});
  Add(holder.tree, {"first", "1"}, 1);
  // Caps the heap at the bytes it already uses, leaving no room to grow.
  arbor::detail::ThePool().SetHeapLimit(arbor::detail::ThePool().Counters().nHeapBytes);
  int failed = 0;
  for (int i = 0; i < 50; ++i) {
    std::string word = "w" + std::to_string(i);
    if (Add(holder.tree, {word.c_str(), "2"}, 2) == 0) {
      ++failed;
      EXPECT_EQ(0, Value(holder.tree, {word.c_str(), "2"}));
    }
  }
  // Setting -1 before the checks lets the last add get memory again.
  arbor::detail::ThePool().SetHeapLimit(-1);
  EXPECT_GT(failed, 0);
  EXPECT_EQ(1 + 50 - failed, HTreeGetCount(holder.tree));
  EXPECT_EQ(1, Value(holder.tree, {"first", "1"}));
  EXPECT_EQ(1, Add(holder.tree, {"w0", "2"}, 3));
}

// After HTSysDestroy an add must fail with 0, while the existing key and the count stay readable.
TEST_F(TreeInterfaceTest, ClosedPoolFailsAdditionsWithoutHarm) {
  TreeHolder holder({HT_KEY_TEXT});
  Add(holder.tree, {"kept"}, 1);
  HTSysDestroy();
  EXPECT_EQ(0, Add(holder.tree, {"new"}, 2));
  EXPECT_EQ(1, Value(holder.tree, {"kept"}));
  EXPECT_EQ(1, HTreeGetCount(holder.tree));
  // The tree is dropped after the pool closed (as the lobby does): its blocks go to the heap.
}

}  // namespace

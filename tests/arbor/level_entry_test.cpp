/*
 * Tests the multi-level store built on the key trie. Each HTLevelEntry owns a trie whose values
 * are references to the entries of the next level, and the entry at the end of a path holds its
 * value and no trie. PathAdd creates the entries along a path, and PathRemove takes one away with
 * or without pruning. LevelCompact drops entries left empty, and LevelFree releases the whole
 * structure.
 */
#include "arbor/level_entry.h"

#include <gtest/gtest.h>

#include "arbor/buffer_pool.h"
#include "pool_fixture.h"

namespace {

using namespace arbor::detail;

class LevelEntryTest : public OpenPoolTest {
 protected:
  void TearDown() override {
    LevelFree(&root_);
    OpenPoolTest::TearDown();
  }
  // Follows a key of at's trie to its child entry. Returns null when the entry has no trie yet or
  // the key is absent, since a missing key gives a zero reference.
  HTLevelEntry* EntryOf(const HTLevelEntry* at, const char* text) {
    if (at->trie == 0) return nullptr;
    BlockRef ref = EntryRef(TrieFindValue(Trie(at->trie), text));
    return ref ? Entry(ref) : nullptr;
  }
  HTLevelEntry root_ = {};
};

// Both paths share the entry under "a"; the root is at level 1 and "a" at level 2. Adding "a","y"
// again keeps the value 20. A pruned removal keeps "a" while "y" remains, then drops it along with
// the last path.
TEST_F(LevelEntryTest, PathsShareTheirFirstLevelKey) {
  const char* ax[] = {"a", "x"};
  const char* ay[] = {"a", "y"};
  EXPECT_EQ(kInsertStored, PathAdd(&root_, ax, 2, 10));
  EXPECT_EQ(kInsertStored, PathAdd(&root_, ay, 2, 20));
  EXPECT_EQ(kInsertPresent, PathAdd(&root_, ay, 2, 30));
  EXPECT_EQ(1, Trie(root_.trie)->count);
  EXPECT_EQ(1, root_.level);
  HTLevelEntry* a = EntryOf(&root_, "a");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(2, a->level);
  EXPECT_EQ(2, Trie(a->trie)->count);
  EXPECT_EQ(10u, StoredValue{EntryOf(a, "x")->value});
  EXPECT_EQ(20u, StoredValue{EntryOf(a, "y")->value});
  EXPECT_EQ(0u, EntryOf(a, "x")->trie);

  StoredValue removed = 0;
  EXPECT_TRUE(PathRemove(&root_, ax, true, &removed));
  EXPECT_EQ(10u, removed);
  ASSERT_NE(nullptr, EntryOf(&root_, "a"));
  EXPECT_EQ(nullptr, EntryOf(EntryOf(&root_, "a"), "x"));
  EXPECT_TRUE(PathRemove(&root_, ay, true, &removed));
  EXPECT_EQ(20u, removed);
  EXPECT_EQ(nullptr, EntryOf(&root_, "a"));
  EXPECT_EQ(0, Trie(root_.trie)->count);
}

// A failed removal writes 0 to removed and leaves the stored path untouched, whether the first key
// or the last key is the one missing.
TEST_F(LevelEntryTest, RemovingAnAbsentPathFails) {
  const char* ax[] = {"a", "x"};
  const char* az[] = {"a", "z"};
  const char* bx[] = {"b", "x"};
  PathAdd(&root_, ax, 2, 1);
  StoredValue removed = 7;
  EXPECT_FALSE(PathRemove(&root_, az, true, &removed));
  EXPECT_FALSE(PathRemove(&root_, bx, true, &removed));
  EXPECT_EQ(0u, removed);
  EXPECT_EQ(1u, StoredValue{EntryOf(EntryOf(&root_, "a"), "x")->value});
}

// Without pruning, the emptied entries stay until LevelCompact is run on the root trie.
TEST_F(LevelEntryTest, CompactionDropsEntriesLeftEmptyWithoutPruning) {
  const char* abc[] = {"a", "b", "c"};
  const char* abd[] = {"a", "b", "d"};
  PathAdd(&root_, abc, 3, 1);
  PathAdd(&root_, abd, 3, 2);
  StoredValue removed = 0;
  PathRemove(&root_, abc, false, &removed);
  PathRemove(&root_, abd, false, &removed);
  ASSERT_NE(nullptr, EntryOf(&root_, "a"));
  LevelCompact(Trie(root_.trie));
  EXPECT_EQ(nullptr, EntryOf(&root_, "a"));
  EXPECT_EQ(0, Trie(root_.trie)->count);
}

// Raises the heap limit 3 bytes at a time until the three-level path fits. Each failing PathAdd
// must undo the entries it made, leaving only "k" at the root.
TEST_F(LevelEntryTest, PathThatRunsOutOfBlocksIsUndone) {
  const char* first[] = {"k", "l", "m"};
  PathAdd(&root_, first, 3, 1);
  const char* path[] = {"key", "level", "more"};
  for (int64_t extra = 0; extra < 2000; extra += 3) {
    int64_t bytes = ThePool().Counters().nHeapBytes;
    ThePool().SetHeapLimit(bytes + extra);
    InsertResult result = PathAdd(&root_, path, 3, 5);
    ThePool().SetHeapLimit(-1);
    if (result == kInsertStored) break;
    ASSERT_EQ(kInsertFailed, result);
    EXPECT_EQ(nullptr, EntryOf(&root_, "key")) << "extra " << extra;
    EXPECT_EQ(1, Trie(root_.trie)->count);
  }
  // This is reached only if one of the attempts within 2000 extra bytes succeeded.
  EXPECT_EQ(5u, StoredValue{EntryOf(EntryOf(EntryOf(&root_, "key"), "level"), "more")->value});
}

}  // namespace

/*
 * Exercises the key trie. TrieInsert stores a value under a key text with one node per character,
 * TrieFindNode and TrieFindValue look it up, and TrieRemove takes a value out, either pruning the
 * emptied nodes or leaving them. TrieCompact later frees what pruning skipped, and TrieFreeAll
 * releases every node. Child arrays grow from one slot to twelve slots while the children are
 * digits, then to full slots, and each node counts the keys below it. Every test runs on a freshly
 * opened pool from OpenPoolTest, which fails the test if any block is still held at the end.
 */
#include "arbor/key_trie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arbor/buffer_pool.h"
#include "pool_fixture.h"

namespace {

using namespace arbor::detail;

class KeyTrieTest : public OpenPoolTest {
 protected:
  // The trie is freed before the pool closes so the fixture's byte check sees every node given
  // back; no callback is passed because the values here are plain numbers.
  void TearDown() override {
    TrieFreeAll(&trie_, nullptr, nullptr);
    OpenPoolTest::TearDown();
  }
  HTreeNode* Find(const char* text) { return TrieFindNode(&trie_, text); }
  // The buffer fits the longest key of 255 characters plus its terminator.
  std::string Text(const HTreeNode* node) {
    char buffer[256];
    KeyText(node, buffer);
    return buffer;
  }
  // Zero-initialised means the empty trie: no root block and a count of zero, the same state
  // TrieFreeAll leaves behind.
  HTKeyTrie trie_ = {};
};

// A node with a single child uses kOneSlot; a second digit child moves "1" to kTwelveSlots.
// keysBelow counts "12" and "13" but not the key "1" held on the node itself, while the trie's
// count covers all three.
TEST_F(KeyTrieTest, DigitChildrenKeepTwelveSlotsAndCountKeysBelow) {
  EXPECT_EQ(kInsertStored, TrieInsert(&trie_, "12", 12));
  EXPECT_EQ(kOneSlot, Find("1")->arrayKind);
  EXPECT_EQ(kInsertStored, TrieInsert(&trie_, "13", 13));
  EXPECT_EQ(kInsertStored, TrieInsert(&trie_, "1", 1));
  HTreeNode* one = Find("1");
  EXPECT_EQ(kTwelveSlots, one->arrayKind);
  EXPECT_EQ(kSeenDigit, one->seen);
  EXPECT_EQ(1u, StoredValue{one->value});
  EXPECT_EQ(2, int32_t{one->keysBelow});
  EXPECT_EQ(2, one->childCount);
  EXPECT_EQ(3, trie_.count);
}

// A non-digit child has no place among the twelve slots, so the node moves to full slots and
// carries over the children it already had.
TEST_F(KeyTrieTest, OtherCharacterGrowsToFullSlotsAndKeepsChildren) {
  for (const char* key : {"12", "13", "1"}) TrieInsert(&trie_, key, 5);
  EXPECT_EQ(kInsertStored, TrieInsert(&trie_, "1a", 7));
  EXPECT_EQ(kFullSlots, Find("1")->arrayKind);
  EXPECT_EQ(5u, TrieFindValue(&trie_, "12"));
  EXPECT_EQ(5u, TrieFindValue(&trie_, "13"));
  EXPECT_EQ(7u, TrieFindValue(&trie_, "1a"));
}

// '%' and '?' are kept as the codes kAnyRun and kAnyOne, and KeyText turns them back into the
// characters.
TEST_F(KeyTrieTest, WildcardsAreStoredCodedAndWrittenBack) {
  TrieInsert(&trie_, "a%", 1);
  TrieInsert(&trie_, "b?c", 2);
  HTreeNode* any = Find("a%");
  ASSERT_NE(nullptr, any);
  EXPECT_EQ(kAnyRun, any->character);
  EXPECT_EQ("a%", Text(any));
  EXPECT_EQ(kAnyOne, Find("b?")->character);
  EXPECT_EQ("b?c", Text(Find("b?c")));
  // The coded bytes themselves read as the wildcards.
  EXPECT_EQ(1u, TrieFindValue(&trie_, "a\xff"));
}

// With only wildcard children the node goes straight to full slots, and seen stays 0 because no
// digit arrived.
TEST_F(KeyTrieTest, WildcardOnlyChildrenGrowToFullSlots) {
  TrieInsert(&trie_, "a%", 1);
  TrieInsert(&trie_, "a?", 2);
  EXPECT_EQ(kFullSlots, Find("a")->arrayKind);
  EXPECT_EQ(0, Find("a")->seen);
}

// Byte 1 and '?' share one slot, so the second insert lands on the first key, reports it present
// and keeps its value of 2.
TEST_F(KeyTrieTest, ByteOneSharesTheSlotOfTheQuestionMark) {
  TrieInsert(&trie_, "a?", 2);
  EXPECT_EQ(kInsertPresent, TrieInsert(&trie_, "a\x01", 3));
  EXPECT_EQ(1, Find("a")->childCount);
  EXPECT_EQ(2u, TrieFindValue(&trie_, "a\x01"));
  EXPECT_EQ(1, trie_.count);
}

// A repeated insert reports kInsertPresent and leaves both the first value and the count
// unchanged.
TEST_F(KeyTrieTest, InsertingAnExistingKeyKeepsItsValue) {
  EXPECT_EQ(kInsertStored, TrieInsert(&trie_, "word", 1));
  EXPECT_EQ(kInsertPresent, TrieInsert(&trie_, "word", 2));
  EXPECT_EQ(1u, TrieFindValue(&trie_, "word"));
  EXPECT_EQ(1, trie_.count);
}

// Pruning frees node "12" but keeps "1" while keys hang below it, clearing only its value. Once
// "13" and "1a" are gone, "1" goes too and the root has no children left.
TEST_F(KeyTrieTest, RemovalWithPruningFreesOnlyWhatLeadsNowhere) {
  for (const char* key : {"12", "13", "1", "1a"}) TrieInsert(&trie_, key, 9);
  StoredValue removed = 0;
  EXPECT_TRUE(TrieRemove(&trie_, "12", true, &removed));
  EXPECT_EQ(9u, removed);
  EXPECT_EQ(nullptr, Find("12"));
  EXPECT_EQ(2, Find("1")->childCount);
  EXPECT_TRUE(TrieRemove(&trie_, "1", true, &removed));
  ASSERT_NE(nullptr, Find("1"));  // 13 and 1a hang below it
  EXPECT_EQ(0u, StoredValue{Find("1")->value});
  EXPECT_EQ(2, int32_t{Find("1")->keysBelow});
  EXPECT_EQ(2, trie_.count);
  EXPECT_TRUE(TrieRemove(&trie_, "13", true, &removed));
  EXPECT_TRUE(TrieRemove(&trie_, "1a", true, &removed));
  EXPECT_EQ(nullptr, Find("1"));
  EXPECT_EQ(0, Node(trie_.root)->childCount);
  EXPECT_EQ(0, trie_.count);
}

// Each failed removal writes 0 to removed. "ab" is a path node with no value, so removing it fails
// and the node stays.
TEST_F(KeyTrieTest, RemovingAbsentOrValuelessKeysChangesNothing) {
  TrieInsert(&trie_, "abc", 1);
  StoredValue removed = 5;
  for (const char* key : {"ab", "abcd", "x", ""}) {
    EXPECT_FALSE(TrieRemove(&trie_, key, true, &removed)) << key;
    EXPECT_EQ(0u, removed);
  }
  EXPECT_EQ(1, trie_.count);
  EXPECT_NE(nullptr, Find("ab"));
}

// The empty key counts in the trie, but neither TrieFindNode nor TrieRemove reaches it, and
// TrieFreeAll hands the callback only the value 6, not the empty key's 4.
TEST_F(KeyTrieTest, EmptyKeyLivesOnTheRootOutOfReach) {
  EXPECT_EQ(kInsertStored, TrieInsert(&trie_, "", 4));
  EXPECT_EQ(kInsertPresent, TrieInsert(&trie_, "", 5));
  EXPECT_EQ(1, trie_.count);
  EXPECT_EQ(nullptr, Find(""));
  StoredValue removed = 0;
  EXPECT_FALSE(TrieRemove(&trie_, "", true, &removed));
  TrieInsert(&trie_, "k", 6);
  std::vector<StoredValue> seen;
  TrieFreeAll(
      &trie_, [](StoredValue value, void* user) { static_cast<std::vector<StoredValue>*>(user)->push_back(value); },
      &seen);
  EXPECT_EQ(std::vector<StoredValue>{6}, seen);
  EXPECT_EQ(0u, trie_.root);
  EXPECT_EQ(0, trie_.count);
}

// Removals without pruning leave the dead nodes in place; TrieCompact frees them and returns the
// root to kNoArray with no children and no seen flags.
TEST_F(KeyTrieTest, CompactionFreesDeadBranchesAndReturnsEmptyArrays) {
  for (const char* key : {"12", "1x", "abc"}) TrieInsert(&trie_, key, 1);
  StoredValue removed = 0;
  TrieRemove(&trie_, "12", false, &removed);
  TrieRemove(&trie_, "1x", false, &removed);
  TrieRemove(&trie_, "abc", false, &removed);
  EXPECT_NE(nullptr, Find("abc"));  // without pruning the nodes stay
  int64_t before = ThePool().Counters().nHeapBytes;
  TrieCompact(&trie_);
  EXPECT_EQ(nullptr, Find("1"));
  EXPECT_EQ(nullptr, Find("a"));
  HTreeNode* root = Node(trie_.root);
  EXPECT_EQ(kNoArray, root->arrayKind);
  EXPECT_EQ(0, root->childCount);
  EXPECT_EQ(0, root->seen);
  EXPECT_EQ(before, ThePool().Counters().nHeapBytes);  // the pool keeps its own sizes idle
  // The root can start again from twelve slots.
  TrieInsert(&trie_, "5", 1);
  // It is the second digit child that moves a node past a single slot, so the root ends at twelve
  // slots again.
  TrieInsert(&trie_, "6", 1);
  EXPECT_EQ(kTwelveSlots, root->arrayKind);
}

// The heap limit rises 4 bytes at a time above current use until the long insert fits. Every
// attempt that fails must leave the count, the children of "ab" and its value exactly as they
// were.
TEST_F(KeyTrieTest, InsertionThatRunsOutOfBlocksLeavesTheTrieAsItWas) {
  TrieInsert(&trie_, "ab", 1);
  for (int64_t extra = 0; extra < 400; extra += 4) {
    HTKeyTrie before = trie_;
    ThePool().SetHeapLimit(ThePool().Counters().nHeapBytes + extra);
    InsertResult result = TrieInsert(&trie_, "abcdefghijklmnop", 2);
    // The limit is lifted before the checks so that lookups and the next round's measurement run
    // without it.
    ThePool().SetHeapLimit(-1);
    if (result == kInsertStored) {
      EXPECT_EQ(2u, TrieFindValue(&trie_, "abcdefghijklmnop"));
      break;
    }
    ASSERT_EQ(kInsertFailed, result);
    EXPECT_EQ(before.count, trie_.count);
    EXPECT_EQ(nullptr, Find("abc")) << "extra " << extra;
    EXPECT_EQ(0, Find("ab")->childCount);
    EXPECT_EQ(1u, TrieFindValue(&trie_, "ab"));
  }
}

// The leaf's depth equals the key length of 255, and KeyText writes the whole key back.
TEST_F(KeyTrieTest, LongestKeyHas255Characters) {
  std::string longest(255, 'k');
  EXPECT_EQ(kInsertStored, TrieInsert(&trie_, longest.c_str(), 3));
  HTreeNode* leaf = Find(longest.c_str());
  ASSERT_NE(nullptr, leaf);
  EXPECT_EQ(255, leaf->depth);
  EXPECT_EQ(longest, Text(leaf));
  StoredValue removed = 0;
  EXPECT_TRUE(TrieRemove(&trie_, longest.c_str(), true, &removed));
}

}  // namespace

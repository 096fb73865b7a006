// One level's trie: insertion, lookup, removal with pruning, compaction and freeing.
//
// Texts here are stored texts (already normalised, at most 255 bytes). A key's value sits in the
// node of its last character; 0 there means no key ends at the node. The empty key is kept on
// the root, counted once, and reached by no lookup.
#pragma once

#include <cstdint>

#include "arbor/trie_node.h"

#pragma pack(push, 1)
struct HTKeyTrie {
  arbor::detail::BlockRef root;  // 0 while the trie is empty
  int32_t count;                 // keys stored in this trie
};
#pragma pack(pop)
static_assert(sizeof(HTKeyTrie) == 8, "a level trie is an 8-byte pool block");

namespace arbor::detail {

constexpr int32_t kTrieSize = 8;

enum InsertResult { kInsertFailed = -1, kInsertPresent = 0, kInsertStored = 1 };

// kInsertStored when the key was new or held no value, kInsertPresent when it holds a value
// (nothing changes), kInsertFailed when the pool has no block (nothing changes either).
InsertResult TrieInsert(HTKeyTrie* trie, const char* text, StoredValue value);
HTreeNode* TrieFindNode(const HTKeyTrie* trie, const char* text);
StoredValue TrieFindValue(const HTKeyTrie* trie, const char* text);
// Removes the key's value; with `prune`, nodes left leading nowhere are freed. False when the
// key is absent or holds no value.
bool TrieRemove(HTKeyTrie* trie, const char* text, bool prune, StoredValue* removed);
// Frees the nodes of a tree of one level that hold no value and lead nowhere.
void TrieCompact(HTKeyTrie* trie);

typedef void (*ValueVisitor)(StoredValue value, void* user);
// Hands every value below the root to `visitor` (when given) and frees every node.
void TrieFreeAll(HTKeyTrie* trie, ValueVisitor visitor, void* user);

// Calls `fn(childRef)` for each child of the node, in slot order.
template <typename Fn>
void ForEachChild(const HTreeNode* node, Fn fn) {
  const BlockRef* slots = Slots(node);
  for (int i = 0, n = SlotCount(node->arrayKind); i < n; ++i) {
    if (slots[i] != 0) fn(slots[i]);
  }
}

}  // namespace arbor::detail

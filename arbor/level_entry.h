// Level entries: the links from a stored key of one level to the trie of the next, and the key
// paths of a tree of several levels built on them.
#pragma once

#include <cstdint>

#include "arbor/key_trie.h"

#pragma pack(push, 1)
struct HTLevelEntry {
  arbor::detail::BlockRef trie;  // the next level's trie; 0 in the entries of the last level
  uint8_t level;                 // own level + 1, set when the trie is created
  arbor::detail::StoredValue value;  // the path's value, in the entries of the last level
};
#pragma pack(pop)
static_assert(sizeof(HTLevelEntry) == 5 + sizeof(uintptr_t), "a level entry is a 9-byte pool block, widened by its value");

namespace arbor::detail {

constexpr int32_t kEntrySize = sizeof(HTLevelEntry);

inline HTLevelEntry* Entry(BlockRef ref) { return Deref<HTLevelEntry>(ref); }
// A node's value in a tree of levels: the reference of its entry.
inline BlockRef EntryRef(StoredValue value) { return static_cast<BlockRef>(value); }
inline HTKeyTrie* Trie(BlockRef ref) { return Deref<HTKeyTrie>(ref); }

// Adds the path of `levels` stored texts (none empty) under the root entry: kInsertStored,
// kInsertPresent when the path holds a value, or kInsertFailed when the pool has no block (what
// the call made is undone).
InsertResult PathAdd(HTLevelEntry* root, const char* const* texts, int levels, StoredValue value);
// Removes the path's value; with `prune`, entries and keys left empty go too.
bool PathRemove(HTLevelEntry* entry, const char* const* texts, bool prune, StoredValue* removed);
// Frees the entry's trie and every entry below it (not the entry itself).
void LevelFree(HTLevelEntry* entry);
// Frees keys that lead to empty entries, level by level.
void LevelCompact(HTKeyTrie* trie);

}  // namespace arbor::detail

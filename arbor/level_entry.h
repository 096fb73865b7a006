// Level entries: the links from a stored key of one level to the trie of the next, and the key
// paths of a tree of several levels built on them.
#pragma once

#include <cstdint>

#include "arbor/key_trie.h"

#pragma pack(push, 1)
struct HTLevelEntry {
  arbor::detail::BlockRef trie;  // the next level's trie; 0 in the entries of the last level
  uint8_t level;                 // own level + 1, set when the trie is created
  uint32_t value;                // the path's value, in the entries of the last level
};
#pragma pack(pop)
static_assert(sizeof(HTLevelEntry) == 9, "a level entry is a 9-byte pool block");

namespace arbor::detail {

constexpr int32_t kEntrySize = 9;

inline HTLevelEntry* Entry(BlockRef ref) { return Deref<HTLevelEntry>(ref); }
inline HTKeyTrie* Trie(BlockRef ref) { return Deref<HTKeyTrie>(ref); }

// Adds the path of `levels` stored texts (none empty) under the root entry: kInsertStored,
// kInsertPresent when the path holds a value, or kInsertFailed when the pool has no block (what
// the call made is undone).
InsertResult PathAdd(HTLevelEntry* root, const char* const* texts, int levels, uint32_t value);
// Removes the path's value; with `prune`, entries and keys left empty go too.
bool PathRemove(HTLevelEntry* entry, const char* const* texts, bool prune, uint32_t* removed);
// Frees the entry's trie and every entry below it (not the entry itself).
void LevelFree(HTLevelEntry* entry);
// Frees keys that lead to empty entries, level by level.
void LevelCompact(HTKeyTrie* trie);

}  // namespace arbor::detail

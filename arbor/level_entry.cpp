/*
 * Builds trees of several levels out of level tries, where a stored key's value is the pool
 * reference of an entry. That entry either links to the next level's trie or, at the last level,
 * holds the path's value. PathAdd descends creating tries and entries as it goes, while PathRemove
 * recurses and prunes on the way back up. FreeEntryValue, used as the trie visitor, frees an entry
 * with everything beneath it.
 */
#include "arbor/level_entry.h"

#include <cstring>

#include "arbor/arbor.h"
#include "arbor/buffer_pool.h"

namespace arbor::detail {

namespace {

BlockRef NewEntry() {
  BlockRef ref = PoolAlloc(kEntrySize);
  if (ref != 0) std::memset(Entry(ref), 0, sizeof(HTLevelEntry));
  return ref;
}

// Serves as a ValueVisitor; 0 marks a node where no key ends.
void FreeEntryValue(StoredValue value, void*) {
  if (value == 0) return;
  LevelFree(Entry(EntryRef(value)));
  PoolFree(EntryRef(value), kEntrySize);
}

// An entry leads nowhere when it holds no value and no key below it.
bool TrieIsEmpty(BlockRef trie) { return trie == 0 || Trie(trie)->count == 0; }

// The next level is compacted before its entry is judged, so an entry whose subtree empties in
// this pass is freed in the same pass.
void CompactLevelBelow(HTKeyTrie* trie, HTreeNode* node) {
  ForEachChild(node, [&](BlockRef childRef) {
    HTreeNode* child = Node(childRef);
    CompactLevelBelow(trie, child);
    if (child->value == 0) return;  // a node without an entry stays
    HTLevelEntry* entry = Entry(EntryRef(child->value));
    if (entry->trie != 0) LevelCompact(Trie(entry->trie));
    if (entry->value == 0 && TrieIsEmpty(entry->trie) && child->childCount == 0) {
      FreeEntryValue(child->value, nullptr);
      --trie->count;
      Detach(node, childRef);
      FreeNode(childRef);
    }
  });
  DropEmptyArray(node);
}

}  // namespace

InsertResult PathAdd(HTLevelEntry* root, const char* const* texts, int levels, StoredValue value) {
  if (levels <= 0) return kInsertPresent;
  HTLevelEntry* at = root;
  // The shallowest entry this call created: undoing it undoes everything below.
  HTKeyTrie* madeIn = nullptr;
  int madeLevel = -1;
  BlockRef made = 0;
  auto undo = [&] {
    if (made == 0) return kInsertFailed;
    StoredValue removed = 0;
    // Pruning also frees the trie nodes that the key's insertion added.
    TrieRemove(madeIn, texts[madeLevel], true, &removed);
    FreeEntryValue(made, nullptr);
    return kInsertFailed;
  };
  for (int i = 0;; ++i) {
    if (at->trie == 0) {
      BlockRef trie = PoolAlloc(kTrieSize);
      if (trie == 0) return undo();
      std::memset(Trie(trie), 0, sizeof(HTKeyTrie));
      at->trie = trie;
      at->level = static_cast<uint8_t>(i + 1);
    }
    HTKeyTrie* trie = Trie(at->trie);
    BlockRef entryRef = EntryRef(TrieFindValue(trie, texts[i]));
    if (entryRef == 0) {
      entryRef = NewEntry();
      if (entryRef == 0) return undo();
      if (TrieInsert(trie, texts[i], entryRef) != kInsertStored) {
        PoolFree(entryRef, kEntrySize);
        return undo();
      }
      if (made == 0) {
        made = entryRef;
        madeIn = trie;
        madeLevel = i;
      }
    }
    HTLevelEntry* entry = Entry(entryRef);
    // With levels 2 and texts "+5" and "ab", the root's trie (level 1) gets "+5". That key's entry
    // gets a trie (level 2) holding "ab", and the entry of "ab" takes the value.
    if (levels == at->level) {
      if (entry->value != 0) return kInsertPresent;
      entry->value = value;
      return kInsertStored;
    }
    // Levels are fixed per tree, so the entry of a level before the last always leads on.
    if (at->level > levels || i + 1 >= levels) return undo();
    at = entry;
  }
}

bool PathRemove(HTLevelEntry* entry, const char* const* texts, bool prune, StoredValue* removed) {
  *removed = 0;
  // No trie marks the last level, so the value is handed back here.
  if (entry->trie == 0) {
    *removed = entry->value;
    entry->value = 0;
    return true;
  }
  HTKeyTrie* trie = Trie(entry->trie);
  // An entry whose level is k holds the keys of texts[k - 1], so the root reads texts[0].
  const char* text = texts[entry->level - 1];
  BlockRef childRef = EntryRef(TrieFindValue(trie, text));
  if (childRef == 0) return false;
  HTLevelEntry* child = Entry(childRef);
  if (!PathRemove(child, texts, prune, removed)) return false;
  // A last-level entry has no trie, so once its value is taken it counts as empty and is always
  // removed when pruning.
  if (prune && TrieIsEmpty(child->trie)) {
    StoredValue dropped = 0;
    TrieRemove(trie, text, true, &dropped);
    // The child's trie, emptied, still holds its root node: it goes with the entry.
    FreeEntryValue(childRef, nullptr);
  }
  return true;
}

void LevelFree(HTLevelEntry* entry) {
  if (entry->trie == 0) return;
  TrieFreeAll(Trie(entry->trie), FreeEntryValue, nullptr);
  PoolFree(entry->trie, kTrieSize);
  entry->trie = 0;
}

void LevelCompact(HTKeyTrie* trie) {
  if (trie->root != 0) CompactLevelBelow(trie, Node(trie->root));
}

}  // namespace arbor::detail

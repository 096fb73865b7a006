// The exported functions of Arbor.dll.
#include "arbor/arbor.h"

#include <cstring>
#include <new>
#include <string>

#include "arbor/buffer_pool.h"
#include "arbor/key_normalise.h"
#include "arbor/key_trie.h"
#include "arbor/level_entry.h"
#include "arbor/query_walk.h"
#include "arbor/trie_node.h"
#include "platform/win32/kernel/processes/module.h"

using namespace arbor::detail;

namespace {

// bufpool.ini sits beside the library itself.
std::string LibraryFolder() {
  // The buffer has one byte beyond MAX_PATH and is zeroed, so the path is terminated even when
  // GetModuleFileNameA fills MAX_PATH characters.
  char path[MAX_PATH + 1] = {};
  HMODULE self = GetModuleHandleA("Arbor.dll");
  DWORD length = self ? GetModuleFileNameA(self, path, MAX_PATH) : 0;
  // A result of MAX_PATH or more means a truncated path. The empty folder returned here makes the
  // pool read no bufpool.ini.
  if (length == 0 || length >= MAX_PATH) return std::string();
  // The last backslash separates folder from file, so a path like C:\libs\Arbor.dll yields
  // C:\libs.
  char* slash = std::strrchr(path, '\\');
  if (!slash) return std::string();
  *slash = '\0';
  return path;
}

bool ValidTree(const HTreeInfo* tree) {
  // Every export checks this first; the level count must lie in 1..32 because it bounds every
  // per-level array.
  return tree && tree->pRoot && tree->nLevels >= 1 && tree->nLevels <= HT_MAX_LEVELS;
}

bool MultiLevel(const HTreeInfo* tree) { return tree->nLevels > 1; }
// Which cast is right depends only on nLevels: one level roots an HTKeyTrie, several an
// HTLevelEntry (see HTreeCreate).
HTKeyTrie* RootTrie(HTreeInfo* tree) { return static_cast<HTKeyTrie*>(tree->pRoot); }
HTLevelEntry* RootEntry(HTreeInfo* tree) { return static_cast<HTLevelEntry*>(tree->pRoot); }

// The stored texts of a key path, each level normalised by its type.
struct StoredPath {
  char text[HT_MAX_LEVELS][HT_MAX_KEY_LEN + 1];
  const char* level[HT_MAX_LEVELS];
};

bool Normalise(const HTreeInfo* tree, const char* const* keys, StoredPath* path) {
  if (!keys) return false;
  for (int i = 0; i < tree->nLevels; ++i) {
    // A null key array, a null key or a failed normalisation refuses the whole path before
    // anything is stored.
    if (!keys[i] || !NormaliseKey(keys[i], tree->nKeyType[i], path->text[i])) return false;
    // An empty key in a tree of levels would be kept on a trie's root, where no path reaches it.
    if (MultiLevel(tree) && path->text[i][0] == '\0') return false;
    // The level pointers point into this same record, so a copied StoredPath would still point at
    // the original's texts.
    path->level[i] = path->text[i];
  }
  return true;
}

// The stored texts of the path that ends in the given nodes, one per level.
bool PathOfNodes(const HTreeInfo* tree, HTreeNode* const* nodes, StoredPath* path) {
  // Reads the stored texts back from the nodes, so a removal by position goes through the same
  // path removal as a removal by keys. All nLevels nodes must be non-null.
  if (!nodes) return false;
  for (int i = 0; i < tree->nLevels; ++i) {
    if (!nodes[i]) return false;
    KeyText(nodes[i], path->text[i]);
    path->level[i] = path->text[i];
  }
  return true;
}

// A query that stops at its first result.
void FirstResultQuery(HTreeInfo* tree, HTreeQuery* query) {
  // Zeroing leaves every level in HT_SELECT_ALL with null keys; callers then set the modes, keys
  // and order they need.
  std::memset(query, 0, sizeof *query);
  query->pTree = tree;
  // A limit of one result plus a callback that returns 0 stops the walk at the first result either
  // way.
  query->bLimit = 1;
  query->nMaxResult = 1;
  query->pfnCallback = HTreeFilterProc;
}

// Runs a single-result query; the result's last node, or null.
HTreeNode* FirstResult(HTreeQuery* query) {
  // The run's return value is not used; a result is judged only by nResultCount, and nCurLevel
  // gives the level of the result's last node.
  RunQuery(query);
  if (query->nResultCount == 0) return nullptr;
  int level = query->nCurLevel;
  if (level < 0 || level >= HT_MAX_LEVELS) return nullptr;
  return query->pCurNode[level];
}

HTreeNode* Head(HTreeInfo* tree, const BYTE* ascending, bool invert, HTreeQuery* query) {
  if (!ValidTree(tree) || !ascending) return nullptr;
  FirstResultQuery(tree, query);
  for (int i = 0; i < tree->nLevels; ++i) {
    query->nMode[i] = HT_SELECT_ALL;
    // Inverting maps 0 to 1 and any nonzero to 0, so {1,0} becomes {0,1} and the same first-result
    // walk finds the tail instead of the head.
    query->bAscending[i] = invert ? (ascending[i] == 0 ? 1 : 0) : ascending[i];
  }
  return FirstResult(query);
}

HTreeNode* MatchFirst(HTreeInfo* tree, const char* const* texts, HTreeQuery* query) {
  if (!ValidTree(tree) || !texts) return nullptr;
  FirstResultQuery(tree, query);
  for (int i = 0; i < tree->nLevels; ++i) {
    // Match mode treats the caller's texts as input for stored wildcard keys.
    query->nMode[i] = HT_SELECT_MATCH;
    query->pszKey[i] = texts[i];
  }
  return FirstResult(query);
}

void CopyPosition(const HTreeQuery* query, HTreeNode** nodes) {
  int last = query->nCurLevel;
  // Copies nodes 0..nCurLevel, at most 32; the caller's array must hold that many. A negative
  // nCurLevel copies nothing.
  if (last >= HT_MAX_LEVELS) last = HT_MAX_LEVELS - 1;
  for (int i = 0; i <= last; ++i) nodes[i] = query->pCurNode[i];
}

// Removes a path given by stored texts, pruning what it leaves empty; the removed value.
bool RemoveStored(HTreeInfo* tree, const StoredPath& path, StoredValue* removed) {
  // A one-level trie keeps its own count, so nCount changes only for trees of several levels.
  if (!MultiLevel(tree)) return TrieRemove(RootTrie(tree), path.level[0], true, removed);
  if (!PathRemove(RootEntry(tree), path.level, true, removed)) return false;
  if (*removed != 0) --tree->nCount;
  return true;
}

HTValue RemoveFound(HTreeInfo* tree, const HTreeQuery& query, HTreeNode* found) {
  if (!found) return 0;
  StoredPath path;
  // The nodes come from the query's pCurNode as the Head walk left it. Both "not found" and a
  // stored 0 give back 0.
  if (!PathOfNodes(tree, query.pCurNode, &path)) return 0;
  StoredValue removed = 0;
  return RemoveStored(tree, path, &removed) ? static_cast<HTValue>(removed) : 0;
}

void FreeKeys(HTreeInfo* tree) {
  if (MultiLevel(tree)) {
    LevelFree(RootEntry(tree));
    // The root entry itself stays allocated for later adds; zeroing makes it an empty root again.
    // HTreeDrop deletes it.
    std::memset(RootEntry(tree), 0, sizeof(HTLevelEntry));
  } else {
    TrieFreeAll(RootTrie(tree), nullptr, nullptr);
  }
  tree->nCount = 0;
}

}  // namespace

extern "C" {

int32_t HTSysInit(const HTSysConfig* config) noexcept {
  if (!config) return 0;
  // The folder is set before Init so that units created afterwards read their limits from
  // bufpool.ini.
  ThePool().SetProfileFolder(LibraryFolder());
  return ThePool().Init(*config);
}

void HTSysCheck() noexcept { ThePool().Check(); }

int32_t HTSysDestroy() noexcept { return ThePool().Destroy(); }

HTreeInfo* HTreeCreate(const HTreeDesc* desc) noexcept {
  // Levels and key types are checked before anything is allocated, so a refusal has nothing to
  // undo.
  if (!desc || desc->nLevels < 1 || desc->nLevels > HT_MAX_LEVELS) return nullptr;
  for (int i = 0; i < desc->nLevels; ++i) {
    if (!IsKnownKeyType(desc->nKeyType[i])) return nullptr;
  }
  HTreeInfo* tree = new (std::nothrow) HTreeInfo();
  if (!tree) return nullptr;
  tree->nLevels = desc->nLevels;
  for (int i = 0; i < desc->nLevels; ++i) tree->nKeyType[i] = desc->nKeyType[i];
  // This choice fixes the type behind pRoot for the tree's life; MultiLevel and the root casts
  // rely on it.
  if (desc->nLevels == 1) {
    tree->pRoot = new (std::nothrow) HTKeyTrie();
  } else {
    tree->pRoot = new (std::nothrow) HTLevelEntry();
  }
  // If the root cannot be allocated, the half-built tree is deleted, so a null return owns
  // nothing.
  if (!tree->pRoot) {
    delete tree;
    return nullptr;
  }
  return tree;
}

int32_t HTreeGetDataType(const HTreeInfo* tree, int32_t level) noexcept {
  // Key types start at 1, so 0 means a bad tree or level.
  if (!ValidTree(tree) || level < 0 || level >= tree->nLevels) return 0;
  return tree->nKeyType[level];
}

int32_t HTreeGetLevel(const HTreeInfo* tree) noexcept { return ValidTree(tree) ? tree->nLevels : 0; }

BYTE HTreeAddKey(HTreeInfo* tree, const char* const* keys, HTValue value) noexcept {
  if (!ValidTree(tree)) return 0;
  StoredPath path;
  if (!Normalise(tree, keys, &path)) return 0;
  StoredValue stored = static_cast<StoredValue>(value);
  // A one-level trie counts its own keys.
  if (!MultiLevel(tree)) return TrieInsert(RootTrie(tree), path.level[0], stored) == kInsertStored ? 1 : 0;
  // Only kInsertStored counts as an added path; any other insert result returns 0 and leaves
  // nCount unchanged.
  if (PathAdd(RootEntry(tree), path.level, tree->nLevels, stored) != kInsertStored) return 0;
  ++tree->nCount;
  return 1;
}

HTValue HTreeRemoveKey(HTreeInfo* tree, const char* const* keys) noexcept {
  if (!ValidTree(tree)) return 0;
  StoredPath path;
  if (!Normalise(tree, keys, &path)) return 0;
  StoredValue removed = 0;
  // A return of 0 does not distinguish "not found" from a stored value of 0.
  return RemoveStored(tree, path, &removed) ? static_cast<HTValue>(removed) : 0;
}

HTValue HTreeGetKeyValue(HTreeInfo* tree, const char* const* keys) noexcept {
  if (!ValidTree(tree) || !keys) return 0;
  // A single level skips the query walk: the key is normalised and looked up directly in the trie.
  if (!MultiLevel(tree)) {
    char stored[HT_MAX_KEY_LEN + 1];
    if (!keys[0] || !NormaliseKey(keys[0], tree->nKeyType[0], stored)) return 0;
    return static_cast<HTValue>(TrieFindValue(RootTrie(tree), stored));
  }
  HTreeQuery query;
  FirstResultQuery(tree, &query);
  for (int i = 0; i < tree->nLevels; ++i) {
    query.nMode[i] = HT_SELECT_EXACT;
    query.bAscending[i] = 1;
    // The caller's raw texts go in; exact mode compares each one with its normalised form against
    // the stored key.
    query.pszKey[i] = keys[i];
  }
  return NodeValue(tree, FirstResult(&query));
}

HTValue HTreeGetMatchValue(HTreeInfo* tree, const char* const* texts) noexcept {
  HTreeQuery query;
  return NodeValue(tree, MatchFirst(tree, texts, &query));
}

BYTE HTreeGetMatchPosition(HTreeInfo* tree, const char* const* texts, HTreeNode** nodes) noexcept {
  if (!nodes) return 0;
  HTreeQuery query;
  // The nodes array is written only when a match is found.
  if (!MatchFirst(tree, texts, &query)) return 0;
  CopyPosition(&query, nodes);
  return 1;
}

HTValue HTreeGetHead(HTreeInfo* tree, const BYTE* ascending) noexcept {
  HTreeQuery query;
  return NodeValue(tree, Head(tree, ascending, false, &query));
}

HTValue HTreeGetTail(HTreeInfo* tree, const BYTE* ascending) noexcept {
  HTreeQuery query;
  // Same walk as HTreeGetHead, with every level's order inverted.
  return NodeValue(tree, Head(tree, ascending, true, &query));
}

BYTE HTreeGetHeadPosition(HTreeInfo* tree, const BYTE* ascending, HTreeNode** nodes) noexcept {
  if (!nodes) return 0;
  HTreeQuery query;
  if (!Head(tree, ascending, false, &query)) return 0;
  CopyPosition(&query, nodes);
  return 1;
}

BYTE HTreeGetTailPosition(HTreeInfo* tree, const BYTE* ascending, HTreeNode** nodes) noexcept {
  if (!nodes) return 0;
  HTreeQuery query;
  if (!Head(tree, ascending, true, &query)) return 0;
  CopyPosition(&query, nodes);
  return 1;
}

HTValue HTreeRemoveHead(HTreeInfo* tree, const BYTE* ascending) noexcept {
  HTreeQuery query;
  HTreeNode* found = Head(tree, ascending, false, &query);
  return RemoveFound(tree, query, found);
}

HTValue HTreeRemoveTail(HTreeInfo* tree, const BYTE* ascending) noexcept {
  HTreeQuery query;
  HTreeNode* found = Head(tree, ascending, true, &query);
  return RemoveFound(tree, query, found);
}

int32_t HTreeRemoveAt(HTreeInfo* tree, HTreeNode* const* nodes) noexcept {
  if (!ValidTree(tree)) return 0;
  StoredPath path;
  StoredValue removed = 0;
  bool done = PathOfNodes(tree, nodes, &path) && RemoveStored(tree, path, &removed);
  // The return value depends on the tree shape. For one level it is 1 or 0. For several it is the
  // count afterwards, even on failure: with 3 paths, a removal returns 2 and a failed one returns
  // 3.
  if (!MultiLevel(tree)) return done ? 1 : 0;
  return tree->nCount;
}

int32_t HTreeSelect(HTreeQuery* query) noexcept {
  // A null query or invalid tree is refused before RunQuery, and no callback is called.
  if (!query || !ValidTree(query->pTree)) return HT_QUERY_REFUSED;
  return RunQuery(query);
}

// Returning 0 stops the run; FirstResultQuery uses this to end at the first result.
BYTE HTreeFilterProc(HTreeQuery*) noexcept { return 0; }

HTValue HTreeGetCurrentValue(const HTreeQuery* query) noexcept {
  if (!query || !ValidTree(query->pTree)) return 0;
  int level = query->nCurLevel;
  if (level < 0 || level >= HT_MAX_LEVELS) return 0;
  // The current result's value lives on its node at nCurLevel, the deepest level the walk reached.
  return NodeValue(query->pTree, query->pCurNode[level]);
}

int32_t HTreeGetCurrentKey(const HTreeQuery* query, int32_t level, char* buffer) noexcept {
  // The buffer must hold HT_MAX_KEY_LEN + 1 bytes.
  if (!query || !buffer || level < 0 || level >= HT_MAX_LEVELS || !query->pCurNode[level]) return 0;
  KeyText(query->pCurNode[level], buffer);
  return 1;
}

void HTreeGetCurrentPosition(const HTreeQuery* query, HTreeNode** nodes) noexcept {
  if (!query || !nodes || query->nCurLevel < 0) return;
  CopyPosition(query, nodes);
}

// The tree is not consulted; the key text comes from the node alone.
int32_t HTreeGetNodeKey(const HTreeInfo*, const HTreeNode* node, char* buffer) noexcept {
  if (!node || !buffer) return 0;
  KeyText(node, buffer);
  return 1;
}

HTValue HTreeGetNodeValue(const HTreeInfo* tree, const HTreeNode* node) noexcept {
  if (!ValidTree(tree)) return 0;
  return NodeValue(tree, node);
}

int32_t HTreeCompact(HTreeInfo* tree) noexcept {
  if (!ValidTree(tree)) return 0;
  if (!MultiLevel(tree)) {
    TrieCompact(RootTrie(tree));
  } else if (RootEntry(tree)->trie != 0) {
    LevelCompact(Trie(RootEntry(tree)->trie));
  }
  return 0;
}

int32_t HTreeGetCount(const HTreeInfo* tree) noexcept {
  if (!ValidTree(tree)) return 0;
  // Several levels count paths in nCount; a single level reads its trie's count.
  return MultiLevel(tree) ? tree->nCount : static_cast<const HTKeyTrie*>(tree->pRoot)->count;
}

void HTreeRemoveAll(HTreeInfo* tree, HTreeCallback callback, void* userData) noexcept {
  if (!ValidTree(tree)) return;
  if (callback) {
    HTreeQuery query;
    std::memset(&query, 0, sizeof query);
    query.pTree = tree;
    // bLimit stays 0 from the memset, so no result limit applies. Each path is visited in
    // ascending order, and the callback sees every value before the keys are freed.
    query.nMaxResult = 2147483647;
    query.pfnCallback = callback;
    query.pUserData = userData;
    for (int i = 0; i < tree->nLevels; ++i) {
      query.nMode[i] = HT_SELECT_ALL;
      query.bAscending[i] = 1;
    }
    RunQuery(&query);
  }
  // The keys are freed even when the callback stopped the walk early.
  FreeKeys(tree);
}

void HTreeDrop(HTreeInfo* tree, HTreeCallback callback, void* userData) noexcept {
  if (!ValidTree(tree)) return;
  HTreeRemoveAll(tree, callback, userData);
  // The root is deleted with the type that HTreeCreate chose, and only after RemoveAll has emptied
  // it; the tree pointer is invalid afterwards.
  if (MultiLevel(tree)) {
    delete RootEntry(tree);
  } else {
    delete RootTrie(tree);
  }
  delete tree;
}

}  // extern "C"

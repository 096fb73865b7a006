// Arbor: keyed multi-level character tries with wildcards over a size-class buffer pool.
//
// The library's whole boundary: plain functions exported under their plain names, records
// passed by pointer, results as integers or pointers with 0 for failure. The functions are
// declared extern "C" so that their symbols carry exactly these names (the lobby links them at
// load time, and a lookup by name finds them); nothing that crosses this boundary needs C++
// linkage, and no exception ever leaves it (every export is noexcept and the library allocates
// without throwing).
//
// Limits checked at this boundary: a key or query text, after normalisation, has at most 255
// bytes; a tree has 1 to 32 levels; key types are HT_KEY_INT8..HT_KEY_INT64, HT_KEY_DECIMAL and
// HT_KEY_TEXT (the types 8 to 10 have no normalisation and are refused by HTreeCreate). A tree of
// several levels refuses an empty stored key at any level. When the pool cannot supply a block,
// the operation fails and the tree is left as it was.
//
// Stored values are the caller's pointer-sized integers (HTValue), given back unchanged: a pointer
// or a negative number survives. The blocks keep the sizes the tries were designed with (they
// link each other by 32-bit references), except the two that hold a value, which grow by the 4
// bytes a 64-bit value needs: a node takes 25 bytes and a level entry 13 on a 64-bit build.
#pragma once

#include <cstdint>

#include "platform/win32/kernel/types.h"

// Configuration of the buffer pool, in this order.
struct HTSysConfig {
  int32_t nInnerMaxIdle;   // most idle blocks of a unit of one of the library's own block sizes
  int32_t nInnerIdleTime;  // ms without an allocation before such a unit may give them back
  int32_t nMaxIdle;        // most idle blocks of a unit of any other size
  int32_t nIdleTime;       // ms without an allocation before such a unit gives them back
};
static_assert(sizeof(HTSysConfig) == 16, "four 32-bit values");

// Key types, one per level.
enum {
  HT_KEY_INT8 = 1,
  HT_KEY_UINT8 = 2,
  HT_KEY_INT16 = 3,
  HT_KEY_UINT16 = 4,
  HT_KEY_INT32 = 5,
  HT_KEY_UINT32 = 6,
  HT_KEY_INT64 = 7,
  HT_KEY_DECIMAL = 11,
  HT_KEY_TEXT = 12,
};

// Selection modes of a query level.
enum {
  HT_SELECT_ALL = 0,      // every stored key, in the level's order
  HT_SELECT_EXACT = 1,    // the stored key equal to the normalised text
  HT_SELECT_MATCH = 2,    // stored keys (with wildcards) that match the whole text
  HT_SELECT_PATTERN = 3,  // stored keys that the text, read as a pattern, accepts
};

#define HT_MAX_LEVELS 32
#define HT_MAX_KEY_LEN 255

// What HTreeSelect returns for a query it refuses: a null or malformed record, a tree of no levels
// or a text over HT_MAX_KEY_LEN bytes. Nothing is searched and no callback is called; callers
// that read 0 as "stopped at a result" must not read a refusal as one.
#define HT_QUERY_REFUSED (-1)

typedef intptr_t HTValue;
struct HTreeNode;

// What HTreeCreate takes: the level count followed by one key type per level (only the first
// nLevels types are read, so a shorter array of the same shape will do).
struct HTreeDesc {
  int32_t nLevels;
  int32_t nKeyType[HT_MAX_LEVELS];
};

// A tree. nCount counts the key paths of a tree of several levels; a tree of one level keeps its
// count in its trie. pRoot is the level-0 trie (one level) or the root level entry (several).
struct HTreeInfo {
  int32_t nCount;
  int32_t nLevels;
  int32_t nKeyType[HT_MAX_LEVELS];
  void* pRoot;
};

struct HTreeQuery;
// Result callback of a query: nonzero goes on, 0 stops the run.
typedef BYTE (*HTreeCallback)(HTreeQuery* query);

// A query, built by the caller. The fields keep their order; the record stays in the caller's
// process, so it takes the natural alignment of the build rather than one-byte packing.
struct HTreeQuery {
  HTreeInfo* pTree;
  BYTE bLimit;                                // 1: stop after nMaxResult results
  int32_t nMaxResult;
  const char* pszKey[HT_MAX_LEVELS];          // query text per level (mode 0 reads none)
  int32_t nMode[HT_MAX_LEVELS];               // HT_SELECT_* per level
  BYTE bAscending[HT_MAX_LEVELS];             // 1 ascending, 0 descending
  HTreeCallback pfnCallback;                  // may be null
  void* pUserData;
  int32_t nCurLevel;                          // set by the library
  int32_t nResultCount;                       // set by the library
  HTreeNode* pCurNode[HT_MAX_LEVELS];         // set by the library: the current result's nodes
  BYTE bSign;                                 // set by the library: 1 '+', 0 '-'
  int32_t nAltVisit;                          // nonzero: results go to pfnAltVisit instead
  HTreeCallback pfnAltVisit;
};

extern "C" {

// The buffer pool.
int32_t HTSysInit(const HTSysConfig* config) noexcept;
void HTSysCheck() noexcept;
int32_t HTSysDestroy() noexcept;

// Trees.
HTreeInfo* HTreeCreate(const HTreeDesc* desc) noexcept;
int32_t HTreeGetDataType(const HTreeInfo* tree, int32_t level) noexcept;
int32_t HTreeGetLevel(const HTreeInfo* tree) noexcept;
BYTE HTreeAddKey(HTreeInfo* tree, const char* const* keys, HTValue value) noexcept;
HTValue HTreeRemoveKey(HTreeInfo* tree, const char* const* keys) noexcept;
HTValue HTreeGetKeyValue(HTreeInfo* tree, const char* const* keys) noexcept;
HTValue HTreeGetMatchValue(HTreeInfo* tree, const char* const* texts) noexcept;
BYTE HTreeGetMatchPosition(HTreeInfo* tree, const char* const* texts, HTreeNode** nodes) noexcept;
HTValue HTreeGetHead(HTreeInfo* tree, const BYTE* ascending) noexcept;
HTValue HTreeGetTail(HTreeInfo* tree, const BYTE* ascending) noexcept;
BYTE HTreeGetHeadPosition(HTreeInfo* tree, const BYTE* ascending, HTreeNode** nodes) noexcept;
BYTE HTreeGetTailPosition(HTreeInfo* tree, const BYTE* ascending, HTreeNode** nodes) noexcept;
HTValue HTreeRemoveHead(HTreeInfo* tree, const BYTE* ascending) noexcept;
HTValue HTreeRemoveTail(HTreeInfo* tree, const BYTE* ascending) noexcept;
// One level: 1 removed, 0 not. Several levels: the count after the removal.
int32_t HTreeRemoveAt(HTreeInfo* tree, HTreeNode* const* nodes) noexcept;
// 1 when the query ran to its end, 0 when a callback, the result limit or the alternative
// visitor stopped it, HT_QUERY_REFUSED when it was refused.
int32_t HTreeSelect(HTreeQuery* query) noexcept;
BYTE HTreeFilterProc(HTreeQuery* query) noexcept;
HTValue HTreeGetCurrentValue(const HTreeQuery* query) noexcept;
// `buffer` holds 256 bytes.
int32_t HTreeGetCurrentKey(const HTreeQuery* query, int32_t level, char* buffer) noexcept;
void HTreeGetCurrentPosition(const HTreeQuery* query, HTreeNode** nodes) noexcept;
int32_t HTreeGetNodeKey(const HTreeInfo* tree, const HTreeNode* node, char* buffer) noexcept;
HTValue HTreeGetNodeValue(const HTreeInfo* tree, const HTreeNode* node) noexcept;
int32_t HTreeCompact(HTreeInfo* tree) noexcept;
int32_t HTreeGetCount(const HTreeInfo* tree) noexcept;
void HTreeRemoveAll(HTreeInfo* tree, HTreeCallback callback, void* userData) noexcept;
void HTreeDrop(HTreeInfo* tree, HTreeCallback callback, void* userData) noexcept;

}  // extern "C"

// Trie nodes with adaptive child arrays, and the coding of the wildcards.
//
// A node is a 21-byte pool block; its children sit in a direct-indexed array of one, twelve or
// 256 slots (4, 48 or 1024 bytes), chosen by what has been attached: a node that only ever saw
// digits stays at twelve slots, which suits the numeric key types. Blocks refer to each other by
// 32-bit references (block_heap.h), which keeps these sizes on a 64-bit build; only the value,
// the caller's pointer-sized integer, is as wide as a pointer (a 25-byte node on a 64-bit build).
#pragma once

#include <cstdint>

#include "arbor/block_heap.h"

namespace arbor::detail {
// A stored value: the caller's pointer-sized integer, or a level entry's reference.
typedef uintptr_t StoredValue;
}  // namespace arbor::detail

#pragma pack(push, 1)
struct HTreeNode {
  arbor::detail::BlockRef parent;      // 0 for the root
  arbor::detail::StoredValue value;    // the key's value, or the level entry in a tree of levels
  uint8_t depth;                       // 0 for the root, k for the k-th character of a key
  uint8_t character;                   // coded character leading here from the parent
  uint8_t childCount;
  uint8_t seen;                        // kSeenDigit / kSeenOther: classes attached so far
  uint8_t arrayKind;                   // kNoArray, kOneSlot, kTwelveSlots, kFullSlots
  int32_t keysBelow;                   // keys stored strictly below this node
  arbor::detail::BlockRef childArray;  // slots of BlockRef
};
#pragma pack(pop)
static_assert(sizeof(HTreeNode) == 17 + sizeof(uintptr_t), "a trie node is a 21-byte pool block, widened by its value");

namespace arbor::detail {

constexpr int32_t kNodeSize = sizeof(HTreeNode);
constexpr uint8_t kNoArray = 0;
constexpr uint8_t kOneSlot = 1;
constexpr uint8_t kTwelveSlots = 2;
constexpr uint8_t kFullSlots = 32;
constexpr uint8_t kSeenDigit = 0x02;
constexpr uint8_t kSeenOther = 0x20;

// '%' and '?' are stored as the bytes 255 and 254; every other byte stands for itself.
constexpr uint8_t kAnyRun = 255;
constexpr uint8_t kAnyOne = 254;

inline uint8_t CodeChar(char c) {
  if (c == '%') return kAnyRun;
  if (c == '?') return kAnyOne;
  return static_cast<uint8_t>(c);
}
inline char UncodeChar(uint8_t c) {
  if (c == kAnyRun) return '%';
  if (c == kAnyOne) return '?';
  return static_cast<char>(c);
}

inline HTreeNode* Node(BlockRef ref) { return Deref<HTreeNode>(ref); }

inline int SlotCount(uint8_t kind) {
  switch (kind) {
    case kOneSlot: return 1;
    case kTwelveSlots: return 12;
    case kFullSlots: return 256;
    default: return 0;
  }
}

// The slot of coded character `c` in an array of the kind, or -1 (the one-slot kind aside).
inline int SlotIn(uint8_t kind, uint8_t c) {
  switch (kind) {
    case kTwelveSlots:
      if (c == kAnyRun) return 0;
      if (c == kAnyOne) return 1;
      if (c >= '0' && c <= '9') return 2 + (c - '0');
      return -1;
    case kFullSlots:
      if (c == kAnyRun) return 0;
      if (c == kAnyOne) return 1;
      return c;
    default:
      return -1;
  }
}

// The array's slots, or null without one.
inline BlockRef* Slots(const HTreeNode* node) {
  return node->arrayKind == kNoArray ? nullptr : Deref<BlockRef>(node->childArray);
}

// The slot of coded character `c`, or -1. The one-slot kind offers its slot only when it is
// empty or holds `c`'s child; in the full kind slot 1 serves both '?' and the byte 1.
inline int FindSlot(const HTreeNode* node, uint8_t c) {
  if (node->arrayKind == kOneSlot) {
    BlockRef only = Slots(node)[0];
    return (only == 0 || Node(only)->character == c) ? 0 : -1;
  }
  return SlotIn(node->arrayKind, c);
}

// The child for coded character `c`, or 0: one lookup, whatever the kind.
inline BlockRef Child(const HTreeNode* node, uint8_t c) {
  int slot = FindSlot(node, c);
  return slot < 0 ? 0 : Slots(node)[slot];
}

// A zeroed node; 0 when the pool has no block.
BlockRef NewNode();
// Gives the node's child array and then the node back to the pool.
void FreeNode(BlockRef ref);
// The child for `c`, attached anew (growing the array as needed) when missing. 0 when the pool
// has no block; the node is then unchanged. `created` tells whether the child is new.
BlockRef GetOrAddChild(BlockRef nodeRef, uint8_t c, bool* created);
// Clears the parent's slot of the child and counts it out; the array stays.
void Detach(HTreeNode* parent, BlockRef childRef);
// A node left without children gives its array back and can start again from twelve slots.
void DropEmptyArray(HTreeNode* node);
// Writes the node's key (depth characters, wildcards as '%' and '?') and a zero into `out`
// (256 bytes); returns the key's length.
int KeyText(const HTreeNode* node, char* out);

}  // namespace arbor::detail

/*
 * Builds and takes apart trie nodes held in pool blocks. GetOrAddChild looks up a child's slot,
 * and when there is none it lets Grow widen the child array from none to one slot, then to twelve
 * or 256. Detach and DropEmptyArray undo an attach. Grow allocates before it changes anything, so
 * an empty pool leaves its node as it was. KeyText rebuilds a key by climbing parent references.
 */
#include "arbor/trie_node.h"

#include <cstring>

#include "arbor/buffer_pool.h"

namespace arbor::detail {

namespace {

// Digits and other bytes set different seen bits and the wildcards set none, so a node with digits
// and '%' or '?' below it can still take twelve slots.
uint8_t ClassOf(uint8_t c) {
  if (c >= '0' && c <= '9') return kSeenDigit;
  if (c == kAnyRun || c == kAnyOne) return 0;  // wildcards count as neither class
  return kSeenOther;
}

// Zeroed slots read as 0, which FindSlot and Child treat as no child.
BlockRef NewArray(uint8_t kind) {
  int32_t bytes = SlotCount(kind) * static_cast<int32_t>(sizeof(BlockRef));
  BlockRef array = PoolAlloc(bytes);
  if (array != 0) std::memset(Deref<void>(array), 0, static_cast<size_t>(bytes));
  return array;
}

void FreeArray(BlockRef array, uint8_t kind) {
  PoolFree(array, SlotCount(kind) * static_cast<int32_t>(sizeof(BlockRef)));
}

// Gives the node room for `c`; false when the pool has no block (nothing changes then).
bool Grow(HTreeNode* node, uint8_t c) {
  switch (node->arrayKind) {
    case kNoArray: {
      BlockRef array = NewArray(kOneSlot);
      if (array == 0) return false;
      node->childArray = array;
      node->arrayKind = kOneSlot;
      return true;
    }
    case kOneSlot:
    case kTwelveSlots: {
      uint8_t seen = node->seen;
      if (node->arrayKind == kOneSlot) seen |= ClassOf(c);
      // A child '5' plus a new '7' gives twelve slots, with '5' at slot 7 and '7' at slot 9; a new
      // 'a' sets kSeenOther and goes straight to 256.
      uint8_t kind = (node->arrayKind == kOneSlot && seen == kSeenDigit) ? kTwelveSlots : kFullSlots;
      BlockRef* oldSlots = Slots(node);
      // A present child with no place among the twelve slots forces the full kind.
      for (int i = 0, n = SlotCount(node->arrayKind); i < n && kind == kTwelveSlots; ++i) {
        if (oldSlots[i] != 0 && SlotIn(kind, Node(oldSlots[i])->character) < 0) kind = kFullSlots;
      }
      BlockRef array = NewArray(kind);
      if (array == 0) return false;
      node->seen = seen;
      oldSlots = Slots(node);
      BlockRef* newSlots = Deref<BlockRef>(array);
      for (int i = 0, n = SlotCount(node->arrayKind); i < n; ++i) {
        if (oldSlots[i] != 0) newSlots[SlotIn(kind, Node(oldSlots[i])->character)] = oldSlots[i];
      }
      FreeArray(node->childArray, node->arrayKind);
      node->childArray = array;
      node->arrayKind = kind;
      return true;
    }
    default:
      return false;  // every byte already has its slot
  }
}

}  // namespace

BlockRef NewNode() {
  BlockRef ref = PoolAlloc(kNodeSize);
  if (ref != 0) std::memset(Node(ref), 0, sizeof(HTreeNode));
  return ref;
}

void FreeNode(BlockRef ref) {
  HTreeNode* node = Node(ref);
  if (node->arrayKind != kNoArray) FreeArray(node->childArray, node->arrayKind);
  PoolFree(ref, kNodeSize);
}

BlockRef GetOrAddChild(BlockRef nodeRef, uint8_t c, bool* created) {
  *created = false;
  HTreeNode* node = Node(nodeRef);
  int slot = FindSlot(node, c);
  if (slot < 0) {
    if (!Grow(node, c)) return 0;
    slot = FindSlot(node, c);
  }
  BlockRef* slots = Slots(node);
  // After growing, the byte 1 finds the '?' child in the slot they share: that child serves it.
  if (slots[slot] != 0) return slots[slot];
  BlockRef childRef = NewNode();
  if (childRef == 0) return 0;
  HTreeNode* child = Node(childRef);
  slots[slot] = childRef;
  node->seen |= ClassOf(c);
  ++node->childCount;
  child->parent = nodeRef;
  child->character = c;
  child->depth = static_cast<uint8_t>(node->depth + 1);
  *created = true;
  return childRef;
}

void Detach(HTreeNode* parent, BlockRef childRef) {
  // Slot 1 can hold either '?' or byte 1, so a slot that holds another child is left alone.
  int slot = FindSlot(parent, Node(childRef)->character);
  if (slot < 0) return;
  BlockRef* slots = Slots(parent);
  if (slots[slot] != childRef) return;
  slots[slot] = 0;
  --parent->childCount;
}

void DropEmptyArray(HTreeNode* node) {
  if (node->childCount != 0 || node->arrayKind == kNoArray) return;
  FreeArray(node->childArray, node->arrayKind);
  node->childArray = 0;
  node->arrayKind = kNoArray;
  // Clearing seen lets the next Grow judge only the children attached afterwards.
  node->seen = 0;
}

int KeyText(const HTreeNode* node, char* out) {
  int length = node->depth;
  out[length] = '\0';
  // Characters fill from the end at index depth - 1: a depth-3 node for "a%b" writes 'b', '%',
  // 'a', and the walk stops at the depth-0 root.
  for (const HTreeNode* at = node; at && at->depth > 0; at = Node(at->parent)) {
    out[at->depth - 1] = UncodeChar(at->character);
  }
  return length;
}

}  // namespace arbor::detail
